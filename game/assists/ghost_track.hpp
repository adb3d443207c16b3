#pragma once
// The track of a run: the car's pose at each frame, against the time since the run started, and
// the run's result. Kept in the preference store as the attachment of the level's best time, in
// a small binary form of its own (little-endian 32-bit floats behind a tag and a count).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct GhostPose {
  float time = 0.0f;  // seconds since the run started
  float x = 0.0f;
  float y = 0.0f;
  float degrees = 0.0f;
  bool operator==(const GhostPose&) const = default;
};

struct GhostTrack {
  float result = 0.0f;  // the best time the track belongs to
  std::vector<GhostPose> poses;

  std::string encode() const;
  // Null for data that is not a whole track (cut short, another format, non-finite numbers).
  static std::optional<GhostTrack> decode(std::string_view data);

  // The pose at `time`: a recorded pose exactly when one was taken then, between two recorded
  // ones otherwise; the first before the track starts and the last after it ends.
  GhostPose poseAt(float time) const;
};
