#pragma once
// A custom property table: string keys to values, in the order the keys were first written.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/value.h"

namespace platform::net {

class Properties {
 public:
  using Entry = std::pair<std::string, Value>;

  Properties() = default;
  Properties(std::initializer_list<Entry> entries);

  // None when the key is absent; an absent key is not the same as a stored 0.
  const Value* Find(std::string_view key) const;
  bool Has(std::string_view key) const { return Find(key) != nullptr; }
  template <class T>
  std::optional<T> Get(std::string_view key) const {
    const Value* v = Find(key);
    return v ? ValueAs<T>(*v) : std::nullopt;
  }

  void Set(std::string_view key, Value value);
  bool Erase(std::string_view key);

  // Applies a write: every key of the change replaces the stored one, and a key written as none removes it.
  void Merge(const Properties& change);
  // Whether every key of expected holds that value here (expected none: the key is absent).
  bool Matches(const Properties& expected) const;
  // This table reduced to the given keys, in the order of keys.
  Properties Only(const std::vector<std::string>& keys) const;

  const std::vector<Entry>& entries() const { return entries_; }
  std::vector<Entry>& entries() { return entries_; }
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  friend bool operator==(const Properties&, const Properties&) = default;

 private:
  std::vector<Entry> entries_;
};

}  // namespace platform::net
