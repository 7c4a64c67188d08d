#pragma once
// Runs the world's routines and timed calls.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/frame_pool.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace platform {

class Behaviour;
class World;

class Scheduler {
 public:
  explicit Scheduler(World& world) : world_(world) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Starts a routine owned by `owner` and runs it up to its first wait.
  RoutineHandle Start(Behaviour& owner, Routine routine);
  // Starts `child` for the owner of `parent`, which waits for it; false when it ended at once.
  bool StartNested(Routine::Handle parent, Routine child);
  void Stop(uint64_t id);
  void StopAll(const Behaviour& owner);
  // Stops the routines of an owner that is being freed; one still running ends when it next waits.
  void Disown(Behaviour& owner);
  bool IsRunning(uint64_t id) const;
  FramePool& frames() { return frames_; }
  int CountOwnedBy(const Behaviour& owner) const;

  // What a suspending routine waits for beyond its kind.
  void AwaitCondition(Routine::Handle h, std::function<bool()> condition);
  void AwaitRoutine(Routine::Handle h, uint64_t routine);

  // Resume points of the frame.
  void ResumeAfterUpdate();
  void ResumeAfterFixedStep();
  void ResumeAtEndOfFrame();

  // Timed calls by method name, in game time.
  void Invoke(Behaviour& owner, std::string_view method, float delay, float rate);
  void CancelInvoke(const Behaviour& owner, std::string_view method);  // empty: all of the owner's
  bool IsInvoking(const Behaviour& owner, std::string_view method) const;
  void RunTimedCalls();

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  static constexpr uint32_t kChunk = 1024;

  // A routine's slot is split in two: what every pass reads, packed in chunks of its own, and the rest beside it.
  // An id is the slot's number with its generation above, so a finished routine's id never finds the slot's next
  // tenant.
  struct Hot {
    Routine::Handle handle;  // none once the routine ended
    Wait wait;               // written by the routine's awaiters, and by the scheduler when it resumes it
  };
  static_assert(sizeof(Hot) <= 32);
  struct Cold {
    uint32_t generation = 0;
    uint32_t prevOwned = kNone, nextOwned = kNone;  // the owner's other routines
    Behaviour* owner = nullptr;                     // none once the owner was freed
    uint64_t waiter = 0;   // a parent resumed when this one ends
    uint64_t nested = 0;   // the child this one runs nested; it stops with this one
    uint64_t awaited = 0;  // the routine a routine wait is for
    std::function<bool()> condition;  // a condition wait's
  };
  struct TimedCall {
    Behaviour* owner = nullptr;
    std::shared_ptr<Life> ownerLife;
    std::string method;
    double due = 0;
    float rate = -1;  // below 0: once
    bool cancelled = false;
  };

  Hot& HotOf(uint32_t slot) const { return hot_[slot / kChunk][slot % kChunk]; }
  Cold& ColdOf(uint32_t slot) const { return cold_[slot / kChunk][slot % kChunk]; }
  uint64_t IdOf(uint32_t slot) const { return (uint64_t{ColdOf(slot).generation} << 32) | slot; }
  void AwaitRoutine(uint32_t slot, uint64_t routine);
  // Takes a slot for the routine, links it to its owner and appends it to the start order; its id.
  uint64_t Add(Behaviour& owner, Routine::Handle h);
  // The slot of a routine that has not ended, or kNone.
  uint32_t Find(uint64_t id) const;
  void Unlink(Cold& c);
  bool Runs(uint32_t slot) const { return std::find(running_.begin(), running_.end(), slot) != running_.end(); }
  // Runs the routine to its next wait; finishes it (and resumes its waiter) when it ends. The frame of suspension
  // is left as it was only by the after-update pass, which visits a routine once a frame.
  void Resume(uint32_t slot, bool stamp = true);
  void Finish(uint32_t slot);
  void StopSlot(uint32_t slot);
  // The waits a pass cannot tell from the slot's hot half alone; a condition's error stops the routine.
  bool ReadySlow(uint32_t slot, const Wait& wait);
  void ResumeWhere(uint32_t kinds);
  void Compact();

  World& world_;
  FramePool frames_;  // before the routines, which give their frames back to it
  std::vector<std::unique_ptr<Hot[]>> hot_;
  std::vector<std::unique_ptr<Cold[]>> cold_;
  uint32_t slots_ = 0;          // slots made so far
  std::vector<uint32_t> free_;  // slots to take again
  std::vector<uint32_t> order_;  // the slots of the routines, in start order
  bool anyFinished_ = false;
  uint32_t suspended_ = 0;  // kinds waited for since their pass last ran: a pass none waits for is skipped
  std::vector<TimedCall> timed_;
  std::vector<uint32_t> running_;  // the routines running now, the innermost last
};

}  // namespace platform
