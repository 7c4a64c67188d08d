/*
 * Turns JSON nodes into field values, reporting problems to the LoadContext and returning false.
 * The detail helpers check shape and range, the codecs build on them, and LoadFieldsOf matches an
 * object's keys to bindings and runs their loaders. List elements and fields open a Scope with
 * their index or key while they load. A failed load can leave its target partly written, so
 * callers must go by the result.
 */
#include "platform/field_codec.h"

#include <cmath>
#include <sstream>

#include "platform/resources.h"
#include "platform/text_format.h"

namespace platform {

namespace detail {

// Brings the three JSON number forms to int64_t first and then applies lo..hi once at the end. For
// 0..255, 7 and 7.0 both give 7, 7.5 is not whole and 300 is out of range.
bool LoadWhole(const Json& j, int64_t lo, int64_t hi, int64_t& out, LoadContext& ctx) {
  auto outOfRange = [&] {
    ctx.Error(j.dump() + " is out of range " + std::to_string(lo) + ".." + std::to_string(hi));
    return false;
  };
  // Unsigned is tested first because is_number_integer is true for unsigned numbers too, and
  // reading one above 2^63 - 1 as int64_t would wrap to a negative value.
  if (j.is_number_unsigned()) {
    auto u = j.get<uint64_t>();
    if (!std::in_range<int64_t>(u)) return outOfRange();
    out = static_cast<int64_t>(u);
  } else if (j.is_number_integer()) {
    out = j.get<int64_t>();
  } else if (j.is_number_float()) {
    double d = j.get<double>();
    // The finite test is needed as well, because an infinity equals its own truncation.
    if (!std::isfinite(d) || std::trunc(d) != d) {
      ctx.Error("expected a whole number");
      return false;
    }
    // 2^63 is the first double past the int64 range.
    if (d < -0x1p63 || d >= 0x1p63) return outOfRange();
    // The bounds were checked above because converting a double outside the int64_t range is
    // undefined behaviour.
    out = static_cast<int64_t>(d);
  } else {
    ctx.Error("expected a whole number");
    return false;
  }
  return out >= lo && out <= hi ? true : outOfRange();
}

// Callers that store a float pass its largest value as max, so 1e300 is refused here and never
// turns into infinity in the cast.
bool LoadReal(const Json& j, double max, double& out, LoadContext& ctx) {
  if (!j.is_number()) {
    ctx.Error("expected a number");
    return false;
  }
  out = j.get<double>();
  if (!std::isfinite(out) || std::abs(out) > max) {
    // A stream prints 1e300 as 1e+300, while std::to_string would write out some 300 digits.
    std::ostringstream shown;
    shown << out;
    ctx.Error("number " + shown.str() + " is out of range");
    return false;
  }
  return true;
}

// The caller provides room for n floats. Loading stops at the first bad element, and those before
// it are already written.
bool LoadNumbers(const Json& j, float* out, int n, LoadContext& ctx) {
  if (!j.is_array() || static_cast<int>(j.size()) != n) {
    ctx.Error("expected a list of " + std::to_string(n) + " numbers");
    return false;
  }
  for (int i = 0; i < n; ++i) {
    double v;
    LoadContext::Scope scope(ctx, "[" + std::to_string(i) + "]");
    if (!LoadReal(j[i], std::numeric_limits<float>::max(), v, ctx)) return false;
    out[i] = static_cast<float>(v);
  }
  return true;
}

// Null gives an empty id, which the reference codec reads as no reference. The object form must
// hold "ref" alone; an additional key makes it an error.
bool LoadRefId(const Json& j, std::string& id, LoadContext& ctx) {
  if (j.is_null()) return id.clear(), true;
  if (j.is_string()) return id = j.get<std::string>(), true;
  if (j.is_object() && j.size() == 1 && j.contains("ref") && j["ref"].is_string()) return id = j["ref"].get<std::string>(), true;
  ctx.Error("expected a reference: an id or {\"ref\": id}");
  return false;
}

bool LoadAssetPath(const Json& j, std::string& path, LoadContext& ctx) {
  if (j.is_null()) return path.clear(), true;
  if (j.is_string()) return path = j.get<std::string>(), true;
  ctx.Error("expected the path of an asset under content/");
  return false;
}

Ref<Asset> LoadAssetAt(World& world, const std::string& path) { return world.resources().LoadContent(path); }

}  // namespace detail

bool FieldCodec<Color>::Load(const Json& j, Color& out, LoadContext& ctx) {
  if (j.is_string()) {
    auto c = text::HexToColor(j.get<std::string>());
    if (!c) ctx.Error("expected a colour \"RRGGBB\"");
    else out = *c;
    return c.has_value();
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Alpha starts at 1, so [1, 0, 0] becomes opaque red; a fourth number replaces it.
    float v[4] = {0, 0, 0, 1};
    if (!detail::LoadNumbers(j, v, static_cast<int>(j.size()), ctx)) return false;
    out = Color{v[0], v[1], v[2], v[3]};
    return true;
  }
  ctx.Error("expected a colour: [r, g, b], [r, g, b, a] or \"RRGGBB\"");
  return false;
}

bool FieldCodec<AnimationCurve>::Load(const Json& j, AnimationCurve& out, LoadContext& ctx) {
  if (!j.is_array()) {
    ctx.Error("expected a curve: [[time, value], ...]");
    return false;
  }
  // The list replaces any default keys. Keys stay in file order, and the first bad one ends the
  // load with the earlier ones kept.
  out.keys.clear();
  for (const auto& k : j) {
    float tv[2];
    if (!detail::LoadNumbers(k, tv, 2, ctx)) return false;
    out.keys.push_back({tv[0], tv[1]});
  }
  return true;
}

// The JSON form decides the type held: 3 becomes an int, 3.0 a float. Whole numbers are therefore
// tested before numbers in general, which would match both.
bool FieldCodec<Value>::Load(const Json& j, Value& out, LoadContext& ctx) {
  if (j.is_boolean()) out = j.get<bool>();
  else if (j.is_number_integer()) {
    int64_t v;
    if (!detail::LoadWhole(j, detail::kWholeMin<int>, detail::kWholeMax<int>, v, ctx)) return false;
    out = static_cast<int>(v);
  } else if (j.is_number()) {
    double v;
    if (!detail::LoadReal(j, std::numeric_limits<float>::max(), v, ctx)) return false;
    out = static_cast<float>(v);
  } else if (j.is_string()) out = j.get<std::string>();
  else if (j.is_array() && j.size() == 3) {
    vec3 v;
    if (!detail::LoadNumbers(j, &v.x, 3, ctx)) return false;
    out = v;
  } else {
    ctx.Error("expected a bool, a number, a string or [x, y, z]");
    return false;
  }
  return true;
}

bool FieldCodec<PersistentCall>::Load(const Json& j, PersistentCall& out, LoadContext& ctx) {
  if (!j.is_object() || !j.contains("target") || !j.contains("method") || !j["method"].is_string()) {
    ctx.Error("a call needs a \"target\" and a \"method\"");
    return false;
  }
  // Unknown keys are refused, so a misspelt "args" is reported and does not silently leave the
  // call without its argument.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "arg") {
      ctx.Error("unknown key \"" + it.key() + "\" in a call");
      return false;
    }
  out.method = j["method"].get<std::string>();
  if (j.contains("component")) {
    if (!j["component"].is_string()) {
      ctx.Error("\"component\" must be a type name");
      return false;
    }
    out.component = j["component"].get<std::string>();
  }
  if (j.contains("arg")) {
    Value v;
    if (!FieldCodec<Value>::Load(j["arg"], v, ctx)) return false;
    out.argument = v;
  }
  // The target is resolved later through a pointer to out.target, so the call must not move in
  // memory before then.
  return FieldCodec<Ref<GameObject>>::Load(j["target"], out.target, ctx);
}

// Fields missing from the JSON keep the values they had. Keys in reserved are skipped without an
// error, leaving them to the caller.
bool LoadFieldsOf(const Json& j, void* target, const std::vector<FieldBinding>& fields, LoadContext& ctx,
                  const std::vector<std::string>& reserved) {
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (std::find(reserved.begin(), reserved.end(), it.key()) != reserved.end()) continue;
    const FieldBinding* field = nullptr;
    // The search runs to the end, so if two bindings share a name the later one is used.
    for (const auto& f : fields)
      if (f.name == it.key()) field = &f;
    if (!field) {
      ctx.Error("unknown field \"" + it.key() + "\"");
      ok = false;
      continue;
    }
    LoadContext::Scope scope(ctx, it.key());
    // The loader stands on the left of && so that it runs even after an earlier failure, and one
    // pass reports the errors of all fields.
    ok = field->load(it.value(), target, ctx) && ok;
  }
  return ok;
}

}  // namespace platform
