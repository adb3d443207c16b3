#pragma once
// Every sprite of the game, drawn from code. Names are what scene data gives a SpriteRenderer or
// an Image ("car_red" is sprites/car_red.png).
#include <functional>
#include <string>

#include "tools/assetgen/raster.hpp"

using SpriteSink = std::function<void(const std::string& name, const Raster& picture)>;

void drawVehicleSprites(const SpriteSink& emit);  // cars, wheels
void drawLevelSprites(const SpriteSink& emit);    // walls, cones, slots, badges
void drawControlSprites(const SpriteSink& emit);  // steering wheel, pedals, gear stick
void drawUiSprites(const SpriteSink& emit);       // buttons, stars, icons, panels
void drawAdSprites(const SpriteSink& emit);       // the shipped ad creatives' pictures
void drawOnlineSprites(const SpriteSink& emit);   // shop placeholder, share buttons
void drawMenuSprites(const SpriteSink& emit);     // level tiles, music icons, loading wheel

// A car facing +x, `length` by `width` pixels, centred at (cx, cy); shared by the ad pictures.
void paintCar(Raster& r, float cx, float cy, float length, float width, Rgba body);
// The radius of a car's corners in its 256 x 128 sprite: small, so that the box collider of the
// car's size leaves no visible gap at the corners (under 5 cm).
constexpr float kCarCornerPixels = 6.0f;
