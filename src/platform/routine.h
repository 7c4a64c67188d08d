#pragma once
// Resumable routines on C++20 coroutines, stepped by the world's scheduler.
//
//   platform::Routine Timer::CountDown() {
//     co_await platform::WaitForSeconds(1.0f);
//   }
//   StartRoutine(CountDown());

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

namespace platform {

class Behaviour;
class World;

// What a suspended routine waits for, as the scheduler's pass reads it. The awaiters set the kind and the time;
// the scheduler stamps the frame of suspension and keeps the flag. A condition and an awaited routine are kept
// by the scheduler apart, since a pass reads them only for those kinds. A routine waiting as it did before
// leaves the record unwritten, so that its line is not written back.
struct Wait {
  enum class Kind : uint8_t { Frame, EndOfFrame, FixedStep, GameTime, RealTime, Condition, Routine };
  double until = 0;
  uint64_t frame = 0;  // frame of suspension: a frame wait resumes on a later one
  uint32_t slot = 0;   // the scheduler's, so that a routine's awaiters reach its record
  Kind kind = Kind::Frame;
  bool stopRequested = false;

  void Await(Kind k) {
    if (kind != k) kind = k;
  }
};
class Routine {
 public:
  // Small, so that a short routine's whole frame fits in one cache line.
  struct promise_type {
    World* world = nullptr;
    Wait* wait = nullptr;  // kept by the scheduler

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    // A component's own routine takes its frame from the component's world, beside those started before it.
    // (Pointers are asked about: a lambda's own type is not complete inside its body.)
    template <class Owner, class... Args>
      requires std::is_convertible_v<Owner*, const Behaviour*>
    static void* operator new(size_t bytes, Owner& owner, Args&...) {
      return AllocateFrame(bytes, &owner);
    }
    static void* operator new(size_t bytes) { return AllocateFrame(bytes, nullptr); }
    static void operator delete(void* frame, size_t bytes);

   private:
    static void* AllocateFrame(size_t bytes, const Behaviour* owner);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& other) noexcept : h_(other.h_) { other.h_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine over to whoever runs it.
  Handle Release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }

  // Awaiting a routine runs it nested and resumes when it ends.
  struct Nested;
  Nested operator co_await() &&;

 private:
  Handle h_;
};

struct Routine::Nested {
  Routine child;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}
};

inline Routine::Nested Routine::operator co_await() && { return Nested{std::move(*this)}; }

// A started routine; awaiting it waits for its end.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool await_ready() const noexcept { return id == 0; }
  bool await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Resumes on the next frame, after that frame's updates.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait->Await(Wait::Kind::Frame); }
  void await_resume() const noexcept {}
};

// Resumes after this frame's GUI pass.
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait->Await(Wait::Kind::EndOfFrame); }
  void await_resume() const noexcept {}
};

// Resumes after the next physics step.
struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait->Await(Wait::Kind::FixedStep); }
  void await_resume() const noexcept {}
};

// Resumes on the first frame the condition holds (checked once per frame, not at once).
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

struct WaitWhile : WaitUntil {
  explicit WaitWhile(std::function<bool()> c) : WaitUntil([c = std::move(c)] { return !c(); }) {}
};

// Something that finishes later: a scene load, a web request.
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  bool isDone() const { return done_; }
  float progress() const { return progress_; }
  void Finish() {
    progress_ = 1;
    done_ = true;
  }
  void SetProgress(float p) { progress_ = p; }

 private:
  bool done_ = false;
  float progress_ = 0;
};

template <class Op>
  requires std::is_base_of_v<AsyncOperation, Op>
WaitUntil operator co_await(const std::shared_ptr<Op>& op) {
  return WaitUntil([op] { return op->isDone(); });
}

}  // namespace platform
