#pragma once
// Quick play: join any open room that is not locked, else create one from the current match settings.

#include <string>

#include "platform/behaviour.h"
#include "platform/world_local.h"

namespace game {

class QuickPlayButton : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<QuickPlayButton>> Instance;
  // A quick play is waiting for the lobby.
  static inline platform::WorldLocal<bool> quickPlay;

  static void Describe(platform::TypeInfo<QuickPlayButton>& t);
  void Awake() override;

  void QuickPlay();
  void JoinRoom();
  void eu();
  void chooseserverondisconect();

  void OnJoinRandomFailed(int reason, std::string text);
  void OnDisconnected(std::string reason);
};

}  // namespace game
