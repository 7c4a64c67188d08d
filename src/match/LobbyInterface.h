#pragma once
// The lobby scene "Main": switches its nine panels, fills the profile from the current account, keeps the
// room list and the ranking list, and holds the map choice of the create panel.

#include <string>
#include <vector>

#include "core/LeaderboardAccount.h"
#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/world_local.h"

namespace game {

class IntegerSettingController;

class LobbyInterface : public platform::Behaviour {
 public:
  static constexpr float kServerListSeconds = 1.5f;

  static inline platform::WorldLocal<platform::Ref<LobbyInterface>> instance;

  // The nine panels.
  platform::Ref<platform::GameObject> Loadout, Create, Find, Players, Settings, ChangeRegion, HowToPlay, Credits,
      Characters;
  // The limit pickers of the create panel, shown by the chosen mode.
  platform::Ref<platform::GameObject> MaxAiOption, MaxAiOption2, MaxAiOption3, ObjectFind, TdmKillNumber, DmKilNumber,
      BotKillNumber;
  platform::Ref<IntegerSettingController> RoundTime;
  platform::Ref<IntegerSettingController> MaxPlayers;
  // The profile.
  platform::Ref<platform::ui::InputField> PlayerNameField;
  platform::Ref<platform::ui::Slider> ExperienceBar;
  platform::Ref<platform::ui::Text> Level;
  platform::Ref<platform::ui::Text> Rank;
  platform::Ref<platform::ui::Image> RankSprite;
  platform::Ref<platform::ui::Text> OnlinePlayers;
  // The room list.
  platform::Ref<platform::ui::Text> LobbyInfo;
  platform::Ref<platform::Template> MatchSlot;
  platform::Ref<platform::Transform> FindMatchScrollRectContent;
  // The ranking list.
  platform::Ref<platform::Template> RankingSlot;
  platform::Ref<platform::Transform> RankingScrollRectContent;
  // The room to create.
  platform::Ref<platform::ui::InputField> MatchName;
  platform::Ref<platform::ui::InputField> MatchPassword;
  platform::Ref<platform::ui::Text> MapName;
  platform::Ref<platform::ui::Image> MapPreview;
  // Written by the settings.
  platform::Ref<platform::ui::Text> QualityLevel;
  platform::Ref<platform::ui::Slider> Sensitivity;

  bool isEnteringPassword = false;  // a room row has opened its password panel
  int curScreen = 0;                // the last panel asked for
  float ServerListTimer = 0;        // seconds since the room list was last rebuilt by itself

  static void Describe(platform::TypeInfo<LobbyInterface>& t);
  void Awake() override { instance = Self<LobbyInterface>(); }
  void Start() override;
  void Update() override;
  void LateUpdate() override;

  // Shows panel i: 0 create, 1 find, 2 players, 3 settings, 4 change region, 5 how to play, 6 credits,
  // 7 characters, -1 loadout; any other number changes no panel.
  void SetScreen(int i);
  // Fills the profile from the current account; the lobby statistics then write theirs.
  void Feed();
  void GetLeaderboard(std::string id);
  void FeedRanking(const std::vector<LeaderboardAccount>& accounts);
  void FeedMatchList();
  void NextMap();
  void PreviousMap();
  void UpdateMapPreview();
  // Handlers of the match-name and profile-name fields, with the field's text.
  void SetMapName(std::string text);
  void SetCustomPlayerName(std::string name);

 private:
  std::vector<platform::Ref<platform::GameObject>> Panels() const;
  void StepMap(int by);
};

}  // namespace game
