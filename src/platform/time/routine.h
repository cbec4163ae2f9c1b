// Routines: C++20 coroutines that wait across frames. A routine is started on a
// component (Component::StartCoroutine) and runs to its first wait at once.
//
//   Routine Blink(Lamp* self) {
//     while (true) { self->Toggle(); co_await WaitSeconds(0.5f); }
//   }
//
// Waits: WaitSeconds (scaled), WaitRealtime (unscaled), NextFrame, EndOfFrame,
// NextFixedStep, WaitUntil(predicate).
#pragma once
#include <exception>
#include <functional>

#include "platform/core/coro.h"

namespace zv {

enum class WaitKind { None, Seconds, Realtime, NextFrame, EndOfFrame, FixedStep, Until };

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;
    int frame = 0;
    std::function<bool()> predicate;
    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = o.handle_;
      o.handle_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_{};
};

struct RoutineWait {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

RoutineWait WaitSeconds(float seconds);
RoutineWait WaitRealtime(float seconds);
RoutineWait NextFrame();
RoutineWait EndOfFrame();
RoutineWait NextFixedStep();
RoutineWait WaitUntil(std::function<bool()> predicate);

}  // namespace zv
