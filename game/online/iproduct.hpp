#pragma once
// What the shop fills on a product entry. Writing a property stores the text and updates the
// entry's widgets (see ShopLink).
#include <string>

class IProduct {
 public:
  virtual ~IProduct() = default;

  virtual const std::string& ImageSource() const = 0;
  virtual void setImageSource(const std::string& value) = 0;
  virtual const std::string& ProductName() const = 0;
  virtual void setProductName(const std::string& value) = 0;
  virtual const std::string& ProductLink() const = 0;
  virtual void setProductLink(const std::string& value) = 0;
  virtual const std::string& ProductPrice() const = 0;
  virtual void setProductPrice(const std::string& value) = 0;
  virtual const std::string& ProductDescription() const = 0;
  virtual void setProductDescription(const std::string& value) = 0;
};
