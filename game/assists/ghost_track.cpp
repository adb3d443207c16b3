/*
 * Turns a run's track into bytes and back, and looks up the car's pose at a given time. Decoding
 * rejects the whole track at the first broken rule, so the lookup can rely on finite poses in time
 * order when the track came from there.
 */
#include "game/assists/ghost_track.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::string_view kTag = "GHST1";
// Ten minutes at 240 frames a second: anything longer is not a track this game wrote.
constexpr std::uint32_t kMaxPoses = 240u * 600u;

// Shifting fixes the byte order whatever the machine's own: 0x01020304 is written as 04 03 02 01.
void put(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<char>((v >> (8 * i)) & 0xffu));
}
void putFloat(std::string& out, float f) {
  put(out, std::bit_cast<std::uint32_t>(f));
}

std::uint32_t get(std::string_view data, std::size_t at) {
  std::uint32_t v = 0;
  // Going through unsigned char stops sign extension: a byte 0x80 held in a signed char would
  // otherwise set all the higher bits too.
  for (int i = 0; i < 4; ++i)
    v |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + i])) << (8 * i);
  return v;
}
float getFloat(std::string_view data, std::size_t at) {
  return std::bit_cast<float>(get(data, at));
}

// Turns the short way round: from 350 to 10 the difference is -340, which becomes 20, so halfway
// gives 360. The result is not wrapped back into one turn.
float lerpDegrees(float a, float b, float t) {
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return a + d * t;
}

}  // namespace

std::string GhostTrack::encode() const {
  std::string out(kTag);
  putFloat(out, result);
  put(out, static_cast<std::uint32_t>(poses.size()));
  for (const GhostPose& p : poses)
    for (float f : {p.time, p.x, p.y, p.degrees})
      putFloat(out, f);
  return out;
}

std::optional<GhostTrack> GhostTrack::decode(std::string_view data) {
  const std::size_t header = kTag.size() + 8;
  if (data.size() < header || data.substr(0, kTag.size()) != kTag) return std::nullopt;
  GhostTrack track;
  track.result = getFloat(data, kTag.size());
  const std::uint32_t count = get(data, kTag.size() + 4);
  // The count is checked before it sizes the reserve below. The length must match exactly, so two
  // poses need 13 + 32 = 45 bytes and trailing data is refused.
  if (count > kMaxPoses || data.size() != header + std::size_t{count} * 16) return std::nullopt;
  track.poses.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t at = header + std::size_t{i} * 16;
    GhostPose p{getFloat(data, at), getFloat(data, at + 4), getFloat(data, at + 8),
                getFloat(data, at + 12)};
    if (!std::isfinite(p.time) || !std::isfinite(p.x) || !std::isfinite(p.y) ||
        !std::isfinite(p.degrees))
      return std::nullopt;
    // Equal times pass, but a step back would break the binary search in poseAt.
    if (!track.poses.empty() && p.time < track.poses.back().time) return std::nullopt;
    track.poses.push_back(p);
  }
  if (!std::isfinite(track.result)) return std::nullopt;
  return track;
}

GhostPose GhostTrack::poseAt(float time) const {
  if (poses.empty()) return {};
  if (time <= poses.front().time) return poses.front();
  if (time >= poses.back().time) return poses.back();
  // The first pose taken after `time`; the one before it was taken at or before it.
  const auto next = std::upper_bound(poses.begin(), poses.end(), time,
                                     [](float t, const GhostPose& p) { return t < p.time; });
  const GhostPose& b = *next;
  const GhostPose& a = *(next - 1);
  // Here a.time <= time < b.time, as the early returns ruled out both ends. With poses at 1.0 and
  // 1.5, time 1.25 gives t = 0.5.
  if (a.time == time || b.time == a.time) return a;
  const float t = (time - a.time) / (b.time - a.time);
  return {time, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, lerpDegrees(a.degrees, b.degrees, t)};
}
