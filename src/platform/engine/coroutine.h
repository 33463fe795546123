// Timed steps as C++20 coroutines. A component writes a function returning Coroutine and
// suspends with `co_await wait;` on a WaitForSeconds, which may be made once and reused for
// every step. The engine resumes the coroutine in the first frame whose time has passed the
// wait; `co_await NextFrame{}` resumes in the next frame.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

class Coroutine {
 public:
  struct promise_type {
    double waitSeconds = 0;
    std::exception_ptr error;

    Coroutine get_return_object() {
      return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };

  explicit Coroutine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  Coroutine(Coroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Coroutine& operator=(Coroutine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Coroutine(const Coroutine&) = delete;
  Coroutine& operator=(const Coroutine&) = delete;
  ~Coroutine() { Reset(); }

  // Hands the frame over to the scheduler, which then owns it.
  std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) {
      handle_.destroy();
      handle_ = {};
    }
  }
  std::coroutine_handle<promise_type> handle_;
};

// A wait of a fixed number of seconds of game time. It holds no state of its own beyond the
// duration, so one object serves any number of co_awaits.
class WaitForSeconds {
 public:
  explicit WaitForSeconds(double seconds) : seconds_(seconds) {}
  double Seconds() const { return seconds_; }

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Coroutine::promise_type> handle) const noexcept {
    handle.promise().waitSeconds = seconds_;
  }
  void await_resume() const noexcept {}

 private:
  double seconds_;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Coroutine::promise_type> handle) const noexcept {
    handle.promise().waitSeconds = 0;
  }
  void await_resume() const noexcept {}
};

// Identifies a started coroutine so that it can be stopped. 0 is no coroutine.
struct CoroutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(CoroutineHandle, CoroutineHandle) = default;
};
