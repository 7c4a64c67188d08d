#include "platform/routine.h"

#include <exception>

#include "platform/world.h"

namespace platform {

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
  if (!scheduler.IsRunning(id)) return false;
  scheduler.AwaitRoutine(h.promise().id, id);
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
  h.promise().world->scheduler().AwaitCondition(h.promise().id, std::move(condition));
}

}  // namespace platform
