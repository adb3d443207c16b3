#pragma once
// Draws one frame of an engine: the main camera's background, sprite and line renderers in
// sorting order through its orthographic view, then the root canvases back to front.
#include <array>
#include <optional>
#include <vector>
#include "backends/sdl/baked_copies.hpp"
#include "backends/sdl/sdl_include.hpp"
#include "backends/sdl/text_cache.hpp"
#include "backends/sdl/texture_cache.hpp"

#include "platform/physics/physics_world.hpp"
#include "platform/util/math.hpp"

class Engine;
class Camera;
class Canvas;
class GameObject;
class Image;
class InputField;
class LineRenderer;
class RectTransform;
class SpriteRenderer;
class TextLabel;

class SceneRenderer {
 public:
  SceneRenderer(SDL_Renderer* renderer, Engine& engine);

  // Draws into the renderer's target; presenting is the caller's job.
  void render();

 private:
  void drawWorld(const Camera& camera);
  void drawSprite(const SpriteRenderer& sprite, const Camera& camera);
  void drawLine(const LineRenderer& line, const Camera& camera);
  // Every collider's outline while the hitbox view is shown, and the highlighted pair.
  void drawHitboxes(const Camera& camera);
  // A polyline of screen points (y up) as one strip `halfWidth` pixels to each side, its alpha
  // fading evenly from color.a to color.a × endAlpha.
  void drawStrip(std::vector<Vec2> screenPoints, float halfWidth, Color color, float endAlpha,
                 bool closed);
  void drawUiTree(const GameObject& object, const Canvas& canvas);
  SDL_Rect clipRectOf(const RectTransform& rect) const;
  void lightImage(const Image& image, const RectTransform& rect);
  void drawFocus();
  void drawImage(const Image& image, const RectTransform& rect);
  // Draws an image as a blit when its rectangle stands upright on the screen and its fill shows
  // a rectangular part of the sprite; false when it needs textured triangles.
  bool blitImage(const Image& image, const std::array<Vec2, 4>& corners, SDL_Color colour,
                 bool lit = false);
  // A copy of part of a texture (all of it when src is null), tinted; opaque textures drawn at
  // full alpha are copied without blending.
  void copy(SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect& dst, SDL_Color colour);
  void drawText(const std::string& text, int pixelSize, int align, Color colour,
                const RectTransform& rect, float padding);
  void drawInputField(const InputField& field, const RectTransform& rect, const Canvas& canvas);
  // Screen pixels with y up (the engine's convention) to the renderer's y-down pixels.
  SDL_FPoint toTarget(Vec2 screen) const;

  SDL_Renderer* renderer_;
  Engine& engine_;
  bool software_;                 // SDL's software renderer: scaled and tinted copies are baked
  std::optional<SDL_Rect> clip_;  // the clip of the scroll panel being drawn, if any
  const GameObject* hovered_ = nullptr;  // the button under a resting mouse, this frame
  BakedCopies baked_;  // before the caches, which tell it of the textures they free
  TextureCache textures_;
  TextCache text_;
  std::vector<ColliderOutline> outlines_;  // scratch of drawHitboxes
};
