#include <string>

#include "tools/assetgen/sprites.hpp"

namespace {

// A speech bubble with a tail, for the share buttons.
void bubble(Raster& r, Rgba fill) {
  const Sdf body = unite(roundRect(32, 28, 26, 18, 9), polygon({{16, 40}, {28, 40}, {14, 56}}));
  r.shadow(body, 0, 2, 3, 0.35f);
  r.fill(body, fill);
}

}  // namespace

void drawOnlineSprites(const SpriteSink& emit) {
  // A parcel with a tag: what a product shows until its picture arrives.
  Raster parcel(128, 128);
  const Sdf box = roundRect(64, 70, 46, 40, 6);
  parcel.shadow(box, 0, 4, 6, 0.35f);
  parcel.fill(box, vertical(30, hex(0xd7a86e), 110, hex(0xa97c50)));
  parcel.fill(roundRect(64, 70, 8, 40, 0), hex(0xf1e3c8));
  parcel.fill(roundRect(64, 44, 46, 6, 0), hex(0xf1e3c8));
  parcel.fill(outline(box, 2), Rgba{0, 0, 0, 0.3f});
  parcel.fill(circle(64, 30, 14), hex(0xf4a259));
  parcel.fill(circle(64, 30, 5), hex(0x2b2d42));
  emit("shop_placeholder", parcel);

  // Share on the social network: a bubble with a heart.
  Raster social(64, 64);
  bubble(social, hex(0x3d5a98));
  social.fill(unite(unite(circle(27, 25, 5), circle(37, 25, 5)),
                    polygon({{22.5f, 27}, {41.5f, 27}, {32, 37}})),
              hex(0xffffff));
  emit("share_social", social);

  // Share as a short message: a bubble with three lines of text.
  Raster status(64, 64);
  bubble(status, hex(0x1d9bd1));
  for (int line = 0; line < 3; ++line)
    status.fill(roundRect(32, 19 + 9.0f * line, 16 - 4.0f * line, 2.5f, 2.5f), hex(0xffffff));
  emit("share_status", status);
}
