#pragma once
// Runs the world's routines and timed calls.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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
  struct Entry {
    uint64_t id = 0;
    Behaviour* owner = nullptr;
    std::shared_ptr<Life> ownerLife;
    Routine::Handle handle;
    uint64_t waiter = 0;  // a parent resumed when this one ends
    uint64_t nested = 0;  // the child this one runs nested; it stops with this one
    bool running = false;
    bool stopRequested = false;
  };
  struct TimedCall {
    Behaviour* owner = nullptr;
    std::shared_ptr<Life> ownerLife;
    std::string method;
    double due = 0;
    float rate = -1;  // below 0: once
    bool cancelled = false;
  };

  void Add(Entry entry);
  Entry* Find(uint64_t id);
  const Entry* Find(uint64_t id) const;
  // Runs the routine to its next wait; finishes it (and resumes its waiter) when it ends.
  void Resume(uint64_t id);
  void Finish(uint64_t id);
  bool Ready(const Wait& wait) const;
  void ResumeWhere(bool (*kind)(Wait::Kind));
  void Compact();

  World& world_;
  std::vector<std::unique_ptr<Entry>> entries_;  // in start order
  std::unordered_map<uint64_t, Entry*> byId_;
  std::unordered_map<const Behaviour*, std::vector<uint64_t>> byOwner_;
  std::vector<TimedCall> timed_;
  uint64_t nextId_ = 1;
  int depth_ = 0;
};

}  // namespace platform
