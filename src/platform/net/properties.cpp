/*
 * Keeps the table as a plain list searched from the front, each key held once because additions go
 * through Set.
 */
#include "platform/net/properties.h"

#include <algorithm>

namespace platform::net {

Properties::Properties(std::initializer_list<Entry> entries) {
  for (const auto& [key, value] : entries) Set(key, value);
}

// The pointer aims into entries_, so a later Set or Erase can leave it dangling.
const Value* Properties::Find(std::string_view key) const {
  for (const auto& [k, v] : entries_)
    if (k == key) return &v;
  return nullptr;
}

// A replaced value keeps its key's place in the order. A none value is stored as it is; only Merge
// takes it as a removal.
void Properties::Set(std::string_view key, Value value) {
  for (auto& [k, v] : entries_)
    if (k == key) {
      v = std::move(value);
      return;
    }
  entries_.emplace_back(std::string(key), std::move(value));
}

bool Properties::Erase(std::string_view key) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
  if (it == entries_.end()) return false;
  entries_.erase(it);
  return true;
}

void Properties::Merge(const Properties& change) {
  for (const auto& [key, value] : change.entries_) {
    if (std::holds_alternative<std::monostate>(value))
      Erase(key);
    else
      Set(key, value);
  }
}

// An expected none fails even against a stored none, since the key is then present. An empty
// expected table matches everything.
bool Properties::Matches(const Properties& expected) const {
  for (const auto& [key, value] : expected.entries_) {
    const Value* here = Find(key);
    if (std::holds_alternative<std::monostate>(value)) {
      if (here) return false;
    } else if (!here || *here != value) {
      return false;
    }
  }
  return true;
}

Properties Properties::Only(const std::vector<std::string>& keys) const {
  Properties out;
  for (const auto& key : keys)
    if (const Value* v = Find(key)) out.Set(key, *v);
  return out;
}

}  // namespace platform::net
