/*
 * Creates and finds components by C++ type. Lookups go through detail::As, which remembers per
 * component type whether it is a T, and they pass over components that are no longer alive.
 * Searches downwards share VisitSelfAndChildren, while searches upwards follow the parent links
 * from this object.
 */
#pragma once
// Template members of GameObject; included at the end of behaviour.h.

#include <new>
#include <vector>

#include "platform/type_registry.h"

namespace platform {

namespace detail {

// The component as a T, or null: the first component of its type asked decides it for the whole type.
template <class T>
T* As(Behaviour* component) {
  using IsA = ComponentType::IsA;
  // The answers are shared by all components of this type, so the component must have been through
  // Attach, which sets its type.
  std::vector<IsA>& known = component->type().isA;
  const size_t kind = KindIndex<T>();
  // Grows on demand: kind 5 with 2 entries known resizes to 6, and the new ones start as kUnknown.
  if (kind >= known.size()) known.resize(kind + 1, IsA::kUnknown);
  if (known[kind] == IsA::kNo) return nullptr;
  // A static_cast does not compile when T is unrelated to Behaviour, such as a separate interface;
  // then a known yes still needs the dynamic_cast below for the right address.
  if constexpr (requires { static_cast<T*>(component); }) {
    if (known[kind] == IsA::kYes) return static_cast<T*>(component);
  }
  T* found = dynamic_cast<T*>(component);
  known[kind] = found ? IsA::kYes : IsA::kNo;
  return found;
}

}  // namespace detail

template <class T, class... A>
T& GameObject::AddComponent(A&&... args) {
  const ComponentType& type = ComponentTypeOf<T>();
  void* slot = AllocateComponent(type);
  T* component;
  try {
    component = new (slot) T(std::forward<A>(args)...);
  } catch (...) {
    // Placement new owns no memory, so after a throwing constructor the slot has to be returned by
    // hand.
    FreeComponent(type, slot);
    throw;
  }
  return static_cast<T&>(Attach(component, type));
}

template <class T>
Ref<T> GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = detail::As<T>(c.get()); t && c->alive()) return Ref<T>(t);
  return nullptr;
}

template <class T>
std::vector<Ref<T>> GameObject::GetComponents() const {
  std::vector<Ref<T>> found;
  for (const auto& c : components_)
    if (auto* t = detail::As<T>(c.get()); t && c->alive()) found.emplace_back(t);
  return found;
}

template <class F>
bool GameObject::VisitSelfAndChildren(bool includeInactive, F&& visit) const {
  // True lets the walk go on with the siblings, whereas false would end it everywhere. Skipping
  // the subtree loses nothing, as objects below an inactive one are inactive too.
  if (!includeInactive && !activeInHierarchy_) return true;
  if (!visit(*this)) return false;
  for (const auto& child : transform_.children_)
    if (!child->VisitSelfAndChildren(includeInactive, visit)) return false;
  return true;
}

template <class T>
Ref<T> GameObject::GetComponentInChildren(bool includeInactive) const {
  Ref<T> found;
  VisitSelfAndChildren(includeInactive, [&](const GameObject& o) {
    found = o.GetComponent<T>();
    // Stops the walk at the first hit.
    return !found;
  });
  return found;
}

template <class T>
std::vector<Ref<T>> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<Ref<T>> found;
  VisitSelfAndChildren(includeInactive, [&](const GameObject& o) {
    for (auto& c : o.GetComponents<T>()) found.push_back(c);
    return true;
  });
  return found;
}

template <class T>
Ref<T> GameObject::GetComponentInParent(bool includeInactive) const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    // Moves on to the parent rather than stopping, because an inactive object can sit under an
    // active one.
    if (!includeInactive && !t->gameObject().activeInHierarchy()) continue;
    if (auto c = t->gameObject().GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
std::vector<Ref<T>> GameObject::GetComponentsInParent(bool includeInactive) const {
  std::vector<Ref<T>> found;
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (!includeInactive && !t->gameObject().activeInHierarchy()) continue;
    for (auto& c : t->gameObject().GetComponents<T>()) found.push_back(c);
  }
  return found;
}

}  // namespace platform
