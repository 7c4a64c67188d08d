/*
 * Picks at compile time, from a field's type, how it is read from JSON and how it is copied into a
 * clone. TypeInfo::field wraps a member pointer in a FieldBinding, and LoadFieldsOf later runs
 * those bindings by name. Lists, optionals and described records hand their parts to the parts'
 * own codecs. References within a file are filled in afterwards by a callback holding the field's
 * address, so loaded storage must stay in place until then.
 */
#pragma once
// How each kind of field reads from a scene file and copies into a new object.
// Included by the source files that describe types, not by headers.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/enum_names.h"
#include "platform/event.h"
#include "platform/load_context.h"
#include "platform/math.h"
#include "platform/type_registry.h"
#include "platform/value.h"
#include "platform/world.h"

namespace platform {

using Json = nlohmann::json;

// Left undefined, so describing a field of an unsupported type fails to compile. The second
// parameter gives the specializations below a place for their enable_if conditions.
template <class M, class = void>
struct FieldCodec;


namespace detail {
bool LoadNumbers(const Json& j, float* out, int n, LoadContext& ctx);
// A whole number in lo..hi; a number written with a fraction that is whole counts.
bool LoadWhole(const Json& j, int64_t lo, int64_t hi, int64_t& out, LoadContext& ctx);
// A finite number no larger in size than `max`, so nothing becomes infinite.
bool LoadReal(const Json& j, double max, double& out, LoadContext& ctx);

// These limits are those of M, cut to what int64_t can hold. For uint64_t the upper limit becomes
// 2^63 - 1, so larger values are refused on loading.
template <class M>
constexpr int64_t kWholeMin = std::in_range<int64_t>(std::numeric_limits<M>::min()) ? int64_t(std::numeric_limits<M>::min())
                                                                                     : std::numeric_limits<int64_t>::min();
template <class M>
constexpr int64_t kWholeMax = std::in_range<int64_t>(std::numeric_limits<M>::max()) ? int64_t(std::numeric_limits<M>::max())
                                                                                     : std::numeric_limits<int64_t>::max();
}  // namespace detail

template <class T>
bool LoadField(const Json& j, T& out, LoadContext& ctx) {
  return FieldCodec<T>::Load(j, out, ctx);
}
template <class T>
void CopyField(const T& src, T& dst, CloneMap& map) {
  FieldCodec<T>::Copy(src, dst, map);
}

// Copying by assignment suits types that hold no references to scene objects. A type that does
// hold them needs its own Copy that consults the map, or its clones would keep pointing at the
// originals.
template <class M, class = void>
struct PlainCopy {
  static void Copy(const M& src, M& dst, CloneMap&) { dst = src; }
};

template <>
struct FieldCodec<bool> : PlainCopy<bool> {
  static bool Load(const Json& j, bool& out, LoadContext& ctx) {
    if (j.is_boolean()) return out = j.get<bool>(), true;
    // Whole numbers are accepted too: 0 is false, any other is true. A number written as 1.0 is
    // not an integer node and is refused.
    if (j.is_number_integer()) return out = j != 0, true;
    ctx.Error("expected true or false");
    return false;
  }
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_arithmetic_v<M> && !std::is_same_v<M, bool>>> : PlainCopy<M> {
  static bool Load(const Json& j, M& out, LoadContext& ctx) {
    if constexpr (std::is_integral_v<M>) {
      int64_t v;
      // The range of M is checked before the cast, so 300 for a uint8_t is an error and does not
      // become 44.
      if (!detail::LoadWhole(j, detail::kWholeMin<M>, detail::kWholeMax<M>, v, ctx)) return false;
      out = static_cast<M>(v);
    } else {
      double v;
      if (!detail::LoadReal(j, std::numeric_limits<M>::max(), v, ctx)) return false;
      out = static_cast<M>(v);
    }
    return true;
  }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> : PlainCopy<E> {
  static bool Load(const Json& j, E& out, LoadContext& ctx) {
    if (j.is_number()) {
      // A named enumeration takes only the numbers of its names.
      using U = std::underlying_type_t<E>;
      constexpr bool named = EnumNames<E>::count > 0;
      int64_t v;
      // With three names only 0 to 2 pass; without names the limits are those of the underlying
      // type.
      if (!detail::LoadWhole(j, named ? 0 : detail::kWholeMin<U>, named ? EnumNames<E>::count - 1 : detail::kWholeMax<U>, v,
                             ctx))
        return false;
      return out = static_cast<E>(v), true;
    }
    if (j.is_string()) {
      // A name's position is its value, so a named enumeration has to count up from 0 without
      // gaps. Without names the loop does not run, and any string is an unknown value.
      for (int i = 0; i < EnumNames<E>::count; ++i)
        if (j.get<std::string>() == EnumNames<E>::names[i]) return out = static_cast<E>(i), true;
      ctx.Error("unknown value \"" + j.get<std::string>() + "\"");
      return false;
    }
    ctx.Error("expected a number or a name");
    return false;
  }
};

template <>
struct FieldCodec<std::string> : PlainCopy<std::string> {
  static bool Load(const Json& j, std::string& out, LoadContext& ctx) {
    if (j.is_string()) return out = j.get<std::string>(), true;
    ctx.Error("expected a string");
    return false;
  }
};

template <>
struct FieldCodec<vec2> : PlainCopy<vec2> {
  // Passing the address of x relies on the components lying next to each other as floats; vec3 and
  // vec4 below do the same.
  static bool Load(const Json& j, vec2& out, LoadContext& ctx) { return detail::LoadNumbers(j, &out.x, 2, ctx); }
};
template <>
struct FieldCodec<vec3> : PlainCopy<vec3> {
  static bool Load(const Json& j, vec3& out, LoadContext& ctx) { return detail::LoadNumbers(j, &out.x, 3, ctx); }
};
template <>
struct FieldCodec<vec4> : PlainCopy<vec4> {
  static bool Load(const Json& j, vec4& out, LoadContext& ctx) { return detail::LoadNumbers(j, &out.x, 4, ctx); }
};

// Rotations are written as Euler degrees [x, y, z].
template <>
struct FieldCodec<quat> : PlainCopy<quat> {
  static bool Load(const Json& j, quat& out, LoadContext& ctx) {
    vec3 e;
    // The angles go to a temporary, so a bad list leaves the rotation as it was.
    if (!detail::LoadNumbers(j, &e.x, 3, ctx)) return false;
    out = math::Euler(e);
    return true;
  }
};

// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "RRGGBB".
template <>
struct FieldCodec<Color> : PlainCopy<Color> {
  static bool Load(const Json& j, Color& out, LoadContext& ctx);
};

// Curves are [[time, value], ...].
template <>
struct FieldCodec<AnimationCurve> : PlainCopy<AnimationCurve> {
  static bool Load(const Json& j, AnimationCurve& out, LoadContext& ctx);
};

template <class M>
struct FieldCodec<std::vector<M>> {
  static bool Load(const Json& j, std::vector<M>& out, LoadContext& ctx) {
    if (!j.is_array()) {
      ctx.Error("expected a list");
      return false;
    }
    out.clear();
    // The list gets its full size before any element loads. Reference elements leave their address
    // with the context, and growing the vector step by step would move them and leave those
    // addresses dangling.
    out.resize(j.size());
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
      LoadContext::Scope scope(ctx, "[" + std::to_string(i) + "]");
      // Loading comes before && ok, so elements after a bad one are still read and their errors
      // reported.
      ok = FieldCodec<M>::Load(j[i], out[i], ctx) && ok;
    }
    return ok;
  }
  static void Copy(const std::vector<M>& src, std::vector<M>& dst, CloneMap& map) {
    dst.resize(src.size());
    // Elements go through their codec, not a plain vector assignment, so that references inside
    // them are redirected to clones.
    for (size_t i = 0; i < src.size(); ++i) FieldCodec<M>::Copy(src[i], dst[i], map);
  }
};

// A value that may be absent: null, or left out, is none.
template <class M>
struct FieldCodec<std::optional<M>> {
  static bool Load(const Json& j, std::optional<M>& out, LoadContext& ctx) {
    out.reset();
    if (j.is_null()) return true;
    // The value is created first and loaded in place, which gives references inside it a lasting
    // address. After a failed load the optional therefore still holds a value.
    return FieldCodec<M>::Load(j, out.emplace(), ctx);
  }
  static void Copy(const std::optional<M>& src, std::optional<M>& dst, CloneMap& map) {
    if (!src) return dst.reset();
    FieldCodec<M>::Copy(*src, dst.emplace(), map);
  }
};

namespace detail {
// Reads a reference: an id of this file, as "id" or {"ref": "id"}; null is none.
bool LoadRefId(const Json& j, std::string& id, LoadContext& ctx);
// An asset's path under content/: "resources/icons/5".
bool LoadAssetPath(const Json& j, std::string& path, LoadContext& ctx);
// Being an ordinary function defined in the source file, it keeps resources.h out of this header.
Ref<Asset> LoadAssetAt(World& world, const std::string& path);
}  // namespace detail

// References to objects, transforms and components of the same file, and to assets.
template <class T>
struct FieldCodec<Ref<T>> {
  // Assets are looked up at once, and a missing one fails here. For other references only the id
  // is read now: the field stays null and the result is true, even though the id may turn out not
  // to fit when the callback runs.
  static bool Load(const Json& j, Ref<T>& out, LoadContext& ctx) {
    out = nullptr;
    if constexpr (std::is_base_of_v<Asset, T>) {
      std::string path;
      if (!detail::LoadAssetPath(j, path, ctx)) return false;
      if (path.empty()) return true;
      out = detail::LoadAssetAt(ctx.world(), path).template As<T>();
      if (!out) ctx.Error("no such asset \"" + path + "\"");
      return static_cast<bool>(out);
    } else {
      std::string id;
      if (!detail::LoadRefId(j, id, ctx)) return false;
      if (id.empty()) return true;
      // The callback writes through this pointer after Load has returned, so the field must still
      // exist at the same address.
      Ref<T>* slot = &out;
      ctx.DeferRef(
          id,
          [slot](GameObject* object, Behaviour* component) {
            // An id may name an object or a component, and the field's type decides what is taken.
            // A GameObject or Transform field given a component's id uses the object that owns it.
            if constexpr (std::is_same_v<T, GameObject>) {
              *slot = component ? &component->gameObject() : object;
            } else if constexpr (std::is_same_v<T, Transform>) {
              *slot = Ref<Transform>(&(component ? component->gameObject() : *object).transform());
            } else {
              // A component of another type casts to null, and the callback then returns false.
              // When the id names an object, that object is searched for a T.
              if (component) *slot = Ref<T>(dynamic_cast<T*>(component));
              else *slot = object->GetComponent<T>();
            }
            return static_cast<bool>(*slot);
          },
          detail::Demangle(typeid(T).name()));
      return true;
    }
  }

