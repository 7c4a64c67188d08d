/*
 * Waits kSplashSeconds in a routine begun at Start, then loads the next scene in build order.
 */
#include "frontend/loadingFirst.h"

#include "frontend/SceneFlow.h"
#include "platform/field_codec.h"

namespace game {

PLATFORM_COMPONENT(loadingFirst);

void loadingFirst::Start() { StartRoutine(LoadNext()); }

platform::Routine loadingFirst::LoadNext() {
  co_await platform::WaitForSeconds(kSplashSeconds);
  LoadNextSceneInBuildOrder(world());
}

}  // namespace game
