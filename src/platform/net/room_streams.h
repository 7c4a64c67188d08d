#pragma once
// What a room has heard of its views' streams: each view's state as a receiver holds it, who sent it last and
// how many updates of it came. A joiner starts from where every view stands instead of waiting for whole updates
// that loss may take, and the relay knows where a view is when it sends far receivers less of it.

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/net/protocol.h"
#include "platform/net/stream_delta.h"

namespace platform::net {

class RoomStreams {
 public:
  void Heard(int sender, double time, const StreamUpdate& update);
  void Forget(int view);
  // Where the view is, when its first value is a place.
  std::optional<glm::vec3> Place(int view) const;
  // How many updates of the view have come.
  unsigned Count(int view) const;
  // Whether its last update changed nothing: a view that came to rest repeating its state, which every receiver
  // needs in case he lost the one before.
  bool Repeated(int view) const;
  // Stream events that bring a joiner to every view's state, one or more per sender.
  std::vector<StreamEvent> CatchUp() const;

  // A receiver was spared an update of the view, or was sent one.
  void Skipped(int receiver, int view) { owed_.insert({receiver, view}); }
  void Sent(int receiver, int view) { owed_.erase({receiver, view}); }
  void ForgetReceiver(int receiver);
  // For receivers spared the last updates of a view that has since been quiet for `quiet` seconds (one at rest
  // sends nothing more): what brings each to its state. They owe nothing after.
  std::vector<std::pair<int, StreamEvent>> TakeOwed(double now, double quiet);

 private:
  struct Source {
    int sender = 0;
    double time = 0;
    unsigned updates = 0;
    bool repeated = false;
  };
  StreamReceiver state_;
  std::map<int, Source> sources_;
  std::set<std::pair<int, int>> owed_;  // receiver, view
};

}  // namespace platform::net
