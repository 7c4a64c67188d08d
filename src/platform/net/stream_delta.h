#pragma once
// State streams that send what changed: the sender makes each update whole now and then and otherwise names the
// values that differ from its last whole one, and sends nothing for a view whose values have not changed; the
// receiver rebuilds whole values from the last whole update it has. A lost update costs nothing later ones do
// not mend: each names everything that differs from the whole update, and whole ones follow every second.

#include <map>
#include <optional>
#include <set>

#include "platform/net/types.h"

namespace platform::net {

// Whole updates of a view that changes, and of one that does not (so a joiner learns where it is).
inline constexpr int kUpdatesBetweenWhole = 10;
inline constexpr int kIdleUpdatesBetweenWhole = 30;
// A new view's first updates are all whole: over UDP they may overtake the reliable news of the view, and a
// receiver that does not know the view yet drops them.
inline constexpr int kWholeUpdatesOfANewView = 3;

class StreamSender {
 public:
  // What to send of a view's values now; none while they are what was last sent.
  std::optional<StreamUpdate> Next(int view, const Args& values);
  // Forgets every view but these, so one that comes back starts whole.
  void KeepOnly(const std::set<int>& views);

 private:
  struct View {
    Args whole, last;  // as they arrive at the other end
    int sinceWhole = 0;
    int wholeLeft = kWholeUpdatesOfANewView;
  };
  std::map<int, View> views_;
};

class StreamReceiver {
 public:
  // The view's whole values; none before a whole update of it has arrived.
  std::optional<Args> Take(const StreamUpdate& update);
  void Forget(int view) { whole_.erase(view); }
  void Clear() { whole_.clear(); }

 private:
  std::map<int, Args> whole_;
};

}  // namespace platform::net
