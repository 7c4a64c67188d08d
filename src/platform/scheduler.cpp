#include "platform/scheduler.h"

#include <algorithm>

#include "platform/world.h"

namespace platform {

namespace {
constexpr uint32_t Bit(Wait::Kind k) { return 1u << static_cast<uint32_t>(k); }
constexpr uint32_t kAfterFixedStep = Bit(Wait::Kind::FixedStep);
constexpr uint32_t kAtEndOfFrame = Bit(Wait::Kind::EndOfFrame);
constexpr uint32_t kAfterUpdate = Bit(Wait::Kind::Frame) | Bit(Wait::Kind::GameTime) | Bit(Wait::Kind::RealTime) |
                                  Bit(Wait::Kind::Condition) | Bit(Wait::Kind::Routine);
}  // namespace

Scheduler::~Scheduler() {
  for (uint32_t s = 0; s < slots_; ++s)
    if (Entry& e = Slot(s); e.handle) e.handle.destroy();
}

Scheduler::Entry* Scheduler::Find(uint64_t id) const {
  uint32_t slot = static_cast<uint32_t>(id);
  if (slot >= slots_) return nullptr;
  Entry& e = Slot(slot);
  return e.generation == static_cast<uint32_t>(id >> 32) && e.handle ? &e : nullptr;
}

uint64_t Scheduler::Add(Behaviour& owner, std::shared_ptr<Life> ownerLife, Routine::Handle h) {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    if (slots_ % kChunk == 0) chunks_.push_back(std::make_unique<Entry[]>(kChunk));
    slot = slots_++;
  }
  Entry& e = Slot(slot);
  ++e.generation;
  e.owner = &owner;
  e.ownerLife = std::move(ownerLife);
  e.handle = h;
  e.wait = Wait{};
  e.waiter = e.nested = 0;
  e.running = e.stopRequested = false;
  e.prevOwned = kNone;
  e.nextOwned = owner.firstRoutine_;
  if (e.nextOwned != kNone) Slot(e.nextOwned).prevOwned = slot;
  owner.firstRoutine_ = slot;
  order_.push_back(slot);
  uint64_t id = IdOf(slot, e);
  h.promise().world = &world_;
  h.promise().id = id;
  h.promise().wait = &e.wait;
  return id;
}

void Scheduler::Unlink(Entry& e) {
  if (e.nextOwned != kNone) Slot(e.nextOwned).prevOwned = e.prevOwned;
  if (e.prevOwned != kNone) Slot(e.prevOwned).nextOwned = e.nextOwned;
  // An owner freed while its last routine ran is not touched.
  else if (e.ownerLife->alive) e.owner->firstRoutine_ = e.nextOwned;
  e.prevOwned = e.nextOwned = kNone;
}

RoutineHandle Scheduler::Start(Behaviour& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  uint64_t id = Add(owner, owner.life(), h);
  Resume(id);
  return RoutineHandle{IsRunning(id) ? id : 0};
}

bool Scheduler::StartNested(Routine::Handle parent, Routine child) {
  const Entry* p = Find(parent.promise().id);
  if (!p) return false;
  Routine::Handle h = child.Release();
  if (!h) return false;
  uint64_t id = Add(*p->owner, p->ownerLife, h);
  Resume(id);
  if (!IsRunning(id)) return false;  // ended at once: the parent goes on without waiting
  Find(id)->waiter = parent.promise().id;
  if (Entry* p2 = Find(parent.promise().id)) {
    p2->nested = id;
    p2->wait = Wait{Wait::Kind::Routine, 0, world_.time().frameCount(), id, {}};
  }
  return true;
}

void Scheduler::Resume(uint64_t id) {
  Entry* e = Find(id);
  if (!e || e->running) return;
  e->running = true;
  Routine::Handle h = e->handle;
  ++depth_;
  h.resume();
  --depth_;
  // Slots are only taken again between passes, and chunks never move: the entry is where it was.
  e->running = false;
  if (e->handle && (e->stopRequested || h.promise().done)) Finish(id);
}

void Scheduler::Finish(uint64_t id) {
  Entry* e = Find(id);
  if (!e) return;
  uint64_t waiter = e->waiter;
  bool stopped = e->stopRequested;
  e->handle.destroy();
  e->handle = nullptr;
  e->wait.condition = nullptr;
  Unlink(*e);
  anyFinished_ = true;
  // A parent waiting on a routine that ended on its own goes on in the same frame.
  if (waiter && !stopped)
    if (Entry* w = Find(waiter); w && !w->stopRequested && w->wait.kind == Wait::Kind::Routine) Resume(waiter);
}

void Scheduler::Stop(uint64_t id) {
  Entry* e = Find(id);
  if (!e) return;
  e->stopRequested = true;
  uint64_t nested = e->nested;
  if (!e->running) Finish(id);
  if (nested) Stop(nested);
}

