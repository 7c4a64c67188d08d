/*
 * Turns messages into a flat run of bytes and back, without padding or field markers, so both
 * sides must visit the same fields in the same order. Each Writer overload appends to out_, and
 * the Reader overload for that type consumes the same bytes through pos_. A Value puts a one-byte
 * tag before its payload, and strings and lists put their length first. Both classes store only
 * the first failure and let later calls run on, so a caller can make a whole series of calls and
 * then test ok().
 */
#include "platform/net/wire.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace platform::net {

namespace {

// The position of each name is its byte on the wire, from 0 for kNone to 11 for kPlayer.
// Reordering or inserting in the middle changes the meaning of bytes the other side sends.
enum Tag : std::uint8_t { kNone, kBool, kInt, kFloat, kDouble, kString, kVec3, kQuat, kInts, kFloats, kStrings, kPlayer };

// Folds the sign into the low bit so small negative numbers stay short as varints: 0, -1, 1, -2
// become 0, 1, 2, 3. The left shift is done unsigned, and v >> 31 is all ones for a negative v.
std::uint32_t ZigZag(int v) { return (static_cast<std::uint32_t>(v) << 1) ^ static_cast<std::uint32_t>(v >> 31); }
// ~(v & 1) + 1 is 0 for even v and all ones for odd v. So 3 gives 1 ^ 0xFFFFFFFF, which is -2.
int UnZigZag(std::uint32_t v) { return static_cast<int>((v >> 1) ^ (~(v & 1) + 1)); }

}  // namespace

