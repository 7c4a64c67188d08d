#include "platform/scheduler.h"

#include <algorithm>

#include "platform/world.h"

namespace platform {

Scheduler::~Scheduler() {
  for (auto& e : entries_)
    if (e->handle) e->handle.destroy();
}

Scheduler::Entry* Scheduler::Find(uint64_t id) {
  auto it = byId_.find(id);
  return it != byId_.end() && it->second->handle ? it->second : nullptr;
}

const Scheduler::Entry* Scheduler::Find(uint64_t id) const { return const_cast<Scheduler*>(this)->Find(id); }

RoutineHandle Scheduler::Start(Behaviour& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  uint64_t id = nextId_++;
  h.promise().world = &world_;
  h.promise().id = id;
  Add(Entry{id, &owner, owner.life(), h, 0, false, false});
  Resume(id);
  return RoutineHandle{IsRunning(id) ? id : 0};
}

bool Scheduler::StartNested(Routine::Handle parent, Routine child) {
  const Entry* p = Find(parent.promise().id);
  if (!p) return false;
  Behaviour* owner = p->owner;
  Routine::Handle h = child.Release();
  if (!h) return false;
  uint64_t id = nextId_++;
  h.promise().world = &world_;
  h.promise().id = id;
  Add(Entry{id, owner, p->ownerLife, h, 0, false, false});
  Resume(id);
  if (!IsRunning(id)) return false;  // ended at once: the parent goes on without waiting
  Find(id)->waiter = parent.promise().id;
  if (Entry* p2 = Find(parent.promise().id)) p2->nested = id;
  parent.promise().wait = Wait{Wait::Kind::Routine, 0, world_.time().frameCount(), id, {}};
  return true;
}

void Scheduler::Add(Entry entry) {
  auto owned = std::make_unique<Entry>(std::move(entry));
  byId_[owned->id] = owned.get();
  byOwner_[owned->owner].push_back(owned->id);
  entries_.push_back(std::move(owned));
}

void Scheduler::Resume(uint64_t id) {
  Entry* e = Find(id);
  if (!e || e->running) return;
  e->running = true;
  Routine::Handle h = e->handle;
  ++depth_;
  h.resume();
  --depth_;
  e = Find(id);  // the list may have grown
  if (!e) return;
  e->running = false;
  if (e->stopRequested || h.promise().done) Finish(id);
}

void Scheduler::Finish(uint64_t id) {
  Entry* e = Find(id);
  if (!e) return;
  uint64_t waiter = e->waiter;
  bool stopped = e->stopRequested;
  e->handle.destroy();
  e->handle = nullptr;
  // A parent waiting on a routine that ended on its own goes on in the same frame.
  if (waiter && !stopped)
    if (Entry* w = Find(waiter); w && !w->stopRequested && w->handle.promise().wait.kind == Wait::Kind::Routine)
      Resume(waiter);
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
  auto it = byOwner_.find(&owner);
  if (it == byOwner_.end()) return;
  std::vector<uint64_t> ids = it->second;
  for (uint64_t id : ids) Stop(id);
}

bool Scheduler::IsRunning(uint64_t id) const {
  const Entry* e = Find(id);
  return e && !e->stopRequested;
}

int Scheduler::CountOwnedBy(const Behaviour& owner) const {
  auto it = byOwner_.find(&owner);
  if (it == byOwner_.end()) return 0;
  int n = 0;
  for (uint64_t id : it->second) n += IsRunning(id) ? 1 : 0;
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

void Scheduler::ResumeWhere(bool (*kind)(Wait::Kind)) {
  // Routines started during this pass wait for the next one.
  size_t n = entries_.size();
  for (size_t i = 0; i < n && i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (!e.handle || e.running || e.stopRequested) continue;
    if (!e.ownerLife->alive) {
      Stop(e.id);
      continue;
    }
    const Wait& wait = e.handle.promise().wait;
    if (!kind(wait.kind)) continue;
    bool ready = false;
    try {
      ready = Ready(wait);
    } catch (const std::exception& ex) {
      world_.log().Error(std::string("routine condition failed: ") + ex.what());
      Stop(e.id);
      continue;
    }
    if (ready) Resume(e.id);
  }
  Compact();
}

void Scheduler::ResumeAfterUpdate() {
  ResumeWhere([](Wait::Kind k) { return k != Wait::Kind::EndOfFrame && k != Wait::Kind::FixedStep; });
}

void Scheduler::ResumeAfterFixedStep() {
  ResumeWhere([](Wait::Kind k) { return k == Wait::Kind::FixedStep; });
}

void Scheduler::ResumeAtEndOfFrame() {
  ResumeWhere([](Wait::Kind k) { return k == Wait::Kind::EndOfFrame; });
}

void Scheduler::Compact() {
  if (depth_ > 0) return;
  auto dead = [](const std::unique_ptr<Entry>& e) { return !e->handle; };
  bool any = std::any_of(entries_.begin(), entries_.end(), dead);
  if (!any) return;
  for (auto& e : entries_) {
    if (e->handle) continue;
    byId_.erase(e->id);
    auto owned = byOwner_.find(e->owner);
    if (owned != byOwner_.end()) {
      std::erase(owned->second, e->id);
      if (owned->second.empty()) byOwner_.erase(owned);
    }
  }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), dead), entries_.end());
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
