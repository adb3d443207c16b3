/*
 * Runs coroutines across frames. start takes over the coroutine, stores it as an entry and resumes
 * it up to its first wait. A co_await passes through await_transform, and await_suspend leaves the
 * wait in the promise, where due reads it during the frame passes. Ended or stopped routines are
 * at first only marked dead; sweep destroys them once no routine is being resumed, so positions in
 * entries_ hold while one runs.
 */
#include "platform/core/routine_scheduler.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/frame_clock.hpp"
#include "platform/util/log.hpp"

// Swallowing the exception lets the coroutine reach its final suspend point, so resume sees it as
// done and the other routines go on.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::error(std::string("routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::error("routine stopped by an unknown exception");
  }
}

void Routine::promise_type::Awaiter::await_suspend(std::coroutine_handle<>) {
  promise.wait = wait;
  promise.resume_at = resume_at;
  // The second test clears a condition left over from an earlier WaitUntil.
  if (until || promise.until) promise.until = std::move(until);  // most waits have no condition
  promise.suspended_frame = promise.scheduler ? promise.scheduler->clock().frameCount() : 0;
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForFrame) {
  return {*this, RoutineWait::Frame, 0.0, {}};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForSeconds wait) {
  const double now = scheduler ? scheduler->clock().timeSinceStart() : 0.0;
  // The deadline is absolute: 0.5 s asked for at 10.0 is due from 10.5 on. A wait of 0 s still
  // lasts until a later frame, because due also compares suspended_frame.
  return {*this, RoutineWait::Seconds, now + static_cast<double>(wait.seconds), {}};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForEndOfFrame) {
  return {*this, RoutineWait::EndOfFrame, 0.0, {}};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitUntil wait) {
  return {*this, RoutineWait::Until, 0.0, std::move(wait.done)};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(Routine child) {
  if (!scheduler) return {*this, RoutineWait::Frame, 0.0, {}};
  RoutineScheduler* s = scheduler;
  const RoutineHandle handle = s->start(owner, std::move(child));
  // A child that ended without waiting is already marked dead, so await_ready lets the outer
  // routine go on at once. Otherwise the child's entry lies behind the outer one's, so a frame
  // pass checks the outer routine first and it notices the end one frame later.
  return {*this, RoutineWait::Until, 0.0, [s, handle] { return !s->running(handle); }};
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_)
    if (e.handle) e.handle.destroy();
}

RoutineHandle RoutineScheduler::start(Component* owner, Routine routine) {
  // Ownership moves from the Routine to the entry; otherwise the Routine's destructor would
  // destroy a coroutine that the entry still refers to.
  Routine::Handle handle = routine.release();
  if (!handle) return {};
  // Both must be set before the first resume, because a nested co_await reads them.
  handle.promise().scheduler = this;
  handle.promise().owner = owner;
  const std::uint64_t id = next_id_++;
  entries_.push_back({id, owner, handle});
  resume(entries_.size() - 1);  // runs up to the first wait
  sweep();
  return {id};
}

bool RoutineScheduler::running(RoutineHandle handle) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.id == handle.id && !e.dead; });
}

void RoutineScheduler::stop(RoutineHandle handle) {
  // A routine may stop itself: it is only marked here, runs on to its next suspension and is
  // destroyed by a later sweep.
  for (auto& e : entries_)
    if (e.id == handle.id) e.dead = true;
  needs_sweep_ = true;
  sweep();
}

void RoutineScheduler::stopOwnedBy(const Component* owner) {
  // Called for every component that goes, and most own no routine: nothing to sweep for them.
  for (auto& e : entries_)
    if (e.owner == owner) e.dead = needs_sweep_ = true;
  sweep();
}

bool RoutineScheduler::due(const Routine::promise_type& p, bool endOfFrame) const {
  const long frame = clock_.frameCount();
  switch (p.wait) {
    case RoutineWait::EndOfFrame:
      // The pass collects its routines first, so a wait begun inside it belongs to the next frame.
      return endOfFrame;
    case RoutineWait::Frame:
      return !endOfFrame && p.suspended_frame < frame;
    case RoutineWait::Seconds:
      return !endOfFrame && p.suspended_frame < frame && clock_.timeSinceStart() >= p.resume_at;
    case RoutineWait::Until:
      // The condition comes last, so this pass does not call it in the frame in which the wait
      // began. An empty condition counts as met.
      return !endOfFrame && p.suspended_frame < frame && (!p.until || p.until());
    // resume sets this value while a routine runs, so a pass started from inside the routine
    // cannot resume it a second time.
    case RoutineWait::None:
      return false;
  }
  return false;
}

void RoutineScheduler::resume(std::size_t index) {
  Routine::Handle h = entries_[index].handle;
  ++resuming_depth_;
  h.promise().wait = RoutineWait::None;
  h.resume();
  --resuming_depth_;
  // entries_ may have grown during resume: look the entry up again by position.
  if (h.done()) {
    entries_[index].dead = true;
    needs_sweep_ = true;
  }
}

void RoutineScheduler::resumeFrameWaits() {
  const std::size_t count = entries_.size();  // routines started now wait for the next frame
  for (std::size_t i = 0; i < count; ++i) {
    // A routine resumed earlier in this pass may have stopped this one.
    if (entries_[i].dead) continue;
    if (due(entries_[i].handle.promise(), false)) resume(i);
  }
  sweep();
}

void RoutineScheduler::resumeEndOfFrameWaits() {
  const std::size_t count = entries_.size();
  // The list is kept between frames (taken out while in use, should a routine get here again).
  std::vector<std::size_t> due_now;
  due_now.swap(due_scratch_);
  due_now.clear();
  for (std::size_t i = 0; i < count; ++i)
    if (!entries_[i].dead && due(entries_[i].handle.promise(), true)) due_now.push_back(i);
  for (std::size_t i : due_now)
    if (!entries_[i].dead) resume(i);
  due_scratch_.swap(due_now);
  sweep();
}

void RoutineScheduler::sweep() {
  if (!needs_sweep_ || resuming_depth_ > 0) return;
  // The flag is cleared and the list replaced before anything is destroyed, so a local's
  // destructor that calls stop starts a nested sweep which no longer finds these handles.
  needs_sweep_ = false;
  std::vector<Entry> kept;
  kept.reserve(entries_.size());
  std::vector<Routine::Handle> finished;
  for (auto& e : entries_) {
    if (e.dead)
      finished.push_back(e.handle);
    else
      kept.push_back(e);
  }
  entries_ = std::move(kept);
  for (auto h : finished)
    h.destroy();  // may run destructors of locals; entries_ is consistent
}
