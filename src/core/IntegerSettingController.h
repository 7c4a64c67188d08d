#pragma once
// The lobby stepper for a new room's match length or maximum players: an index
// into the connection menu's options, shown as the option's value.

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/ui/graphic.h"

namespace game {

class ConnectMenu;

enum class SettingType { RoundTime = 0, MaxPlayers = 1 };

class IntegerSettingController : public platform::Behaviour {
 public:
  // Room sizes in the modes against bots stop at this index.
  static constexpr int kMaxPlayersIndexAgainstBots = 3;

  SettingType type = SettingType::RoundTime;
  platform::Ref<platform::ui::Text> text;
  std::string lastGameMode;  // the mode seen in the previous frame

  static void Describe(platform::TypeInfo<IntegerSettingController>& t);
  void Update() override;

  void Next();
  void Previous();
  void Feed();

 private:
  static int& Chosen(ConnectMenu& menu, SettingType type);
  static const std::vector<int>& Options(const ConnectMenu& menu, SettingType type);
};

}  // namespace game