  static void Copy(const Ref<T>& src, Ref<T>& dst, CloneMap& map) {
    // The source's reference is the fallback: a target outside the cloned objects stays shared,
    // while one that was cloned along is replaced by its clone. Assets always stay shared.
    dst = src;
    // Transforms are found through their game object: the owner is looked up in the map, and the
    // clone's transform is taken from it.
    if constexpr (std::is_same_v<T, Transform>) {
      if (src)
        if (auto* o = static_cast<GameObject*>(map.Find(&src->gameObject()))) dst = Ref<Transform>(&o->transform());
    } else if constexpr (!std::is_base_of_v<Asset, T>) {
      if (src)
        if (auto* o = map.Find(src.get())) dst = Ref<T>(dynamic_cast<T*>(o));
    }
  }
};

// Plain records that describe their own fields.
template <class R>
struct FieldCodec<R, std::enable_if_t<Describable<R> && !std::is_base_of_v<Behaviour, R>>> {
  // Runs R::Describe once, on first use, with a TypeInfo that collects the bindings in f. Later
  // calls return the same list.
  static const std::vector<FieldBinding>& Fields() {
    static const std::vector<FieldBinding> fields = [] {
      std::vector<FieldBinding> f;
      TypeInfo<R> info(f, nullptr);
      R::Describe(info);
      return f;
    }();
    return fields;
  }
  static bool Load(const Json& j, R& out, LoadContext& ctx);
  // Copies described fields only; a member that Describe leaves out keeps whatever dst already
  // had.
  static void Copy(const R& src, R& dst, CloneMap& map) {
    for (const auto& f : Fields()) f.copy(&src, &dst, map);
  }
};

// A fixed argument: a bool, a whole number (int), another number (float), a string or [x, y, z].
template <>
struct FieldCodec<Value> : PlainCopy<Value> {
  static bool Load(const Json& j, Value& out, LoadContext& ctx);
};

template <>
struct FieldCodec<PersistentCall> {
  static bool Load(const Json& j, PersistentCall& out, LoadContext& ctx);
  static void Copy(const PersistentCall& src, PersistentCall& dst, CloneMap& map) {
    // The assignment brings over the names and the argument, and also the original target, which
    // the next line redirects if that object was cloned. The order matters, as assigning last
    // would undo the redirection.
    dst = src;
    FieldCodec<Ref<GameObject>>::Copy(src.target, dst.target, map);
  }
};

// An event is written as its list of calls.
template <>
struct FieldCodec<Event> {
  static bool Load(const Json& j, Event& out, LoadContext& ctx) { return FieldCodec<std::vector<PersistentCall>>::Load(j, out.calls, ctx); }
  // Only the bound calls are copied. Listeners added from code stay with the source event, and dst
  // keeps its own.
  static void Copy(const Event& src, Event& dst, CloneMap& map) {
    FieldCodec<std::vector<PersistentCall>>::Copy(src.calls, dst.calls, map);
  }
};

// Declared ahead of the record loader below, whose template body calls it.
bool LoadFieldsOf(const Json& j, void* target, const std::vector<FieldBinding>& fields, LoadContext& ctx,
                  const std::vector<std::string>& reserved);

template <class R>
bool FieldCodec<R, std::enable_if_t<Describable<R> && !std::is_base_of_v<Behaviour, R>>>::Load(const Json& j, R& out,
                                                                                                  LoadContext& ctx) {
  if (!j.is_object()) {
    ctx.Error("expected an object");
    return false;
  }
  // No key is reserved in a plain record, so a key that matches no field is an error.
  return LoadFieldsOf(j, &out, Fields(), ctx, {});
}

// Defined after the codecs, since its lambdas use FieldCodec<M>. The member may belong to a base C
// of T, which lets a type describe inherited fields.
template <class T>
template <class C, class M>
  requires std::is_base_of_v<C, T>
TypeInfo<T>& TypeInfo<T>::field(const char* name, M C::*member) {
  FieldBinding b;
  b.name = name;
  // The void pointer must come from a T, not from a pointer to one of its bases: the cast back
  // does not adjust the address. The step from T to the base C happens in the member access.
  b.load = [member](const Json& j, void* target, LoadContext& ctx) {
    return FieldCodec<M>::Load(j, static_cast<T*>(target)->*member, ctx);
  };
  b.copy = [member](const void* src, void* dst, CloneMap& map) {
    FieldCodec<M>::Copy(static_cast<const T*>(src)->*member, static_cast<T*>(dst)->*member, map);
  };
  fields_.push_back(std::move(b));
  return *this;
}

}  // namespace platform
