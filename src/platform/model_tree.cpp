#include "platform/model_tree.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/world.h"

namespace platform {

bool ModelTree::bound(const Model& model) const {
  if (model_ != &model || nodes_.size() != model.nodes.size()) return false;
  return std::all_of(lives_.begin(), lives_.end(), [](const Life* l) { return l && l->alive; });
}

void ModelTree::Bind(Transform& root, const Model& model) {
  // Nothing destroyed in the world since the last look: the nodes found then are alive still.
  const World& world = root.gameObject().world();
  if (boundSince(model, world.destroyVersion())) return;
  // Still all alive, they are the objects noted when they were found.
  if (!bound(model)) {
    Make(root, model);
    ++generation_;  // a new node object may sit where a destroyed one was
    live_.resize(nodes_.size());
    for (size_t i = 0; i < nodes_.size(); ++i) live_[i] = nodes_[i].get();
  }
  boundAt_ = world.destroyVersion();
}

int ModelTree::IndexOf(const Transform& object) const {
  for (size_t i = 0; i < live_.size(); ++i)
    if (live_[i] == &object && nodes_[i]) return static_cast<int>(i);
  return -1;
}

void ModelTree::Make(Transform& root, const Model& model) {
  model_ = &model;
  nodes_.assign(model.nodes.size(), Ref<Transform>());
  lives_.assign(model.nodes.size(), nullptr);
  // Parents come before their children when walking down from the roots.
  std::vector<int> pending(model.roots.rbegin(), model.roots.rend());
  while (!pending.empty()) {
    int i = pending.back();
    pending.pop_back();
    const ModelNode& n = model.nodes[i];
    Transform& parent = n.parent < 0 ? root : *nodes_[n.parent];
    Transform* found = nullptr;
    for (int c = 0; c < parent.childCount() && !found; ++c)
      if (parent.GetChild(c).gameObject().name() == n.name) found = &parent.GetChild(c);
    if (!found) {
      found = &root.gameObject().world().CreateObject(n.name).transform();
      found->SetParent(&parent, false);
      found->SetLocalPosition(n.position);
      found->SetLocalRotation(n.rotation);
      found->SetLocalScale(n.scale);
    }
    nodes_[i] = Ref<Transform>(found);
    lives_[i] = nodes_[i].lifeBlock().get();
    for (auto c = n.children.rbegin(); c != n.children.rend(); ++c) pending.push_back(*c);
  }
}

void ModelTree::SkinMatrices(const Model& model, int skin, std::vector<glm::mat4>& out) const {
  const ModelSkin& s = model.skins[skin];
  out.resize(s.joints.size());
  for (size_t j = 0; j < s.joints.size(); ++j) {
    Transform* bone = node(s.joints[j]);
    out[j] = bone ? bone->localToWorldMatrix() * s.inverseBinds[j] : glm::mat4(1);
  }
}

}  // namespace platform
