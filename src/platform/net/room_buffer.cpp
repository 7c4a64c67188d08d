/*
 * Keeps three things in step: the ordered list of entries, an index to the latest call of each
 * scene view and method, and the count and byte totals. A call is measured against both limits
 * before anything changes, so a refusal leaves the buffer as it was. Replacement and removal by
 * view both go through Erase, which updates the index and totals with the list.
 */
#include "platform/net/room_buffer.h"

#include <cmath>
#include <iterator>

namespace platform::net {

namespace {

bool IsSceneView(int view) { return view > 0 && view < kViewsPerActor; }

// Damage is never negative nor endless, as its receivers read it.
template <class T>
T Damage(T v) {
  return std::isfinite(static_cast<double>(v)) && v > 0 ? v : T{0};
}

// The later call carrying the sum of both first arguments, when they are numbers of one kind.
std::optional<RpcEvent> Sum(const RpcEvent& earlier, const RpcEvent& later) {
  if (earlier.args.empty() || later.args.empty() || earlier.args[0].index() != later.args[0].index()) return std::nullopt;
  RpcEvent sum = later;
  // Each side is cleaned before adding, so an earlier 30 and a later -5 give 30.
  if (auto* i = std::get_if<int>(&sum.args[0])) *i = Damage(*i) + Damage(std::get<int>(earlier.args[0]));
  else if (auto* f = std::get_if<float>(&sum.args[0])) *f = Damage(*f) + Damage(std::get<float>(earlier.args[0]));
  else if (auto* d = std::get_if<double>(&sum.args[0])) *d = Damage(*d) + Damage(std::get<double>(earlier.args[0]));
  else return std::nullopt;
  return sum;
}

}  // namespace

bool RoomBuffer::AddCall(const RpcEvent& given, std::size_t bytes, bool summed) {
  std::optional<std::list<Entry>::iterator> earlier;
  if (IsSceneView(given.view))
    if (auto it = sceneCalls_.find({given.view, given.method}); it != sceneCalls_.end()) earlier = it->second;
  std::optional<RpcEvent> sum = summed && earlier ? Sum(*(*earlier)->call, given) : std::nullopt;
  const RpcEvent& call = sum ? *sum : given;
  std::size_t freed = earlier ? (*earlier)->bytes : 0;
  std::size_t count = calls_ - (earlier ? 1 : 0);
  // The replaced call's share is taken off first, so a buffer at its count limit still accepts a
  // replacement.
  if (count >= kMaxBufferedPerRoom || bytes_ - freed + bytes > kMaxBufferedBytesPerRoom) return false;
  if (earlier) Erase(*earlier);
  entries_.push_back({call.view, call, bytes});
  ++calls_;
  bytes_ += bytes;
  if (IsSceneView(call.view)) sceneCalls_[{call.view, call.method}] = std::prev(entries_.end());
  return true;
}

void RoomBuffer::RemoveView(int view) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    auto next = std::next(it);
    if (it->view == view) Erase(it);
    it = next;
  }
}

void RoomBuffer::Erase(std::list<Entry>::iterator it) {
  if (it->call) {
    --calls_;
    bytes_ -= it->bytes;
    // The index key is read from the entry, so this must come before the entry is erased.
    if (IsSceneView(it->view)) sceneCalls_.erase({it->view, it->call->method});
  }
  entries_.erase(it);
}

}  // namespace platform::net