// Decodes one code point per turn. An empty string is valid, and so is a zero byte inside one.
bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the sequence length. A stray continuation byte such as 0x80,
    // or anything from 0xF8 up, gives 0 and is refused.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    // Strips the length bits from the lead byte: the mask is 0x1F for two bytes, 0x0F for three
    // and 0x07 for four.
    std::uint32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 0x2) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Indexed by length: the smallest code point that needs that many bytes. C0 80 decodes to 0,
    // below 0x80, so this overlong form is refused, as are surrogates and values past 0x10FFFF.
    static constexpr std::uint32_t kMinForLength[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMinForLength[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

// ---- Writer

void Writer::Fail(std::string reason) {
  // Later errors are often consequences of the first, so the first reason stays. Bytes can still
  // be appended after a failure, which makes out_ meaningful only while ok().
  if (error_.empty()) error_ = std::move(reason);
}

// Seven bits per byte, lowest first, with the top bit set on all but the last: 300 becomes AC 02.
// Zero takes one byte, the largest value five.
void Writer::varint(std::uint32_t v) {
  while (v >= 0x80) {
    u8(static_cast<std::uint8_t>(v | 0x80));
    v >>= 7;
  }
  u8(static_cast<std::uint8_t>(v));
}

void Writer::operator()(int v) { varint(ZigZag(v)); }

void Writer::millis(double seconds) {
  double ms = std::round(seconds * 1000.0);
  // Clamped before the cast, because converting a double outside the target's range is undefined.
  // NaN and both infinities become 0, and so do negative times.
  varint(static_cast<std::uint32_t>(std::clamp(std::isfinite(ms) ? ms : 0.0, 0.0, 4294967295.0)));
}

void Writer::operator()(float v) {
  // Shifting the bit pattern fixes the byte order whatever the host's is: 1.0f, 0x3F800000, goes
  // out as 00 00 80 3F.
  auto bits = std::bit_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void Writer::operator()(double v) {
  auto bits = std::bit_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i) u8(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void Writer::operator()(const glm::vec3& v) {
  (*this)(v.x), (*this)(v.y), (*this)(v.z);
}

void Writer::operator()(const glm::quat& q) {
  (*this)(q.x), (*this)(q.y), (*this)(q.z), (*this)(q.w);
}

void Writer::text(std::string_view s, std::size_t max) {
  // Both checks come before the first byte is written, so a refused string adds nothing to out_.
  // The limit counts bytes, not characters.
  if (s.size() > max) return Fail("string of " + std::to_string(s.size()) + " bytes exceeds " + std::to_string(max));
  if (!IsValidUtf8(s)) return Fail("string is not valid UTF-8");
  varint(static_cast<std::uint32_t>(s.size()));
  out_.insert(out_.end(), s.begin(), s.end());
}

// Unlike list, which holds strings to kMaxStringBytes, this holds each item to kMaxNameBytes.
void Writer::names(const std::vector<std::string>& items, std::size_t max) {
  if (items.size() > max) return Fail("list of " + std::to_string(items.size()) + " exceeds " + std::to_string(max));
  varint(static_cast<std::uint32_t>(items.size()));
  for (const auto& item : items) name(item);
}

void Writer::operator()(const Value& v) {
  std::visit(
      [this](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          u8(kNone);
        } else if constexpr (std::is_same_v<T, bool>) {
          u8(kBool), (*this)(x);
        } else if constexpr (std::is_same_v<T, int>) {
          u8(kInt), (*this)(x);
        } else if constexpr (std::is_same_v<T, float>) {
          u8(kFloat), (*this)(x);
        } else if constexpr (std::is_same_v<T, double>) {
          u8(kDouble), (*this)(x);
        } else if constexpr (std::is_same_v<T, std::string>) {
          u8(kString), (*this)(x);
        } else if constexpr (std::is_same_v<T, glm::vec3>) {
          u8(kVec3), (*this)(x);
        } else if constexpr (std::is_same_v<T, glm::quat>) {
          u8(kQuat), (*this)(x);
        } else if constexpr (std::is_same_v<T, std::vector<int>>) {
          u8(kInts), list(x, kMaxArrayLength);
        } else if constexpr (std::is_same_v<T, std::vector<float>>) {
          u8(kFloats), list(x, kMaxArrayLength);
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
          u8(kStrings), list(x, kMaxArrayLength);
        } else if constexpr (std::is_same_v<T, PlayerId>) {
          // Only the actor number travels; the reader rebuilds the PlayerId from it.
          u8(kPlayer), (*this)(x.actor);
        } else {
          // Reached by any alternative not listed above. Not even a tag is written for it.
          Fail("an object handle does not travel; send its view id");
        }
      },
      v);
}

void Writer::operator()(const Properties& p) {
  if (p.size() > kMaxProperties)
    return Fail("property table of " + std::to_string(p.size()) + " keys exceeds " + std::to_string(kMaxProperties));
  varint(static_cast<std::uint32_t>(p.size()));
  for (const auto& [key, value] : p.entries()) {
    name(key);
    (*this)(value);
  }
}

// ---- Reader

void Reader::Fail(std::string reason) {
  // Moving pos_ to the end makes AtEnd() true after a failure as well, so AtEnd() alone does not
  // show that a message was read properly.
  if (error_.empty()) error_ = std::move(reason);
  pos_ = in_.size();
}

// Every read passes through here before touching in_. Since pos_ never exceeds in_.size(), the
// subtraction cannot wrap. Once the reader has failed, even Need(0) is false.
bool Reader::Need(std::size_t n) {
  if (!ok()) return false;
  if (in_.size() - pos_ < n) {
    Fail("message ends early");
    return false;
  }
  return true;
}

std::uint8_t Reader::u8() { return Need(1) ? in_[pos_++] : 0; }

std::uint32_t Reader::varint() {
  std::uint32_t v = 0;
  for (int i = 0; i < 5; ++i) {
    if (!Need(1)) return 0;
    std::uint8_t b = in_[pos_++];
    // The fifth byte supplies bits 28 to 31, so only its low four bits may be set. This also
    // refuses a continuation bit there.
    if (i == 4 && b > 0x0F) {
      Fail("integer out of range");
      return 0;
    }
    v |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
    if (!(b & 0x80)) {
      // 80 00 would be a second spelling of 0. Refusing a final zero byte leaves exactly one
      // encoding for each integer.
      if (i > 0 && b == 0) Fail("integer not in its shortest form");
      return v;
    }
  }
  Fail("integer out of range");
  return 0;
}

// Checks a length from the message before anyone loops or allocates by it. A refused length
// returns 0, so the caller's loop does not run.
std::size_t Reader::Count(std::size_t max, const char* what) {
  std::uint32_t n = varint();
  if (n > max) {
    Fail(std::string(what) + " of " + std::to_string(n) + " exceeds " + std::to_string(max));
    return 0;
  }
  return n;
}

void Reader::operator()(bool& v) {
  std::uint8_t b = u8();
  if (b > 1) return Fail("bool byte " + std::to_string(b));
  v = b == 1;
}

void Reader::operator()(int& v) { v = UnZigZag(varint()); }

void Reader::operator()(float& v) {
  std::uint32_t bits = 0;
  // Checks all four bytes at once so the loop can index in_ directly. On failure the result is 0.
  if (Need(4))
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(in_[pos_++]) << (8 * i);
  v = std::bit_cast<float>(bits);
}

void Reader::operator()(double& v) {
  std::uint64_t bits = 0;
  if (Need(8))
    for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(in_[pos_++]) << (8 * i);
  v = std::bit_cast<double>(bits);
}

void Reader::operator()(glm::vec3& v) {
  (*this)(v.x), (*this)(v.y), (*this)(v.z);
}

void Reader::operator()(glm::quat& q) {
  (*this)(q.x), (*this)(q.y), (*this)(q.z), (*this)(q.w);
}

std::string Reader::text(std::size_t max) {
  std::size_t n = Count(max, "string");
  // Comes before the string is built, so a length longer than the remaining bytes allocates
  // nothing.
  if (!Need(n)) return {};
  std::string s(reinterpret_cast<const char*>(in_.data() + pos_), n);
  pos_ += n;
  if (!IsValidUtf8(s)) {
    Fail("string is not valid UTF-8");
    return {};
  }
  return s;
}

void Reader::names(std::vector<std::string>& items, std::size_t max) {
  std::size_t n = Count(max, "list");
  items.clear();
  for (std::size_t i = 0; i < n && ok(); ++i) name(items.emplace_back());
}

// Each case first switches v to the tagged alternative and then reads into it in place. A failed
// payload leaves v holding that alternative, so v counts only while ok().
void Reader::operator()(Value& v) {
  switch (u8()) {
    case kNone: v = std::monostate{}; break;
    case kBool: (*this)(v.emplace<bool>()); break;
    case kInt: (*this)(v.emplace<int>()); break;
    case kFloat: (*this)(v.emplace<float>()); break;
    case kDouble: (*this)(v.emplace<double>()); break;
    case kString: (*this)(v.emplace<std::string>()); break;
    case kVec3: (*this)(v.emplace<glm::vec3>()); break;
    case kQuat: (*this)(v.emplace<glm::quat>()); break;
    case kInts: list(v.emplace<std::vector<int>>(), kMaxArrayLength); break;
    case kFloats: list(v.emplace<std::vector<float>>(), kMaxArrayLength); break;
    case kStrings: list(v.emplace<std::vector<std::string>>(), kMaxArrayLength); break;
    case kPlayer: (*this)(v.emplace<PlayerId>().actor); break;
    default:
      if (ok()) Fail("unknown value tag");
  }
}

void Reader::operator()(Properties& p) {
  std::size_t n = Count(kMaxProperties, "property table");
  p = Properties{};
  for (std::size_t i = 0; i < n && ok(); ++i) {
    std::string key;
    Value value;
    name(key);
    (*this)(value);
    // A repeated key fails the message instead of leaving the result to depend on which value came
    // last.
    if (p.Has(key)) return Fail("property key \"" + key + "\" given twice");
    p.Set(key, std::move(value));
  }
}

}  // namespace platform::net
