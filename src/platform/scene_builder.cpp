/*
 * Builds detached object trees from JSON and reads the JSON files themselves. BuildObject starts
 * from a new object or a template's copy, lays the keys of the description over it, then hands
 * each component to BuildComponent and each child to itself. Most errors are noted in the context
 * and the work goes on, so one load can report several; a tree that comes back may therefore be
 * incomplete, and the caller has to ask the context. Ids are declared along the way, which is why
 * references are resolved only after the build.
 */
#include "platform/scene_builder.h"

#include <fstream>
#include <sstream>

#include "platform/field_codec.h"
#include "platform/object_cloner.h"
#include "platform/resources.h"

namespace platform {

namespace {

// BuildObject reports a key outside this list as an error, so a new key has to be added here as
// well as read there.
const std::vector<std::string> kObjectKeys = {"name",  "id",       "tag",        "layer",    "active",  "position",
                                              "rotation", "scale", "components", "children", "template"};
const std::vector<std::string> kComponentKeys = {"type", "id", "enabled"};

// A missing key is no error: it returns false and leaves out untouched, so the caller skips the
// setter and the object keeps its default or its template's value.
template <class T>
bool Read(const Json& j, const char* key, T& out, LoadContext& ctx) {
  auto it = j.find(key);
  if (it == j.end()) return false;
  LoadContext::Scope scope(ctx, key);
  return LoadField(*it, out, ctx);
}

// Under a template, an entry changes the copy's component of the same type, the last one if there
// are several; otherwise it adds a component. Fields that the entry does not list keep the values
// they had.
void BuildComponent(GameObject& object, const Json& j, bool fromTemplate, LoadContext& ctx) {
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
    ctx.Error("a component needs a \"type\"");
    return;
  }
  std::string typeName = j["type"].get<std::string>();
  LoadContext::Scope scope(ctx, typeName);
  const ComponentType* type = TypeRegistry::Get().Find(typeName);
  if (!type || !type->construct) {
    ctx.Error("unknown component type \"" + typeName + "\"");
    return;
  }
  Behaviour* component = nullptr;
  if (fromTemplate)
    for (const auto& c : object.components())
      if (&c->type() == type) component = c.get();
  if (!component) component = object.AddComponent(typeName);
  if (!component) return;
  bool enabled = component->enabled();
  if (Read(j, "enabled", enabled, ctx)) component->SetEnabled(enabled);
  if (auto id = j.find("id"); id != j.end()) {
    if (id->is_string()) ctx.DeclareId(id->get<std::string>(), &object, component);
    else ctx.Error("\"id\" must be a string");
  }
  LoadFieldsOf(j, type->self(component), type->fields, ctx, kComponentKeys);
}

// Deeper trees are a broken file, not a level: reading and every walk of the tree recurse.
constexpr int kMaxDepth = 64;

std::unique_ptr<GameObject> BuildObject(World& world, const Json& j, int depth, LoadContext& ctx);

}  // namespace

// The root is level 1, so an object on level 64 is still built and only children listed under it
// are refused.
std::unique_ptr<GameObject> SceneBuilder::Build(World& world, const Json& j, LoadContext& ctx) {
  return BuildObject(world, j, 1, ctx);
}

namespace {

std::unique_ptr<GameObject> BuildObject(World& world, const Json& j, int depth, LoadContext& ctx) {
  if (!j.is_object()) {
    ctx.Error("an object must be a JSON object");
    return nullptr;
  }
  auto named = j.find("name");
  std::string name = named != j.end() && named->is_string() ? named->get<std::string>() : std::string();
  LoadContext::Scope scope(ctx, "object '" + (name.empty() ? std::string("?") : name) + "'");
  // An unknown key is reported but does not end the build, so later mistakes in the same object
  // are reported too.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key()) == kObjectKeys.end())
      ctx.Error("unknown key \"" + it.key() + "\"");

  std::unique_ptr<GameObject> object;
  bool fromTemplate = j.contains("template");
  if (fromTemplate) {
    std::string path;
    if (!j["template"].is_string() || (path = j["template"].get<std::string>()).empty()) {
      ctx.Error("\"template\" must be the path of a template");
      return nullptr;
    }
    auto tpl = world.resources().LoadContent<Template>(path);
    if (!tpl) {
      ctx.Error("no such template \"" + path + "\"");
      return nullptr;
    }
    // The changes below go to a copy, since the loaded template is the source for other objects as
    // well.
    object = CloneDetached(world, tpl->root());
  } else {
    object = std::make_unique<GameObject>(world, name.empty() ? "GameObject" : name);
  }

  std::string text;
  if (Read(j, "name", text, ctx)) object->SetName(text);
  if (Read(j, "tag", text, ctx)) object->SetTag(text);
  int layer = 0;
  if (Read(j, "layer", layer, ctx)) object->SetLayer(layer);
  bool active = true;
  if (Read(j, "active", active, ctx)) object->SetActive(active);
  vec3 v;
  if (Read(j, "position", v, ctx)) object->transform().SetLocalPosition(v);
  quat q;
  if (Read(j, "rotation", q, ctx)) object->transform().SetLocalRotation(q);
  if (Read(j, "scale", v, ctx)) object->transform().SetLocalScale(v);
  if (auto id = j.find("id"); id != j.end()) {
    if (id->is_string()) ctx.DeclareId(id->get<std::string>(), object.get(), nullptr);
    else ctx.Error("\"id\" must be a string");
  }

  if (auto comps = j.find("components"); comps != j.end()) {
    if (!comps->is_array()) ctx.Error("\"components\" must be a list");
    else
      for (const auto& c : *comps) BuildComponent(*object, c, fromTemplate, ctx);
  }
  // Children listed beside a template are added to the copy, not matched with those it already
  // has. A child that cannot be built is left out and its siblings are still read.
  if (auto children = j.find("children"); children != j.end()) {
    if (!children->is_array()) ctx.Error("\"children\" must be a list");
    else if (!children->empty() && depth == kMaxDepth)
      ctx.Error("\"children\" nest deeper than " + std::to_string(kMaxDepth) + " levels");
    else
      for (const auto& c : *children)
        if (auto child = BuildObject(world, c, depth + 1, ctx)) object->transform().AdoptChild(std::move(child));
  }
  return object;
}

}  // namespace

// On failure out keeps its former value, since parse throws before the assignment.
bool ReadJsonFile(const std::string& path, Json& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    out = Json::parse(text.str());
  } catch (const Json::exception& e) {  // a parse error, or a number too large for any type
    error = path + ": malformed JSON: " + e.what();
    return false;
  }
  return true;
}

}  // namespace platform
