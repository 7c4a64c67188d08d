#pragma once
// The single-player set-up menu that the option pickers report to. In "Singleplayer menu" it is the whole
// set-up menu; in the campaign menu it only prepares the pickers below it and hides.

#include "platform/behaviour.h"
#include "platform/world_local.h"
#include "singleplayer/SingleplayerMenu.h"

namespace game {

class SingleplayerCreateMenuSP : public SingleplayerMenu<platform::Behaviour> {
 public:
  static inline platform::WorldLocal<platform::Ref<SingleplayerCreateMenuSP>> Instance;

  static void Describe(platform::TypeInfo<SingleplayerCreateMenuSP>& t);
  void Awake() override;
  void Start() override;

  // In the set-up scene the current mode's limit, elsewhere all four, into the match settings.
  void SetMatchValues();

 private:
  bool inSetUpScene_ = false;
};

}  // namespace game
