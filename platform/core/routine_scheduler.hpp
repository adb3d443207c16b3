#pragma once
// Keeps the started routines and resumes them when their waits are over.
#include <cstdint>
#include <vector>

#include "platform/core/routine.hpp"

class Component;
class FrameClock;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const FrameClock& clock) : clock_(clock) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle start(Component* owner, Routine routine);
  bool running(RoutineHandle handle) const;
  void stop(RoutineHandle handle);
  void stopOwnedBy(const Component* owner);

  // Resumes routines waiting for a frame, for seconds or for a condition.
  void resumeFrameWaits();
  // Resumes routines waiting for the end of the frame.
  void resumeEndOfFrameWaits();

  std::size_t size() const { return entries_.size(); }
  const FrameClock& clock() const { return clock_; }

 private:
  struct Entry {
    std::uint64_t id;
    const Component* owner;
    Routine::Handle handle;
    bool dead = false;
  };
  void resume(std::size_t index);
  void sweep();
  bool due(const Routine::promise_type& promise, bool endOfFrame) const;

  const FrameClock& clock_;
  std::vector<Entry> entries_;
  std::vector<std::size_t> due_scratch_;
  std::uint64_t next_id_ = 1;
  int resuming_depth_ = 0;
  bool needs_sweep_ = false;
};