void Scheduler::StopAll(const Behaviour& owner) {
  if (owner.firstRoutine_ == kNone || !owner.alive()) return;
  std::vector<uint64_t> ids;
  for (uint32_t s = owner.firstRoutine_; s != kNone; s = Slot(s).nextOwned) ids.push_back(IdOf(s, Slot(s)));
  for (uint64_t id : ids) Stop(id);
}

bool Scheduler::IsRunning(uint64_t id) const {
  const Entry* e = Find(id);
  return e && !e->stopRequested;
}

int Scheduler::CountOwnedBy(const Behaviour& owner) const {
  if (!owner.alive()) return 0;
  int n = 0;
  for (uint32_t s = owner.firstRoutine_; s != kNone; s = Slot(s).nextOwned) n += Slot(s).stopRequested ? 0 : 1;
  return n;
}

bool Scheduler::Ready(const Wait& wait) const {
  const Time& t = world_.time();
  bool laterFrame = t.frameCount() > wait.frame;
  switch (wait.kind) {
    case Wait::Kind::Frame: return laterFrame;
    case Wait::Kind::GameTime: return laterFrame && t.timeAsDouble() + 1e-9 >= wait.until;
    case Wait::Kind::RealTime: return laterFrame && t.realtimeSinceStartup() + 1e-9 >= wait.until;
    case Wait::Kind::Condition: return laterFrame && wait.condition && wait.condition();
    case Wait::Kind::Routine: return !IsRunning(wait.routine);
    case Wait::Kind::EndOfFrame:
    case Wait::Kind::FixedStep: return true;
  }
  return false;
}

void Scheduler::ResumeWhere(uint32_t kinds) {
  // Routines started during this pass wait for the next one.
  size_t n = order_.size();
  for (size_t i = 0; i < n; ++i) {
    uint32_t slot = order_[i];
    Entry& e = Slot(slot);
    if (!e.handle || e.running || e.stopRequested || !(kinds & Bit(e.wait.kind))) continue;
    uint64_t id = IdOf(slot, e);
    if (!e.ownerLife->alive) {
      Stop(id);
      continue;
    }
    bool ready = false;
    try {
      ready = Ready(e.wait);
    } catch (const std::exception& ex) {
      world_.log().Error(std::string("routine condition failed: ") + ex.what());
      Stop(id);
      continue;
    }
    if (ready) Resume(id);
  }
  Compact();
}

void Scheduler::ResumeAfterUpdate() { ResumeWhere(kAfterUpdate); }
void Scheduler::ResumeAfterFixedStep() { ResumeWhere(kAfterFixedStep); }
void Scheduler::ResumeAtEndOfFrame() { ResumeWhere(kAtEndOfFrame); }

void Scheduler::Compact() {
  if (depth_ > 0 || !anyFinished_) return;
  anyFinished_ = false;
  std::erase_if(order_, [&](uint32_t slot) {
    Entry& e = Slot(slot);
    if (e.handle) return false;
    e.owner = nullptr;
    e.ownerLife.reset();
    free_.push_back(slot);
    return true;
  });
}

void Scheduler::Invoke(Behaviour& owner, std::string_view method, float delay, float rate) {
  if (!owner.type().Answers(method)) {
    world_.log().Error("Trying to Invoke method: " + owner.type().name + "." + std::string(method) + " couldn't be called.");
    return;
  }
  timed_.push_back(TimedCall{&owner, owner.life(), std::string(method), world_.time().timeAsDouble() + std::max(0.0f, delay),
                             rate, false});
}

void Scheduler::CancelInvoke(const Behaviour& owner, std::string_view method) {
  for (auto& t : timed_)
    if (t.owner == &owner && (method.empty() || t.method == method)) t.cancelled = true;
}

bool Scheduler::IsInvoking(const Behaviour& owner, std::string_view method) const {
  for (const auto& t : timed_)
    if (!t.cancelled && t.ownerLife->alive && t.owner == &owner && (method.empty() || t.method == method)) return true;
  return false;
}

void Scheduler::RunTimedCalls() {
  double now = world_.time().timeAsDouble();
  size_t n = timed_.size();
  for (size_t i = 0; i < n; ++i) {
    if (timed_[i].cancelled || !timed_[i].ownerLife->alive) {
      timed_[i].cancelled = true;
      continue;
    }
    if (timed_[i].due > now + 1e-9) continue;
    Behaviour* owner = timed_[i].owner;
    std::string method = timed_[i].method;
    if (timed_[i].rate > 0) timed_[i].due += timed_[i].rate;
    else timed_[i].cancelled = true;
    try {
      owner->type().Deliver(*owner, method, {});
    } catch (const std::exception& e) {
      world_.log().Error(method + " on " + owner->name() + ": " + e.what());
    }
  }
  timed_.erase(std::remove_if(timed_.begin(), timed_.end(), [](const TimedCall& t) { return t.cancelled; }), timed_.end());
}

}  // namespace platform
