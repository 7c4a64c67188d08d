#include "platform/behaviour.h"

#include "platform/world.h"

namespace platform {

static_assert(sizeof(Behaviour) <= 56, "a component's first fields should share the header's cache line");

void ComponentDelete::operator()(Behaviour* c) const {
  // Read before the component is gone: its world and type say which pool and slot size it had.
  World& world = *c->world_;
  const ComponentType& type = *c->type_;
  c->~Behaviour();
  world.componentPool().Free(type, c);
}

Behaviour::~Behaviour() {
  // Freed with routines left only when freed while one of them ran: they must not reach it again.
  if (firstRoutine_ != UINT32_MAX) world_->scheduler().Disown(*this);
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (gameObject_ && gameObject_->inWorld() && !destroyed_) world().NotifyEnabledChanged(*this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  if (destroyed_ || !gameObject_->activeInHierarchy()) {
    world().log().Error("Routine couldn't be started because the object '" + name() + "' is inactive!");
    return {};
  }
  return world().scheduler().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& routine) {
  if (routine) world().scheduler().Stop(routine.id);
}

void Behaviour::StopAllRoutines() { world().scheduler().StopAll(*this); }

void Behaviour::Invoke(std::string_view method, float delay) { world().scheduler().Invoke(*this, method, delay, -1); }

void Behaviour::InvokeRepeating(std::string_view method, float delay, float rate) {
  world().scheduler().Invoke(*this, method, delay, rate);
}

void Behaviour::CancelInvoke() { world().scheduler().CancelInvoke(*this, {}); }
void Behaviour::CancelInvoke(std::string_view method) {
  if (!method.empty()) world().scheduler().CancelInvoke(*this, method);
}
bool Behaviour::IsInvoking() const { return world().scheduler().IsInvoking(*this, {}); }
bool Behaviour::IsInvoking(std::string_view method) const {
  return !method.empty() && world().scheduler().IsInvoking(*this, method);
}

}  // namespace platform
