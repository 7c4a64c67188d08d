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
  World& world = *h.promise().world;
  if (!world.scheduler().IsRunning(id)) return false;
  *h.promise().wait = Wait{Wait::Kind::Routine, 0, world.time().frameCount(), id, {}};
  return true;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  World& world = *h.promise().world;
  *h.promise().wait = Wait{Wait::Kind::GameTime, world.time().timeAsDouble() + seconds, world.time().frameCount(), 0, {}};
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  World& world = *h.promise().world;
  *h.promise().wait = Wait{Wait::Kind::RealTime, world.time().realtimeSinceStartup() + seconds, world.time().frameCount(), 0, {}};
}

void NextFrame::await_suspend(Routine::Handle h) const {
  *h.promise().wait = Wait{Wait::Kind::Frame, 0, h.promise().world->time().frameCount(), 0, {}};
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
  *h.promise().wait = Wait{Wait::Kind::EndOfFrame, 0, h.promise().world->time().frameCount(), 0, {}};
}

void WaitForFixedUpdate::await_suspend(Routine::Handle h) const {
  *h.promise().wait = Wait{Wait::Kind::FixedStep, 0, h.promise().world->time().frameCount(), 0, {}};
}

void WaitUntil::await_suspend(Routine::Handle h) {
  *h.promise().wait = Wait{Wait::Kind::Condition, 0, h.promise().world->time().frameCount(), 0, std::move(condition)};
}

}  // namespace platform
