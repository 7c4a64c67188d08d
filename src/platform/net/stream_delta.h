#pragma once
// State streams that send what changed: the sender makes each update whole now and then, and otherwise names
// the values that moved away from its last whole one (positions, rotations and other numbers that change
// smoothly) and those that have just changed (names, flags, counts: in the update that changes them and the next
// few), and sends nothing for a view whose values have not changed. The receiver rebuilds whole values from the
// last whole update it has and what it heard since. A lost update costs nothing later ones do not mend: each
// names every smooth value away from the whole one, any change travels three times (so a view that comes to
// rest sends its last state twice more), and whole ones follow every second. An update that builds on a whole
// one the receiver lost changes only the values it holds.

#include <map>
#include <optional>
#include <vector>

#include "platform/net/types.h"

namespace platform::net {

// Whole updates of a view that changes, and of one that does not (so a joiner learns where it is).
inline constexpr int kUpdatesBetweenWhole = 10;
inline constexpr int kIdleUpdatesBetweenWhole = 30;
// A new view's first updates are all whole: over UDP they may overtake the reliable news of the view, and a
// receiver that does not know the view yet drops them.
inline constexpr int kWholeUpdatesOfANewView = 3;
// A name, flag or count travels in the update that changes it and in this many after it.
inline constexpr int kRepeatsOfAChange = 2;

class StreamSender {
 public:
  // What to send of a view's values now; none while they are what was last sent.
  std::optional<StreamUpdate> Next(int view, const Args& values);
  // The same into `out`, false for none. `values` is used up and left holding old values, so a caller that
  // writes each view into the same buffers keeps their room from one send to the next.
  bool Next(int view, Args& values, StreamUpdate& out);
  bool Knows(int view) const { return views_.count(view) > 0; }
  // Forgets every view but these (in ascending order), so one that comes back starts whole.
  void KeepOnly(const std::vector<int>& views);

 private:
  struct View {
    Args whole, last;  // as they arrive at the other end
    std::vector<int> changedAt;  // by value: the update that last changed it
    int updates = 0;
    int sinceWhole = 0;
    int wholeLeft = kWholeUpdatesOfANewView;
    int wholes = 0;  // whole updates sent
  };
  std::map<int, View> views_;
};

class StreamReceiver {
 public:
  // The view's whole values; none before a whole update of it has arrived.
  std::optional<Args> Take(const StreamUpdate& update);
  // The view's values as they stand now; none before a whole update of it.
  const Args* Current(int view) const;
  // What brings a receiver that has nothing of the view to where this one is: the whole update this one holds
  // and, when the view has changed since, an update on it with every value that differs. Empty for a view it
  // lacks.
  std::vector<StreamUpdate> CatchUp(int view) const;
  void Forget(int view) { views_.erase(view); }
  void Clear() { views_.clear(); }

 private:
  struct View {
    Args whole, current;
    int base = 0;
  };
  std::map<int, View> views_;
};

}  // namespace platform::net
