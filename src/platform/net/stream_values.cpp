#include "platform/net/stream_values.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/net/types.h"

namespace platform::net {

namespace {

// Tags beyond those of plain values.
enum StreamTag : std::uint8_t { kPlain = 0, kPosition = 1, kRotation = 2 };

constexpr float kRotationScale = 32767.0f / 0.70710678f;  // the three smaller parts lie within +-1/sqrt(2)

int Step(float metres) {
  float steps = std::round(metres / kStreamPositionStep);
  return static_cast<int>(std::clamp(steps, -1.0e9f, 1.0e9f));
}

// A unit rotation by its three smaller parts, the largest one's index in front; the largest is made positive,
// which keeps the rotation.
// Only a unit rotation is packed; anything else travels as it is, for the receiver to judge.
bool IsRotation(const glm::quat& q) {
  float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  return std::isfinite(len) && std::fabs(len - 1.0f) < 0.01f;
}

void WriteRotation(Writer& w, glm::quat q) {
  float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  float parts[4] = {q.x / len, q.y / len, q.z / len, q.w / len};
  int largest = 0;
  for (int i = 1; i < 4; ++i)
    if (std::fabs(parts[i]) > std::fabs(parts[largest])) largest = i;
  float sign = parts[largest] < 0 ? -1.0f : 1.0f;
  w.u8(static_cast<std::uint8_t>(largest));
  for (int i = 0; i < 4; ++i) {
    if (i == largest) continue;
    auto n = static_cast<std::int16_t>(std::clamp(std::round(parts[i] * sign * kRotationScale), -32767.0f, 32767.0f));
    auto bits = static_cast<std::uint16_t>(n);
    w.u8(static_cast<std::uint8_t>(bits)), w.u8(static_cast<std::uint8_t>(bits >> 8));
  }
}

glm::quat ReadRotation(Reader& r) {
  std::uint8_t largest = r.u8();
  if (largest > 3) {
    r.Fail("rotation part index " + std::to_string(largest));
    return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  }
  float parts[4] = {};
  float sum = 0;
  for (int i = 0; i < 4; ++i) {
    if (i == largest) continue;
    std::uint16_t bits = r.u8();
    bits = static_cast<std::uint16_t>(bits | (r.u8() << 8));
    parts[i] = static_cast<float>(static_cast<std::int16_t>(bits)) / kRotationScale;
    sum += parts[i] * parts[i];
  }
  parts[largest] = std::sqrt(std::max(0.0f, 1.0f - sum));
  // Not normalised again, so a relay that reads and writes it sends the same bytes on.
  return glm::quat(parts[3], parts[0], parts[1], parts[2]);
}

}  // namespace

void WriteStreamValue(Writer& w, const Value& v) {
  if (auto* p = std::get_if<glm::vec3>(&v); p && std::isfinite(p->x) && std::isfinite(p->y) && std::isfinite(p->z)) {
    w.u8(kPosition);
    w(Step(p->x)), w(Step(p->y)), w(Step(p->z));
  } else if (auto* q = std::get_if<glm::quat>(&v); q && IsRotation(*q)) {
    w.u8(kRotation);
    WriteRotation(w, *q);
  } else {
    w.u8(kPlain);
    w(v);
  }
}

void ReadStreamValue(Reader& r, Value& v) {
  switch (r.u8()) {
    case kPosition: {
      int x = 0, y = 0, z = 0;
      r(x), r(y), r(z);
      v = glm::vec3(x * kStreamPositionStep, y * kStreamPositionStep, z * kStreamPositionStep);
      break;
    }
    case kRotation: v = ReadRotation(r); break;
    case kPlain: r(v); break;
    default:
      if (r.ok()) r.Fail("unknown stream value tag");
  }
}

Value AsItArrives(const Value& v) {
  if (!std::holds_alternative<glm::vec3>(v) && !std::holds_alternative<glm::quat>(v)) return v;
  Writer w;
  WriteStreamValue(w, v);
  Bytes bytes = w.Take();
  Reader r(bytes);
  Value back;
  ReadStreamValue(r, back);
  return back;
}

// ---- the update

void StreamUpdate::Fields(Writer& w, const StreamUpdate& s) {
  w(s.view), w(s.whole);
  if (!s.whole) {
    w.varint(static_cast<std::uint32_t>(s.count));
    for (std::uint8_t b : s.changed) w.u8(b);
  }
  w.varint(static_cast<std::uint32_t>(s.values.size()));
  for (const Value& v : s.values) WriteStreamValue(w, v);
}

void StreamUpdate::Fields(Reader& r, StreamUpdate& s) {
  r(s.view), r(s.whole);
  std::size_t present = 0;
  if (!s.whole) {
    std::uint32_t count = r.varint();
    if (count > kMaxStreamValues) return r.Fail("stream update of " + std::to_string(count) + " values");
    s.count = static_cast<int>(count);
    s.changed.assign((count + 7) / 8, 0);
    for (auto& b : s.changed) b = r.u8();
    for (std::uint8_t b : s.changed) present += static_cast<std::size_t>(std::popcount(b));
    if (count % 8 && s.changed.back() >> (count % 8)) return r.Fail("stream update marks values beyond its count");
  }
  std::uint32_t n = r.varint();
  if (n > kMaxStreamValues) return r.Fail("stream update of " + std::to_string(n) + " values");
  if (!s.whole && n != present) return r.Fail("stream update holds other values than it marks");
  s.values.clear();
  for (std::uint32_t i = 0; i < n && r.ok(); ++i) ReadStreamValue(r, s.values.emplace_back());
}

}  // namespace platform::net
