/*
 * Runs the routines of a world's components and their timed calls. A routine has one slot in two
 * tables, one for what each pass reads and one for the rest, and order_ lists the slots in the
 * order they were started. Starting a routine runs it to its first wait; after that the three
 * passes resume it when its wait is over, each looking only at its own kinds of wait. A routine
 * that ends or is stopped loses its frame in Finish, but its slot is reused only after Compact,
 * when no routine is running.
 */
#include "platform/scheduler.h"

#include <algorithm>

#include "platform/world.h"

namespace platform {

namespace {
// FixedStep is 2, so its bit is 4. Each kind is in exactly one of the three masks; one left out of
// all would be passed over by every pass.
constexpr uint32_t Bit(Wait::Kind k) { return 1u << static_cast<uint32_t>(k); }
constexpr uint32_t kAfterFixedStep = Bit(Wait::Kind::FixedStep);
constexpr uint32_t kAtEndOfFrame = Bit(Wait::Kind::EndOfFrame);
constexpr uint32_t kAfterUpdate = Bit(Wait::Kind::Frame) | Bit(Wait::Kind::GameTime) | Bit(Wait::Kind::RealTime) |
                                  Bit(Wait::Kind::Condition) | Bit(Wait::Kind::Routine);
}  // namespace

Scheduler::~Scheduler() {
  for (uint32_t s = 0; s < slots_; ++s) {
    if (Hot& r = HotOf(s); r.handle) r.handle.destroy();
    // The owner's list would otherwise still begin at a slot in tables that are going away.
    if (Cold& c = ColdOf(s); c.owner) c.owner->firstRoutine_ = kNone;
  }
}

// The low half of an id is the slot and the high half its generation. An id with generation 3 in
// slot 5 stops matching once the slot is taken again as generation 4, and before that it finds
// nothing as soon as the handle is gone.
uint32_t Scheduler::Find(uint64_t id) const {
  uint32_t slot = static_cast<uint32_t>(id);
  if (slot >= slots_) return kNone;
  return ColdOf(slot).generation == static_cast<uint32_t>(id >> 32) && HotOf(slot).handle ? slot : kNone;
}

uint64_t Scheduler::Add(Behaviour& owner, Routine::Handle h) {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    // The tables grow by whole chunks and leave the old ones in place, because each promise points
    // at the Wait inside its record.
    if (slots_ % kChunk == 0) {
      hot_.push_back(std::make_unique<Hot[]>(kChunk));
      cold_.push_back(std::make_unique<Cold[]>(kChunk));
    }
    slot = slots_++;
  }
  Hot& r = HotOf(slot);
  Cold& c = ColdOf(slot);
  ++c.generation;
  c.owner = &owner;
  c.waiter = c.nested = c.awaited = 0;
  c.prevOwned = kNone;
  c.nextOwned = owner.firstRoutine_;
  if (c.nextOwned != kNone) ColdOf(c.nextOwned).prevOwned = slot;
  owner.firstRoutine_ = slot;
  r.handle = h;
  r.wait = Wait{};
  r.wait.slot = slot;
  order_.push_back(slot);
  h.promise().world = &world_;
  h.promise().wait = &r.wait;
  return IdOf(slot);
}

// The first routine in the list has no previous one, so the owner's head moves instead. After
// Disown there are no links and no owner, and nothing is changed.
void Scheduler::Unlink(Cold& c) {
  if (c.nextOwned != kNone) ColdOf(c.nextOwned).prevOwned = c.prevOwned;
  if (c.prevOwned != kNone) ColdOf(c.prevOwned).nextOwned = c.nextOwned;
  else if (c.owner) c.owner->firstRoutine_ = c.nextOwned;
  c.prevOwned = c.nextOwned = kNone;
}

// A routine that ends in its first run gives back an empty handle, and awaiting that goes on at
// once.
RoutineHandle Scheduler::Start(Behaviour& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  uint64_t id = Add(owner, h);
  Resume(static_cast<uint32_t>(id));
  return RoutineHandle{IsRunning(id) ? id : 0};
}

bool Scheduler::StartNested(Routine::Handle parent, Routine child) {
  uint32_t p = parent.promise().wait->slot;
  uint64_t parentId = IdOf(p);
  Routine::Handle h = child.Release();
  if (!h) return false;
  // A parent whose owner was freed while it ran is stopped: its child would have no owner.
  Behaviour* owner = ColdOf(p).owner;
  if (!owner) {
    h.destroy();
    return false;
  }
  uint64_t id = Add(*owner, h);
  Resume(static_cast<uint32_t>(id));
  if (!IsRunning(id)) return false;  // ended at once: the parent goes on without waiting
  // Set only after the child's first run: a child that ends during it must not have Finish wake a
  // parent that has yet to suspend.
  ColdOf(static_cast<uint32_t>(id)).waiter = parentId;
  if (uint32_t p2 = Find(parentId); p2 != kNone) {
    ColdOf(p2).nested = id;
    AwaitRoutine(p2, id);
  }
  return true;
}

