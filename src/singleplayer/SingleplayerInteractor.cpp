/*
 * Turns what the offline player looks at into a prompt and, on E, an action. In each frame Update
 * takes the first object the camera's ray meets, offers buying or picking up by its tag, and
 * passes collectibles to PickUp, which reports the pick to the game manager. blockMe carries over
 * from one frame to the next whether a buy menu is open, and pauses all of this meanwhile. In a
 * room Update does nothing.
 */
#include "singleplayer/SingleplayerInteractor.h"

#include <algorithm>
#include <string>

#include "core/Feedback.h"
#include "core/GameResources.h"
#include "match/RoomMultiplayerMenu.h"
#include "net/MultiplayerBuyAmmoAndHp.h"
#include "net/MultiplayerBuyGunMenu.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/field_codec.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/presentation.h"
#include "singleplayer/BuyMenus.h"
#include "singleplayer/RoomPresence.h"
#include "singleplayer/SinglePlayerGameManager.h"

namespace game {

namespace {

constexpr float kPopupSeconds = 2;
constexpr float kSoundMargin = 1;

bool Open(const platform::Ref<platform::GameObject>& menu) { return menu && menu->activeSelf(); }

}  // namespace

void SingleplayerInteractor::Describe(platform::TypeInfo<SingleplayerInteractor>& t) {
  t.field("interactionDistance", &SingleplayerInteractor::interactionDistance);
}
PLATFORM_COMPONENT(SingleplayerInteractor);

void SingleplayerInteractor::Start() {
  // Without a manager the prompt stays empty, and Prompt and HidePrompt do nothing.
  if (auto manager = SinglePlayerGameManager::Instance.get()) interactionText = manager->interactionText;
}

void SingleplayerInteractor::Update() {
  if (InRoom(world())) return;
  if (!blockMe) {
    platform::GameObject* looked = LookedAt();
    bool pressed = world().input().GetKeyDown("E");
    // A station whose menu is already open falls through to the last branch, which hides the
    // prompt.
    auto health = looked ? looked->GetComponentInParent<MultiplayerBuyAmmoAndHp>() : nullptr;
    auto guns = looked ? looked->GetComponentInParent<MultiplayerBuyGunMenu>() : nullptr;
    if (!looked) {
      HidePrompt();
    } else if (looked->CompareTag("BuyHealthAndAmmoObject") && !(health && Open(health->buyMenu))) {
      Prompt("Press E to buy HP and ammo");
      if (pressed) {
        if (auto resources = GameResources::instance.get()) resources->CursorLocked(false);
        if (health) health->ShowMenu();
      }
    } else if (looked->CompareTag("BuyGunObject") && !(guns && Open(guns->buyMenu))) {
      Prompt("Press E to buy a weapon");
      if (pressed) {
        if (auto room = RoomMultiplayerMenu::instance.get()) room->isPaused = true;
        if (guns) guns->ShowMenu();
      }
    } else if (looked->CompareTag("PickUpObject")) {
      Prompt("Press E to pick up");
      if (pressed) PickUp(*looked);
    } else {
      HidePrompt();
    }
  }
  // Set last, so a press of E in the frame a menu closes is still ignored and cannot open it
  // again.
  blockMe = AnyBuyMenuOpen();
}

platform::GameObject* SingleplayerInteractor::LookedAt() {
  auto camera = platform::Camera::main(world());
  if (!camera) return nullptr;
  auto& view = camera->transform();
  // The camera sits at the top of the player's own capsule: a glance down must not stop there.
  const platform::Transform& self = transform().root();
  for (const auto& hit : world().system<platform::PhysicsWorld>().RaycastAll(view.position(), view.forward(), interactionDistance))
    if (hit.collider && (!hit.root || hit.root.get() != &self)) return &hit.collider->gameObject();
  return nullptr;
}

void SingleplayerInteractor::Prompt(const char* text) {
  if (!interactionText) return;
  interactionText->text = text;
  interactionText->gameObject().SetActive(true);
}

void SingleplayerInteractor::HidePrompt() {
  if (interactionText) interactionText->gameObject().SetActive(false);
}

void SingleplayerInteractor::PickUp(platform::GameObject& collectible) {
  if (auto manager = SinglePlayerGameManager::Instance.get()) {
    std::erase_if(manager->activeCollectibleObjects, [&](const auto& o) { return o.get() == &collectible; });
    manager->collectibleObjectSspnawed += 1;
    // With 5 to find and the count going from 1 to 2, the popup says "Only 3 to go!". The last
    // pick leaves 0 and shows no popup.
    int left = manager->numberOfCollectibleObjectsToSpawn - manager->collectibleObjectSspnawed;
    if (left != 0) Feedback::ShowPopup("Only " + std::to_string(left) + " to go!", kPopupSeconds);
  }
  // Hidden and out of the ray's reach at once, so it cannot be picked twice, while the object
  // itself stays until its sound has ended.
  if (auto mesh = collectible.GetComponent<platform::MeshRenderer>()) mesh->SetEnabled(false);
  if (auto collider = collectible.GetComponent<platform::Collider>()) collider->SetEnabled(false);
  float length = 0;
  if (auto sound = collectible.GetComponent<platform::AudioSource>()) {
    sound->Play();
    if (sound->clip) length = sound->clip->length;
  }
  // A clip of 1.5 seconds delays this to 2.5 seconds; with no sound it is 1 second.
  world().Destroy(collectible, length + kSoundMargin);
}

}  // namespace game
