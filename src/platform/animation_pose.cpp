// Blending the playing clips of a model into its bones.

#include <algorithm>
#include <cmath>

#include "platform/animation.h"
#include "platform/presentation.h"
#include "platform/world.h"

namespace platform {

// A bone has one entry; adding it again only changes whether the bones below it are included.
void AnimationState::AddMixingTransform(Transform& bone, bool recursive) {
  for (Mix& m : mixing)
    if (m.bone.get() == &bone) {
      m.recursive = recursive;
      return;
    }
  mixing.push_back({Ref<Transform>(bone), recursive});
}

// Taking away the last entry lets the clip move all its bones again.
void AnimationState::RemoveMixingTransform(Transform& bone) {
  std::erase_if(mixing, [&](const Mix& m) { return m.bone.get() == &bone; });
}

// Entries whose bone was destroyed still count as a limit: if all of them are gone, the clip moves
// nothing.
bool AnimationState::Moves(const Transform& bone) const {
  if (mixing.empty()) return true;
  return std::any_of(mixing.begin(), mixing.end(), [&](const Mix& m) {
    return m.bone && (m.bone.get() == &bone || (m.recursive && bone.IsChildOf(*m.bone)));
  });
}

// Folds the running clock into the clip. In a ping-pong of length 2, a clock of 3 gives 2 - |3 -
// 2| = 1, on the way back.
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
    // The vector holds x, y, z, w, while the quaternion constructor takes w first.
    case ModelProperty::Rotation: bone.SetLocalRotation(quat(v.w, v.x, v.y, v.z)); break;
    case ModelProperty::Scale: bone.SetLocalScale(vec3(v)); break;
  }
}

// Keeps a rotation on the rest pose's side, so that rotations add up without cancelling.
vec4 RestSide(vec4 v, const quat& rest) { return glm::dot(v, vec4(rest.x, rest.y, rest.z, rest.w)) < 0 ? -v : v; }

constexpr std::uint8_t Bit(ModelProperty property) { return static_cast<std::uint8_t>(1u << static_cast<int>(property)); }

}  // namespace

// Gathers the playing clips that have keys and weight, then poses the bones that have been read;
// the others are left lagging. When one clip holds all the weight as it did last frame, a short
// path sets only the channels found then.
void Animation::ApplyPose() {
  // A handle found alive stays alive while nothing is destroyed: the renderer's and the tree's nodes are
  // looked at again only when something was.
  const uint64_t destroyed = world().destroyVersion();
  if (rendererAt_ != destroyed) {
    renderer_ = model_.get();
    rendererAt_ = destroyed;
  }
  if (!renderer_ || !renderer_->model) return;
  const Model& model = *renderer_->model;
  const ModelTree* tree = posedTree_ && posedTree_->boundSince(model, destroyed) ? posedTree_ : renderer_->modelTree();
  if (!tree) return;

  posing_.clear();
  EachOf(playing_, [&](size_t i) {
    const AnimationState& s = states_[i];
    if (s.weight > 0 && s.modelClip >= 0 && s.modelClip < static_cast<int>(model.clips.size()))
      posing_.push_back({i, s.modelClip, ClipTime(s), s.weight, s.layer});
  });
  // With nothing to pose, the bones keep what they have, and lagging ones can still take the last
  // pose made.
  if (posing_.empty()) return;
  // Higher layers go first because ApplyBlend lets each layer take from the weight left by those
  // before it.
  if (posing_.size() > 1)
    std::stable_sort(posing_.begin(), posing_.end(), [](const Posing& a, const Posing& b) { return a.layer > b.layer; });

  if (posedModel_.get() != &model || posedTree_ != tree) {
    // Another model's nodes: what lagged behind the old one's pose is left as it is.
    CatchUpAll();
    posedModel_ = renderer_->model;
    posedTree_ = tree;
    read_.assign(model.nodes.size(), 0);
    pending_.assign(model.nodes.size(), 0);
    moved_.assign(model.nodes.size(), 0);
    lagging_.assign(model.nodes.size(), nullptr);
    reads_ = 0;
    alone_.modelClip = -1;
  } else if (posedGeneration_ != tree->generation()) {
    // A node object made again starts in the rest pose, with nothing pending.
    for (size_t n = 0; n < pending_.size(); ++n)
      if (pending_[n] && lagging_[n].get() != tree->boundNode(static_cast<int>(n))) pending_[n] = 0;
  }
  posedGeneration_ = tree->generation();
  if (PoseAloneAgain(*tree)) {
    ApplyAlone(posing_[0], model, *tree, -1);
  } else {
    // ApplyAlone reads this field to choose between its short and full pass, so it must be cleared
    // before the full pose.
    alone_.modelClip = -1;
    Pose(posing_, model, *tree, -1);
    LeaveUnread(model, *tree);
    // Remembers this pass for PoseAloneAgain, keeping the list of channels that ApplyAlone has
    // just filled.
    if (Alone(posing_)) alone_ = {posing_[0].modelClip, tree->generation(), reads_, std::move(alone_.channels)};
  }
  // Swapped only now, because LeaveUnread still needs posed_ to hold the previous frame's pose.
  std::swap(posing_, posed_);
}

