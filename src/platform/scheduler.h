#pragma once
// Runs the world's routines and timed calls.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
  bool IsRunning(uint64_t id) const;
  int CountOwnedBy(const Behaviour& owner) const;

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

  // A routine's slot. An id is the slot's number with its generation above, so a finished routine's id never
  // finds the slot's next tenant.
  struct Entry {
    uint32_t generation = 0;
    uint32_t prevOwned = kNone, nextOwned = kNone;  // the owner's other routines
    bool running = false;
    bool stopRequested = false;
    Behaviour* owner = nullptr;
    std::shared_ptr<Life> ownerLife;
    Routine::Handle handle;
    Wait wait;  // written by the routine's awaiters
    uint64_t waiter = 0;  // a parent resumed when this one ends
    uint64_t nested = 0;  // the child this one runs nested; it stops with this one
  };
  struct TimedCall {
    Behaviour* owner = nullptr;
    std::shared_ptr<Life> ownerLife;
    std::string method;
    double due = 0;
    float rate = -1;  // below 0: once
    bool cancelled = false;
  };

  Entry& Slot(uint32_t slot) const { return chunks_[slot / kChunk][slot % kChunk]; }
  static uint64_t IdOf(uint32_t slot, const Entry& e) { return (uint64_t{e.generation} << 32) | slot; }
  // Takes a slot for the routine, links it to its owner and appends it to the start order; its id.
  uint64_t Add(Behaviour& owner, std::shared_ptr<Life> ownerLife, Routine::Handle h);
  Entry* Find(uint64_t id) const;
  void Unlink(Entry& e);
  // Runs the routine to its next wait; finishes it (and resumes its waiter) when it ends.
  void Resume(uint64_t id);
  void Finish(uint64_t id);
  bool Ready(const Wait& wait) const;
  void ResumeWhere(uint32_t kinds);
  void Compact();

  World& world_;
  std::vector<std::unique_ptr<Entry[]>> chunks_;
  uint32_t slots_ = 0;          // slots made so far
  std::vector<uint32_t> free_;  // slots to take again
  std::vector<uint32_t> order_;  // the slots of the routines, in start order
  bool anyFinished_ = false;
  std::vector<TimedCall> timed_;
  int depth_ = 0;
};

}  // namespace platform
