// Shots replayed on other clients: the owner's weapon reports each shot, and every other client repeats it on
// the owner's third-person weapon with bullets and grenades that never harm.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/GameResources.h"
#include "match/ConnectMenu.h"
#include "net/RoomProtocol.h"
#include "net/WeaponSync.h"
#include "net/replication_match.h"
#include "platform/audio.h"
#include "platform/physics/rigidbody.h"
#include "player/CharacterAnimation.h"
#include "weapons/Bullet.h"
#include "weapons/Projectile.h"
#include "weapons/WeaponManager.h"

namespace game::testing {
namespace {

using platform::vec3;

// The pointers are borrowed from the world, so use them before stepping on: a bullet that has
// struck may be gone by then.
std::vector<Bullet*> Bullets(platform::TestWorld& w) {
  std::vector<Bullet*> found;
  for (auto& b : w.FindObjectsOfType<Bullet>()) found.push_back(b.get());
  return found;
}
// Counts every play since the last ClearRecord, so a test clears the record just before the shot
// it wants to count.
int Played(platform::TestWorld& w, const std::string& clip) {
  int n = 0;
  for (const auto& voice : w.system<platform::AudioSystem>().played()) n += voice.clipName == clip;
  return n;
}
float DegreesBetween(vec3 a, vec3 b) {
  // Rounding can lift the dot product of two unit vectors just above 1, where acos gives NaN,
  // hence the clamp. Neither vector may be zero, as normalizing it gives NaN too.
  return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

// Alice shoots down a clear lane; Bob sees her character with the weapon she holds.
class Range : public ReplicationTest {
 protected:
  void SetUp() override {
    alice = &Play("alice", 1, protocol::mode::DM);
    bob = &Play("bob", 2, protocol::mode::DM);
    Place(*alice, "alice", vec3(-25, 0.1f, 15), 90);
  }
  PlayerNetworkController& AliceOwn() { return Copy(*alice, "alice"); }
  // Alice takes the weapon in hand, after the knife and the grenade; Bob's model of it.
  WeaponSync& Holds(const char* weapon) {
    std::vector<Weapon> loadout;
    // The loadout follows the order of GameWeapons, not that of the names. Asking for "Knife" or
    // "Grenade" would add that entry twice, as it matches two names.
    for (const auto& entry : Local(*alice, GameResources::instance)->GameWeapons)
      for (const char* name : {"Knife", "Grenade", weapon})
        if (entry.Name == name) loadout.push_back(entry);
    Local(*alice, ConnectMenu::instance)->Loadout = loadout;
    // Must come after the loadout is set, as the inventory is built anew from it. The wait that
    // follows lets the weapon reach Alice's hand and Bob's copy of her.
    Local(*alice, WeaponManager::instance)->ReInit();
    StepSeconds(1.5f);
    PlayerNetworkController& copy = Copy(*bob, "alice");
    // ASSERT macros return without a value, so they cannot be used in a function that returns a
    // reference; aborting keeps a null weapon from being dereferenced.
    if (!copy.currentActiveWeapon) std::abort();
    return *copy.currentActiveWeapon->GetComponent<WeaponSync>();
  }
  // Sends the relay itself, with no shot fired, so a test can pass any kind and value. Whether
  // bullets came is ignored: when none are due, this just waits out the 12 steps.
  void Relay(const std::string& kind, float value) {
    alice->MakeCurrent();
    protocol::SyncWeaponsRPC.Send(ViewOf(AliceOwn()), kind, value);
    ArrivesAt(*bob);
  }
  // Steps until the client shows replayed bullets, before any can have struck the ground.
  bool ArrivesAt(platform::TestWorld& w) { return StepUntil([&] { return !Bullets(w).empty(); }, 12); }

  platform::TestWorld* alice = nullptr;
  platform::TestWorld* bob = nullptr;
};

TEST_F(Range, AShotOfTheOwnersGunIsRepeatedOnOtherClientsWithAHarmlessBulletAndItsSound) {
  WeaponSync& pistol = Holds("Pistol");
  alice->MakeCurrent();
  WeaponManager& inventory = *WeaponManager::instance.get();
  ASSERT_EQ(inventory.SelectedWeapon->weaponName, "Pistol");
  // Lets the sounds of taking the weapon in hand pass before the records are cleared.
  StepSeconds(1);
  alice->system<platform::AudioSystem>().ClearRecord();
  bob->system<platform::AudioSystem>().ClearRecord();

  alice->input().TapMouseButton(0);
  ASSERT_TRUE(ArrivesAt(*bob));
  std::vector<Bullet*> own = Bullets(*alice);
  ASSERT_EQ(own.size(), 1u);
  EXPECT_TRUE(own[0]->doDamage);
  std::vector<Bullet*> replays = Bullets(*bob);
  ASSERT_EQ(replays.size(), 1u);
  EXPECT_FALSE(replays[0]->doDamage) << "only the shooter's own bullet harms";
  EXPECT_FALSE(replays[0]->firedByAi);
  // Measured from the muzzle of Bob's copy, not of Alice's own gun; the 0.01 over 2 degrees is
  // room for rounding.
  EXPECT_LE(DegreesBetween(replays[0]->velocity, pistol.firePoint->forward()), 2.01f)
      << "along the copy's muzzle, within the owner's unaimed spread";
  EXPECT_EQ(Played(*bob, "PistolFire"), 1);
}

TEST_F(Range, OnlyTheShootersOwnBulletHurtsTheReplaysOnTheOtherClientsStrikeHarmlessly) {
  auto& carol = Play("carol", 1, protocol::mode::DM);
  Holds("Pistol");
  WeaponScript& pistol = *Local(*alice, WeaponManager::instance)->SelectedWeapon;
  // Without spread the shot goes straight down the muzzle line, so the hit does not depend on
  // chance.
  pistol.machineGun.NoAimErrorAngle = pistol.machineGun.AimErrorAngle = 0;
  // Carol stands with her head in the line of Alice's muzzle, on every client.
  vec3 muzzle = pistol.firePoint->transform().position();
  Place(carol, "carol", vec3(muzzle.x + 15, 0.1f, muzzle.z), -90);
  for (auto* w : {alice, bob, &carol}) w->system<platform::AudioSystem>().ClearRecord();

  alice->input().TapMouseButton(0);
  StepSeconds(0.5f);
  // 100 less 20 and 30 leaves 50. If a replay on Bob's or Carol's client did harm as well, more
  // would be missing, and the clients might disagree.
  for (auto* w : {alice, bob, &carol}) EXPECT_EQ(Copy(*w, "carol").playerDamage->currentHp, 50) << "one head shot: 20 and the head's 30";
  EXPECT_EQ(Played(*bob, "PistolFire"), 1) << "Bob's client replayed the shot";
  EXPECT_EQ(Played(carol, "PistolFire"), 1);
}

TEST_F(Range, ARelayedShotgunShotMakesThatManyPelletsWithinThreeDegreesAndOneSound) {
  WeaponSync& shotgun = Holds("Shotgun");
  alice->MakeCurrent();
  // Called on the character instead of clicking, so the number of pellets is exactly the one given
  // here.
  AliceOwn().syncShotGun(8);
  ASSERT_TRUE(ArrivesAt(*bob));
  std::vector<Bullet*> pellets = Bullets(*bob);
  ASSERT_EQ(pellets.size(), 8u);
  for (Bullet* pellet : pellets) {
    EXPECT_FALSE(pellet->doDamage);
    EXPECT_LE(DegreesBetween(pellet->velocity, shotgun.firePoint->forward()), 3.01f);
  }
  EXPECT_EQ(Played(*bob, "ShotgunFire"), 1);
}

TEST_F(Range, ALaunchedGrenadeIsRepeatedAsRemoteButAThrownHandGrenadeIsNot) {
  platform::GameObject& hand = Copy(*bob, "alice").thirdPersonWeapons->Find("Grenade")->gameObject();
  // Switched on for this message alone: an inactive object might ignore it, and the check for no
  // projectiles would then prove nothing.
  hand.SetActive(true);
  bob->MakeCurrent();
  hand.SendMessage(protocol::message::syncGrenadeLauncher, 20.0f);
  Settle();
  EXPECT_TRUE(bob->FindObjectsOfType<Projectile>().empty()) << "hand grenades travel as networked objects";
  hand.SetActive(false);

  WeaponSync& launcher = Holds("GrenadeLauncher");
  alice->MakeCurrent();
  AliceOwn().syncGrenadeLauncher(20);
  Settle();
  auto grenades = bob->FindObjectsOfType<Projectile>();
  ASSERT_EQ(grenades.size(), 1u);
  EXPECT_TRUE(grenades[0]->isRemote);
  vec3 flight = grenades[0]->GetComponent<platform::Rigidbody>()->velocity();
  // At 20 forward, 25 degrees leaves room for a falling speed of about 9.3, which is 20 times the
  // tangent of 25.
  EXPECT_LE(DegreesBetween(flight, launcher.firePoint->forward()), 25) << "launched forward, falling since";
  // With a level muzzle the fall is at right angles to forward and drops out of the dot product,
  // leaving the launch speed.
  EXPECT_NEAR(glm::dot(flight, launcher.firePoint->forward()), 20, 0.05f)
      << "at the launch speed, as the shooter's own grenade left";
  EXPECT_EQ(Played(*bob, "LauncherFire"), 1);
}

TEST_F(Range, ASecondShotWithinTheFlashTakesOverItsStop) {
  WeaponSync& pistol = Holds("Pistol");
  platform::ParticleSystem& flash = *pistol.muzzleFlashParticle;
  flash.loop = true;  // stays lit until stopped
  bob->MakeCurrent();
  // Sent straight to the weapon on Bob's client, so no network delay blurs the timing, which is
  // counted in steps of a sixtieth of a second.
  pistol.gameObject().SendMessage(protocol::message::syncMachineGun, 0.0f);
  EXPECT_TRUE(flash.isPlaying());
  Step();
  pistol.gameObject().SendMessage(protocol::message::syncMachineGun, 0.0f);
  Step(2);
  EXPECT_TRUE(flash.isPlaying()) << "0.05 s after the first shot, 0.033 s after the second";
  // Now four steps, about 0.067 s, after the second shot, whose own stop must have come.
  Step(2);
  EXPECT_FALSE(flash.isPlaying());
  EXPECT_EQ(Bullets(*bob).size(), 2u);
}

TEST_F(Range, ABotsShotIsMarkedAsFiredByAi) {
  WeaponSync& pistol = Holds("Pistol");
  bob->MakeCurrent();
  // The argument is what marks the bullet: a relayed shot of a player leaves firedByAi false, as
  // the first test checks.
  pistol.Fire(true);
  std::vector<Bullet*> shots = Bullets(*bob);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_TRUE(shots[0]->firedByAi);
  EXPECT_FALSE(shots[0]->doDamage);
}

TEST_F(Range, RelayedShotsThatAPeerCouldAbuseAreBoundedOrDropped) {
  Holds("Shotgun");
  struct Case {
    const char* kind;
    float value;
    size_t bullets;
    // Null where no message is checked: too many pellets are cut to the limit and a negative count
    // makes none.
    const char* error;  // on Bob's client
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Case& c : {Case{"syncShotGun", 1e9f, WeaponSync::kMaxRelayedPellets, nullptr},
                        Case{"syncShotGun", -3, 0, nullptr},
                        Case{"syncShotGun", nan, 0, "dropped \"syncShotGun\" with a value that is not a number"},
                        Case{"Fire", 1, 0, "dropped a relayed shot of unknown kind \"Fire\""}}) {
    SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.value));
    bob->log().Clear();
    Relay(c.kind, c.value);
    EXPECT_EQ(Bullets(*bob).size(), c.bullets);
    if (c.error) {
      EXPECT_TRUE(bob->log().Contains(c.error));
    }
    // Leftover bullets would be counted in the next case and would end its wait at once; the step
    // lets the destruction take effect.
    for (Bullet* b : Bullets(*bob)) bob->Destroy(b->gameObject());
    Step();
  }

