#pragma once
// The custom single-player set-up menu of "Singleplayer menu", whose enemy kind and mode the menu buttons
// choose within what the unlock lists allow; its map slots choose the map the start button loads.

#include "core/Singleton.h"
#include "singleplayer/SingleplayerMenu.h"

namespace game {

class SingleplayerCreateMenu : public SingleplayerMenu<Harrowgate::Utilities::Singleton<SingleplayerCreateMenu>> {
 public:
  static void Describe(platform::TypeInfo<SingleplayerCreateMenu>& t);
  void Awake() override;
  void Start() override;

  // Keeps the current loadout to restore later and plays with the first three catalogue weapons, plus the
  // loadout's fourth when it had one.
  void SetWeapons();
};

}  // namespace game
