/*
 * Prepares a first-person weapon and keeps its state consistent as the inventory takes it in and
 * puts it away. Awake finds the animations, because selectWeapon may run before Start; Start then
 * fills the magazines and records the resting camera and position values. selectWeapon opens
 * firing and aiming and, for loadout entries 0 and 1, performs the strike or throw straight away,
 * while deselectWeapon closes everything again. OnDisable and OnEnable carry menu state across a
 * put-away, and OnDisable also drops an unfinished reload. The weapon's role depends on its place
 * in the inventory's allWeapons, looked up on each take-in.
 */
#include "weapons/WeaponScript.h"

#include <algorithm>

#include "core/GameResources.h"
#include "core/m_PrefsHandler.h"
#include "hud/AmmoDisplay.h"
#include "hud/IngameInterface.h"
#include "match/RoomMultiplayerMenu.h"
#include "net/WeaponSync_Catcher.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/field_codec.h"
#include "platform/net/network.h"
#include "player/FPSMouseLook.h"
#include "player/FPScontroller.h"
#include "weapons/MenuPointer.h"
#include "weapons/WalkSway.h"
#include "weapons/WeaponManager.h"

PLATFORM_ENUM_NAMES(game::gunType, "MACHINE_GUN", "GRENADE_LAUNCHER", "SHOTGUN", "KNIFE");