  // A relay that names its kind as a number, and one sent by a player for another's character.
  platform::TestWorld& carol = Play("carol", 1, protocol::mode::DM);
  Settle();
  // Without a weapon in hand on Carol's client, the last check would pass even if Bob's call were
  // accepted.
  ASSERT_TRUE(Copy(carol, "alice").currentActiveWeapon) << "Carol sees the shotgun in hand";
  bob->log().Clear();
  alice->MakeCurrent();
  // Calls by name because the typed Send takes the kind as a string; here the number 5 stands in
  // its place and no receiver matches.
  AliceOwn().GetComponent<platform::net::NetworkView>()->RPC(protocol::SyncWeaponsRPC.name,
                                                              protocol::SyncWeaponsRPC.target, 5, 8.0f);
  Settle();
  EXPECT_TRUE(bob->log().Contains("no receiver takes these arguments"));
  bob->MakeCurrent();
  // Bob sends on his copy of Alice's character, whose view is hers, so Carol's client must refuse
  // the call before any pellet is made.
  protocol::SyncWeaponsRPC.Send(ViewOf(Copy(*bob, "alice")), protocol::message::syncShotGun, 8.0f);
  Settle();
  EXPECT_TRUE(carol.log().Contains("dropped \"SyncWeaponsRPC\" on view"));
  EXPECT_TRUE(Bullets(carol).empty()) << "Bob cannot fire Alice's gun";
}

}  // namespace
}  // namespace game::testing
