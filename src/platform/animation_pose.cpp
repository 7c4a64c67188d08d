// Blending the playing clips of a model into its bones.

#include <algorithm>
#include <cmath>

#include "platform/animation.h"
#include "platform/presentation.h"

namespace platform {

void AnimationState::AddMixingTransform(Transform& bone, bool recursive) {
  for (Mix& m : mixing)
    if (m.bone.get() == &bone) {
      m.recursive = recursive;
      return;
    }
  mixing.push_back({Ref<Transform>(bone), recursive});
}

void AnimationState::RemoveMixingTransform(Transform& bone) {
  std::erase_if(mixing, [&](const Mix& m) { return m.bone.get() == &bone; });
}

bool AnimationState::Moves(const Transform& bone) const {
  if (mixing.empty()) return true;
  return std::any_of(mixing.begin(), mixing.end(), [&](const Mix& m) {
    return m.bone && (m.bone.get() == &bone || (m.recursive && bone.IsChildOf(*m.bone)));
  });
}

float Animation::ClipTime(const AnimationState& s) const {
  if (s.length <= 0) return 0;
  switch (WrapOf(s)) {
    case WrapMode::Loop: return math::Repeat(s.time, s.length);
    case WrapMode::PingPong: return s.length - std::fabs(math::Repeat(s.time, 2 * s.length) - s.length);
    default: return std::clamp(s.time, 0.0f, s.length);
  }
}

void Animation::ApplyPose() {
  if (!model_ || !model_->model) return;
  const Model& model = *model_->model;
  const ModelTree* tree = model_->modelTree();
  if (!tree) return;

  std::vector<const AnimationState*> playing;
  for (const AnimationState& s : states_)
    if (s.enabled && s.weight > 0 && s.modelClip >= 0 && s.modelClip < static_cast<int>(model.clips.size()))
      playing.push_back(&s);
  if (playing.empty()) return;
  std::stable_sort(playing.begin(), playing.end(),
                   [](const AnimationState* a, const AnimationState* b) { return a->layer > b->layer; });

  slots_.assign(model.nodes.size() * 3, Slot{});
  auto slotOf = [&](const ModelChannel& c) -> Slot& { return slots_[c.node * 3 + static_cast<int>(c.property)]; };
  auto moves = [&](const AnimationState& s, const ModelChannel& c) {
    const Transform* bone = tree->node(c.node);
    return bone && s.Moves(*bone);
  };
  for (size_t first = 0; first < playing.size();) {
    size_t end = first;
    while (end < playing.size() && playing[end]->layer == playing[first]->layer) ++end;
    for (size_t i = first; i < end; ++i)
      for (const ModelChannel& c : model.clips[playing[i]->modelClip].channels)
        if (moves(*playing[i], c)) slotOf(c).layerSum += playing[i]->weight;
    for (size_t i = first; i < end; ++i) {
      const AnimationState& s = *playing[i];
      float time = ClipTime(s);
      for (const ModelChannel& c : model.clips[s.modelClip].channels) {
        if (!moves(s, c)) continue;
        Slot& slot = slotOf(c);
        float share = s.weight * slot.remaining / std::max(slot.layerSum, 1.0f);
        vec4 v = SampleChannel(c, time);
        if (c.property == ModelProperty::Rotation) {
          // Keep every rotation on the rest pose's side, so that they add up without cancelling.
          const quat& rest = model.nodes[c.node].rotation;
          if (glm::dot(v, vec4(rest.x, rest.y, rest.z, rest.w)) < 0) v = -v;
        }
        slot.sum += v * share;
        slot.total += share;
      }
    }
    for (size_t i = first; i < end; ++i)
      for (const ModelChannel& c : model.clips[playing[i]->modelClip].channels) {
        Slot& slot = slotOf(c);
        if (slot.layerSum <= 0) continue;
        slot.remaining -= slot.remaining * std::min(slot.layerSum, 1.0f);
        slot.layerSum = 0;
      }
    first = end;
  }

  for (size_t n = 0; n < model.nodes.size(); ++n) {
    Transform* bone = tree->node(static_cast<int>(n));
    if (!bone) continue;
    const ModelNode& rest = model.nodes[n];
    const Slot* slot = &slots_[n * 3];
    auto blended = [](const Slot& s, vec4 restValue) { return s.sum + restValue * std::max(0.0f, 1 - s.total); };
    if (slot[0].total > 0) bone->SetLocalPosition(vec3(blended(slot[0], vec4(rest.position, 0))));
    if (slot[1].total > 0) {
      vec4 q = blended(slot[1], vec4(rest.rotation.x, rest.rotation.y, rest.rotation.z, rest.rotation.w));
      bone->SetLocalRotation(quat(q.w, q.x, q.y, q.z));
    }
    if (slot[2].total > 0) bone->SetLocalScale(vec3(blended(slot[2], vec4(rest.scale, 0))));
  }
}

}  // namespace platform
