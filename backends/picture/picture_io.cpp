/*
 * Converts between encoded pictures and tightly packed RGBA rows by way of SDL surfaces. Reading
 * runs from file to bytes to decodePicture, which has SDL2_image build a surface and toRgba copy
 * it out. Writing wraps the caller's pixels in a surface and lets SDL2_image encode it through
 * VectorSink into a byte vector, which writePngFile then puts on disk. Each step returns false and
 * sets `error` when it fails.
 */
#include "backends/picture/picture_io.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <memory>

namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

std::string sdlError() {
  const char* e = SDL_GetError();
  return e && *e ? e : "unknown error";
}

// Takes over a loaded surface of any format and copies it out as RGBA rows.
bool toRgba(SDL_Surface* loaded, RgbaPicture& out, std::string& error) {
  // Ownership is taken before the null check, so every return below frees the surface. A null here
  // is a failed load, reported with SDL's own error.
  Surface source(loaded);
  if (!source) return error = "not a picture this game reads (" + sdlError() + ")", false;
  // RGBA32 means the bytes R, G, B, A in memory order on any machine, whatever its endianness.
  Surface rgba(SDL_ConvertSurfaceFormat(source.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) return error = "cannot convert the picture (" + sdlError() + ")", false;
  out.width = rgba->w;
  out.height = rgba->h;
  const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
  out.pixels.resize(row * static_cast<std::size_t>(rgba->h));
  SDL_LockSurface(rgba.get());
  // Rows are copied one by one because a surface may pad them: its pitch can exceed width * 4,
  // while `out` has no gaps.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(out.pixels.data() + row * static_cast<std::size_t>(y),
                static_cast<const std::uint8_t*>(rgba->pixels) + rgba->pitch * y, row);
  SDL_UnlockSurface(rgba.get());
  return true;
}

// An SDL_RWops that appends whatever is written to a byte vector.
struct VectorSink {
  std::vector<std::uint8_t>& bytes;
  // Where the next write lands, which after a seek need not be the end of `bytes`.
  std::size_t position = 0;

  SDL_RWops* open() {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    // The stream points back at this sink, so the sink must stay in place until the stream is
    // closed.
    rw->hidden.unknown.data1 = this;
    rw->size = [](SDL_RWops* c) { return static_cast<Sint64>(of(c).size()); };
    rw->seek = seek;
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = write;
    // Closing frees only the stream; the bytes belong to the caller's vector.
    rw->close = [](SDL_RWops* c) {
      SDL_FreeRW(c);
      return 0;
    };
    return rw;
  }
  static VectorSink& sink(SDL_RWops* c) {
    return *static_cast<VectorSink*>(c->hidden.unknown.data1);
  }
  static std::vector<std::uint8_t>& of(SDL_RWops* c) { return sink(c).bytes; }
  static std::size_t& at(SDL_RWops* c) { return sink(c).position; }
  // Moves the position without touching the bytes: with 100 bytes held, an offset of -4 from the
  // end gives 96. A position past the end is allowed, and the next write fills the gap with zeros.
  static Sint64 seek(SDL_RWops* c, Sint64 offset, int whence) {
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? static_cast<Sint64>(at(c))
                                                : static_cast<Sint64>(of(c).size());
    const Sint64 to = base + offset;
    // SDL_SetError returns -1, which is also how a seek reports failure.
    if (to < 0) return SDL_SetError("seek before the start");
    at(c) = static_cast<std::size_t>(to);
    return to;
  }
  // Overwrites in place and grows the vector only as far as needed: 20 bytes written at 90 of 100
  // leave 110. The result counts items of `size` bytes, as SDL expects, not bytes.
  static size_t write(SDL_RWops* c, const void* data, size_t size, size_t count) {
    auto& bytes = of(c);
    const std::size_t n = size * count;
    if (at(c) + n > bytes.size()) bytes.resize(at(c) + n);
    std::memcpy(bytes.data() + at(c), data, n);
    at(c) += n;
    return count;
  }
};

}  // namespace

bool decodePicture(std::span<const std::uint8_t> bytes, RgbaPicture& out, std::string& error) {
  if (bytes.empty()) return error = "no bytes to decode", false;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return error = sdlError(), false;
  // The 1 makes SDL2_image close the stream, even when loading fails.
  return toRgba(IMG_Load_RW(rw, 1), out, error);
}

bool readPictureFile(const std::filesystem::path& file, RgbaPicture& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return error = "cannot open " + file.string(), false;
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  if (!decodePicture(bytes, out, error)) return error = file.string() + ": " + error, false;
  return true;
}

bool encodePng(const RgbaPicture& picture, std::vector<std::uint8_t>& out, std::string& error) {
  // The surface below reads height * width * 4 bytes straight from the vector, so a wrong count
  // would send it past the end.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() !=
          static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4)
    return error = "the picture has no pixels or the wrong number of them", false;
  // The surface borrows the pixels without copying them. SDL asks for a mutable pointer, hence the
  // const_cast, but saving only reads.
  Surface surface(SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(picture.pixels.data()), picture.width, picture.height, 32,
      picture.width * 4, SDL_PIXELFORMAT_RGBA32));
  if (!surface) return error = "cannot wrap the picture (" + sdlError() + ")", false;
  out.clear();
  VectorSink sink{out};
  SDL_RWops* rw = sink.open();
  if (!rw) return error = sdlError(), false;
  if (IMG_SavePNG_RW(surface.get(), rw, 1) != 0)
    return error = "cannot encode a PNG (" + sdlError() + ")", false;
  return true;
}

bool writePngFile(const std::filesystem::path& file, const RgbaPicture& picture,
                  std::string& error) {
  // Encoding comes before the file is opened, so a picture that fails to encode does not truncate
  // an existing file.
  std::vector<std::uint8_t> bytes;
  if (!encodePng(picture, bytes, error)) return false;
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  if (!f) return error = "cannot write " + file.string(), false;
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) return error = "cannot write " + file.string(), false;
  return true;
}
