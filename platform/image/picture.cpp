/*
 * Holds one process-wide decoder in an atomic and forwards encoded bytes to it; with none set,
 * decoding fails with a reason.
 */
#include "platform/image/picture.hpp"

#include <atomic>

namespace {
std::atomic<PictureDecoder> g_decoder{nullptr};
}

void installPictureDecoder(PictureDecoder decoder) {
  g_decoder.store(decoder);
}

bool decodePictureBytes(std::span<const std::uint8_t> bytes, RgbaPicture& out, std::string& error) {
  const PictureDecoder decoder = g_decoder.load();
  if (!decoder) return error = "no picture decoder is installed", false;
  return decoder(bytes, out, error);
}
