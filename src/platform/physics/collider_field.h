#pragma once
// A collider field a script may set between two queries (a shape's size, a trigger flag). Setting it tells the
// collider, so that the very next query sees it without every query looking at every moving collider. It reads
// as what it holds; a part of it is changed by setting the whole.

#include <nlohmann/json_fwd.hpp>

namespace platform {

class CloneMap;
class Collider;
class LoadContext;
template <class M, class>
struct FieldCodec;

namespace detail {
void ColliderFieldSet(Collider& owner);
}  // namespace detail

template <class T>
class ColliderField {
 public:
  ColliderField(Collider& owner, T value) : owner_(owner), value_(value) {}
  ColliderField(const ColliderField&) = delete;
  ColliderField& operator=(const ColliderField& other) { return *this = other.value_; }
  ColliderField& operator=(const T& value) {
    value_ = value;
    detail::ColliderFieldSet(owner_);
    return *this;
  }

  operator const T&() const { return value_; }
  const T& get() const { return value_; }
  const T* operator->() const { return &value_; }

 private:
  Collider& owner_;
  T value_;
};

// Read from a scene and copied into a copy as what it holds.
template <class T>
struct FieldCodec<ColliderField<T>, void> {
  static bool Load(const nlohmann::json& j, ColliderField<T>& out, LoadContext& ctx) {
    T value = out;
    if (!FieldCodec<T, void>::Load(j, value, ctx)) return false;
    out = value;
    return true;
  }
  static void Copy(const ColliderField<T>& src, ColliderField<T>& dst, CloneMap& map) {
    T value = dst;
    FieldCodec<T, void>::Copy(src, value, map);
    dst = value;
  }
};

}  // namespace platform
