#include "platform/net/stream_delta.h"

#include <algorithm>

#include "platform/net/stream_values.h"

namespace platform::net {

namespace {

bool SameShape(const Args& a, const Args& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](const Value& x, const Value& y) { return x.index() == y.index(); });
}

// Values that change a little all the time; a receiver takes them from the whole update unless told otherwise.
bool Smooth(const Value& v) {
  return std::holds_alternative<glm::vec3>(v) || std::holds_alternative<glm::quat>(v) ||
         std::holds_alternative<float>(v) || std::holds_alternative<double>(v);
}

}  // namespace

std::optional<StreamUpdate> StreamSender::Next(int view, const Args& values) {
  Args arriving = values;
  StreamUpdate update;
  if (!Next(view, arriving, update)) return std::nullopt;
  return update;
}

bool StreamSender::Next(int view, Args& values, StreamUpdate& out) {
  for (Value& v : values) v = AsItArrives(v);
  const Args& arriving = values;
  auto [it, fresh] = views_.try_emplace(view);
  View& v = it->second;
  if (!SameShape(v.last, arriving)) v.changedAt.assign(arriving.size(), -kRepeatsOfAChange - 1);
  for (std::size_t i = 0; i < arriving.size() && v.last.size() == arriving.size(); ++i)
    if (!(arriving[i] == v.last[i])) v.changedAt[i] = v.updates;
  auto repeating = [&](std::size_t i) { return v.updates - v.changedAt[i] <= kRepeatsOfAChange; };
  bool repeats = false;
  // A view that has just stopped still sends its last state a few times, so one lost update leaves no copy
  // short of where it stopped.
  for (std::size_t i = 0; i < arriving.size(); ++i) repeats = repeats || repeating(i);
  ++v.sinceWhole;
  bool whole = v.wholeLeft > 0 || !SameShape(v.whole, arriving) || v.sinceWhole >= kUpdatesBetweenWhole;
  if (!fresh && arriving == v.last && !repeats && v.wholeLeft == 0) {
    if (v.sinceWhole < kIdleUpdatesBetweenWhole) return false;
    whole = true;
  }
  out.view = view;
  out.whole = whole;
  out.thinnedFarAway = false;
  out.count = 0;
  out.changed.clear();
  if (whole) {
    out.values = arriving;
    out.base = v.wholes++ % kStreamBases;
    v.whole = arriving;
    v.sinceWhole = 0;
    if (v.wholeLeft > 0) --v.wholeLeft;
  } else {
    out.values.clear();
    out.base = (v.wholes - 1) % kStreamBases;
    out.count = static_cast<int>(arriving.size());
    out.changed.assign((arriving.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < arriving.size(); ++i)
      // A value that has just changed travels even when it is back at the whole update's, so a receiver that
      // lost that whole update still learns it.
      if (repeating(i) || (Smooth(arriving[i]) && !(arriving[i] == v.whole[i]))) {
        out.changed[i / 8] = static_cast<std::uint8_t>(out.changed[i / 8] | (1u << (i % 8)));
        out.values.push_back(arriving[i]);
      }
  }
  ++v.updates;
  std::swap(v.last, values);
  return true;
}

void StreamSender::KeepOnly(const std::vector<int>& views) {
  std::erase_if(views_, [&](const auto& entry) { return !std::binary_search(views.begin(), views.end(), entry.first); });
}

std::optional<Args> StreamReceiver::Take(const StreamUpdate& update) {
  if (update.whole) {
    View& v = views_[update.view];
    v.whole = v.current = update.values;
    v.base = update.base;
    return update.values;
  }
  auto it = views_.find(update.view);
  if (it == views_.end() || it->second.whole.size() < static_cast<std::size_t>(update.count)) return std::nullopt;
  View& v = it->second;
  // One built on a whole update of another shape, which this receiver lost, waits for the next whole one.
  std::size_t held = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(update.count); ++i)
    if (update.changed[i / 8] >> (i % 8) & 1)
      if (held >= update.values.size() || update.values[held++].index() != v.current[i].index()) return std::nullopt;
  bool onOurWhole = update.base == v.base;
  std::size_t next = 0;
  for (std::size_t i = 0; i < v.current.size(); ++i) {
    if (i < static_cast<std::size_t>(update.count) && update.changed[i / 8] >> (i % 8) & 1) v.current[i] = update.values[next++];
    else if (onOurWhole && Smooth(v.whole[i])) v.current[i] = v.whole[i];
  }
  return v.current;
}

const Args* StreamReceiver::Current(int view) const {
  auto it = views_.find(view);
  return it != views_.end() ? &it->second.current : nullptr;
}

std::vector<StreamUpdate> StreamReceiver::CatchUp(int view) const {
  auto it = views_.find(view);
  if (it == views_.end()) return {};
  const View& v = it->second;
  std::vector<StreamUpdate> updates(1, StreamUpdate(view, v.whole));
  updates.front().base = v.base;
  if (v.current == v.whole) return updates;
  StreamUpdate& since = updates.emplace_back();
  since.view = view;
  since.whole = false;
  since.base = v.base;
  since.count = static_cast<int>(v.whole.size());
  since.changed.assign((v.whole.size() + 7) / 8, 0);
  for (std::size_t i = 0; i < v.whole.size(); ++i)
    if (!(v.current[i] == v.whole[i])) {
      since.changed[i / 8] = static_cast<std::uint8_t>(since.changed[i / 8] | (1u << (i % 8)));
      since.values.push_back(v.current[i]);
    }
  return updates;
}

}  // namespace platform::net
