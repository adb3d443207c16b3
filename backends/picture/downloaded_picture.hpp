#pragma once
// A downloaded body as a picture: PNG or JPEG only, of a size a phone can hold once decoded.
#include <string>

#include "platform/image/picture.hpp"

// False with the reason when the bytes are not a PNG or JPEG picture that decodes.
bool decodeDownloadedPicture(const std::string& bytes, RgbaPicture& out, std::string& error);
