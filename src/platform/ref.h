#pragma once
// Handles that read as none once their object is destroyed.

#include <memory>
#include <type_traits>

namespace platform {

// Shared by an object and every handle to it; cleared when the object is destroyed.
struct Life {
  bool alive = true;
};

// Anything a handle can point at exposes its life through LifeOf().
class Object {
 public:
  Object() : life_(std::make_shared<Life>()) {}
  Object(const Object&) : life_(std::make_shared<Life>()) {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { life_->alive = false; }

  bool alive() const { return life_->alive; }
  const std::shared_ptr<Life>& life() const { return life_; }

 protected:
  void MarkDestroyed() { life_->alive = false; }

 private:
  std::shared_ptr<Life> life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T& object) : ptr_(&object), life_(LifeOf(object)) {}
  Ref(T* object) : ptr_(object), life_(object ? LifeOf(*object) : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr_(other.get()), life_(other.get() ? other.lifeBlock() : nullptr) {}

  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  // Downcast; none when the object is not a U.
  template <class U>
  Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(get())); }

  const std::shared_ptr<Life>& lifeBlock() const { return life_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<Life> life_;
};

template <class T>
const std::shared_ptr<Life>& LifeOf(const T& object) {
  // Through Object itself, so that a component's own member named `life` cannot hide it.
  if constexpr (std::is_base_of_v<Object, T>)
    return static_cast<const Object&>(object).life();
  else
    return object.life();
}

}  // namespace platform
