/*
 * Clones a tree in two passes. The first creates the live objects and their components and records
 * each original with its copy in a CloneMap; the second copies the fields with the finished map. A
 * field may refer to something that comes later in the tree, so copying fields during the first
 * pass would miss it.
 */
#include "platform/object_cloner.h"

#include "platform/load_context.h"
#include "platform/world.h"

namespace platform {

namespace {

std::unique_ptr<GameObject> CopyStructure(World& world, const GameObject& src, CloneMap& map,
                                          std::vector<std::pair<const Behaviour*, Behaviour*>>& components) {
  auto copy = std::make_unique<GameObject>(world, src.name());
  copy->SetTag(src.tag());
  copy->SetLayer(src.layer());
  copy->SetActive(src.activeSelf());
  copy->transform().SetLocalPosition(src.transform().localPosition());
  copy->transform().SetLocalRotation(src.transform().localRotation());
  copy->transform().SetLocalScale(src.transform().localScale());
  map.Add(&src, copy.get());
  for (const auto& c : src.components()) {
    // Skipped components get no map entry and no field copy.
    if (!c->alive() || !c->type().construct) continue;
    Behaviour* made = copy->AddComponent(c->type().name);
    if (!made) continue;
    made->SetEnabled(c->enabled());
    map.Add(c.get(), made);
    components.emplace_back(c.get(), made);
  }
  for (int i = 0; i < src.transform().childCount(); ++i) {
    const GameObject& child = src.transform().GetChild(i).gameObject();
    if (!child.alive()) continue;
    // The parent takes ownership of the finished child, so the returned root owns the whole copy.
    copy->transform().AdoptChild(CopyStructure(world, child, map, components));
  }
  return copy;
}

}  // namespace

std::unique_ptr<GameObject> CloneDetached(World& world, const GameObject& original) {
  CloneMap map;
  std::vector<std::pair<const Behaviour*, Behaviour*>> components;
  auto copy = CopyStructure(world, original, map, components);
  for (auto& [src, dst] : components) {
    const ComponentType& type = src->type();
    // The cast only satisfies self's parameter; the original is read through a const pointer.
    const void* from = type.self(const_cast<Behaviour*>(src));
    void* to = type.self(dst);
    for (const auto& field : type.fields) field.copy(from, to, map);
  }
  return copy;
}

}  // namespace platform
