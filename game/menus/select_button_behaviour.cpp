/*
 * Runs one button of the level selection from the stored records. Enabling it looks up its child
 * objects and image and builds the scene name; start then uses those references to show either the
 * locked look or the best time and stars, so it relies on onEnable having run. The outcome is kept
 * in _blocked, which a later press reads to choose between loading the scene and refusing with a
 * toast and a shake.
 */
#include "game/menus/select_button_behaviour.hpp"

#include <cmath>
#include "game/menus/level_manager.hpp"
#include "game/records/stats_manager.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/scene/registry.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text_label.hpp"
#include "platform/ui/toast.hpp"
#include "platform/util/format.hpp"
#include "platform/util/math.hpp"

namespace {
constexpr const char* kNoTime = "--/--";
// A stored time at or under this is no time at all.
constexpr float kShortestTime = 0.01f;

void show(const Ref<GameObject>& object, bool on) {
  if (object) object->setActive(on);
}

void setLabel(const Ref<GameObject>& object, const std::string& text) {
  if (!object) return;
  if (auto* label = object->getComponent<TextLabel>()) label->setText(text);
}
}  // namespace

void selectButtonBehaviour::onEnable() {
  GameObject& self = gameObject();
  _star0 = self.findChild("star_0");
  _star1 = self.findChild("star_1");
  _star2 = self.findChild("star_2");
  _star3 = self.findChild("star_3");
  _time = self.findChild("Text");
  _image = getComponent<Image>();
  _buttonNormal = _image ? _image->sprite : Sprite{};
  // A stored level below 1 (a damaged or edited store) would lock level 1 too; a level another
  // game opened since this one read the key is never lowered back.
  if (StatsManager::level() < 1) StatsManager::setIntByNameIfHigher("level", 1);
  _sceneName = "level_" + std::to_string(level);
}

void selectButtonBehaviour::start() {
  const Ref<GameObject>* stars[] = {&_star0, &_star1, &_star2, &_star3};
  // With a stored level of 2, buttons 1 and 2 are open and 3 is locked.
  if (level > StatsManager::level()) {
    _blocked = true;
    if (_image) _image->sprite = buttonBlocked;
    for (const auto* star : stars)
      show(*star, false);
    show(_time, false);
    setLabel(_time, kNoTime);
    return;
  }
  if (_image) _image->sprite = _buttonNormal;
  // For level 3 the keys read are "level_3_time" and "level_3_stars".
  const std::string prefix = "level_" + std::to_string(level);
  const float best = StatsManager::GetFloatByName(prefix + "_time");
  setLabel(_time, best > kShortestTime ? formatNumber(best, "0.0s") : kNoTime);
  const int earned = StatsManager::GetIntByName(prefix + "_stars");
  // One star object stands for the whole result: 2 earned shows star_2 and hides the other three.
  for (int i = 0; i < 4; ++i)
    show(*stars[i], i == earned);
  // A count outside 0 to 3 matches no star object, and the time is hidden along with them.
  if (earned < 0 || earned > 3) show(_time, false);
}

void selectButtonBehaviour::action() {
  if (!_blocked) return LevelManager::Load(_sceneName);
  showToast(engine(), "Win level " + std::to_string(level - 1) + " first");
  // A second shake begun during the first would take a displaced position as its home and leave
  // the button there.
  if (!shaking_) startRoutine(shake());
}

// A short sideways shake on unscaled time, dying away, then back exactly where it was.
Routine selectButtonBehaviour::shake() {
  RectTransform* rect = getComponent<RectTransform>();
  // Leaves before the flag is set, so a button without a rectangle is not marked as shaking.
  if (!rect) co_return;
  shaking_ = true;
  const Vec2 home = rect->anchoredPosition();
  constexpr float kSeconds = 0.4f, kWidth = 14.0f, kTurnsPerSecond = 12.0f;
  for (float t = 0.0f; t < kSeconds; t += engine().clock().unscaledDeltaTime()) {
    // The sine gives 12 swings a second and the second factor falls from 1 to 0 over the run. At t
    // = 0.1 that is sin(432°) * 0.75, about 0.71, so the button stands some 10 units right of
    // home.
    const float swing = std::sin(t * kTurnsPerSecond * 360.0f * kDeg2Rad) * (1.0f - t / kSeconds);
    rect->setAnchoredPosition({home.x + kWidth * swing, home.y});
    co_await WaitForFrame{};
  }
  // The last frame of the loop can still be off centre, so home is set outright.
  rect->setAnchoredPosition(home);
  shaking_ = false;
}

void register_select_button(ComponentRegistry& registry) {
  using S = selectButtonBehaviour;
  registry.kind<S>("selectButtonBehaviour")
      .field("buttonBlocked", &S::buttonBlocked)
      .field("level", &S::level)
      .state("_sceneName", &S::_sceneName)
      .state("_blocked", &S::_blocked)
      .property("_buttonNormal", [](const S& s) { return s._buttonNormal.name; })
      .operation("action", &S::action);
}
