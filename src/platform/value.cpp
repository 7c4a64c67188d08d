/*
 * Looks up a value's kind by its variant index, so the table must keep the alternatives' order.
 */
#include "platform/value.h"

namespace platform {

const char* ValueKindName(const Value& v) {
  static constexpr const char* names[] = {"none",  "bool",   "int",    "float",   "double", "string", "vector3",
                                          "quaternion", "int[]", "float[]", "string[]", "player", "object"};
  return names[v.index()];
}

}  // namespace platform
