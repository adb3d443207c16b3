#pragma once
// Every sound of the game, synthesised: mono 16-bit samples at kSampleRate.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

inline constexpr int kSampleRate = 22050;

using SoundSink = std::function<void(const std::string& name, const std::vector<float>& samples)>;

void makeSounds(const SoundSink& emit);

// A 16-bit PCM mono WAV file's bytes.
std::vector<std::uint8_t> encodeWav(const std::vector<float>& samples, int sampleRate);
