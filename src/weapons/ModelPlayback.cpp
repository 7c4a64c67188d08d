/*
 * Plays clips on a model's animation, from the start or without losing their place, and saves and
 * restores the model's local pose. A missing player or unknown clip is ignored.
 */
#include "weapons/ModelPlayback.h"

#include "platform/transform.h"

namespace game::view {

void PlayFromStart(platform::Animation* player, std::string_view clip, float speed) {
  if (!player) return;
  auto* state = player->State(clip);
  if (!state) return;
  player->Rewind(clip);
  state->speed = speed;
  state->time = 0;
  player->Play(clip);
}

// A clip already playing keeps its time: one at 0.4 seconds is still at 0.4 after the call.
void Play(platform::Animation* player, std::string_view clip) {
  if (!player) return;
  auto* state = player->State(clip);
  if (!state) return;
  bool playing = state->enabled;
  float time = state->time;
  player->Play(clip);
  if (playing) state->time = time;
}

void RestPose::Take(const platform::Transform& model) const {
  position = model.localPosition();
  rotation = model.localRotation();
  scale = model.localScale();
}

void RestPose::Restore(platform::Transform& model) const {
  model.SetLocalPosition(position);
  model.SetLocalRotation(rotation);
  model.SetLocalScale(scale);
}

}  // namespace game::view
