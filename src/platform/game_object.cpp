/*
 * Keeps an object's state in step with its place in the tree and delivers messages to components
 * by method name. Active state is passed down from parent to child, while the scene is found by
 * climbing to the root. Active and enabled changes are reported to the World only for objects that
 * live in it. Message receivers are gathered as Refs before the first is called, because a handler
 * may change what is being walked.
 */
#include "platform/game_object.h"

#include "platform/scene.h"
#include "platform/world.h"

namespace platform {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

GameObject::~GameObject() {
  // Children go first so that nothing points up at a freed parent.
  transform_.children_.clear();
  // Left to implicit destruction, components_ would go before transform_, being declared after it;
  // clearing both by hand puts the children first.
  components_.clear();
}

Scene* GameObject::scene() const {
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->gameObject().scene_;
}

void GameObject::SetTag(std::string tag) {
  if (tag == tag_) return;
  bool indexed = tagSlot_ != SIZE_MAX;
  // The world lists objects by tag, so this one must leave while tag_ still holds the old value
  // and join again under the new one.
  if (indexed) world_->Unindex(*this);
  tag_ = std::move(tag);
  if (indexed) world_->Index(*this);
}

void GameObject::SetLayerRecursively(int layer) {
  SetLayer(layer);
  for (auto& c : transform_.children_) c->SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  world_->HierarchyChanged();
  // A root counts as having an active parent, so its own flag alone decides.
  PropagateActive(transform_.parent() ? transform_.parent()->gameObject().activeInHierarchy() : true);
}

void GameObject::PropagateActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // Descendants depend on this object only through this flag, so an unchanged result ends the
  // walk: a child with activeSelf_ false stays off when its parent goes on, and nothing below it
  // is touched.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Children follow first when switching off, after when switching on, so a
  // parent's OnEnable sees its children already active.
  if (now) {
    // At this call the children still carry their old activeInHierarchy_; the loop below updates
    // them.
    if (inWorld_ && !destroying_) world_->NotifyActiveChanged(*this, true);
    // Walks by index and rereads the size, since a hook that changes the child list would
    // invalidate iterators.
    for (size_t i = 0; i < transform_.children_.size(); ++i) transform_.children_[i]->PropagateActive(true);
  } else {
    for (size_t i = 0; i < transform_.children_.size(); ++i) transform_.children_[i]->PropagateActive(false);
    if (inWorld_ && !destroying_) world_->NotifyActiveChanged(*this, false);
  }
}

void GameObject::ResetActive(bool parentActive) {
  // No early exit here, unlike PropagateActive: flags further down may disagree with their parents
  // even where this one is already right.
  activeInHierarchy_ = parentActive && activeSelf_;
  for (auto& c : transform_.children_) c->ResetActive(activeInHierarchy_);
}

void* GameObject::AllocateComponent(const ComponentType& type) { return world_->componentPool().Allocate(type); }

void GameObject::FreeComponent(const ComponentType& type, void* slot) { world_->componentPool().Free(type, slot); }

Behaviour& GameObject::Attach(Behaviour* component, const ComponentType& type) {
  Behaviour& c = *component;
  // The back pointers and type are set before the world is told of the component. From
  // emplace_back on, components_ owns it.
  c.gameObject_ = this;
  c.world_ = world_;
  c.type_ = &type;
  components_.emplace_back(component);
  if (inWorld_) world_->NotifyEnabledChanged(c);
  return c;
}

Behaviour* GameObject::AddComponent(std::string_view typeName) {
  const ComponentType* type = TypeRegistry::Get().Find(typeName);
  if (!type || !type->construct) {
    world_->log().Error("AddComponent: unknown component type \"" + std::string(typeName) + "\"");
    return nullptr;
  }
  void* slot = AllocateComponent(*type);
  Behaviour* component;
  try {
    component = type->construct(slot);
  } catch (...) {
    // The constructor threw, so no ComponentPtr owns the slot yet and it must be given back here.
    FreeComponent(*type, slot);
    throw;
  }
  return &Attach(component, *type);
}

bool GameObject::DeliverHere(std::string_view method, const Args& args) const {
  if (!activeInHierarchy_) return false;
  bool answered = false;
  // A receiver may add or remove components: walk by index over what was there.
  std::vector<Ref<Behaviour>> receivers;
  // Components added by a handler miss this message, and those gone by their turn fail the Ref
  // test below.
  for (const auto& c : components_)
    if (c->alive() && c->type().Answers(method)) receivers.emplace_back(c.get());
  for (auto& r : receivers) {
    if (!r) continue;
    Behaviour& target = *r;
    try {
      // False means the arguments did not fit. That is logged but is no answer, so RequireReceiver
      // may add its own error.
      if (target.type().Deliver(target, method, args)) answered = true;
      else
        world_->log().Error("SendMessage " + std::string(method) + ": " + target.type().name +
                            " does not take these arguments");
    } catch (const std::exception& e) {
      world_->log().Error(std::string(method) + " on " + name_ + ": " + e.what());
      // A handler that threw was still reached, so it counts as an answer, and the remaining
      // receivers get their turn.
      answered = true;
    }
  }
  return answered;
}

bool GameObject::SendMessage(std::string_view method, const Args& args, SendMessageOptions options) {
  bool answered = DeliverHere(method, args);
  if (!answered && options == SendMessageOptions::RequireReceiver)
    world_->log().Error("SendMessage " + std::string(method) + " has no receiver!");
  return answered;
}

bool GameObject::SendMessageUpwards(std::string_view method, const Args& args, SendMessageOptions options) {
  bool answered = false;
  for (Ref<GameObject> o(this); o;) {
    // The call stands left of || so that an earlier answer cannot short-circuit the delivery.
    answered = o->DeliverHere(method, args) || answered;
    // The parent is read after delivery: a handler may have destroyed the object, which ends the
    // climb, or moved it, which redirects it.
    Transform* parent = o ? o->transform().parent() : nullptr;
    o = parent ? Ref<GameObject>(&parent->gameObject()) : nullptr;
  }
  if (!answered && options == SendMessageOptions::RequireReceiver)
    world_->log().Error("SendMessage " + std::string(method) + " has no receiver!");
  return answered;
}

bool GameObject::BroadcastMessage(std::string_view method, const Args& args, SendMessageOptions options) {
  std::vector<Ref<GameObject>> targets;
  // Only active objects are listed, and DeliverHere checks again, so one switched off by an
  // earlier handler receives nothing.
  VisitSelfAndChildren(false, [&](const GameObject& o) {
    targets.emplace_back(const_cast<GameObject*>(&o));
    return true;
  });
  bool answered = false;
  for (auto& t : targets)
    if (t) answered = t->DeliverHere(method, args) || answered;
  if (!answered && options == SendMessageOptions::RequireReceiver)
    world_->log().Error("BroadcastMessage " + std::string(method) + " has no receiver!");
  return answered;
}

}  // namespace platform
