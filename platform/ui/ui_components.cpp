/*
 * Tells the component registry which UI types exist and which of their members can be reached by
 * name. Each kind lists fields bound to members, properties computed by a getter and operations
 * that call methods. The codec specialization for RectField comes first, because C++ requires it
 * to be declared before the registrations that would otherwise instantiate the general template.
 */
#include "platform/ui/ui_components.hpp"

#include "platform/render/camera.hpp"
#include "platform/scene/registry.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/pointer_event_trigger.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/scroll_panel.hpp"
#include "platform/ui/text_label.hpp"

// Rectangle fields read and write as the Vec2 they hold; the write goes through the field, so it
// counts as a change of the rectangle.
template <>
struct FieldCodec<RectField> {
  // Described exactly as a Vec2, so the wrapper does not show in the data format.
  static std::string describe() { return FieldCodec<Vec2>::describe(); }
  static std::optional<std::string> validate(const nlohmann::json& j,
                                             const ValidationContext& ctx) {
    return FieldCodec<Vec2>::validate(j, ctx);
  }
  // The value is read into a plain Vec2 first, because RectField hands out no reference to the one
  // it holds. The assignment then compares bits: a new value moves the edit counter, and an equal
  // one leaves it alone.
  static void apply(RectField& field, const nlohmann::json& j, BuildContext& ctx) {
    Vec2 v;
    FieldCodec<Vec2>::apply(v, j, ctx);
    field = v;
  }
  // The field converts to Vec2 implicitly here, through its conversion operator.
  static nlohmann::json toJson(const RectField& field) { return FieldCodec<Vec2>::toJson(field); }
};

void registerUiComponents(ComponentRegistry& registry) {
  registry.enumeration<Image::FillMethod>("FillMethod",
                                          {{"None", Image::FillMethod::None},
                                           {"Horizontal", Image::FillMethod::Horizontal},
                                           {"Vertical", Image::FillMethod::Vertical},
                                           {"Radial360", Image::FillMethod::Radial360}});
  registry.enumeration<TextLabel::TextAlign>("TextAlign", {{"Left", TextLabel::TextAlign::Left},
                                                           {"Center", TextLabel::TextAlign::Center},
                                                           {"Right", TextLabel::TextAlign::Right}});

  registry.kind<RectTransform>("RectTransform")
      .field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("sizeDelta", &RectTransform::sizeDelta)
      .property("size", [](const RectTransform& r) {
        // Given as two numbers, x then y. Before the first layout size() falls back to sizeDelta,
        // so an untouched rectangle reports 100 and 100.
        return std::vector<float>{r.size().x, r.size().y};
      });

  registry.kind<Canvas>("Canvas")
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("sortingOrder", &Canvas::sortingOrder)
      .field("worldCamera", &Canvas::worldCamera)
      .field("planeDistance", &Canvas::planeDistance)
      .property("scaleFactor", [](const Canvas& c) { return c.scaleFactor(); });

  // Abstract, as it only holds what Image and Text share; both take it in through inherits. Note
  // that setAlpha changes the cross-fade alpha and not color: with color.a at 0.5, setAlpha(0.5)
  // gives a renderedAlpha of 0.25.
  registry.abstractKind<Graphic>("Graphic")
      .field("color", &Graphic::color)
      .field("raycastTarget", &Graphic::raycastTarget)
      .property("renderedAlpha", [](const Graphic& g) { return g.renderedAlpha(); })
      .operation("setAlpha", &Graphic::setAlpha);

  // The fillAmount field is bound straight to the private member, which is why Image names this
  // function a friend. Such a write bypasses setFillAmount, so a value of 1.4 can sit in the
  // member until awake() passes it through the setter; the fillAmount() getter returns 1 for it
  // meanwhile.
  registry.kind<Image>("Image")
      .inherits<Graphic>()
      .field("sprite", &Image::sprite)
      .field("fillMethod", &Image::fillMethod)
      .field("fillOrigin", &Image::fillOrigin)
      .field("fillClockwise", &Image::fillClockwise)
      .field("fillAmount", &Image::fill_amount_)
      .operation("setFillAmount", &Image::setFillAmount);

  // The registered name is "Text", not the class name.
  registry.kind<TextLabel>("Text")
      .inherits<Graphic>()
      .field("text", &TextLabel::text)
      .field("fontSize", &TextLabel::fontSize)
      .field("align", &TextLabel::align)
      .operation("setText", &TextLabel::setText);

  registry.kind<InputField>("InputField")
      .field("text", &InputField::text)
      .field("placeholder", &InputField::placeholder)
      .field("interactable", &InputField::interactable)
      .field("onEndEdit", &InputField::onEndEdit)
      .field("onValueChanged", &InputField::onValueChanged)
      .operation("setText", &InputField::setText);

  registry.kind<Button>("Button")
      .field("onClick", &Button::onClick)
      .field("interactable", &Button::interactable)
      .field("navigable", &Button::navigable)
      .operation("click", &Button::click)
      .raises("click", {"onClick"});

  // Only the scene-wired events appear here; listeners added with addListener are functions and
  // exist at run time only.
  registry.kind<PointerEventTrigger>("PointerEventTrigger")
      .field("onPointerDown", &PointerEventTrigger::onPointerDown)
      .field("onDrag", &PointerEventTrigger::onDrag)
      .field("onPointerUp", &PointerEventTrigger::onPointerUp);

  // dragging is a property, not a field, because the pointer system drives that state through
  // beginDrag and endDrag.
  registry.kind<ScrollPanel>("ScrollPanel")
      .field("onBeginDrag", &ScrollPanel::onBeginDrag)
      .field("onEndDrag", &ScrollPanel::onEndDrag)
      .field("content", &ScrollPanel::content)
      .field("horizontal", &ScrollPanel::horizontal)
      .field("vertical", &ScrollPanel::vertical)
      .field("clipContent", &ScrollPanel::clipContent)
      .property("dragging", [](const ScrollPanel& s) { return s.dragging(); });
}
