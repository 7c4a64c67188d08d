#pragma once
// A node of the campaign menu: its map, mode, enemy kind, enemy folders and counts, the next node, and its
// state in the preferences store (open, locked or completed), shown by its icon. Clicking an open or
// completed node sets up its match and loads its map as the current mission.

#include <string>

#include "platform/behaviour.h"
#include "platform/enum_names.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer.h"
#include "singleplayer/MissionLight.h"

namespace game {

class Mission : public platform::Behaviour, public platform::ui::PointerHandler {
 public:
  enum class State { Unlocked = 0, Locked = 1, Completed = 2 };
  enum class PrincipleModNames { SpKill = 0, SpTime = 1, SpWave = 2, SpFind = 3 };
  enum class EnemyTypes { Zombies = 0, Humans = 1 };

  std::string m_id;
  std::string m_nextMissionID;  // empty for the last node
  State m_state = State::Unlocked;  // used until a state is stored
  bool isDefault = false;           // the node open after a reset
  platform::Ref<platform::ui::Image> m_icon;
  platform::ui::Sprite m_unlockedIcon;
  platform::ui::Sprite m_lockedIcon;
  platform::ui::Sprite m_completedIcon;
  std::string m_sceneToLoad;
  std::string AIAllowed = "Foldr1,Folder2,Folder3";  // ','-separated folders under "WaveAI/"
  int TotalAiInMap = 4;
  int NumberAiToKill = 10;
  PrincipleModNames PrinincipleMod = PrincipleModNames::SpFind;
  EnemyTypes EnemyType = EnemyTypes::Zombies;
  std::string m_principleModName;
  std::string m_enemyType;
  platform::Ref<platform::GameObject> rotateCircle;  // turns on an open node
  platform::Ref<platform::GameObject> m_whiteCircle;  // shown while the pointer is over the node

  static void Describe(platform::TypeInfo<Mission>& t);
  void Awake() override;

  uint32_t pointerEvents() const override;
  void OnPointerClick(const platform::ui::PointerEventData&) override;
  void OnPointerEnter(const platform::ui::PointerEventData&) override;
  void OnPointerExit(const platform::ui::PointerEventData&) override;

  // Sets up this node's match and loads its map; a locked node does nothing.
  void Play();
  // This node as the campaign records it.
  MissionLight Light() const;
  // Forgets every node's state; only the default node is open afterwards.
  void ResetAllMissions();

  static std::string StateKey(const std::string& id) { return "Mission" + id + "State"; }
};

}  // namespace game

PLATFORM_ENUM_NAMES(game::Mission::State, "Unlocked", "Locked", "Completed");
PLATFORM_ENUM_NAMES(game::Mission::PrincipleModNames, "SpKill", "SpTime", "SpWave", "SpFind");
PLATFORM_ENUM_NAMES(game::Mission::EnemyTypes, "Zombies", "Humans");
