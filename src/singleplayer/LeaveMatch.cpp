/*
 * Gathers the steps for leaving a map. LeaveMap runs them in order: notice, vehicle exit, a pause,
 * leaving the room, then the scene load.
 */
#include "singleplayer/LeaveMatch.h"

#include "core/Feedback.h"
#include "core/GameResources.h"
#include "platform/net/network.h"
#include "platform/scene.h"
#include "singleplayer/MissionHandler.h"
#include "singleplayer/SinglePlayerGameManager.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleDetector.h"

namespace game {

void ShowLoading(const std::string& popup, float seconds) {
  Feedback::ShowPopup(popup, seconds);
  if (auto feedback = Feedback::instance.get(); feedback && feedback->m_loadingObject)
    feedback->m_loadingObject->SetActive(true);
}

void ExitCurrentVehicle() {
  auto detector = VehicleDetector::instance.get();
  if (!detector || !detector->CurrentVehicle) return;
  if (auto vehicle = detector->CurrentVehicle->gameObject().GetComponent<DrivableVehicle>()) vehicle->ExitVehicle();
}

// The scene name is taken by value because the routine uses it after suspending; the world is held
// by reference and must outlive the wait.
platform::Routine LeaveMap(platform::World& world, std::string offlineScene, bool unlockCursor) {
  ShowLoading("Loading...", 10);
  ExitCurrentVehicle();
  // Counted in real time, so it also ends when the game is paused at time scale 0.
  co_await platform::WaitForSecondsRealtime(1);
  auto& client = platform::net::Network::Of(world).client();
  if (client.InRoom()) client.LeaveRoom();
  world.scenes().LoadScene(SinglePlayerGameManager::Instance.get() ? offlineScene : std::string("Main"));
  // Undoes a pause, so that the next scene does not start frozen.
  world.time().SetTimeScale(1);
  if (unlockCursor)
    if (auto resources = GameResources::instance.get()) resources->CursorLocked(false);
}

std::string LeaveButtonScene() {
  return MissionHandler::m_curMissionID.get().empty() ? "Singleplayer menu" : "CampaignMenu";
}

}  // namespace game