void Scheduler::AwaitCondition(Routine::Handle h, std::function<bool()> condition) {
  uint32_t slot = h.promise().wait->slot;
  HotOf(slot).wait.kind = Wait::Kind::Condition;
  ColdOf(slot).condition = std::move(condition);
}

void Scheduler::AwaitRoutine(Routine::Handle h, uint64_t routine) { AwaitRoutine(h.promise().wait->slot, routine); }

void Scheduler::AwaitRoutine(uint32_t slot, uint64_t routine) {
  HotOf(slot).wait.kind = Wait::Kind::Routine;
  ColdOf(slot).awaited = routine;
}

// A coroutine may be resumed only while suspended, so a slot already on the running_ stack is left
// alone.
void Scheduler::Resume(uint32_t slot, bool stamp) {
  Hot& r = HotOf(slot);
  if (!r.handle || (!running_.empty() && Runs(slot))) return;
  running_.push_back(slot);
  r.handle.resume();
  running_.pop_back();
  // Slots are only taken again between passes, and chunks never move: the record is where it was.
  if (stamp) r.wait.frame = world_.time().frameCount();
  suspended_ |= Bit(r.wait.kind);
  // A routine stopped while it ran is destroyed only here, now that it is suspended again.
  if (r.handle && (r.wait.stopRequested || r.handle.done())) Finish(slot);
}

void Scheduler::Finish(uint32_t slot) {
  Hot& r = HotOf(slot);
  Cold& c = ColdOf(slot);
  uint64_t waiter = c.waiter;
  bool stopped = r.wait.stopRequested;
  r.handle.destroy();
  r.handle = nullptr;
  c.condition = nullptr;
  // Needs c.owner still set, to move the head of the owner's list.
  Unlink(c);
  c.owner = nullptr;
  anyFinished_ = true;
  // A parent waiting on a routine that ended on its own goes on in the same frame.
  if (waiter && !stopped)
    if (uint32_t w = Find(waiter); w != kNone) {
      const Wait& ww = HotOf(w).wait;
      if (!ww.stopRequested && ww.kind == Wait::Kind::Routine) Resume(w);
    }
}

void Scheduler::Stop(uint64_t id) {
  if (uint32_t slot = Find(id); slot != kNone) StopSlot(slot);
}

// The flag comes first, so a routine that stops itself counts as ended at once although its frame
// lives on until it next suspends. The nested id may be that of a child long over, which Stop then
// does not find.
void Scheduler::StopSlot(uint32_t slot) {
  Hot& r = HotOf(slot);
  r.wait.stopRequested = true;
  uint64_t nested = ColdOf(slot).nested;
  if (!Runs(slot)) Finish(slot);
  if (nested) Stop(nested);
}

// The ids are gathered first because Finish unlinks slots from the very list being walked.
void Scheduler::StopAll(const Behaviour& owner) {
  if (owner.firstRoutine_ == kNone || !owner.alive()) return;
  std::vector<uint64_t> ids;
  for (uint32_t s = owner.firstRoutine_; s != kNone; s = ColdOf(s).nextOwned) ids.push_back(IdOf(s));
  for (uint64_t id : ids) Stop(id);
}

// Cuts every tie to the owner before stopping anything, so a routine that is still running, and is
// finished later, no longer reaches into a component that may be gone.
void Scheduler::Disown(Behaviour& owner) {
  std::vector<uint64_t> ids;
  for (uint32_t s = owner.firstRoutine_; s != kNone;) {
    Cold& c = ColdOf(s);
    ids.push_back(IdOf(s));
    s = c.nextOwned;
    c.prevOwned = c.nextOwned = kNone;
    c.owner = nullptr;
  }
  owner.firstRoutine_ = kNone;
  for (uint64_t id : ids) Stop(id);
}

bool Scheduler::IsRunning(uint64_t id) const {
  uint32_t slot = Find(id);
  return slot != kNone && !HotOf(slot).wait.stopRequested;
}

int Scheduler::CountOwnedBy(const Behaviour& owner) const {
  if (!owner.alive()) return 0;
  int n = 0;
  for (uint32_t s = owner.firstRoutine_; s != kNone; s = ColdOf(s).nextOwned) n += HotOf(s).wait.stopRequested ? 0 : 1;
  return n;
}

