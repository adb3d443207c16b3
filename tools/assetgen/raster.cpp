/*
 * Draws anti-aliased shapes in software and turns the result into 8-bit RGBA. A shape is a
 * function giving the signed distance to its edge, negative inside, and a paint is a function
 * giving the colour at a point; both hold copies of what they were built from, so they can be
 * nested. Fill asks the shape at each pixel centre, asks the paint where there is cover, and lays
 * the colour over a buffer of premultiplied floats. The conversion to a picture undoes the
 * premultiplying at the end.
 */
#include "tools/assetgen/raster.hpp"

#include <algorithm>
#include <cmath>

Rgba hex(unsigned rgb, float alpha) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f,
          alpha};
}

Rgba mix(Rgba a, Rgba b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Rgba shade(Rgba c, float factor) {
  // From 1 up, the excess is the share of white mixed in: 1.25 goes a quarter of the way, and 2 or
  // more gives plain white. Alpha stays as it was.
  if (factor >= 1.0f) return mix(c, {1, 1, 1, c.a}, factor - 1.0f);
  return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

Raster::Raster(int width, int height)
    : w_(width), h_(height), px_(static_cast<std::size_t>(width) * height) {}

void Raster::fill(const Sdf& shape, const Paint& paint, float softness) {
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
      const float d = shape(fx, fy);
      // The edge fades over a band as wide as the softness, centred on distance 0: with softness
      // 12, cover is 1 at -6, 0.5 at 0 and 0 at 6. Softness must not be zero.
      const float cover = std::clamp(0.5f - d / softness, 0.0f, 1.0f);
      if (cover <= 0.0f) continue;
      const Rgba c = paint(fx, fy);
      const float a = c.a * cover;
      Rgba& dst = px_[static_cast<std::size_t>(y) * w_ + x];
      dst.r = c.r * a + dst.r * (1.0f - a);
      dst.g = c.g * a + dst.g * (1.0f - a);
      dst.b = c.b * a + dst.b * (1.0f - a);
      dst.a = a + dst.a * (1.0f - a);
    }
  }
}

void Raster::fill(const Sdf& shape, Rgba colour, float softness) {
  fill(shape, solid(colour), softness);
}

void Raster::shadow(const Sdf& shape, float dx, float dy, float blur, float alpha) {
  fill(moved(shape, dx, dy), Rgba{0, 0, 0, alpha}, blur);
}

RgbaPicture Raster::picture() const {
  RgbaPicture p;
  p.width = w_;
  p.height = h_;
  p.pixels.reserve(px_.size() * 4);
  auto byte = [](float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  for (const Rgba& c : px_) {
    // White laid at alpha 0.5 on a transparent pixel is stored as 0.5 and divides back to 1. Zero
    // alpha has no colour to recover, so such a pixel becomes all zeros instead of dividing by
    // zero.
    const float inv = c.a > 0.0f ? 1.0f / c.a : 0.0f;  // back to straight alpha
    p.pixels.insert(p.pixels.end(), {byte(c.r * inv), byte(c.g * inv), byte(c.b * inv), byte(c.a)});
  }
  return p;
}

Sdf circle(float cx, float cy, float r) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

// Not exact away from the edge, which is all anti-aliasing needs.
Sdf ellipse(float cx, float cy, float rx, float ry) {
  return [=](float x, float y) {
    const float nx = (x - cx) / rx, ny = (y - cy) / ry;
    const float k = std::hypot(nx, ny);
    return (k - 1.0f) * std::min(rx, ry);
  };
}

Sdf roundRect(float cx, float cy, float halfW, float halfH, float radius) {
  return [=](float x, float y) {
    const float qx = std::fabs(x - cx) - halfW + radius;
    const float qy = std::fabs(y - cy) - halfH + radius;
    // For half sizes 10 and 5 with radius 2, a point 12 to the right of the centre has qx 4 and qy
    // -3, giving 4 + 0 - 2 = 2 outside. The centre itself gives 0 - 3 - 2 = -5.
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
           radius;
  };
}

Sdf capsule(Pt a, Pt b, float radius) {
  return [=](float x, float y) {
    const float px = x - a.x, py = y - a.y, bx = b.x - a.x, by = b.y - a.y;
    const float len2 = bx * bx + by * by;
    // Clamping keeps the nearest point between the two ends, which rounds them off; equal ends
    // give a circle.
    const float h = len2 > 0 ? std::clamp((px * bx + py * by) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - bx * h, py - by * h) - radius;
  };
}

Sdf polygon(std::vector<Pt> v) {
  return [v = std::move(v)](float x, float y) {
    float d2 = 1e30f;
    bool inside = false;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
      const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
      const float wx = x - v[i].x, wy = y - v[i].y;
      const float len2 = ex * ex + ey * ey;
      const float h = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
      const float dx = wx - ex * h, dy = wy - ey * h;
      d2 = std::min(d2, dx * dx + dy * dy);
      // An edge counts only if exactly one of its ends lies below y, so a shared vertex is not
      // counted twice and a level edge never reaches the division.
      if ((v[i].y > y) != (v[j].y > y) &&
          x < (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
        inside = !inside;
    }
    const float d = std::sqrt(d2);
    return inside ? -d : d;
  };
}

Sdf star(float cx, float cy, float outer, float inner, int points, float rotationDeg) {
  std::vector<Pt> v;
  for (int i = 0; i < points * 2; ++i) {
    const float r = (i % 2 == 0) ? outer : inner;
    const float a = (rotationDeg + 180.0f * static_cast<float>(i) / points) * 0.017453292f;
    v.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return polygon(std::move(v));
}

Sdf ring(float cx, float cy, float r, float thickness) {
  return outline(circle(cx, cy, r), thickness);
}

Sdf unite(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Sdf subtract(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Sdf intersect(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
// The band lies half on each side of the old edge, so a ring of radius 52 and thickness 5 covers
// radii 49.5 to 54.5.
Sdf outline(Sdf a, float thickness) {
  return [=](float x, float y) { return std::fabs(a(x, y)) - thickness * 0.5f; };
}
Sdf grow(Sdf a, float by) {
  return [=](float x, float y) { return a(x, y) - by; };
}
// The sample point is shifted back so that the shape appears shifted forward.
Sdf moved(Sdf a, float dx, float dy) {
  return [=](float x, float y) { return a(x - dx, y - dy); };
}

Paint solid(Rgba c) {
  return [=](float, float) { return c; };
}
// The two heights must differ, as their difference is the divisor. Beyond them mix clamps, so the
// end colours carry on.
Paint vertical(float y0, Rgba top, float y1, Rgba bottom) {
  return [=](float, float y) { return mix(top, bottom, (y - y0) / (y1 - y0)); };
}
Paint horizontal(float x0, Rgba left, float x1, Rgba right) {
  return [=](float x, float) { return mix(left, right, (x - x0) / (x1 - x0)); };
}
Paint radial(float cx, float cy, float r, Rgba centre, Rgba edge) {
  return [=](float x, float y) { return mix(centre, edge, std::hypot(x - cx, y - cy) / r); };
}
