#pragma once
// PNG and JPEG pictures decoded from memory with SDL2_image.
#include <string>

#include "platform/image/png.hpp"

// False with the reason when the bytes are not a PNG or JPEG picture that decodes.
bool decodePictureBytes(const std::string& bytes, RgbaPicture& out, std::string& error);