bool Scheduler::ReadySlow(uint32_t slot, const Wait& wait) {
  const Time& t = world_.time();
  bool laterFrame = t.frameCount() > wait.frame;
  switch (wait.kind) {
    case Wait::Kind::Frame: return laterFrame;
    // The slack makes up for rounding: ten steps of 0.1 add up to 0.9999999999999999, which should
    // count as 1.
    case Wait::Kind::GameTime: return laterFrame && t.timeAsDouble() + 1e-9 >= wait.until;
    case Wait::Kind::RealTime: return laterFrame && t.realtimeSinceStartup() + 1e-9 >= wait.until;
    // Also holds when the awaited routine was stopped; the waiter then goes on in an update pass
    // rather than straight from Finish.
    case Wait::Kind::Routine: return !IsRunning(ColdOf(slot).awaited);
    case Wait::Kind::EndOfFrame:
    case Wait::Kind::FixedStep: return true;
    case Wait::Kind::Condition:
      if (!laterFrame) return false;
      try {
        const auto& condition = ColdOf(slot).condition;
        return condition && condition();
      } catch (const std::exception& ex) {
        world_.log().Error(std::string("routine condition failed: ") + ex.what());
        // Left waiting, the routine would have its condition called again on later frames, with
        // the same error each time.
        StopSlot(slot);
        return false;
      }
  }
  return false;
}

void Scheduler::ResumeWhere(uint32_t kinds) {
  // A routine's frame is fetched a few places ahead of its resume.
  constexpr size_t kAhead = 8;
  const uint64_t frame = world_.time().frameCount();
  // Routines started during this pass wait for the next one.
  size_t n = order_.size();
  // The fixed-step and end-of-frame waits are all over by their pass, so it can tell when none is left.
  if (kinds != kAfterUpdate) {
    // A clear bit means no routine has suspended on that kind since its last pass, so the whole
    // list can be skipped.
    if (!(suspended_ & kinds)) n = 0;
    // Cleared before the loop, so a routine that waits for the same kind again sets the bit for
    // the next pass.
    suspended_ &= ~kinds;
  }
  // Goes by index because a resumed routine may start others, and order_ may then move its
  // storage.
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n)
      if (const Hot& a = HotOf(order_[i + kAhead]); kinds & Bit(a.wait.kind)) __builtin_prefetch(a.handle.address());
    uint32_t slot = order_[i];
    Hot& r = HotOf(slot);
    const Wait& w = r.wait;
    if (!r.handle || w.stopRequested || !(kinds & Bit(w.kind))) continue;
    if (w.kind != Wait::Kind::Frame) {
      // The update pass meets each routine once, so it can leave an older stamp, which still
      // allows the next frame. The other passes stamp, or a routine going from a fixed step to a
      // frame wait could resume twice in one frame.
      if (ReadySlow(slot, w)) Resume(slot, kinds != kAfterUpdate);
      continue;
    }
    if (frame <= w.frame || (!running_.empty() && Runs(slot))) continue;
    // The commonest step, a frame wait, resumed here with the record at hand rather than found again by Resume:
    // the same steps, without a call and its saved registers around every routine's resume.
    running_.push_back(slot);
    r.handle.resume();
    running_.pop_back();
    // w refers to the live record, so this is the kind of the wait just reached, not the one
    // tested above.
    suspended_ |= Bit(w.kind);
    if (r.handle && (w.stopRequested || r.handle.done())) [[unlikely]]
      Finish(slot);
  }
  Compact();
}

void Scheduler::ResumeAfterUpdate() { ResumeWhere(kAfterUpdate); }
void Scheduler::ResumeAfterFixedStep() { ResumeWhere(kAfterFixedStep); }
void Scheduler::ResumeAtEndOfFrame() { ResumeWhere(kAtEndOfFrame); }

// With 0, 1, 2 in order_ and 1 finished, 0, 2 remain; the next routine takes slot 1 again but goes
// to the end of the order. While a routine runs, callers up the stack still use their slots, so
// none is given out.
void Scheduler::Compact() {
  if (!running_.empty() || !anyFinished_) return;
  anyFinished_ = false;
  std::erase_if(order_, [&](uint32_t slot) {
    if (HotOf(slot).handle) return false;
    free_.push_back(slot);
    return true;
  });
}

void Scheduler::Invoke(Behaviour& owner, std::string_view method, float delay, float rate) {
  if (!owner.type().Answers(method)) {
    world_.log().Error("Trying to Invoke method: " + owner.type().name + "." + std::string(method) + " couldn't be called.");
    return;
  }
  // A call asked for at time 10 with delay 2 and rate 0.5 is due at 12, 12.5, 13 and so on;
  // without a positive rate it comes once. The owner's life record tells later whether the owner
  // still exists.
  timed_.push_back(TimedCall{&owner, owner.life(), std::string(method), world_.time().timeAsDouble() + std::max(0.0f, delay),
                             rate, false});
}

// Only marks the entries, since a delivered method may call this while RunTimedCalls is walking
// the list. An empty method name cancels all of the owner's calls.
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
    // Copied out of the entry, because the method may call Invoke and make timed_ move its
    // entries.
    Behaviour* owner = timed_[i].owner;
    std::string method = timed_[i].method;
    // Settled before the delivery, so that a method cancelling its own repetition has the last
    // word. The next time counts from the due time, not from now: due at 12 and run at 12.3, it
    // comes next at 12.5.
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
