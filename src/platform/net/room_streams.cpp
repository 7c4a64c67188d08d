/*
 * Merges each view's updates into the state a receiver would hold, and records beside it the last
 * sender, the time and a count. Heard feeds both, and the queries read them. Receivers spared an
 * update stand as pairs with the view until a send, TakeOwed or a Forget clears them. CatchUp and
 * TakeOwed both rebuild a view from the merged state, not from stored messages.
 */
#include "platform/net/room_streams.h"

#include <algorithm>
#include <cmath>

#include "platform/net/wire.h"

namespace platform::net {

namespace {

// A joiner's catch-up goes in events of about this size, well within what a message may hold.
constexpr std::size_t kCatchUpBytesPerEvent = 32 * 1024;

}  // namespace

void RoomStreams::Heard(int sender, double time, const StreamUpdate& update) {
  // A part the room cannot place on a whole one it holds still counts, so thinning keeps its rhythm.
  const Args* before = state_.Current(update.view);
  // Copied, because Take overwrites the values that before points to.
  std::optional<Args> was = before ? std::optional<Args>(*before) : std::nullopt;
  auto now = state_.Take(update);
  Source& source = sources_[update.view];
  // An update that could not be placed leaves now empty and so never counts as a repeat.
  source.repeated = was && now && *was == *now;
  source.sender = sender;
  source.time = time;
  ++source.updates;
}

void RoomStreams::Forget(int view) {
  state_.Forget(view);
  sources_.erase(view);
  std::erase_if(owed_, [view](const auto& entry) { return entry.second == view; });
}

void RoomStreams::ForgetReceiver(int receiver) {
  std::erase_if(owed_, [receiver](const auto& entry) { return entry.first == receiver; });
}

std::vector<std::pair<int, StreamEvent>> RoomStreams::TakeOwed(double now, double quiet) {
  std::vector<std::pair<int, StreamEvent>> due;
  for (auto it = owed_.begin(); it != owed_.end();) {
    auto source = sources_.find(it->second);
    if (source == sources_.end()) {
      it = owed_.erase(it);
      continue;
    }
    // With quiet at 0.5, a view last heard at 10.0 still waits at 10.4 and is due at 10.5.
    if (now - source->second.time < quiet) {
      ++it;
      continue;
    }
    due.emplace_back(it->first, StreamEvent{source->second.sender, source->second.time, state_.CatchUp(it->second)});
    it = owed_.erase(it);
  }
  return due;
}

std::optional<glm::vec3> RoomStreams::Place(int view) const {
  const Args* values = state_.Current(view);
  if (!values || values->empty()) return std::nullopt;
  const auto* at = std::get_if<glm::vec3>(&values->front());
  if (!at || !std::isfinite(at->x) || !std::isfinite(at->y) || !std::isfinite(at->z)) return std::nullopt;
  return *at;
}

unsigned RoomStreams::Count(int view) const {
  auto it = sources_.find(view);
  return it != sources_.end() ? it->second.updates : 0;
}

bool RoomStreams::Repeated(int view) const {
  auto it = sources_.find(view);
  return it != sources_.end() && it->second.repeated;
}

std::vector<StreamEvent> RoomStreams::CatchUp() const {
  // An event names a single sender, so views are grouped by theirs.
  std::map<int, std::vector<StreamEvent>> bySender;
  std::map<int, std::size_t> bytes;
  for (const auto& [view, source] : sources_) {
    auto updates = state_.CatchUp(view);
    if (updates.empty()) continue;
    auto& events = bySender[source.sender];
    std::size_t size = 0;
    for (const auto& u : updates) {
      Writer w;
      StreamUpdate::Fields(w, u);
      size += w.Take().size();
    }
    std::size_t& filled = bytes[source.sender];
    // A view's updates stay together, the whole one first: with 20 KB filled, a view of 15 KB
    // opens a new event, and one above 32 KB gets its own.
    if (events.empty() || filled + size > kCatchUpBytesPerEvent) {
      events.push_back(StreamEvent{source.sender, source.time, {}});
      filled = 0;
    }
    filled += size;
    StreamEvent& event = events.back();
    // Views sharing an event share its time, the latest among them.
    event.time = std::max(event.time, source.time);
    for (auto& u : updates) event.updates.push_back(std::move(u));
  }
  std::vector<StreamEvent> all;
  for (auto& [sender, events] : bySender)
    for (auto& e : events) all.push_back(std::move(e));
  return all;
}

}  // namespace platform::net
