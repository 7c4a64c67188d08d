#pragma once
// What the weapon view animations share: clip playback on a weapon model and its rest pose.

#include <string_view>

#include "platform/animation.h"
#include "platform/math.h"

namespace game::view {

// Rewinds the clip, sets its speed and plays it from its start; nothing when the model has no such clip.
void PlayFromStart(platform::Animation* player, std::string_view clip, float speed);
// Plays the clip alone; one that already plays runs on from where it is, so that asking every frame does not
// hold it at its first frame.
void Play(platform::Animation* player, std::string_view clip);

// The model's local pose to come back to after running, taken when the model first starts.
struct RestPose {
  platform::vec3& position;
  platform::quat& rotation;
  platform::vec3& scale;
  void Take(const platform::Transform& model) const;
  void Restore(platform::Transform& model) const;
};

}  // namespace game::view
