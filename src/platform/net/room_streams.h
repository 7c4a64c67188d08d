#pragma once
// What a room has heard of its views' streams: each view's state as a receiver holds it, who sent it last and
// how many updates of it came. A joiner starts from where every view stands instead of waiting for whole updates
// that loss may take, and the relay knows where a view is when it sends far receivers less of it.

#include <map>
#include <optional>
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
  // Stream events that bring a joiner to every view's state, one or more per sender.
  std::vector<StreamEvent> CatchUp() const;

 private:
  struct Source {
    int sender = 0;
    double time = 0;
    unsigned updates = 0;
  };
  StreamReceiver state_;
  std::map<int, Source> sources_;
};

}  // namespace platform::net
