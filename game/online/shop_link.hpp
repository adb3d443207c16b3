#pragma once
// One product entry of the shop. Its properties store the catalogue's texts and show them on the
// entry's children: "ProductName" (a text label), "InputFieldDescription" and "InputFieldPrice"
// (input fields), the buy button "ButtonBuy" (its LinkButton gets the link) and the picture,
// downloaded into the image "Image" under "ProductImageContainer".
#include <string>

#include "game/online/iproduct.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class ComponentRegistry;

class ShopLink : public Component, public IProduct {
 public:
  ShopLink();

  std::string link;

  void onEnable() override;

  const std::string& ImageSource() const override { return _imgLink; }
  void setImageSource(const std::string& value) override;
  const std::string& ProductName() const override { return _name; }
  void setProductName(const std::string& value) override;
  const std::string& ProductLink() const override { return link; }
  void setProductLink(const std::string& value) override;
  const std::string& ProductPrice() const override { return _price; }
  void setProductPrice(const std::string& value) override;
  const std::string& ProductDescription() const override { return _text; }
  void setProductDescription(const std::string& value) override;

  // The picture download routine: `uri` becomes the sprite of the entry's image.
  Routine GetRequest(std::string uri);

 private:
  friend void register_online(ComponentRegistry& registry);

  std::string _name;
  std::string _text;
  std::string _price;
  std::string _imgLink;
  Ref<GameObject> _buttonBuy;
  Ref<GameObject> _inputName;
  Ref<GameObject> _inputDescription;
  Ref<GameObject> _inputPrice;
  Ref<GameObject> _inputImage;
};
