#pragma once
// A value carried by messages, timed calls, event bindings and remote calls.

#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/ref.h"

namespace platform {

class GameObject;

// A player of a room, by actor number (0 is none).
struct PlayerId {
  int actor = 0;
  friend bool operator==(PlayerId, PlayerId) = default;
};

using Value = std::variant<std::monostate, bool, int, float, double, std::string, glm::vec3, glm::quat,
                           std::vector<int>, std::vector<float>, std::vector<std::string>, PlayerId,
                           Ref<GameObject>>;
using Args = std::vector<Value>;

// Reads a value as T; numbers widen (int to float or double, float to double), nothing narrows.
template <class T>
std::optional<T> ValueAs(const Value& v) {
  using D = std::decay_t<T>;
  if (auto p = std::get_if<D>(&v)) return *p;
  if constexpr (std::is_same_v<D, float>) {
    if (auto i = std::get_if<int>(&v)) return static_cast<float>(*i);
  } else if constexpr (std::is_same_v<D, double>) {
    if (auto i = std::get_if<int>(&v)) return static_cast<double>(*i);
    if (auto f = std::get_if<float>(&v)) return static_cast<double>(*f);
  }
  return std::nullopt;
}

template <class... A>
Args MakeArgs(A&&... a) {
  return Args{Value(std::forward<A>(a))...};
}

// The name of a value's kind, for error lines.
const char* ValueKindName(const Value& v);

}  // namespace platform
