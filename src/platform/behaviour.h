#pragma once
// The base of every component: hooks the world calls, routines, timed calls.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace platform {

class Collider;
struct Collision;
struct ControllerColliderHit;
struct ComponentType;

class Behaviour : public Object {
 public:
  Behaviour() = default;
  ~Behaviour() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const { return gameObject_->transform(); }
  World& world() const { return *world_; }
  const std::string& name() const { return gameObject_->name(); }
  const ComponentType& type() const { return *type_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

  // Hooks, in the order the world calls them. Awake and OnEnable run inside
  // creation; Start runs once before the first update of an enabled component
  // on an active object.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Raised by physics during the fixed step.
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnControllerColliderHit(const ControllerColliderHit&) {}

  // Routines run at once up to their first wait; they end with this component
  // or when its object is deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& routine);
  void StopAllRoutines();

  // Timed calls of a declared method without arguments, in game time.
  void Invoke(std::string_view method, float delay);
  void InvokeRepeating(std::string_view method, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view method) const;

  template <class T>
  Ref<T> GetComponent() const { return gameObject_->GetComponent<T>(); }
  template <class T>
  Ref<T> GetComponentInChildren(bool includeInactive = false) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
  }
  template <class T>
  Ref<T> GetComponentInParent(bool includeInactive = false) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
  }
  bool CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

  // A handle to this component as its own type.
  template <class T>
  Ref<T> Self() {
    return Ref<T>(static_cast<T*>(this));
  }

 private:
  friend class World;
  friend class GameObject;
  friend class Scheduler;
  friend struct ComponentDelete;
  friend struct Routine::promise_type;

  // Kept to 56 bytes, so that in its pool's slot a component's first fields share the header's cache line.
  GameObject* gameObject_ = nullptr;
  World* world_ = nullptr;  // its object's, here so that a hook reaches it without reading the object
  const ComponentType* type_ = nullptr;
  uint32_t firstRoutine_ = UINT32_MAX;  // the scheduler's slot of this component's newest routine
  // Its row in the world's table of creation order while it is in the world's lists; the flags share its word.
  static constexpr uint32_t kRows = 1u << 25;
  uint32_t row_ : 25 = 0;
  // Started, enabled and not destroyed, on an active object: the passes call it. The world keeps it, and the
  // passes' lists, as those change.
  bool updates_ : 1 = false;
  bool enabled_ : 1 = true;
  bool awoken_ : 1 = false;
  bool started_ : 1 = false;
  bool enabledCalled_ : 1 = false;  // OnEnable ran and OnDisable has not
  bool destroyed_ : 1 = false;
  bool tracked_ : 1 = false;  // in the world's lists
};

}  // namespace platform

#include "platform/game_object_inl.h"