bool Animation::Alone(const std::vector<Posing>& clips) const {
  return clips.size() == 1 && clips[0].weight >= 1 && states_[clips[0].state].mixing.empty();
}

// Comparing the count of read bones is enough: within one model a bone once read stays read, so an
// equal count means the same bones.
bool Animation::PoseAloneAgain(const ModelTree& tree) const {
  return Alone(posing_) && alone_.modelClip == posing_[0].modelClip && alone_.generation == tree.generation() &&
         alone_.reads == reads_;
}

// A `node` of -1 poses every read bone; 0 or more sets that one bone, whether or not it is marked
// as read.
void Animation::Pose(const std::vector<Posing>& clips, const Model& model, const ModelTree& tree, int node) {
  // A clip of full weight that moves every bone it has keys for gets all of each: the blend is its keys.
  if (Alone(clips))
    ApplyAlone(clips[0], model, tree, node);
  else
    ApplyBlend(clips, model, tree, node);
}

void Animation::ApplyAlone(const Posing& p, const Model& model, const ModelTree& tree, int node) {
  const ModelClip& clip = model.clips[p.modelClip];
  AnimationState& s = states_[p.state];
  s.keys.resize(clip.channels.size());
  auto set = [&](size_t i, Transform& bone) {
    const ModelChannel& c = clip.channels[i];
    // The channel's last key is kept in the state from one sample to the next.
    vec4 v = SampleChannel(c, p.time, s.keys[i]);
    if (c.property == ModelProperty::Rotation) v = RestSide(v, model.nodes[c.node].rotation);
    SetBone(bone, c.property, v);
  };
  if (node < 0 && alone_.modelClip >= 0) {
    // Posing again as the last frame did (see PoseAloneAgain): the read bones' channels alone.
    for (std::uint32_t i : alone_.channels)
      if (Transform* bone = tree.boundNode(clip.channels[i].node)) set(i, *bone);
    return;
  }
  if (node < 0) alone_.channels.clear();
  for (size_t i = 0; i < clip.channels.size(); ++i) {
    const ModelChannel& c = clip.channels[i];
    if (node >= 0 && c.node != node) continue;
    Transform* bone = tree.boundNode(c.node);
    if (!bone) continue;
    if (node < 0) {
      // Noted for unread bones too, since LeaveUnread works out from it which of them now lag
      // behind the pose.
      moved_[c.node] |= Bit(c.property);
      if (!read_[c.node]) continue;
      alone_.channels.push_back(static_cast<std::uint32_t>(i));
    }
    set(i, *bone);
  }
}

