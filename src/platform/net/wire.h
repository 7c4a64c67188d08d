/*
 * Pairs a Writer and a Reader with matching call operators, so a message type can describe its
 * layout once in a static Fields(archive, object) and use it for both directions. Each class
 * passes itself as the archive, Fields calls it on the members, and overload resolution picks the
 * encoding. Helpers such as list, names and enumeration take the same arguments on both sides to
 * keep that shared code valid.
 */
#pragma once
// The compact binary form of what travels: varint integers, little-endian floats, length-prefixed strings,
// tagged values. The reader is strict: any overrun, bad tag, oversized length, invalid UTF-8 or wrong type
// fails the whole message with a reason, and nothing is allocated beyond the bounds of limits.h.

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/net/limits.h"
#include "platform/net/properties.h"
#include "platform/value.h"

namespace platform::net {

using Bytes = std::vector<std::uint8_t>;

// T arrives const from Writer and mutable from Reader, so Fields must accept both to serve both.
// Types without a fitting Fields drop out of overload resolution.
template <class A, class T>
concept HasFields = requires(A& a, T& t) { std::remove_cv_t<T>::Fields(a, t); };

// Builds one message in out_. After a failure the buffer may hold a partial message, so check ok()
// before Take().
class Writer {
 public:
  // Writes into `reuse` from its start, keeping the room it already has.
  explicit Writer(Bytes reuse = {}) : out_(std::move(reuse)) { out_.clear(); }
  void u8(std::uint8_t v) { out_.push_back(v); }
  void varint(std::uint32_t v);

  void operator()(bool v) { u8(v ? 1 : 0); }
  void operator()(int v);
  void operator()(float v);
  void operator()(double v);
  void operator()(const std::string& s) { text(s, kMaxStringBytes); }
  void operator()(const glm::vec3& v);
  void operator()(const glm::quat& q);
  void operator()(const Value& v);
  void operator()(const Properties& p);
  template <class T>
    requires HasFields<Writer, const T>
  void operator()(const T& t) { T::Fields(*this, t); }

  void name(const std::string& s) { text(s, kMaxNameBytes); }
  // Seconds from 0 to about 49 days, to the millisecond.
  void millis(double seconds);
  // The second argument, the last valid enumerator, is ignored here; it only matches the Reader's
  // signature. The value must fit in one byte.
  template <class E>
    requires std::is_enum_v<E>
  void enumeration(E e, E) { u8(static_cast<std::uint8_t>(e)); }
  template <class T>
  void list(const std::vector<T>& items, std::size_t max);
  void names(const std::vector<std::string>& items, std::size_t max);

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  void Fail(std::string reason);
  // Moves the buffer out, so the writer is finished after this. Passing the buffer to the next
  // Writer as `reuse` saves allocating again.
  Bytes Take() { return std::move(out_); }

 private:
  void text(std::string_view s, std::size_t max);

  Bytes out_;
  std::string error_;
};

// Reads from bytes it does not own, so they must outlive the reader. Once it has failed, further
// reads yield zeros or empty values instead of touching the input.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> in) : in_(in) {}

  std::uint8_t u8();
  std::uint32_t varint();

  void operator()(bool& v);
  void operator()(int& v);
  void operator()(float& v);
  void operator()(double& v);
  void operator()(std::string& s) { s = text(kMaxStringBytes); }
  void operator()(glm::vec3& v);
  void operator()(glm::quat& q);
  void operator()(Value& v);
  void operator()(Properties& p);
  template <class T>
    requires HasFields<Reader, T>
  void operator()(T& t) { T::Fields(*this, t); }

  void name(std::string& s) { s = text(kMaxNameBytes); }
  void millis(double& seconds) { seconds = varint() / 1000.0; }
  template <class E>
    requires std::is_enum_v<E>
  void enumeration(E& e, E last) {
    // Accepts everything from 0 to `last`, so the enumerators must run from 0 without gaps. An
    // out-of-range byte leaves e as it was.
    std::uint8_t v = u8();
    if (v > static_cast<std::uint8_t>(last)) return Fail("enumeration value " + std::to_string(v) + " out of range");
    e = static_cast<E>(v);
  }
  template <class T>
  void list(std::vector<T>& items, std::size_t max);
  void names(std::vector<std::string>& items, std::size_t max);

  bool ok() const { return error_.empty(); }
  // Leftover bytes are not an error by themselves; a caller that wants the whole input used must
  // test this along with ok().
  bool AtEnd() const { return pos_ == in_.size(); }
  const std::string& error() const { return error_; }
  void Fail(std::string reason);

 private:
  std::size_t Count(std::size_t max, const char* what);
  std::string text(std::size_t max);
  bool Need(std::size_t n);

  std::span<const std::uint8_t> in_;
  std::size_t pos_ = 0;
  std::string error_;
};

template <class T>
void Writer::list(const std::vector<T>& items, std::size_t max) {
  // Refused before the count is written, so an oversized list adds no bytes.
  if (items.size() > max) return Fail("list of " + std::to_string(items.size()) + " exceeds " + std::to_string(max));
  varint(static_cast<std::uint32_t>(items.size()));
  for (const auto& item : items) (*this)(item);
}

template <class T>
void Reader::list(std::vector<T>& items, std::size_t max) {
  std::size_t n = Count(max, "list");
  items.clear();
  // Grows one element at a time and stops at the first failure, so a short message that claims
  // many items does not allocate for them all. The item that failed stays at the end of the
  // vector.
  for (std::size_t i = 0; i < n && ok(); ++i) (*this)(items.emplace_back());
}

bool IsValidUtf8(std::string_view s);

}  // namespace platform::net
