/*
 * Keeps the player's weapons as children of this object and decides which of them is shown. Awake
 * builds allWeapons from the loadout, and after that each change of weapon runs through the
 * SwitchWeapons routine, while index and SelectedWeapon move at once through Select. Knife and
 * grenade have fixed positions below or beside the guns and come out as a quick use, which leaves
 * index on the gun to return to. ReInit rebuilds the guns from the loadout held by ConnectMenu.
 * Leaving the object inactive breaks off its routines, so OnDisable and OnEnable mend the state
 * between them.
 */
#include "weapons/WeaponManager.h"

#include <algorithm>
#include <string>

#include "core/GameResources.h"
#include "hud/AmmoDisplay.h"
#include "hud/IngameInterface.h"
#include "match/ConnectMenu.h"
#include "match/RoomMultiplayerMenu.h"
#include "net/PlayerNetworkController.h"
#include "net/RoomProtocol.h"
#include "net/RoomScores.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/field_codec.h"
#include "platform/net/network.h"
#include "player/CharacterAnimation.h"
#include "vehicles/VehicleDetector.h"

namespace game {

namespace {

// Entries taken from the front of the catalogue: ten entries give the first four, three entries
// give three.
constexpr int kOfflineLoadoutSize = 4;

bool InRoom(platform::World& world) { return platform::net::Network::Of(world).client().InRoom(); }

struct Placement {
  const char* name;
  platform::vec3 position;
};
// Two guns whose models sit differently in hand when a match hands them out again.
constexpr Placement kRebuiltPlacements[] = {
    {"ACR", {0.185813f, -0.3198575f, 0.4686956f}},
    {"MPA1", {0.1858127f, -0.3198575f, 0.430793f}},
};
constexpr platform::vec3 kRebuiltScale{0.9244428f, 0.9244426f, 0.9244428f};

}  // namespace

void WeaponManager::Describe(platform::TypeInfo<WeaponManager>& t) {
  t.field("throwNadeSpeed", &WeaponManager::throwNadeSpeed)
      .field("fireKnifeSpeed", &WeaponManager::fireKnifeSpeed)
      .field("SwitchTime", &WeaponManager::SwitchTime)
      .field("takeInAudio", &WeaponManager::takeInAudio);
}
PLATFORM_COMPONENT(WeaponManager);

// Builds the inventory and takes the first gun in hand. Update does nothing before Initialized is
// set at the end.
void WeaponManager::Awake() {
  auto resources = GameResources::instance.get();
  auto connect = ConnectMenu::instance.get();
  std::vector<Weapon> loadout;
  if (OfflineOrSurvival()) {
    if (resources) {
      const auto& catalogue = resources->GameWeapons;
      loadout.assign(catalogue.begin(), catalogue.begin() + std::min<size_t>(catalogue.size(), kOfflineLoadoutSize));
    } else {
      world().log().Error("the weapon inventory found no weapon catalogue");
    }
    // Stored because ReInit rebuilds from ConnectMenu's loadout, in this mode too.
    if (connect) connect->Loadout = loadout;
  } else if (connect) {
    loadout = connect->Loadout;
  } else {
    world().log().Error("the weapon inventory found no loadout");
  }
  index = kFirstGun;
  allWeapons.clear();
  DestroyChildren();
  // A weapon that could not be created stays in the list as null, so that positions keep matching
  // the loadout.
  for (const auto& entry : loadout) allWeapons.push_back(Create(entry));
  CollectAndPutAway();
  // Replaces the template's count: offline and in Survival the player starts without grenades.
  if (OfflineOrSurvival())
    if (auto grenade = Entry(kGrenade)) grenade->grenadeLauncher.ammoCount = 0;
  TakeFirstWeapon(Entry(kFirstGun));
  Initialized = true;
}

void WeaponManager::Start() {
  instance = Self<WeaponManager>();
  ShowGrenadeCount();
}

// Deactivated (the player took a seat), the inventory loses its routines with its object. What they were to
// end ends here: the quick use, the hands' action, and a switch cut short, whose gun is taken in again when
// the inventory is back.
void WeaponManager::OnDisable() {
  // With only the component switched off the object is still active, and nothing has to be ended.
  if (gameObject().activeInHierarchy()) return;
  // Read before the flag is cleared below. A false canSwitch means that a switch is still in its
  // wait.
  if (UsingKnifeOrNade || !canSwitch) interrupted_ = true;
  UsingKnifeOrNade = false;
  ClearHands();
}

void WeaponManager::OnEnable() {
  // The first activation, and a return with nothing cut short, keep the weapons as they are.
  if (!interrupted_) return;
  interrupted_ = false;
  HideAllWeapons();
  // Select has already moved index to the target of a broken-off switch, so the new gun comes up;
  // a quick use never moved it, so the former gun does.
  TakeFirstWeapon(Entry(index));
}

void WeaponManager::Update() {
  const auto& input = world().input();
  // Ahead of the pause test, so that automatic fire can be toggled while time stands still.
  if (input.GetKeyDown("O")) autoFire(!autoFire());
  if (world().time().timeScale() < 0.01f || !Initialized) return;
  if (auto detector = VehicleDetector::instance.get();
      detector && (detector->mode == VehicleDetector::CameraMode::VehicleChase ||
                   detector->mode == VehicleDetector::CameraMode::HelicopterChase)) {
    inVehicle = true;
    return;
  }
  if (inVehicle) {
    // Runs once, in the first frame after the chase camera is left, to show the gun in hand again.
    if (auto current = Entry(index)) current->gameObject().SetActive(true);
    inVehicle = false;
  }
  if (auto current = Entry(index)) SelectedWeapon = current;
  // A reload blocks the switch keys, as does having nothing to switch to.
  if (allWeapons.size() < 2 || (SelectedWeapon && SelectedWeapon->isReload)) return;
  auto match = RoomMultiplayerMenu::instance.get();
  if (match && match->buyGunMenu && match->buyGunMenu->activeInHierarchy()) return;
  float wheel = input.GetAxis("Mouse ScrollWheel");
  if (wheel > 0 || input.GetKeyDown("M") || input.GetKeyDown("Alpha2")) NextGun();
  if (wheel < 0 || input.GetKeyDown("N") || input.GetKeyDown("Alpha1")) PreviousGun();
}

// Steps to the next position and wraps to the first gun at the end of the list or at an empty
// entry: with two guns, kFirstGun + 1 leads back to kFirstGun. Switch must come before Select,
// which overwrites the index that names the gun to put away.
void WeaponManager::NextGun() {
  int next = index + 1;
  if (!Entry(next)) next = kFirstGun;
  Switch(Entry(index), Entry(next));
  Select(next);
}

void WeaponManager::PreviousGun() {
  if (index - 1 >= kFirstGun && Entry(index - 1)) {
    Switch(Entry(index), Entry(index - 1));
    Select(index - 1);
    return;
  }
  // Wraps from the first gun to the last entry; the maximum keeps the result from falling among
  // the positions before the guns when the list is short.
  int last = std::max(static_cast<int>(allWeapons.size()) - 1, kFirstGun);
  Switch(Entry(index), Entry(last));
  Select(last);
}

// Puts one weapon away and brings out the other after SwitchTime, with canSwitch false in between.
// The references are taken by value because the routine lives on after the call that started it.
platform::Routine WeaponManager::SwitchWeapons(platform::Ref<WeaponScript> current, platform::Ref<WeaponScript> next) {
  canSwitch = false;
  if (current && current->gameObject().activeInHierarchy())
    current->gameObject().SendMessage(protocol::message::deselectWeapon);
  co_await platform::WaitForSeconds(SwitchTime);
  PlayTakeIn();
  // Hiding comes before showing, so that a switch from a gun to itself, as NextGun does with a
  // single gun, still ends with it visible.
  if (current) current->gameObject().SetActive(false);
  if (next) {
    next->gameObject().SetActive(true);
    next->gameObject().SendMessage(protocol::message::selectWeapon);
  }
  canSwitch = true;
}

// Brings a weapon out at once, with no wait and nothing to put away. A null weapon still sets
// canSwitch, so the inventory is not left locked.
void WeaponManager::TakeFirstWeapon(platform::Ref<WeaponScript> next) {
  PlayTakeIn();
  if (next) {
    next->gameObject().SetActive(true);
    next->gameObject().SendMessage(protocol::message::selectWeapon);
  }
  canSwitch = true;
}

// Switches to a gun by position; empty entries and positions outside kFirstGun to kLastTouchSlot
// are ignored.
void WeaponManager::TouchSwitchWeapon(int id) {
  if (id < 0 || id >= static_cast<int>(allWeapons.size())) return;
  if (!allWeapons[id] || id < kFirstGun || id > kLastTouchSlot) return;
  platform::Ref<WeaponScript> current = Entry(index);
  // During a quick use index still names the gun, so the weapon to put away is looked up: the
  // knife if it is shown, otherwise the grenade.
  if (UsingKnifeOrNade) {
    auto knife = Entry(kKnife);
    current = knife && knife->gameObject().activeSelf() ? knife : Entry(kGrenade);
  }
  Switch(current, allWeapons[id]);
  // Only a switch that starts moves the selection, or two guns would end up in hand.
  Select(id);
}

void WeaponManager::HideAllWeapons() {
  for (const auto& weapon : allWeapons)
    if (weapon) weapon->gameObject().SetActive(false);
}

// Hands the weapons out again from the loadout. In a room outside Survival just the guns are
// replaced, and knife and grenade stay with their state; otherwise the whole inventory is rebuilt.
void WeaponManager::ReInit() {
  auto connect = ConnectMenu::instance.get();
  if (!connect) {
    world().log().Error("the weapon inventory found no loadout to rebuild from");
    return;
  }
  const auto& loadout = connect->Loadout;
  if (!OfflineOrSurvival()) {
    // The higher position goes first: erasing the lower one would move the second gun down into
    // its place.
    for (int position : {kFirstGun + 1, kFirstGun}) {
      if (position >= static_cast<int>(allWeapons.size())) continue;
      if (allWeapons[position]) world().DestroyImmediate(allWeapons[position]->gameObject());
      allWeapons.erase(allWeapons.begin() + position);
    }
    if (loadout.size() > kFirstGun) allWeapons.push_back(Create(loadout[kFirstGun]));
    // Exactly two guns. With a loadout of any other size at most the first gun is created.
    bool twoGuns = loadout.size() == kFirstGun + 2;
    if (twoGuns) {
      auto second = Create(loadout[kFirstGun + 1]);
      // Overrides the pose that Create gave the second gun, for the models named in the table.
      for (const auto& placement : kRebuiltPlacements) {
        if (!second || loadout[kFirstGun + 1].Name != placement.name) continue;
        auto& pose = second->transform();
        pose.SetLocalPosition(placement.position);
        pose.SetLocalRotation(platform::kIdentity);
        pose.SetLocalScale(kRebuiltScale);
      }
      allWeapons.push_back(second);
    }
    index = twoGuns ? kFirstGun + 1 : kFirstGun;
    TakeFirstWeapon(Entry(index));
    // The fresh copies have not been put away by CollectAndPutAway on this path, so the weapons
    // not in hand are hidden here.
    for (int i = 0; i < static_cast<int>(allWeapons.size()); ++i)
      if (i != index && allWeapons[i]) allWeapons[i]->gameObject().SetActive(false);
    if (auto ammo = AmmoDisplay::instance.get()) ammo->SetGuns();
    return;
  }
  index = kFirstGun + 1;
  auto grenade = Entry(kGrenade);
  // Read before the list is cleared and written to the new grenade at the end, since the fresh
  // copy starts with its template's count.
  int grenades = grenade ? grenade->grenadeLauncher.ammoCount : 0;
  allWeapons.clear();
  DestroyChildren();
  for (const auto& entry : loadout) allWeapons.push_back(Create(entry));
  CollectAndPutAway();
  if (auto ammo = AmmoDisplay::instance.get()) ammo->SetGuns();
  TakeFirstWeapon(Entry(index));
  if (auto rebuilt = Entry(kGrenade)) rebuilt->grenadeLauncher.ammoCount = grenades;
}

// The setting lives in GameResources: without it this reads false and a write is dropped.
bool WeaponManager::autoFire() const {
  auto resources = GameResources::instance.get();
  return resources && resources->autofire();
}

void WeaponManager::autoFire(bool value) {
  if (auto resources = GameResources::instance.get()) resources->autofire(value);
}

// Brings out the knife or grenade without Select, so that index keeps the gun to come back to. The
// flag tells TouchSwitchWeapon what is in hand.
void WeaponManager::StartQuickUse(int entry) {
  UsingKnifeOrNade = true;
  Switch(Entry(index), Entry(entry));
  // Timed from here rather than from the gun's take-out clip, which a gun without
  // animations never plays.
  StartRoutine(EndQuickUse());
}

platform::Routine WeaponManager::EndQuickUse() {
  co_await platform::WaitForSeconds(kQuickUseTime);
  UsingKnifeOrNade = false;
}

// Returns to the gun that index still names. UsingKnifeOrNade has to be set when the wait ends for
// TouchSwitchWeapon to put the grenade away rather than the gun.
platform::Routine WeaponManager::WaitForNade() {
  co_await platform::WaitForSeconds(kGrenadeReturnDelay);
  TouchSwitchWeapon(index);
}

platform::Routine WeaponManager::WaitForKnifeFire() { return ClearHandsAnimation(kKnifeHit); }

platform::Routine WeaponManager::WaitForNadeFire() { return ClearHandsAnimation(kThrowNade); }

// Clears the hands' action 0.4 s before its clip ends: 1.2 s at speed 1.5 lasts 0.8 s, so the wait
// is 0.4 s. A missing or shorter clip clears at once, and speed 0 falls back to the plain length
// to avoid a division by zero. Outside a room nothing is cleared.
platform::Routine WeaponManager::ClearHandsAnimation(const char* action) {
  if (!InRoom(world())) co_return;
  auto network = GetComponentInParent<PlayerNetworkController>(true);
  if (!network || !network->characterAnimation) co_return;
  float wait = 0;
  if (auto clips = network->characterAnimation->GetComponent<platform::Animation>())
    if (const auto* state = clips->State(action))
      wait = (state->speed != 0 ? state->length / state->speed : state->length) - 0.4f;
  if (wait > 0) co_await platform::WaitForSeconds(wait);
  ClearHands();
}

void WeaponManager::ClearHands() {
  auto network = GetComponentInParent<PlayerNetworkController>(true);
  if (network && network->characterAnimation) network->characterAnimation->animationForHands.clear();
}

void WeaponManager::Switch(const platform::Ref<WeaponScript>& current, const platform::Ref<WeaponScript>& next) {
  StartRoutine(SwitchWeapons(current, next));
}

// An empty entry still moves index but leaves SelectedWeapon on the former weapon.
void WeaponManager::Select(int position) {
  index = position;
  // At once rather than next frame, so that nothing reads the gun being put away as the one in hand.
  if (auto entry = Entry(position)) SelectedWeapon = entry;
}

// Null for a position outside the list as well as for a weapon that could not be created, so
// callers test the result instead of the range.
platform::Ref<WeaponScript> WeaponManager::Entry(int position) const {
  if (position < 0 || position >= static_cast<int>(allWeapons.size())) return nullptr;
  return allWeapons[position];
}

platform::Ref<WeaponScript> WeaponManager::Create(const Weapon& entry) {
  if (!entry.Template) {
    world().log().Error("the weapon \"" + entry.Name + "\" has no template");
    return nullptr;
  }
  auto& copy = world().Instantiate(*entry.Template, transform().position() + entry.OffsetFromCamera,
                                   platform::kIdentity, &transform());
  auto weapon = copy.GetComponent<WeaponScript>();
  // The copy remains a child even then; CollectAndPutAway hides it, because it goes through the
  // children and not just through allWeapons.
  if (!weapon) world().log().Error("the template of \"" + entry.Name + "\" has no WeaponScript");
  return weapon;
}

void WeaponManager::CollectAndPutAway() {
  auto& self = transform();
  // Components of inactive children are gathered while they are shown for a moment.
  for (int i = 0; i < self.childCount(); ++i) self.GetChild(i).gameObject().SetActive(true);
  availableWeapons = gameObject().GetComponentsInChildren<WeaponScript>(true);
  for (int i = 0; i < self.childCount(); ++i) self.GetChild(i).gameObject().SetActive(false);
  HideAllWeapons();
}

void WeaponManager::DestroyChildren() {
  // Gathered first, so that the loop over child positions is finished before a removal can shift
  // them.
  std::vector<platform::GameObject*> children;
  for (int i = 0; i < transform().childCount(); ++i) children.push_back(&transform().GetChild(i).gameObject());
  for (auto* child : children) world().Destroy(*child);
}

void WeaponManager::ShowGrenadeCount() {
  auto hud = IngameInterface::instance.get();
  auto grenade = Entry(kGrenade);
  if (hud && hud->nadeCount && grenade) hud->nadeCount->text = std::to_string(grenade->grenadeLauncher.ammoCount);
}

void WeaponManager::PlayTakeIn() {
  auto source = GetComponent<platform::AudioSource>();
  if (source && takeInAudio) source->PlayOneShot(*takeInAudio);
}

bool WeaponManager::OfflineOrSurvival() const {
  // The mode is asked for only inside a room; Survival is then treated like offline play.
  return !InRoom(world()) || room::IsMode(world(), protocol::mode::Survival);
}

}  // namespace game
