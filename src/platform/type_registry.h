#pragma once
// Component types by name: how each is created, which hooks it has, the fields
// a scene sets and the methods that answer messages by name.

#include <cxxabi.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/value.h"

namespace platform {

class Behaviour;
class LoadContext;
class CloneMap;

// Who sent a call; for remote calls, stamped by the server.
struct CallInfo {
  PlayerId sender;
  double sentTime = 0;
  int viewId = 0;
};

struct FieldBinding {
  std::string name;
  std::function<bool(const nlohmann::json&, void*, LoadContext&)> load;
  std::function<void(const void*, void*, CloneMap&)> copy;
};

struct MessageBinding {
  int arity = 0;
  // False when the arguments do not fit the method.
  std::function<bool(Behaviour&, const Args&, const CallInfo&)> invoke;
};

enum Hook : uint32_t {
  kHookFixedUpdate = 1u << 0,
  kHookUpdate = 1u << 1,
  kHookLateUpdate = 1u << 2,
  kHookGui = 1u << 3,
};

// Who registered a type: the game's code (engine included), a test program's own stand-ins, or nobody
// (a base class or helper recorded the first time code looked it up).
enum class TypeSource { kGame, kTestProgram, kLookup };

struct ComponentType {
  std::string name;
  TypeSource source = TypeSource::kLookup;
  // Builds a default component in memory the world's pool gave; none for a type that cannot be built by name.
  Behaviour* (*construct)(void* at) = nullptr;
  size_t size = 0;  // of the class itself, for its pool
  size_t align = 0;
  uint32_t index = 0;  // its place among the registered types
  std::function<void*(Behaviour*)> self;  // the component as its own type, for fields
  uint32_t hooks = 0;
  std::vector<FieldBinding> fields;
  std::unordered_map<std::string, std::vector<MessageBinding>> messages;

  // Whether this type's components are of each class they were asked for, by detail::KindIndex: the same for
  // every component of the type, so one dynamic_cast answers for all of them.
  enum class IsA : uint8_t { kUnknown, kYes, kNo };
  mutable std::vector<IsA> isA;

  const FieldBinding* FindField(std::string_view field) const;
  bool Answers(std::string_view method) const;
  // Calls the first binding of `method` that takes these arguments; false when none does.
  bool Deliver(Behaviour& target, std::string_view method, const Args& args, const CallInfo& info = {}) const;
};

namespace detail {

template <class P>
constexpr bool kIsInfo = std::is_same_v<std::decay_t<P>, CallInfo>;

template <class C, class R, class... P, size_t... I>
bool CallWith(C& obj, R (C::*method)(P...), const Args& args, const CallInfo& info, std::index_sequence<I...>) {
  [[maybe_unused]] auto get = [&]<size_t K>(std::integral_constant<size_t, K>) {
    using Param = std::decay_t<std::tuple_element_t<K, std::tuple<P...>>>;
    if constexpr (kIsInfo<Param>) {
      return std::optional<CallInfo>(info);
    } else {
      return ValueAs<Param>(args[K]);
    }
  };
  [[maybe_unused]] auto converted = std::make_tuple(get(std::integral_constant<size_t, I>{})...);
  bool ok = (std::get<I>(converted).has_value() && ...);
  if (!ok) return false;
  (obj.*method)(std::move(*std::get<I>(converted))...);
  return true;
}

std::string Demangle(const char* name);
size_t NewKindIndex();
// A small number of its own for each class that components are looked up by.
template <class T>
size_t KindIndex() {
  static const size_t index = NewKindIndex();
  return index;
}
// A component's scene entry keeps "type", "id" and "enabled" for itself; a field under one of those names is a build mistake.
void CheckComponentFields(const ComponentType& type);

}  // namespace detail

// The builder a type's Describe fills: its fields (for scenes, templates and
// copies) and, for components, its messages.
template <class T>
class TypeInfo {
 public:
  TypeInfo(std::vector<FieldBinding>& fields, std::unordered_map<std::string, std::vector<MessageBinding>>* messages)
      : fields_(fields), messages_(messages) {}

  template <class C, class M>
    requires std::is_base_of_v<C, T>
  TypeInfo& field(const char* name, M C::*member);

