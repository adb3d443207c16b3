#pragma once
// Downloaded PNG and JPEG pictures: checked for their type and size, then decoded with
// SDL2_image (backends/picture).
#include <string>

#include "platform/image/picture.hpp"

// False with the reason when the bytes are not a PNG or JPEG picture that decodes.
bool decodePictureBytes(const std::string& bytes, RgbaPicture& out, std::string& error);