namespace game {

// The two messages are registered under string names, so a sender that uses those strings depends
// on them even if the methods are renamed.
void WeaponScript::Describe(platform::TypeInfo<WeaponScript>& t) {
  t.field("Recoil", &WeaponScript::Recoil)
      .field("singleFire", &WeaponScript::singleFire)
      .field("GunType", &WeaponScript::GunType)
      .field("weaponName", &WeaponScript::weaponName)
      .field("Aim", &WeaponScript::Aim)
      .field("firePoint", &WeaponScript::firePoint)
      .field("ShotGun", &WeaponScript::ShotGun)
      .field("grenadeLauncher", &WeaponScript::grenadeLauncher)
      .field("machineGun", &WeaponScript::machineGun)
      .field("knife", &WeaponScript::knife)
      .field("RotRealism", &WeaponScript::RotRealism)
      .field("SmoothMovement", &WeaponScript::SmoothMovement)
      .field("CameraRecoil", &WeaponScript::CameraRecoil)
      .field("grenadeLauncherDefaultAmmo", &WeaponScript::grenadeLauncherDefaultAmmo)
      .field("defaultShotgunClips", &WeaponScript::defaultShotgunClips)
      .field("isStabbingOrThrowingNade", &WeaponScript::isStabbingOrThrowingNade)
      .message("selectWeapon", &WeaponScript::selectWeapon)
      .message("deselectWeapon", &WeaponScript::deselectWeapon);
}
PLATFORM_COMPONENT(WeaponScript);

void WeaponScript::Awake() {
  // Found on creation: a quick knife or grenade strikes in its first take-in, before its first frame.
  weaponAnimation = GetComponentInChildren<WeaponAnimation>(true);
  // The sniper animation is looked for only when the ordinary one is absent, so this sets at most
  // one of the two; later code therefore checks each before use.
  if (!weaponAnimation) sniperAnimation = GetComponentInChildren<SniperAnimation>(true);
  wsc = GetComponent<WeaponSync_Catcher>();
  // Every client takes in the grenades the others throw by this name, so it is known before any throw.
  if (weaponName == kHandGrenade)
    if (std::string name = NetworkedGrenade(); !name.empty())
      platform::net::Network::Of(world()).client().RegisterNetworkTemplate(name);
}

void WeaponScript::Start() {
  FindPlayer();
  camera_ = platform::Camera::main(world());
  if (camera_) {
    mainCameraT = camera_->gameObject();
    camDefaultRotation = camera_->transform().localRotation();
  }
  // Starts from the camera's resting rotation, or from identity when there is no main camera.
  camPos = camDefaultRotation;
  defaultFov = kDefaultFov;
  defaultPosition = transform().localPosition();
  switch (GunType) {
    case gunType::MACHINE_GUN:
      // The configured reserve is saved before play changes it, because RefillAmmo goes back to
      // this value. The shotgun and the launcher have separate default fields for that.
      machineGun.machineGunDefaultClips = machineGun.clips;
      machineGun.bulletsLeft = machineGun.bulletsPerClip;
      if (machineGun.muzzleFlashEffect) machineGun.muzzleFlashEffect->Play();
      canAim = canFire = true;
      break;
    case gunType::GRENADE_LAUNCHER:
      canAim = canFire = true;
      break;
    case gunType::SHOTGUN:
      ShotGun.bulletsLeft = ShotGun.bulletsPerClip;
      if (ShotGun.smoke) ShotGun.smoke->Play();
      canAim = canFire = true;
      break;
    case gunType::KNIFE:
      // The knife is the one kind that cannot aim; selectWeapon applies the same rule on each
      // take-in.
      canAim = false;
      canFire = true;
      break;
  }
  // Set last, when the magazines, camera values and resting position are all in place.
  started_ = true;
}

// Put away by a menu, the gun takes a press still held from that menu (the click that closed it) as the menu's.
void WeaponScript::OnEnable() { menuPress_ = awayForMenu_ && world().input().GetMouseButton(0); }

void WeaponScript::OnDisable() {
  // Recorded before the activity check below, so it is also updated when only the component is
  // disabled. OnEnable reads it to tell a press held over from a menu from an ordinary one.
  awayForMenu_ = MenuTakesPointer();
  // Put away, the gun loses its reload routine with its object; a reload cut short that way moves no
  // ammunition and must not leave the gun reading as reloading. Taken in again empty, it reloads anew.
  if (gameObject().activeInHierarchy()) return;
  // Reached only when the object itself is inactive; if just the component was switched off, both
  // reload flags stay as they are.
  isReload = false;
  noBullets = false;
}

void WeaponScript::FindPlayer() {
  // The body is searched for upwards from the weapon, so the weapon must sit below the character
  // controller. Without one, player and motor stay unset and the movement helpers do nothing or
  // return false.
  controller = GetComponentInParent<platform::CharacterController>();
  if (controller) {
    player = controller->gameObject();
    motor = player->GetComponent<FPScontroller>();
  }
  // The looks and the sway are searched for from the root, inactive objects included, since they
  // need not lie on the weapon's own branch. If several looks turn about MouseY, the last one is
  // used.
  platform::GameObject& root = transform().root().gameObject();
  for (const auto& look : root.GetComponentsInChildren<FPSMouseLook>(true))
    if (look->axes == RotationAxes::MouseY) mouseLook = look;
  walkSway = root.GetComponentInChildren<WalkSway>(true);
  // Keeps the sway's configured amount as the reference value, so this has to run before anything
  // changes it.
  if (walkSway) defaultBobbingAmount = walkSway->bobbingAmount;
}

float WeaponScript::startSens() const {
  // Read from the stored preferences on each call, so a changed setting takes effect without a new
  // take-in.
  return m_PrefsHandler::GetFloat("sensitivity", m_PrefsHandler::kNoDefaultFloat);
}

void WeaponScript::startSens(float) { world().log().Error("startSens cannot be set automatically"); }

bool WeaponScript::autoFire() const {
  // Without the shared resources automatic fire reads as off, and the setter below does nothing.
  auto resources = GameResources::instance.get();
  return resources && resources->autofire();
}

void WeaponScript::autoFire(bool value) {
  if (auto resources = GameResources::instance.get()) resources->autofire(value);
}

void WeaponScript::RefillAmmo() {
  // The test is by name and comes before the switch, so the hand grenade is left out whatever its
  // GunType.
  if (weaponName == kHandGrenade) return;  // grenades are bought on their own
  switch (GunType) {
    case gunType::SHOTGUN:
      ShotGun.bulletsLeft = ShotGun.bulletsPerClip;
      ShotGun.clips = defaultShotgunClips;
      break;
    case gunType::GRENADE_LAUNCHER:
      grenadeLauncher.ammoCount = grenadeLauncherDefaultAmmo;
      break;
    case gunType::MACHINE_GUN: {
      auto inventory = WeaponManager::instance.get();
      // The gun in entry 2, the first after knife and grenade, is recognised by name. The size
      // check has to come first, as a loadout may have no guns.
      bool firstGun = inventory && inventory->allWeapons.size() > 2 && inventory->allWeapons[2] &&
                      inventory->allWeapons[2]->weaponName == weaponName;
      if (firstGun) {
        // The first gun gets a reserve of 999 and keeps its loaded magazine as it is; other
        // machine guns get their saved reserve and a full magazine.
        machineGun.clips = 999;
      } else {
        machineGun.clips = machineGun.machineGunDefaultClips;
        machineGun.bulletsLeft = machineGun.bulletsPerClip;
      }
      break;
    }
    case gunType::KNIFE:
      break;
  }
}

void WeaponScript::selectWeapon() {
  // Undoes what deselectWeapon closed; without this the weapon would come back unable to fire.
  canFire = true;
  canAim = GunType != gunType::KNIFE;
  aimed = false;
  if (weaponAnimation) weaponAnimation->takeIn();
  if (sniperAnimation) sniperAnimation->takeIn();
  // A gun put away while its automatic reload was pending would otherwise stay empty.
  StartAutomaticReloadIfEmpty();
  if (auto inventory = WeaponManager::instance.get()) {
    // A weapon outside the loadout gives -1 and matches no branch below, so it is taken in without
    // a strike, a throw or a gun colour.
    int position = InventoryPosition();
    if (position == 0) {
      // Taking in the knife is itself the stab: the strike starts here, and the inventory is then
      // called with its own current index.
      StartRoutine(knifeOneShot());
      inventory->TouchSwitchWeapon(inventory->index);
    } else if (position == 1) {
      StartRoutine(grenadeLauncherOneShot());
      // Started on the inventory and not on this weapon, because a routine owned by the grenade
      // would be lost when the grenade is put away.
      inventory->StartRoutine(inventory->WaitForNade());
    } else if (position >= 2 && position <= 7) {
      // Gun colours count from 0, so entry 2 gives 0 and entry 7 gives 5. Entries past 7 are left
      // out.
      if (auto ammo = AmmoDisplay::instance.get()) ammo->SetGunColor(position - 2);
    }
  }
  if (!weaponName.empty())
    if (auto hud = IngameInterface::instance.get()) hud->SetWeaponSelection(weaponName);
}

void WeaponScript::deselectWeapon() {
  // With canFire and canAim off, the weapon stays shut until selectWeapon opens it again.
  aimed = canFire = canAim = isReload = false;
  // A held trigger must not carry over into the next take-in.
  fire = false;
  if (weaponAnimation) weaponAnimation->takeOut();
  if (sniperAnimation) sniperAnimation->takeOut();
}

// Compares by identity and not by name, so two entries with the same weaponName keep separate
// positions. The result is -1 without an inventory or when the weapon is not in it.
int WeaponScript::InventoryPosition() const {
  auto inventory = WeaponManager::instance.get();
  if (!inventory) return -1;
  const auto& all = inventory->allWeapons;
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].get() == this) return static_cast<int>(i);
  return -1;
}

bool WeaponScript::Running() const { return motor && motor->Running; }

void WeaponScript::CanRun() {
  // Only grants running; nothing here takes it back.
  if (motor) motor->canRun = true;
}

std::string WeaponScript::GameMode() const {
  auto match = RoomMultiplayerMenu::instance.get();
  // Outside a match the mode is an empty string, so callers can compare it without a null check.
  return match ? match->gameMode : std::string();
}

void WeaponScript::PlayOnSource(const platform::Ref<platform::AudioClip>& clip) {
  auto source = GetComponent<platform::AudioSource>();
  if (!source || !clip) return;
  // The clip has to be set first because Play takes no argument. If the source or the clip is
  // missing, the call above returns and the source is left as it was.
  source->clip = clip;
  source->Play();
}

}  // namespace game
