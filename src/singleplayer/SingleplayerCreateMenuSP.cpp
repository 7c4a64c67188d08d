#include "singleplayer/SingleplayerCreateMenuSP.h"

#include <optional>

#include "match/ConnectMenu.h"
#include "match/ListHandler.h"
#include "match/ListHandlerMaxAiSP.h"
#include "platform/field_codec.h"
#include "platform/scene.h"
#include "platform/text_format.h"
#include "platform/ui/graphic.h"

namespace game {

namespace {

// The whole number a limit text shows; none for a text not shown yet, and an error line for anything else.
std::optional<int> NumberShownBy(const platform::Ref<platform::GameObject>& holder, platform::World& world) {
  auto text = holder ? holder->GetComponent<platform::ui::Text>() : nullptr;
  if (!text) return std::nullopt;
  const std::string& s = text->text;
  if (s.empty()) return std::nullopt;
  auto value = platform::text::ParseInt(s);
  if (!value) world.log().Error("SingleplayerCreateMenuSP: \"" + s + "\" on " + holder->name() + " is not a whole number");
  return value;
}

}  // namespace

void SingleplayerCreateMenuSP::Describe(platform::TypeInfo<SingleplayerCreateMenuSP>& t) {
  t.field("gameMode", &SingleplayerCreateMenuSP::gameMode)
      .field("objectsToFindText", &SingleplayerCreateMenuSP::objectsToFindText)
      .field("zombiesToKillText", &SingleplayerCreateMenuSP::zombiesToKillText)
      .field("matchTimeText", &SingleplayerCreateMenuSP::matchTimeText)
      .field("maxAiPerPlayerText", &SingleplayerCreateMenuSP::maxAiPerPlayerText)
      .message("SetMatchValues", &SingleplayerCreateMenuSP::SetMatchValues);
}
PLATFORM_COMPONENT(SingleplayerCreateMenuSP);

void SingleplayerCreateMenuSP::Awake() {
  Instance = Self<SingleplayerCreateMenuSP>();
  if (world().scenes().activeScene().name() == kSetUpScene) return;
  for (auto& picker : gameObject().GetComponentsInChildren<ListHandler>(true)) picker->Init();
  for (auto& picker : gameObject().GetComponentsInChildren<ListHandlerMaxAiSP>(true)) picker->Init();
  gameObject().SetActive(false);
}

void SingleplayerCreateMenuSP::SetMatchValues() {
  auto settings = ConnectMenu::instance.get();
  if (!settings) return;
  auto copy = [&](const platform::Ref<platform::GameObject>& holder, int& field) {
    if (auto n = NumberShownBy(holder, world())) field = *n;
  };
  if (world().scenes().activeScene().name() != kSetUpScene) {
    copy(objectsToFindText, settings->objectsToFind);
    copy(zombiesToKillText, settings->zombiesToKill);
    copy(maxAiPerPlayerText, settings->maxAi);
    copy(matchTimeText, settings->MatchTime);
    return;
  }
  if (gameMode == "SpFind Object") copy(objectsToFindText, settings->objectsToFind);
  if (gameMode == "SpKill a number of zombies") copy(zombiesToKillText, settings->zombiesToKill);
  if (gameMode == "SpWave") copy(maxAiPerPlayerText, settings->maxAi);
  if (gameMode == "SpTime") copy(matchTimeText, settings->MatchTime);
}

}  // namespace game
