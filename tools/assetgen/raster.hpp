#pragma once
// A small anti-aliased vector painter: shapes are signed distance functions in pixels (negative
// inside), filled with a paint that may vary across the picture, composited source-over.
#include <functional>
#include <vector>

#include "platform/image/picture.hpp"

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};
Rgba hex(unsigned rgb, float alpha = 1.0f);
Rgba mix(Rgba a, Rgba b, float t);
Rgba shade(Rgba c, float factor);  // factor > 1 lightens towards white, < 1 darkens

struct Pt {
  float x = 0, y = 0;
};

using Sdf = std::function<float(float x, float y)>;
using Paint = std::function<Rgba(float x, float y)>;

class Raster {
 public:
  Raster(int width, int height);
  int width() const { return w_; }
  int height() const { return h_; }
  // Coverage falls off over `softness` pixels at the edge (1 = crisp anti-aliasing; more = blur).
  void fill(const Sdf& shape, const Paint& paint, float softness = 1.0f);
  void fill(const Sdf& shape, Rgba colour, float softness = 1.0f);
  // A soft dark copy of the shape, offset, under what is drawn next.
  void shadow(const Sdf& shape, float dx, float dy, float blur, float alpha);
  RgbaPicture picture() const;

 private:
  int w_, h_;
  std::vector<Rgba> px_;  // premultiplied
};

// -- shapes -------------------------------------------------------------------------------------
Sdf circle(float cx, float cy, float r);
Sdf ellipse(float cx, float cy, float rx, float ry);
Sdf roundRect(float cx, float cy, float halfW, float halfH, float radius);
Sdf capsule(Pt a, Pt b, float radius);
Sdf polygon(std::vector<Pt> points);
Sdf star(float cx, float cy, float outer, float inner, int points, float rotationDeg = -90);
Sdf ring(float cx, float cy, float r, float thickness);
Sdf unite(Sdf a, Sdf b);
Sdf subtract(Sdf a, Sdf b);
Sdf intersect(Sdf a, Sdf b);
Sdf outline(Sdf a, float thickness);
Sdf grow(Sdf a, float by);
Sdf moved(Sdf a, float dx, float dy);

// -- paints -------------------------------------------------------------------------------------
Paint solid(Rgba c);
Paint vertical(float y0, Rgba top, float y1, Rgba bottom);
Paint horizontal(float x0, Rgba left, float x1, Rgba right);
Paint radial(float cx, float cy, float r, Rgba centre, Rgba edge);
