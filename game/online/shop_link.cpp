/*
 * Stores a product's texts and mirrors them onto the entry's child widgets. onEnable() looks the
 * children up by name, and the setters write through those references, so text set before it runs
 * is stored but not displayed. Setting a picture address also starts a coroutine that downloads
 * the picture and puts it into the entry's image.
 */
#include "game/online/shop_link.hpp"

#include "game/online/link_button.hpp"
#include "game/online/online_settings.hpp"
#include "platform/core/engine.hpp"
#include "platform/net/http_request.hpp"
#include "platform/render/picture_sprite.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/text_label.hpp"
#include "platform/util/log.hpp"

// Until the catalogue supplies a link, the entry points at the maker's address.
ShopLink::ShopLink() : link(OnlineSettings::current().makerUrl()) {}

// A child that is not found leaves its reference empty, and the setters then only store the value.
void ShopLink::onEnable() {
  _inputName = gameObject().findChild("ProductName");
  _inputImage = gameObject().findChild("ProductImageContainer");
  _inputDescription = gameObject().findChild("InputFieldDescription");
  _inputPrice = gameObject().findChild("InputFieldPrice");
  _buttonBuy = gameObject().findChild("ButtonBuy");
}

void ShopLink::setProductName(const std::string& value) {
  _name = value;
  if (_inputName)
    if (auto* label = _inputName->getComponent<TextLabel>()) label->setText(value);
}

void ShopLink::setProductDescription(const std::string& value) {
  _text = value;
  if (_inputDescription)
    if (auto* field = _inputDescription->getComponent<InputField>()) field->setText(value);
}

void ShopLink::setProductPrice(const std::string& value) {
  _price = value;
  if (_inputPrice)
    if (auto* field = _inputPrice->getComponent<InputField>()) field->setText(value);
}

// The buy button keeps its own copy of the link, so changing the link member directly does not
// reach the button.
void ShopLink::setProductLink(const std::string& value) {
  link = value;
  if (_buttonBuy)
    if (auto* button = _buttonBuy->getComponent<LinkButton>()) button->link = value;
}

void ShopLink::setImageSource(const std::string& value) {
  _imgLink = value;
  // A line without a picture address keeps the entry's picture and asks for nothing.
  if (!value.empty()) startRoutine(GetRequest(value));
}

// Taking the address by value keeps it valid in the coroutine frame while the download is
// suspended.
Routine ShopLink::GetRequest(std::string uri) {
  auto webRequest = HttpRequest::get(engine(), uri, HttpBody::Picture);
  const ReleaseOnExit release(webRequest);
  if (GameObject* msg = gameObject().findChild("message")) msg->setActive(true);
  co_await webRequest->send();
  // On a network error the routine ends here and the image keeps its current sprite.
  if (webRequest->isNetworkError()) {
    Log::info("WWW Error: " + webRequest->error());
    co_return;
  }
  // The image is looked up after the wait, and each missing step gives null, which ends the
  // routine without taking the picture.
  GameObject* holder = _inputImage ? _inputImage->findChild("Image") : nullptr;
  Image* image = holder ? holder->getComponent<Image>() : nullptr;
  if (!image) co_return;
  // The whole picture, from x 0, y 0, its pivot at the centre; taken over, not copied.
  if (auto sprite = makeSprite(webRequest->takePicture(), {0.5f, 0.5f}))
    image->sprite = std::move(*sprite);
}
