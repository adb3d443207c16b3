#pragma once
// A hash of everything a frame shows: the main camera, every sprite and line renderer, every
// canvas element (place, picture, colour, fill, text) and the hitbox view. Two frames with the
// same signature look the same, so a front end can drop to a low frame rate while it holds.
#include <cstdint>

class Engine;

std::uint64_t frameSignature(Engine& engine);
