#include "platform/net/stream_delta.h"

#include <algorithm>

#include "platform/net/stream_values.h"

namespace platform::net {

namespace {

bool SameShape(const Args& a, const Args& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](const Value& x, const Value& y) { return x.index() == y.index(); });
}

}  // namespace

std::optional<StreamUpdate> StreamSender::Next(int view, const Args& values) {
  Args arriving;
  arriving.reserve(values.size());
  for (const Value& v : values) arriving.push_back(AsItArrives(v));
  auto [it, fresh] = views_.try_emplace(view);
  View& v = it->second;
  ++v.sinceWhole;
  bool whole = v.wholeLeft > 0 || !SameShape(v.whole, arriving) || v.sinceWhole >= kUpdatesBetweenWhole;
  if (!fresh && arriving == v.last) {
    if (v.sinceWhole < kIdleUpdatesBetweenWhole) return std::nullopt;
    whole = true;
  }
  StreamUpdate update;
  update.view = view;
  if (whole) {
    update.values = arriving;
    v.whole = arriving;
    v.sinceWhole = 0;
    if (v.wholeLeft > 0) --v.wholeLeft;
  } else {
    update.whole = false;
    update.count = static_cast<int>(arriving.size());
    update.changed.assign((arriving.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < arriving.size(); ++i)
      if (!(arriving[i] == v.whole[i])) {
        update.changed[i / 8] = static_cast<std::uint8_t>(update.changed[i / 8] | (1u << (i % 8)));
        update.values.push_back(arriving[i]);
      }
  }
  v.last = std::move(arriving);
  return update;
}

void StreamSender::KeepOnly(const std::set<int>& views) {
  std::erase_if(views_, [&](const auto& entry) { return !views.count(entry.first); });
}

std::optional<Args> StreamReceiver::Take(const StreamUpdate& update) {
  if (update.whole) return whole_[update.view] = update.values;
  auto it = whole_.find(update.view);
  if (it == whole_.end() || it->second.size() != static_cast<std::size_t>(update.count)) return std::nullopt;
  Args values = it->second;
  std::size_t next = 0;
  for (std::size_t i = 0; i < values.size() && next < update.values.size(); ++i)
    if (update.changed[i / 8] >> (i % 8) & 1) values[i] = update.values[next++];
  return values;
}

}  // namespace platform::net
