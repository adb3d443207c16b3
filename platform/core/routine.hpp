#pragma once
// Routines: work that spans frames, written as straight-line code with C++20 coroutines.
//
//   Routine fade(Image& image) {
//     for (float t = 0; t < 1; t += clock.deltaTime()) { image.setAlpha(t); co_await
//     WaitForFrame{}; } co_await WaitForSeconds{0.5f};
//   }
//   component.startRoutine(fade(image));
//
// A routine runs at once up to its first wait; afterwards the engine resumes it once per frame
// when its wait is over (see Engine::runFrame for where in the frame). Seconds are scaled time,
// so routines stand still while the time scale is 0. A routine ends with its owner's object.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

class RoutineScheduler;
class Component;

// Resume on the next frame.
struct WaitForFrame {};
// Resume once this many seconds of scaled time have passed (on a frame, never in between).
struct WaitForSeconds {
  float seconds = 0.0f;
};
// Resume at the end of this frame, after every update.
struct WaitForEndOfFrame {};
// Resume on the first frame at which the predicate holds (checked once per frame).
struct WaitUntil {
  std::function<bool()> done;
};

enum class RoutineWait { None, Frame, Seconds, EndOfFrame, Until };

class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;
    RoutineWait wait = RoutineWait::None;
    double resume_at = 0.0;
    long suspended_frame = 0;
    std::function<bool()> until;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    struct Awaiter {
      promise_type& promise;
      RoutineWait wait;
      double resume_at = 0.0;
      std::function<bool()> until;
      bool await_ready() const { return wait == RoutineWait::Until && until && until(); }
      void await_suspend(std::coroutine_handle<>);
      void await_resume() const noexcept {}
    };

    Awaiter await_transform(WaitForFrame);
    Awaiter await_transform(WaitForSeconds wait);
    Awaiter await_transform(WaitForEndOfFrame);
    Awaiter await_transform(WaitUntil wait);
    // A nested routine runs on the same owner; the outer one resumes on the frame after it ends.
    Awaiter await_transform(Routine child);
    // Any platform request with isDone(): scene loads, downloads, ad loads.
    template <class Request>
    requires requires(const Request& r) { r.isDone(); }
    Awaiter await_transform(std::shared_ptr<Request> request) {
      return await_transform(WaitUntil{[request] { return request->isDone(); }});
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

// Identifies a started routine; stays valid (and harmless) after the routine ends.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};
