#pragma once
// Routines: step-wise tasks written as C++20 coroutines that the engine resumes between frames.
//
//   Routine GameManager::textAnimation(float time) {
//     co_await waitSeconds(0.5f);
//     co_await endOfFrame();
//   }
//
// A routine belongs to the component that started it and dies with it.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace bloc {

// What a suspended routine waits for.
struct Wait {
  enum class Kind { None, Seconds, NextFrame, EndOfFrame, Condition };
  Kind kind = Kind::None;
  double seconds = 0;               // Seconds: how long, counted from the moment of suspension
  std::function<bool()> condition;  // Condition: resume once it holds
};

class Routine {
 public:
  struct promise_type {
    Wait wait;
    std::exception_ptr failure;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool finished() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {

struct WaitAwaiter {
  Wait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};

}  // namespace detail

inline detail::WaitAwaiter waitSeconds(double seconds) { return {Wait{Wait::Kind::Seconds, seconds, {}}}; }
inline detail::WaitAwaiter nextFrame() { return {Wait{Wait::Kind::NextFrame, 0, {}}}; }
// Resumes after the frame was drawn: the place to read the finished picture.
inline detail::WaitAwaiter endOfFrame() { return {Wait{Wait::Kind::EndOfFrame, 0, {}}}; }
inline detail::WaitAwaiter waitUntil(std::function<bool()> condition) {
  return {Wait{Wait::Kind::Condition, 0, std::move(condition)}};
}
// Waits for anything with an `isDone()`, such as a web fetch or an asynchronous scene load.
template <class Job>
detail::WaitAwaiter waitDone(std::shared_ptr<Job> job) {
  return waitUntil([job = std::move(job)] { return !job || job->isDone(); });
}

}  // namespace bloc
