#pragma once
// The end screen of an offline match, filled by the end sequence: it counts the finished match in the
// account once when the sequence shows it, and leaves the map through its leave button.

#include "core/Singleton.h"
#include "platform/routine.h"

namespace game {

class SingleplayerWinScreen : public Harrowgate::Utilities::Singleton<SingleplayerWinScreen> {
 public:
  platform::Ref<platform::GameObject> winIon;
  platform::Ref<platform::GameObject> looseIcon;
  platform::Ref<platform::GameObject> killsText;     // holds the kills line
  platform::Ref<platform::GameObject> bestTimeText;  // holds the best-time line

  static void Describe(platform::TypeInfo<SingleplayerWinScreen>& t);
  void Awake() override;
  void OnEnable() override;

  // Adds the match to the account: kills, a game played, and a win or a death.
  void SubmitScore();
  void DisConn();
  // Out of the vehicle and the map, where the pause menu's leave button goes (or "Main" without a match
  // manager).
  static platform::Routine IngameDisconnect(platform::World& world);

 private:
  bool submitted_ = false;  // one count per match, however often the end sequence shows the screen
};

}  // namespace game
