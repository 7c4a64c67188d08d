/*
 * Turns names into their list positions for sending and back again, which works only while both
 * ends have added the same names in the same order.
 */
#include "net/StreamNames.h"

#include <algorithm>

namespace game {

void StreamNames::Add(std::string_view name) {
  if (std::ranges::find(names_, name) == names_.end()) names_.emplace_back(name);
}

platform::Value StreamNames::Encode(const std::string& name) const {
  auto known = std::ranges::find(names_, name);
  if (known == names_.end()) return name;
  return static_cast<int>(known - names_.begin());
}

std::optional<std::string> StreamNames::Decode(const platform::Value& value) const {
  if (const auto* name = std::get_if<std::string>(&value)) return *name;
  const auto* place = std::get_if<int>(&value);
  // With three names, 0 to 2 decode, while -1 and 3 give none.
  if (!place || *place < 0 || *place >= size()) return std::nullopt;
  return names_[static_cast<std::size_t>(*place)];
}

}  // namespace game
