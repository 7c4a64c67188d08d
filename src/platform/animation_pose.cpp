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

namespace {

// The setters leave a bone that holds the value already alone, so an unchanged bone marks nothing.
void SetBone(Transform& bone, ModelProperty property, vec4 v) {
  switch (property) {
    case ModelProperty::Position: bone.SetLocalPosition(vec3(v)); break;
    case ModelProperty::Rotation: bone.SetLocalRotation(quat(v.w, v.x, v.y, v.z)); break;
    case ModelProperty::Scale: bone.SetLocalScale(vec3(v)); break;
  }
}

// Keeps a rotation on the rest pose's side, so that rotations add up without cancelling.
vec4 RestSide(vec4 v, const quat& rest) { return glm::dot(v, vec4(rest.x, rest.y, rest.z, rest.w)) < 0 ? -v : v; }

}  // namespace

void Animation::ApplyPose() {
  if (!model_ || !model_->model) return;
  const Model& model = *model_->model;
  const ModelTree* tree = model_->modelTree();
  if (!tree) return;

  playing_.clear();
  for (AnimationState& s : states_)
    if (s.enabled && s.weight > 0 && s.modelClip >= 0 && s.modelClip < static_cast<int>(model.clips.size()))
      playing_.push_back(&s);
  if (playing_.empty()) return;
  // A clip of full weight that moves every bone it has keys for gets all of each: the blend is its keys.
  if (playing_.size() == 1 && playing_[0]->weight >= 1 && playing_[0]->mixing.empty())
    ApplyAlone(*playing_[0], model, *tree);
  else
    ApplyBlend(model, *tree);
}

void Animation::ApplyAlone(AnimationState& s, const Model& model, const ModelTree& tree) {
  const ModelClip& clip = model.clips[s.modelClip];
  s.keys.resize(clip.channels.size());
  float time = ClipTime(s);
  for (size_t i = 0; i < clip.channels.size(); ++i) {
    const ModelChannel& c = clip.channels[i];
    Transform* bone = tree.boundNode(c.node);
    if (!bone) continue;
    vec4 v = SampleChannel(c, time, s.keys[i]);
    if (c.property == ModelProperty::Rotation) v = RestSide(v, model.nodes[c.node].rotation);
    SetBone(*bone, c.property, v);
  }
}

void Animation::ApplyBlend(const Model& model, const ModelTree& tree) {
  std::stable_sort(playing_.begin(), playing_.end(),
                   [](const AnimationState* a, const AnimationState* b) { return a->layer > b->layer; });

  slots_.assign(model.nodes.size() * 3, Slot{});
  auto slotOf = [&](const ModelChannel& c) -> Slot& { return slots_[c.node * 3 + static_cast<int>(c.property)]; };
  auto moves = [&](const AnimationState& s, const ModelChannel& c) {
    const Transform* bone = tree.boundNode(c.node);
    return bone && s.Moves(*bone);
  };
  for (size_t first = 0; first < playing_.size();) {
    size_t end = first;
    while (end < playing_.size() && playing_[end]->layer == playing_[first]->layer) ++end;
    for (size_t i = first; i < end; ++i)
      for (const ModelChannel& c : model.clips[playing_[i]->modelClip].channels)
        if (moves(*playing_[i], c)) slotOf(c).layerSum += playing_[i]->weight;
    for (size_t i = first; i < end; ++i) {
      AnimationState& s = *playing_[i];
      const ModelClip& clip = model.clips[s.modelClip];
      s.keys.resize(clip.channels.size());
      float time = ClipTime(s);
      for (size_t k = 0; k < clip.channels.size(); ++k) {
        const ModelChannel& c = clip.channels[k];
        if (!moves(s, c)) continue;
        Slot& slot = slotOf(c);
        float share = s.weight * slot.remaining / std::max(slot.layerSum, 1.0f);
        vec4 v = SampleChannel(c, time, s.keys[k]);
        if (c.property == ModelProperty::Rotation) v = RestSide(v, model.nodes[c.node].rotation);
        slot.sum += v * share;
        slot.total += share;
      }
    }
    for (size_t i = first; i < end; ++i)
      for (const ModelChannel& c : model.clips[playing_[i]->modelClip].channels) {
        Slot& slot = slotOf(c);
        if (slot.layerSum <= 0) continue;
        slot.remaining -= slot.remaining * std::min(slot.layerSum, 1.0f);
        slot.layerSum = 0;
      }
    first = end;
  }

  for (size_t n = 0; n < model.nodes.size(); ++n) {
    Transform* bone = tree.boundNode(static_cast<int>(n));
    if (!bone) continue;
    const ModelNode& rest = model.nodes[n];
    const Slot* slot = &slots_[n * 3];
    auto blended = [](const Slot& s, vec4 restValue) { return s.sum + restValue * std::max(0.0f, 1 - s.total); };
    if (slot[0].total > 0) SetBone(*bone, ModelProperty::Position, blended(slot[0], vec4(rest.position, 0)));
    if (slot[1].total > 0)
      SetBone(*bone, ModelProperty::Rotation,
              blended(slot[1], vec4(rest.rotation.x, rest.rotation.y, rest.rotation.z, rest.rotation.w)));
    if (slot[2].total > 0) SetBone(*bone, ModelProperty::Scale, blended(slot[2], vec4(rest.scale, 0)));
  }
}

}  // namespace platform
