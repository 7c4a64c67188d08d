#pragma once
// The names an enumeration has in scene files, in value order. A type's names
// sit in its own header so every reader of its fields sees the same ones:
//   PLATFORM_ENUM_NAMES(platform::WrapMode, "Default", "Once", "Loop", "PingPong", "ClampForever");

namespace platform {

template <class E>
struct EnumNames {
  static constexpr const char* const* names = nullptr;
  static constexpr int count = 0;
};

}  // namespace platform

#define PLATFORM_ENUM_NAMES(E, ...)                              \
  template <>                                                    \
  struct platform::EnumNames<E> {                                \
    static constexpr const char* list[] = {__VA_ARGS__};         \
    static constexpr const char* const* names = list;            \
    static constexpr int count = sizeof(list) / sizeof(list[0]); \
  }
