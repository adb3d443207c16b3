#pragma once
// The background music, synthesised: a loop that repeats without a seam.
#include <vector>

inline constexpr int kMusicSampleRate = 22050;

// Mono samples in [-1, 1] of a 24-second loop whose last sample runs on into its first.
std::vector<float> musicLoop();
