/*
 * Serves two kinds of scene with one menu: in the set-up scene it works as the full menu,
 * elsewhere it readies its pickers and hides itself.
 */
#include "singleplayer/SingleplayerCreateMenuSP.h"

#include "match/ListHandler.h"
#include "match/ListHandlerMaxAiSP.h"
#include "platform/field_codec.h"
#include "platform/scene.h"

namespace game {

void SingleplayerCreateMenuSP::Describe(platform::TypeInfo<SingleplayerCreateMenuSP>& t) { DescribeMenu(t); }
PLATFORM_COMPONENT(SingleplayerCreateMenuSP);

void SingleplayerCreateMenuSP::Awake() {
  Instance = Self<SingleplayerCreateMenuSP>();
  inSetUpScene_ = world().scenes().activeScene().name() == kSetUpScene;
  if (inSetUpScene_) {
    CreateInSetUpScene();
    return;
  }
  for (auto& picker : gameObject().GetComponentsInChildren<ListHandler>(true)) picker->Init();
  for (auto& picker : gameObject().GetComponentsInChildren<ListHandlerMaxAiSP>(true)) picker->Init();
  gameObject().SetActive(false);
}

void SingleplayerCreateMenuSP::Start() {
  if (inSetUpScene_) SetMatchValuesInit();
}

// DescribeMenu registers this version for the message, so a picker's report outside the set-up
// scene copies all four limits whatever the mode.
void SingleplayerCreateMenuSP::SetMatchValues() {
  if (world().scenes().activeScene().name() == kSetUpScene) SingleplayerMenu::SetMatchValues();
  else CopyAllLimits();
}

}  // namespace game
