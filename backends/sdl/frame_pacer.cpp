/*
 * Counts successive frames with an unchanged signature and no input, and derives the frame period
 * from that count and the cap.
 */
#include "backends/sdl/frame_pacer.hpp"

void FramePacer::frameShown(std::uint64_t signature, bool input) {
  const bool same = has_signature_ && signature == last_signature_;
  // The first frame has nothing to match, so the count reaches 3 on the fourth equal frame.
  still_frames_ = same && !input ? still_frames_ + 1 : 0;
  last_signature_ = signature;
  has_signature_ = true;
}

double FramePacer::framePeriod() const {
  if (idle()) return 1.0 / kIdleRate;
  return 1.0 / (cap_ > 0 ? cap_ : display_rate_);
}
