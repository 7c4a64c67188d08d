#pragma once
// The limp body left where a player died or swapped teams. On the dead player's own client it hears for the
// player, shows the respawn countdown and asks the match manager for a new character when it ends; elsewhere
// it only drops its camera. Its bodies freeze after `timer` seconds. Offline it only lies there.

#include "platform/behaviour.h"

namespace game {

class RagdollController : public platform::Behaviour {
 public:
  platform::Ref<platform::GameObject> cam;  // the ragdoll's own camera
  int timer = 5;                            // seconds to the respawn, and to the freeze
  bool gui = false;                         // this ragdoll is the local player's
  bool isMe = false;

  static void Describe(platform::TypeInfo<RagdollController>& t);
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void RespawnAfter();
  void clearCamera();
  // The countdown step, called every second.
  void _respawnAfter();

 private:
  platform::Routine Freeze();
  void HideDeathText();
};

}  // namespace game
