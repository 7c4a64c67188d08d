#include "platform/net/stream_values.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/net/types.h"

namespace platform::net {

namespace {

// Tags beyond those of plain values. A flag is its tag, and so is a small count or id: kSmallInt and above
// stand for 0, 1, 2 and on.
enum StreamTag : std::uint8_t { kPlain = 0, kPosition = 1, kRotation = 2, kYaw = 3, kFalse = 4, kTrue = 5, kSmallInt = 6 };
constexpr int kLargestSmallInt = 255 - kSmallInt;

constexpr float kRotationScale = 511.0f / 0.70710678f;  // the three smaller parts lie within +-1/sqrt(2)
constexpr float kTurn = 6.28318531f;
constexpr float kYawScale = 65536.0f / kTurn;
// A rotation this close to one about the vertical travels as its heading alone.
constexpr float kUprightTolerance = 1.0e-4f;

int Step(float metres) {
  float steps = std::round(metres / kStreamPositionStep);
  return static_cast<int>(std::clamp(steps, -1.0e9f, 1.0e9f));
}

// Only a unit rotation is packed; anything else travels as it is, for the receiver to judge.
bool IsRotation(const glm::quat& q) {
  float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  return std::isfinite(len) && std::fabs(len - 1.0f) < 0.01f;
}

bool IsUpright(const glm::quat& q) { return std::fabs(q.x) < kUprightTolerance && std::fabs(q.z) < kUprightTolerance; }

void WriteFixed(Writer& w, std::uint32_t bits, int bytes) {
  for (int i = 0; i < bytes; ++i) w.u8(static_cast<std::uint8_t>(bits >> (8 * i)));
}

std::uint32_t ReadFixed(Reader& r, int bytes) {
  std::uint32_t bits = 0;
  for (int i = 0; i < bytes; ++i) bits |= static_cast<std::uint32_t>(r.u8()) << (8 * i);
  return bits;
}

// A heading in two bytes: characters and bots turn about the vertical only.
std::uint32_t PackYaw(const glm::quat& q) {
  float yaw = 2.0f * std::atan2(q.y, q.w);
  auto steps = static_cast<std::int64_t>(std::round(yaw * kYawScale));
  return static_cast<std::uint32_t>(steps) & 0xFFFFu;
}

glm::quat UnpackYaw(std::uint32_t bits) {
  float half = static_cast<float>(bits) / kYawScale * 0.5f;
  return glm::quat(std::cos(half), 0.0f, std::sin(half), 0.0f);
}

// Any other rotation in four bytes: its three smaller parts in ten bits each and the largest one's index; the
// largest is made positive, which keeps the rotation.
std::uint32_t PackRotation(const glm::quat& q) {
  float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  float parts[4] = {q.x / len, q.y / len, q.z / len, q.w / len};
  int largest = 0;
  for (int i = 1; i < 4; ++i)
    if (std::fabs(parts[i]) > std::fabs(parts[largest])) largest = i;
  float sign = parts[largest] < 0 ? -1.0f : 1.0f;
  std::uint32_t bits = static_cast<std::uint32_t>(largest);
  for (int i = 0; i < 4; ++i) {
    if (i == largest) continue;
    float n = std::clamp(std::round(parts[i] * sign * kRotationScale), -511.0f, 511.0f);
    bits = bits << 10 | static_cast<std::uint32_t>(static_cast<int>(n) + 512);
  }
  return bits;
}

glm::quat UnpackRotation(std::uint32_t bits) {
  int largest = static_cast<int>(bits >> 30);
  float parts[4] = {};
  float sum = 0;
  int shift = 20;
  for (int i = 0; i < 4; ++i) {
    if (i == largest) continue;
    int n = static_cast<int>(bits >> shift & 0x3FFu) - 512;
    shift -= 10;
    parts[i] = static_cast<float>(n) / kRotationScale;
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
  } else if (auto* q = std::get_if<glm::quat>(&v); q && IsRotation(*q) && IsUpright(*q)) {
    w.u8(kYaw);
    WriteFixed(w, PackYaw(*q), 2);
  } else if (q && IsRotation(*q)) {
    w.u8(kRotation);
    WriteFixed(w, PackRotation(*q), 4);
  } else if (auto* b = std::get_if<bool>(&v)) {
    w.u8(*b ? kTrue : kFalse);
  } else if (auto* i = std::get_if<int>(&v); i && *i >= 0 && *i <= kLargestSmallInt) {
    w.u8(static_cast<std::uint8_t>(kSmallInt + *i));
  } else {
    w.u8(kPlain);
    w(v);
  }
}

void ReadStreamValue(Reader& r, Value& v) {
  std::uint8_t tag = r.u8();
  if (tag >= kSmallInt) return void(v = static_cast<int>(tag - kSmallInt));
  switch (tag) {
    case kPosition: {
      int x = 0, y = 0, z = 0;
      r(x), r(y), r(z);
      v = glm::vec3(x * kStreamPositionStep, y * kStreamPositionStep, z * kStreamPositionStep);
      break;
    }
    case kRotation: v = UnpackRotation(ReadFixed(r, 4)); break;
    case kYaw: v = UnpackYaw(ReadFixed(r, 2)); break;
    case kFalse: v = false; break;
    case kTrue: v = true; break;
    case kPlain: r(v); break;
  }
}

Value AsItArrives(const Value& v) {
  if (auto* p = std::get_if<glm::vec3>(&v); p && std::isfinite(p->x) && std::isfinite(p->y) && std::isfinite(p->z)) {
    auto back = [](float metres) { return static_cast<float>(Step(metres)) * kStreamPositionStep; };
    return glm::vec3(back(p->x), back(p->y), back(p->z));
  }
  if (auto* q = std::get_if<glm::quat>(&v); q && IsRotation(*q))
    return IsUpright(*q) ? UnpackYaw(PackYaw(*q)) : UnpackRotation(PackRotation(*q));
  // Anything else travels as it is.
  return v;
}

// ---- the update

namespace {

// An update's head is one varint of 4 + 64 bits: whether it is whole, the number of the whole update it is or
// builds on, whether far receivers may get fewer, and then, for a whole one, its value count, or for one that is
// not, a bit per value it holds (the receiver knows the count from the whole update).
void WriteHead(Writer& w, bool whole, int base, bool thinned, std::uint64_t n) {
  auto low = static_cast<std::uint8_t>((n & 0x7) << 4 | (thinned ? 8u : 0u) |
                                       static_cast<std::uint64_t>(base % kStreamBases) << 1 | (whole ? 1 : 0));
  n >>= 3;
  w.u8(n ? low | 0x80 : low);
  while (n) {
    auto b = static_cast<std::uint8_t>(n & 0x7F);
    n >>= 7;
    w.u8(n ? b | 0x80 : b);
  }
}

std::uint64_t ReadHead(Reader& r, bool& whole, int& base, bool& thinned) {
  std::uint8_t low = r.u8();
  whole = low & 1u;
  base = low >> 1 & (kStreamBases - 1);
  thinned = low & 8u;
  std::uint64_t n = low >> 4 & 0x7;
  for (int shift = 3; low & 0x80 && r.ok(); shift += 7) {
    if (shift >= 64) {
      r.Fail("stream update head too long");
      break;
    }
    low = r.u8();
    n |= static_cast<std::uint64_t>(low & 0x7F) << shift;
  }
  return n;
}

}  // namespace

void StreamUpdate::Fields(Writer& w, const StreamUpdate& s) {
  w(s.view);
  if (s.whole) {
    WriteHead(w, true, s.base, s.thinnedFarAway, s.values.size());
  } else {
    if (s.count < 0 || s.count > static_cast<int>(kMaxStreamValues) ||
        s.changed.size() != static_cast<std::size_t>(s.count + 7) / 8)
      return w.Fail("stream update of " + std::to_string(s.count) + " values");
    std::uint64_t marks = 0;
    for (std::size_t i = 0; i < s.changed.size(); ++i) marks |= static_cast<std::uint64_t>(s.changed[i]) << (8 * i);
    if (s.count < 64 && marks >> s.count) return w.Fail("stream update marks values beyond its count");
    if (static_cast<std::size_t>(std::popcount(marks)) != s.values.size())
      return w.Fail("stream update holds other values than it marks");
    WriteHead(w, false, s.base, s.thinnedFarAway, marks);
  }
  for (const Value& v : s.values) WriteStreamValue(w, v);
}

void StreamUpdate::Fields(Reader& r, StreamUpdate& s) {
  r(s.view);
  std::uint64_t n = ReadHead(r, s.whole, s.base, s.thinnedFarAway);
  std::size_t present = 0;
  if (s.whole) {
    if (n > kMaxStreamValues) return r.Fail("stream update of " + std::to_string(n) + " values");
    present = static_cast<std::size_t>(n);
  } else {
    // The marks reach as far as the last value held; the receiver checks them against its whole update.
    s.count = std::bit_width(n);
    s.changed.assign(static_cast<std::size_t>(s.count + 7) / 8, 0);
    for (std::size_t i = 0; i < s.changed.size(); ++i) s.changed[i] = static_cast<std::uint8_t>(n >> (8 * i));
    present = static_cast<std::size_t>(std::popcount(n));
  }
  s.values.clear();
  for (std::size_t i = 0; i < present && r.ok(); ++i) ReadStreamValue(r, s.values.emplace_back());
}
}  // namespace platform::net
