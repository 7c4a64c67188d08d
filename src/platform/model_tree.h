#pragma once
// The objects a model's nodes become under the object that shows the model: one child object per
// node, named as the node, so that bones are transforms found by name like any other.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/model.h"
#include "platform/ref.h"

namespace platform {

class Transform;

class ModelTree {
 public:
  // Finds the node objects under `root` by their names and makes those that are missing, in the
  // model's rest pose; nothing when the tree is already bound to live objects.
  void Bind(Transform& root, const Model& model);
  bool bound(const Model& model) const;
  // Bound to `model` when the world's destroy count was `destroyVersion`: a Bind then finds nothing to do.
  bool boundSince(const Model& model, uint64_t destroyVersion) const {
    return model_ == &model && !live_.empty() && boundAt_ == destroyVersion;
  }

  // The object of a node; none before binding or once it was destroyed.
  Transform* node(int index) const { return index >= 0 && index < static_cast<int>(nodes_.size()) ? nodes_[index].get() : nullptr; }
  // The same, for a pass over the tree straight after Bind, before anything can be destroyed: every node is
  // alive then, so no handle is asked (that costs a pose pass a cache miss a bone).
  Transform* boundNode(int index) const { return index >= 0 && index < static_cast<int>(live_.size()) ? live_[index] : nullptr; }
  Transform* Find(const Model& model, std::string_view name) const { return node(model.FindNode(name)); }
  // The node a live object of the tree is, as last bound; -1 for any other.
  int IndexOf(const Transform& object) const;
  // Grows whenever a Bind makes node objects (or finds those of another model).
  uint64_t generation() const { return generation_; }

  // The matrices that take a skin's vertices from the rest pose to where its joints are in the world.
  void SkinMatrices(const Model& model, int skin, std::vector<glm::mat4>& out) const;

 private:
  void Make(Transform& root, const Model& model);

  const Model* model_ = nullptr;
  std::vector<Ref<Transform>> nodes_;
  std::vector<const Life*> lives_;  // nodes_' life blocks side by side, for the check of them all
  std::vector<Transform*> live_;  // what nodes_ held when last found bound
  uint64_t boundAt_ = 0;          // the world's destroy count then
  uint64_t generation_ = 0;
};

}  // namespace platform
