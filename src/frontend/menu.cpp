/*
 * Hides the loading overlay at start. PlayGame shows it and starts a routine that waits one
 * second, so the overlay is up before the next scene is loaded.
 */
#include "frontend/menu.h"

#include "frontend/SceneFlow.h"
#include "platform/field_codec.h"

namespace game {

void menu::Describe(platform::TypeInfo<menu>& t) {
  t.field("loading", &menu::loading).message("PlayGame", &menu::PlayGame);
}
PLATFORM_COMPONENT(menu);

void menu::Start() {
  if (loading) loading->SetActive(false);
}

void menu::PlayGame() { StartRoutine(Play()); }

platform::Routine menu::Play() {
  if (loading) loading->SetActive(true);
  co_await platform::WaitForSeconds(1);
  LoadNextSceneInBuildOrder(world());
}

}  // namespace game
