/*
 * Ties routines to the scheduler of the world they run in. A component's routine takes its frame
 * from that world's pool, or from the heap when there is no pool or it has nothing to give, and a
 * tag behind the frame tells operator delete where to return it. The awaiters reach the scheduler
 * through the promise's world and wait pointers, which must be set before the first resume.
 */
#include "platform/routine.h"

#include <cstring>
#include <exception>

#include "platform/world.h"

namespace platform {

namespace {
// Behind each frame, the pool it came from (none: the general heap), since delete is told only the frame's size.
size_t TagAt(size_t bytes) { return (bytes + alignof(FramePool*) - 1) / alignof(FramePool*) * alignof(FramePool*); }
}  // namespace

void* Routine::promise_type::AllocateFrame(size_t bytes, const Behaviour* owner) {
  // With 8-byte pointers, a frame of 100 bytes has its tag at 104 and takes 112 in all.
  const size_t tag = TagAt(bytes), total = tag + sizeof(FramePool*);
  FramePool* pool = owner && owner->world_ ? &owner->world_->scheduler().frames() : nullptr;
  void* frame = pool ? pool->Allocate(total) : nullptr;
  if (!frame) {
    pool = nullptr;
    frame = ::operator new(total);
  }
  std::memcpy(static_cast<std::byte*>(frame) + tag, &pool, sizeof pool);
  return frame;
}

void Routine::promise_type::operator delete(void* frame, size_t bytes) {
  const size_t tag = TagAt(bytes), total = tag + sizeof(FramePool*);
  FramePool* pool;
  std::memcpy(&pool, static_cast<std::byte*>(frame) + tag, sizeof pool);
  if (pool) pool->Free(frame, total);
  else ::operator delete(frame, total);
}

// Returning from here takes the coroutine to its final suspend point, so the scheduler finds it
// done and a routine waiting on it goes on as after a normal end.
void Routine::promise_type::unhandled_exception() {
  std::string what = "unknown error";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  if (world) world->log().Error("routine stopped by an error: " + what);
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (h_) h_.destroy();
    h_ = other.h_;
    other.h_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

bool Routine::Nested::await_suspend(Handle parent) {
  return parent.promise().world->scheduler().StartNested(parent, std::move(child));
}

bool RoutineHandle::await_suspend(Routine::Handle h) const {
  Scheduler& scheduler = h.promise().world->scheduler();
  // Returning false lets the caller go on at once, without losing a frame.
  if (!scheduler.IsRunning(id)) return false;
  scheduler.AwaitRoutine(h, id);
  return true;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  Wait& wait = *h.promise().wait;
  wait.kind = Wait::Kind::GameTime;
  wait.until = h.promise().world->time().timeAsDouble() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  Wait& wait = *h.promise().wait;
  wait.kind = Wait::Kind::RealTime;
  wait.until = h.promise().world->time().realtimeSinceStartup() + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) {
  h.promise().world->scheduler().AwaitCondition(h, std::move(condition));
}

}  // namespace platform
