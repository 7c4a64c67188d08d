/*
 * Runs two timelines after a death or a team swap: every ragdoll in a room freezes its bodies
 * after a wait, and the one that receives RespawnAfter also counts down to a new character. The
 * repeating step lowers the timer and spawns, while Update only displays what the timer holds. The
 * other ragdolls receive clearCamera instead.
 */
#include "player/RagdollController.h"

#include "hud/IngameInterface.h"
#include "match/RoomMultiplayerMenu.h"
#include "net/RoomProtocol.h"
#include "platform/audio.h"
#include "platform/field_codec.h"
#include "platform/net/network.h"
#include "platform/physics/rigidbody.h"
#include "weapons/WaitForDestroy.h"

namespace game {

namespace {

platform::net::Client& ClientOf(platform::World& world) { return platform::net::Network::Of(world).client(); }

std::string LocalProperty(platform::World& world, const char* key) {
  const auto* player = ClientOf(world).LocalPlayer();
  // A missing player or property gives an empty string, never a null.
  return player ? player->properties.Get<std::string>(key).value_or("") : "";
}

}  // namespace

void RagdollController::Describe(platform::TypeInfo<RagdollController>& t) {
  t.field("cam", &RagdollController::cam)
      .field("timer", &RagdollController::timer)
      .message(protocol::message::RespawnAfter, &RagdollController::RespawnAfter)
      .message(protocol::message::clearCamera, &RagdollController::clearCamera)
      .message("_respawnAfter", &RagdollController::_respawnAfter);
}
PLATFORM_COMPONENT(RagdollController);

void RagdollController::Awake() {
  if (ClientOf(world()).InRoom()) return;
  // Outside a room the component and its WaitForDestroy are both disabled, so no countdown text is
  // drawn.
  SetEnabled(false);
  if (auto fade = GetComponent<WaitForDestroy>()) fade->SetEnabled(false);
  gameObject().AddComponent<platform::AudioListener>();
}

void RagdollController::Start() {
  StartRoutine(Freeze());
  if (auto hud = IngameInterface::instance.get()) {
    hud->HideCrosshair();
    if (hud->ReloadingSprite) hud->ReloadingSprite->gameObject().SetActive(false);
  }
}

platform::Routine RagdollController::Freeze() {
  // The length of the wait is taken from the timer once; the countdown's later steps do not
  // shorten it.
  co_await platform::WaitForSeconds(static_cast<float>(timer));
  for (const auto& body : transform().root().gameObject().GetComponentsInChildren<platform::Rigidbody>(true))
    body->isKinematic = true;
}

void RagdollController::RespawnAfter() {
  gui = true;
  isMe = true;
  gameObject().AddComponent<platform::AudioListener>();
  // First after one second, then every second, under the name registered in Describe.
  InvokeRepeating("_respawnAfter", 1, 1);
}

void RagdollController::clearCamera() {
  if (cam) world().Destroy(*cam);
}

void RagdollController::_respawnAfter() {
  // The old value is tested, so a timer of 5 is seen as 5, 4, 3, 2, 1 and spawns on the fifth
  // call. The count then runs on below zero, so the test for 1 cannot match twice.
  int t = timer--;
  auto manager = RoomMultiplayerMenu::instance.get();
  // A count that ends while a character exists or after the round ended never spawns.
  if (t != 1 || !manager || manager->Player() || manager->roundEnded) return;
  if (cam) world().Destroy(*cam);
  manager->SpawnPlayer(LocalProperty(world(), protocol::player::TeamName));
  HideDeathText();
  // Removes only this component, which ends the countdown; the body stays where it lies.
  world().Destroy(*this);
}

void RagdollController::Update() {
  auto manager = RoomMultiplayerMenu::instance.get();
  if (!isMe || !manager || manager->Player()) return;
  // The room's camera takes over only once the round has ended; until then it is kept off.
  if (manager->roomCamera) manager->roomCamera->SetActive(manager->roundEnded);
  // The round's end hid the text; a count past zero shows nothing.
  auto hud = IngameInterface::instance.get();
  if (manager->roundEnded || timer < 0 || !hud || !hud->deathUIText) return;
  std::string count = std::to_string(timer);
  hud->deathUIText->text = manager->gameMode == protocol::mode::Survival ? "YOU RESPAWN AGAIN IN " + count + " SECONDS"
                                                                          : "Respawn in: " + count;
  hud->deathUIText->gameObject().SetActive(true);
}

void RagdollController::HideDeathText() {
  if (auto hud = IngameInterface::instance.get(); hud && hud->deathUIText) hud->deathUIText->gameObject().SetActive(false);
}

void RagdollController::OnDestroy() {
  // The listener is a separate component and would outlive this one on the remaining body.
  if (auto listener = GetComponent<platform::AudioListener>()) world().Destroy(*listener);
}

}  // namespace game