// Each node has three slots: position, rotation, scale. Suppose a higher layer has one clip of
// weight 0.6 and the lower one has two of weight 1, all on the same bone. The first takes 0.6 and
// leaves 0.4; the lower weights add up to 2, so each gets 1 * 0.4 / 2 = 0.2.
void Animation::ApplyBlend(const std::vector<Posing>& clips, const Model& model, const ModelTree& tree, int node) {
  slots_.assign(model.nodes.size() * 3, Slot{});
  auto slotOf = [&](const ModelChannel& c) -> Slot& { return slots_[c.node * 3 + static_cast<int>(c.property)]; };
  // Posing one node looks at no other bone: those may have gone since the last frame's bind.
  auto moves = [&](const Posing& p, const ModelChannel& c) {
    if (node >= 0 && c.node != node) return false;
    const Transform* bone = tree.boundNode(c.node);
    return bone && states_[p.state].Moves(*bone);
  };
  auto sampled = [&](int n) { return node < 0 ? read_[n] != 0 : n == node; };
  for (size_t first = 0; first < clips.size();) {
    size_t end = first;
    while (end < clips.size() && clips[end].layer == clips[first].layer) ++end;
    // The layer's whole sum must be known before any clip of it can be given its share.
    for (size_t i = first; i < end; ++i)
      for (const ModelChannel& c : model.clips[clips[i].modelClip].channels)
        if (moves(clips[i], c)) slotOf(c).layerSum += clips[i].weight;
    for (size_t i = first; i < end; ++i) {
      const Posing& p = clips[i];
      AnimationState& s = states_[p.state];
      const ModelClip& clip = model.clips[p.modelClip];
      s.keys.resize(clip.channels.size());
      for (size_t k = 0; k < clip.channels.size(); ++k) {
        const ModelChannel& c = clip.channels[k];
        if (!moves(p, c)) continue;
        Slot& slot = slotOf(c);
        // Dividing by at least 1 means weights that add up to less are not scaled up: a lone clip
        // at 0.5 gets 0.5, and the rest pose holds the other half.
        float share = p.weight * slot.remaining / std::max(slot.layerSum, 1.0f);
        // Counted before the test for unread bones, because the total later tells which of their
        // properties the pose moves.
        slot.total += share;
        if (!sampled(c.node)) continue;
        vec4 v = SampleChannel(c, p.time, s.keys[k]);
        // A quaternion and its negative are the same rotation, but added together they would
        // cancel out.
        if (c.property == ModelProperty::Rotation) v = RestSide(v, model.nodes[c.node].rotation);
        slot.sum += v * share;
      }
    }
    // Weight is taken off only after all clips of the layer had their share. Clearing layerSum
    // keeps a second clip on the same slot from taking it off again.
    for (size_t i = first; i < end; ++i)
      for (const ModelChannel& c : model.clips[clips[i].modelClip].channels) {
        Slot& slot = slotOf(c);
        if (slot.layerSum <= 0) continue;
        slot.remaining -= slot.remaining * std::min(slot.layerSum, 1.0f);
        slot.layerSum = 0;
      }
    first = end;
  }

  for (size_t n = 0; n < model.nodes.size(); ++n) {
    if (node >= 0 && static_cast<int>(n) != node) continue;
    Transform* bone = tree.boundNode(static_cast<int>(n));
    if (!bone) continue;
    const Slot* slot = &slots_[n * 3];
    if (!sampled(static_cast<int>(n))) {
      for (ModelProperty property : {ModelProperty::Position, ModelProperty::Rotation, ModelProperty::Scale})
        if (slot[static_cast<int>(property)].total > 0) moved_[n] |= Bit(property);
      continue;
    }
    const ModelNode& rest = model.nodes[n];
    auto blended = [](const Slot& s, vec4 restValue) { return s.sum + restValue * std::max(0.0f, 1 - s.total); };
    // Properties no clip moved are not written, so the bone keeps its own value there instead of
    // the rest pose's.
    if (slot[0].total > 0) SetBone(*bone, ModelProperty::Position, blended(slot[0], vec4(rest.position, 0)));
    if (slot[1].total > 0)
      SetBone(*bone, ModelProperty::Rotation,
              blended(slot[1], vec4(rest.rotation.x, rest.rotation.y, rest.rotation.z, rest.rotation.w)));
    if (slot[2].total > 0) SetBone(*bone, ModelProperty::Scale, blended(slot[2], vec4(rest.scale, 0)));
  }
}

// Runs after the pose is made and before posed_ is replaced. It clears moved_ for the next frame
// and brings pending_ up to date for the bones nothing has read.
void Animation::LeaveUnread(const Model& model, const ModelTree& tree) {
  for (size_t n = 0; n < moved_.size(); ++n) {
    const std::uint8_t now = moved_[n];
    moved_[n] = 0;
    const std::uint8_t was = pending_[n];
    if (read_[n] || (!was && !now)) continue;
    Transform* bone = tree.boundNode(static_cast<int>(n));
    if (!bone) continue;
    // If the last pose moved position and rotation and this one moves only rotation, the position
    // would be lost, as later reads look at the newest pose alone.
    if (was & ~now) {
      // This frame leaves alone what the last pose moved: the bone takes that pose first, as it would have then.
      pending_[n] = 0;
      // Detached first, so that setting the bone does not come back through PoseNow and mark it as
      // read.
      bone->SetPoseSource(nullptr);
      Pose(posed_, model, tree, static_cast<int>(n));
    }
    if (now && !pending_[n]) {
      bone->SetPoseSource(this);
      lagging_[n] = Ref<Transform>(bone);
    }
    pending_[n] = now;
  }
}

// Marks the bone as read for as long as this model is posed, even if nothing is pending. The
// higher count makes PoseAloneAgain fail next frame, so a full pass picks up the bone's channels.
void Animation::PoseNow(Transform& bone) {
  // Nothing is set from a pose of a model the renderer no longer shows.
  if (!model_ || model_->model.get() != posedModel_.get() || !posedTree_) return;
  int n = posedTree_->IndexOf(bone);
  if (n < 0 || static_cast<size_t>(n) >= read_.size()) return;
  reads_ += !read_[n];
  read_[n] = 1;
  if (!pending_[n]) return;
  // Cleared before posing, so that a call coming back for the same bone finds nothing left to do.
  pending_[n] = 0;
  Pose(posed_, *posedModel_, *posedTree_, n);
}

void Animation::CatchUpAll() {
  for (size_t n = 0; n < pending_.size(); ++n) {
    if (!pending_[n]) continue;
    Transform* bone = lagging_[n].get();
    // Another animation may have become the bone's source since; then the bone is no longer this
    // one's to set.
    if (bone && bone->poseSource() == this) bone->CatchUp();
    pending_[n] = 0;
  }
}

// Lagging bones hold a pointer to this animation as their pose source, so they must let go before
// it is gone.
void Animation::OnDestroy() { CatchUpAll(); }

}  // namespace platform
