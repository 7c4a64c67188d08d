#pragma once
// What a room replays to a player who joins: the instantiations of its networked objects and its buffered
// calls, in the order they were sent. A scene view lives as long as the room, so it keeps only its latest call
// of each name (the view's current state), or for calls whose effects add up one call carrying their sum; an
// object's calls go when the object goes. Calls are bounded in
// count and bytes; instantiations are not counted, so a full call buffer never stops a spawn.

#include <cstddef>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/net/protocol.h"

namespace platform::net {

class RoomBuffer {
 public:
  // A buffered call, or (without call) the instantiation of view.
  struct Entry {
    int view = 0;
    std::optional<RpcEvent> call;
    std::size_t bytes = 0;
  };

  // Keeps call (of bytes encoded bytes), replacing a scene view's earlier call of that name, or with summed
  // adding its first argument to that call's; false, keeping nothing, when the buffer has no room for it.
  bool AddCall(const RpcEvent& call, std::size_t bytes, bool summed = false);
  void AddObject(int view) { entries_.push_back({view, std::nullopt, 0}); }
  // Forgets an object's instantiation and calls.
  void RemoveView(int view);

  const std::list<Entry>& entries() const { return entries_; }
  std::size_t calls() const { return calls_; }
  std::size_t bytes() const { return bytes_; }

 private:
  using Key = std::pair<int, std::string>;
  void Erase(std::list<Entry>::iterator it);

  std::list<Entry> entries_;
  std::map<Key, std::list<Entry>::iterator> sceneCalls_;
  std::size_t calls_ = 0, bytes_ = 0;
};

}  // namespace platform::net
