#pragma once
// Names that both ends of a state stream take from the same shipped data (a template's clips, its weapons, the
// teams) travel as their place in the list; any other name, such as a clip added at run time, travels as it is.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value.h"

namespace game {

class StreamNames {
 public:
  // Adds a name at the end; one already known keeps its place.
  void Add(std::string_view name);
  platform::Value Encode(const std::string& name) const;
  // The name a streamed value stands for; none for a place past the list or a value of another kind.
  std::optional<std::string> Decode(const platform::Value& value) const;
  int size() const { return static_cast<int>(names_.size()); }

 private:
  std::vector<std::string> names_;
};

}  // namespace game