  template <class C, class R, class... P>
    requires std::is_base_of_v<C, T>
  TypeInfo& message(const char* name, R (C::*method)(P...)) {
    constexpr int arity = [] {
      if constexpr (sizeof...(P) > 0) {
        using Last = std::tuple_element_t<sizeof...(P) - 1, std::tuple<P...>>;
        return static_cast<int>(sizeof...(P)) - (detail::kIsInfo<Last> ? 1 : 0);
      } else {
        return 0;
      }
    }();
    MessageBinding binding;
    binding.arity = arity;
    binding.invoke = [method](Behaviour& target, const Args& args, const CallInfo& info) {
      if (static_cast<int>(args.size()) != arity) return false;
      Args padded = args;
      padded.resize(sizeof...(P));
      return detail::CallWith<C>(static_cast<C&>(static_cast<T&>(target)), method, padded, info,
                                 std::index_sequence_for<P...>{});
    };
    (*messages_)[name].push_back(std::move(binding));
    return *this;
  }

 private:
  std::vector<FieldBinding>& fields_;
  std::unordered_map<std::string, std::vector<MessageBinding>>* messages_;
};

class TypeRegistry {
 public:
  static TypeRegistry& Get();
  const ComponentType* Find(std::string_view name) const;
  ComponentType& Add(std::unique_ptr<ComponentType> type);
  // Every type recorded so far, by name.
  std::vector<const ComponentType*> All() const;

 private:
  std::unordered_map<std::string, std::unique_ptr<ComponentType>> types_;
};

template <class T>
concept Describable = requires(TypeInfo<T>& t) { T::Describe(t); };

template <class T>
struct TypeSlot {
  static inline ComponentType* type = nullptr;
};

template <class T>
uint32_t HooksOf() {
  uint32_t hooks = 0;
  // A hook that T inherits unchanged names Behaviour's own member.
  using Base = void (Behaviour::*)();
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Base>) hooks |= kHookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::Update), Base>) hooks |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Base>) hooks |= kHookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnGUI), Base>) hooks |= kHookGui;
  return hooks;
}

// Registers component type T under `name`; PLATFORM_COMPONENT does it at start-up.
template <class T>
const ComponentType& RegisterComponent(std::string name, TypeSource source = TypeSource::kLookup) {
  if (TypeSlot<T>::type) {
    // Looked up by other start-up code before its own registration ran: that still says who made it.
    if (source != TypeSource::kLookup) TypeSlot<T>::type->source = source;
    return *TypeSlot<T>::type;
  }
  auto type = std::make_unique<ComponentType>();
  type->name = std::move(name);
  type->source = source;
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    type->construct = [](void* at) -> Behaviour* { return new (at) T(); };
  }
  type->size = sizeof(T);
  type->align = alignof(T);
  type->self = [](Behaviour* b) -> void* { return static_cast<T*>(b); };
  type->hooks = HooksOf<T>();
  if constexpr (Describable<T>) {
    TypeInfo<T> info(type->fields, &type->messages);
    T::Describe(info);
    detail::CheckComponentFields(*type);
  }
  TypeSlot<T>::type = &TypeRegistry::Get().Add(std::move(type));
  return *TypeSlot<T>::type;
}

// The type record of T, registering it under its class name on first use.
template <class T>
const ComponentType& ComponentTypeOf() {
  if (!TypeSlot<T>::type) RegisterComponent<T>(detail::Demangle(typeid(T).name()));
  return *TypeSlot<T>::type;
}

}  // namespace platform

// Test programs build with PLATFORM_TEST_PROGRAM, so their stand-in types are told apart from the game's.
#ifdef PLATFORM_TEST_PROGRAM
#define PLATFORM_COMPONENT_SOURCE ::platform::TypeSource::kTestProgram
#else
#define PLATFORM_COMPONENT_SOURCE ::platform::TypeSource::kGame
#endif
#define PLATFORM_CONCAT_INNER(a, b) a##b
#define PLATFORM_CONCAT(a, b) PLATFORM_CONCAT_INNER(a, b)
// Registers a component type under its class name, in the type's own source file.
#define PLATFORM_COMPONENT(T)                                                                           \
  [[maybe_unused]] static const ::platform::ComponentType& PLATFORM_CONCAT(platform_component_, __LINE__) = \
      ::platform::RegisterComponent<T>(#T, PLATFORM_COMPONENT_SOURCE)
