#pragma once
// A scene object: name, tag, layer, active flag, transform and components.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/ref.h"
#include "platform/transform.h"
#include "platform/value.h"

namespace platform {

class Behaviour;
class Scene;
class World;
struct ComponentType;

// Components live in their world's pool: the owner destroys one and gives its slot back.
struct ComponentDelete {
  void operator()(Behaviour* component) const;
};
using ComponentPtr = std::unique_ptr<Behaviour, ComponentDelete>;

enum class SendMessageOptions { DontRequireReceiver, RequireReceiver };

template <class... A>
concept ValueArgs = (std::is_constructible_v<Value, A> && ...);

class GameObject : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  World& world() const { return *world_; }
  // The scene whose hierarchy holds this object (none for templates).
  Scene* scene() const;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    transform_.NotifyWatchers();
  }
  void SetLayerRecursively(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // Components, in the order they were added.
  const std::vector<ComponentPtr>& components() const { return components_; }
  template <class T, class... A>
  T& AddComponent(A&&... args);
  // By registered type name; none (with an error line) for an unknown name.
  Behaviour* AddComponent(std::string_view typeName);

  template <class T>
  Ref<T> GetComponent() const;
  template <class T>
  std::vector<Ref<T>> GetComponents() const;
  // Self first, then descendants depth first; inactive objects are skipped unless asked.
  template <class T>
  Ref<T> GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
  // Self first, then each parent.
  template <class T>
  Ref<T> GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  std::vector<Ref<T>> GetComponentsInParent(bool includeInactive = false) const;

  // Messages by method name. The receivers are this object's components (disabled
  // ones too); inactive objects receive nothing. Returns whether anybody answered.
  bool SendMessage(std::string_view method, const Args& args, SendMessageOptions options);
  bool SendMessageUpwards(std::string_view method, const Args& args, SendMessageOptions options);
  bool BroadcastMessage(std::string_view method, const Args& args, SendMessageOptions options);
  template <class... A>
    requires ValueArgs<A...>
  bool SendMessage(std::string_view method, A&&... args) {
    return SendMessage(method, MakeArgs(std::forward<A>(args)...), SendMessageOptions::DontRequireReceiver);
  }
  template <class... A>
    requires ValueArgs<A...>
  bool SendMessageUpwards(std::string_view method, A&&... args) {
    return SendMessageUpwards(method, MakeArgs(std::forward<A>(args)...), SendMessageOptions::DontRequireReceiver);
  }
  template <class... A>
    requires ValueArgs<A...>
  bool BroadcastMessage(std::string_view method, A&&... args) {
    return BroadcastMessage(method, MakeArgs(std::forward<A>(args)...), SendMessageOptions::DontRequireReceiver);
  }

  // Whether the object lives in the world (templates do not: they only hold values to copy).
  bool inWorld() const { return inWorld_; }

 private:
  friend class World;
  friend class Transform;
  friend class SceneBuilder;
  friend class SceneManager;
  friend class Resources;

  void* AllocateComponent(const ComponentType& type);
  void FreeComponent(const ComponentType& type, void* slot);
  // Takes a component just built in a slot of this object's world.
  Behaviour& Attach(Behaviour* component, const ComponentType& type);
  // Self, then each child's subtree in order; false from `visit` ends the walk (and is returned).
  template <class F>
  bool VisitSelfAndChildren(bool includeInactive, F&& visit) const;
  bool DeliverHere(std::string_view method, const Args& args) const;
  void PropagateActive(bool parentActive);
  // Sets the active-in-hierarchy flags of a tree not yet in the world, without hooks.
  void ResetActive(bool parentActive);

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool inWorld_ = false;
  bool destroying_ = false;
  size_t tagSlot_ = SIZE_MAX;  // the place in the world's list of its tag, while it lives in the world
  Scene* scene_ = nullptr;  // set on top-level objects only
  Transform transform_{*this};
  std::vector<ComponentPtr> components_;
};

}  // namespace platform

// Components complete the object's interface.
#include "platform/behaviour.h"
