// Player characters in a room of client worlds on one in-process room server: what every client sees of the
// other players' characters, and what the rules of teams make of them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/GameResources.h"
#include "net/DrawPlayerName.h"
#include "net/RoomProtocol.h"
#include "net/WaveHumanSpectatorManager.h"
#include "net/replication_match.h"
#include "platform/animation.h"
#include "platform/field_codec.h"
#include "platform/net/network.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/ui/gui.h"
#include "player/CharacterAnimation.h"
#include "player/FPScontroller.h"
#include "player/PlayerDamage.h"
#include "vehicles/VehicleDetector.h"
#include "weapons/WeaponManager.h"

namespace game::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using platform::vec3;
namespace mode = protocol::mode;

// Changes a character on its owner's client and reads what becomes of it on the others.
// Copy(world, name) leads from a client world to one player's character in that world, so many
// checks set the result for the owner's world beside the result for another. Frames have to be
// stepped between a change and a check on another client, because the state travels in a stream
// that each copy reads. PlayerCopies holds the cases with Alice and Bob, while rules that differ
// by mode run as parameterised suites with a table of expected outcomes.
constexpr const char* kLabel = "SPAWN PROTECTION ACTIVE";

// Compares shownText, which has the words without markup; the item's text field still carries the
// size and colour tags and would not match. Each match adds 1, so a notice drawn twice would give
// 2.
int Labels(platform::TestWorld& w) {
  int n = 0;
  for (const auto& item : w.system<platform::gui::GuiSystem>().drawn()) n += item.shownText == kLabel;
  return n;
}
// Takes the direct children of the weapon holder whose own switch is on. Returning a list lets a
// test notice two weapons shown at once as well as none.
std::vector<std::string> ShownWeapons(PlayerNetworkController& copy) {
  std::vector<std::string> shown;
  auto& weapons = *copy.thirdPersonWeapons;
  for (int i = 0; i < weapons.childCount(); ++i)
    if (weapons.GetChild(i).gameObject().activeSelf()) shown.push_back(weapons.GetChild(i).gameObject().name());
  return shown;
}

// Writes whatever it is given into its object's stream, as a modified client could.
class StreamSaboteur : public platform::Behaviour, public platform::net::StreamObserver {
 public:
  // Sent in this order at each write. The list is not cleared afterwards, so the same update goes
  // out again until a test replaces it; an empty list sends nothing.
  platform::Args values;
  void OnSerializeNetworkView(platform::net::Stream& stream, const platform::CallInfo&) override {
    // One callback serves both directions of the stream, and values may be sent only while it is
    // writing.
    if (stream.isWriting())
      for (const auto& v : values) stream.SendNext(v);
  }
};
PLATFORM_COMPONENT(StreamSaboteur);

// Alice on the first team and Bob on the second, each with a character.
class PlayerCopies : public ReplicationTest {
 protected:
  // Alice joins before Bob, so Bob's client has to learn of her as a latecomer. Call this before
  // AliceOwn, AliceOnBob or ScriptBody, which dereference the world pointers set here. The
  // parameter hides the namespace alias of the same name inside this method.
  void Meet(const char* mode) {
    alice = &Play("alice", 1, mode);
    bob = &Play("bob", 2, mode);
    Settle();
  }
  PlayerNetworkController& AliceOwn() { return Copy(*alice, "alice"); }
  PlayerNetworkController& AliceOnBob() { return Copy(*bob, "alice"); }
  // Alice's body animation, stopped so that the test says what it reports.
  CharacterAnimation& ScriptBody() {
    CharacterAnimation& body = *AliceOwn().characterAnimation;
    body.SetEnabled(false);
    return body;
  }

  // Null until Meet has run. Tests that use Fresh declare local references called alice and bob,
  // which hide these two members.
  platform::TestWorld* alice = nullptr;
  platform::TestWorld* bob = nullptr;
};

TEST_F(PlayerCopies, TheOwnersCopyPlaysInTheFirstPersonAndTheOthersShowTheBody) {
  Meet(mode::TDM);
  PlayerNetworkController& own = AliceOwn();
  const platform::Transform& ownRoot = own.transform();
  EXPECT_TRUE(own.playerIsOurs);
  EXPECT_EQ(own.gameObject().tag(), "Player");
  EXPECT_TRUE(ownRoot.Find("LookObj")->gameObject().activeSelf());
  EXPECT_TRUE(own.GetComponent<FPScontroller>());
  EXPECT_FALSE(ownRoot.Find("Body/Model")->gameObject().activeSelf()) << "the owner sees no body of its own";
  EXPECT_FALSE(own.drawPlayerName) << "nor its own nameplate";
  EXPECT_FALSE(own.headLookController);
  // Alice's world also holds a copy of Bob's character, so the world's one inventory must be the
  // one under her own.
  EXPECT_EQ(Local(*alice, WeaponManager::instance).get(), own.GetComponentInChildren<WeaponManager>().get());

  PlayerNetworkController& copy = AliceOnBob();
  const platform::Transform& copyRoot = copy.transform();
  EXPECT_FALSE(copy.playerIsOurs);
  EXPECT_EQ(copy.gameObject().tag(), "Remote");
  EXPECT_FALSE(copyRoot.Find("LookObj")->gameObject().activeSelf());
  EXPECT_FALSE(copyRoot.Find("Capsule")->gameObject().GetComponent<platform::Collider>())
      << "bot fire is judged on the owner's client, and other players' shots reach the hit boxes";
  EXPECT_FALSE(copy.GetComponent<FPScontroller>()) << "the motor runs on the owner only";
  EXPECT_FALSE(copy.GetComponentInChildren<VehicleDetector>(true)->enabled());
  EXPECT_TRUE(copyRoot.Find("Body/Model")->gameObject().activeInHierarchy());
  EXPECT_TRUE(copy.headLookController);
  std::vector<std::string> shifted;
  for (auto& object : copy.objectsToShiftOnEnterExitVehicle) shifted.push_back(object->name());
  EXPECT_THAT(shifted, UnorderedElementsAre("Capsule", "Head", "Chest", "Legs"))
      << "the hit boxes go with the body when seated";

  // Each character announced itself as living, and the room keeps the announcement for those who come later;
  // every client lists both as live characters.
  auto living = [](platform::TestWorld& w) {
    std::vector<std::string> names;
    for (auto& player : Local(w, WaveHumanSpectatorManager::instance)->players) names.push_back(player->name());
    return names;
  };
  EXPECT_THAT(living(*alice), UnorderedElementsAre("alice", "bob"));
  EXPECT_THAT(living(*bob), UnorderedElementsAre("alice", "bob")) << "Alice announced herself before Bob came";
  for (auto* w : {alice, bob}) {
    std::vector<std::string> actors;
    for (auto& actor : Local(*w, GameResources::instance)->PlayerActors) actors.push_back(actor->name());
    EXPECT_THAT(actors, UnorderedElementsAre("alice", "bob"));
  }
  // Destroying the character on its owner's client must take it off the list in both worlds. The
  // size is asserted below because element 0 is read next, and own must not be used after this.
  alice->MakeCurrent();
  platform::net::Network::Of(*alice).Destroy(own.gameObject());
  Settle();
  for (auto* w : {alice, bob}) {
    auto& actors = Local(*w, GameResources::instance)->PlayerActors;
    ASSERT_EQ(actors.size(), 1u);
    EXPECT_EQ(actors[0]->name(), "bob");
  }
}

TEST_F(PlayerCopies, OtherCopiesFollowTheOwnersPositionAndLookSmoothly) {
  Meet(mode::DM);
  PlayerNetworkController& own = AliceOwn();
  PlayerNetworkController& copy = AliceOnBob();
  EXPECT_EQ(copy.name(), "alice") << "named after its player";
  EXPECT_LT(glm::distance(copy.transform().position(), own.transform().position()), 0.05f);

  // Turned before Place, because the checks on the copy follow Place directly, with no step of
  // their own between.
  own.lookTarget->SetRotation(platform::math::Euler(20, 90, 0));
  Place(*alice, "alice", vec3(6, 0.1f, -12), 90);
  EXPECT_LT(glm::distance(copy.transform().position(), own.transform().position()), 0.01f);
  EXPECT_NEAR(copy.transform().eulerAngles().y, 90, 0.5f);
  EXPECT_LT(glm::distance(copy.lookTarget->position(), own.lookTarget->position()), 0.05f);

  // A copy far from the streamed point closes 8 × frame time of the gap each frame; the look turns at once.
  float z = own.transform().position().z;
  // Only the copy is moved. The owner stays put, so the gap to close is exactly the 10 units added
  // here.
  copy.transform().SetPosition(own.transform().position() + vec3(0, 0, 10));
  copy.lookTarget->SetRotation(platform::kIdentity);
  Step();
  // At 60 frames a second one step closes 8/60 of the gap, about 1.33 of the 10 units, which
  // leaves the copy 8.67 units away.
  EXPECT_NEAR(copy.transform().position().z, z + 10 - 10 * 8.0f / 60.0f, 1e-3f);
  // A quaternion and its negative describe the same turn, so the absolute value of the dot product
  // is what must be 1.
  EXPECT_NEAR(std::abs(glm::dot(copy.lookTarget->rotation(), own.lookTarget->rotation())), 1, 1e-4f);
}

TEST_F(PlayerCopies, ACopyFacesTheOwnersWayAtEveryHeading) {
  Meet(mode::DM);
  PlayerNetworkController& own = AliceOwn();
  PlayerNetworkController& copy = AliceOnBob();
  // The headings lie on both sides of the wrap at 360, with 359 next to 0, and one is negative:
  // -135 is the same heading as 225.
  for (float yaw : {0.0f, 45.0f, 135.0f, 180.0f, 200.0f, 300.0f, 359.0f, -135.0f}) {
    SCOPED_TRACE(yaw);
    Place(*alice, "alice", vec3(6, 0.1f, -12), yaw);
    // The dot product is the cosine of half the angle between the two rotations, so 0.99999 allows
    // a difference of about half a degree.
    EXPECT_GT(std::abs(glm::dot(copy.transform().rotation(), own.transform().rotation())), 0.99999f);
  }
  // Turned by the mouse, as a player turns.
  for (int frame = 0; frame < 90; ++frame) {
    alice->input().MoveMouse(3.0f, 0.0f);
    Step();
  }
  // Gives the copy two seconds without further input to catch up with the turn. The limit of
  // 0.9999 below allows about 1.6 degrees.
  StepSeconds(2);
  EXPECT_GT(std::abs(glm::dot(copy.transform().rotation(), own.transform().rotation())), 0.9999f)
      << own.transform().eulerAngles().y << " seen as " << copy.transform().eulerAngles().y;
}

TEST_F(PlayerCopies, AFreshCharacterIsProtectedForFiveSecondsOnEveryClient) {
  auto& bob = Play("bob", 2, mode::TDM);
  // Fresh is used in place of Play because Alice must still be within her protection when the
  // checks begin. Bob is already in the room, so his client sees her spawn.
  auto& alice = Fresh("alice", 1, mode::TDM);
  PlayerNetworkController& own = Copy(alice, "alice");
  EXPECT_TRUE(own.IsSpawnProtected);
  EXPECT_TRUE(Copy(bob, "alice").IsSpawnProtected);
  EXPECT_EQ(Labels(alice), 1);
  EXPECT_EQ(Labels(bob), 0) << "only the owner reads the notice";
  const platform::gui::GuiItem& label = *alice.system<platform::gui::GuiSystem>().Find(kLabel);
  EXPECT_EQ(label.text, "<size=32><color=yellow>SPAWN PROTECTION ACTIVE</color></size>");
  EXPECT_EQ(label.rect.x, 5);
  // The screen is 1280 by 720. The box starts at y = 682 and is 50 high, so its lower edge runs 12
  // pixels past the bottom.
  EXPECT_EQ(label.rect.y, 720 - 38);
  EXPECT_EQ(label.rect.width, 1280 - 5);
  EXPECT_EQ(label.rect.height, 50);

  // Stops half a second short of the limit, and the next half second reaches it. The owner's flag
  // is checked at once, Bob's copy only after Settle, since the flag has to travel to him.
  StepSeconds(4.5f);
  EXPECT_TRUE(Copy(bob, "alice").IsSpawnProtected);
  StepSeconds(0.5f);
  EXPECT_FALSE(own.IsSpawnProtected);
  // The timer must rest at exactly 0, not at a small negative remainder of the last frame.
  EXPECT_EQ(own.SpawnProtectionTimer, 0);
  EXPECT_EQ(Labels(alice), 0);
  Settle();
  EXPECT_FALSE(Copy(bob, "alice").IsSpawnProtected);
}

TEST_F(PlayerCopies, InGunGameAFreshCharacterIsNotProtectedAtAll) {
  auto& bob = Play("bob", 2, mode::GunGame);
  auto& alice = Fresh("alice", 1, mode::GunGame);
  EXPECT_FALSE(Copy(alice, "alice").IsSpawnProtected);
  EXPECT_FALSE(Copy(bob, "alice").IsSpawnProtected);
  EXPECT_EQ(Labels(alice), 0);
}

TEST_F(PlayerCopies, OtherCopiesShowExactlyTheWeaponInTheOwnersHand) {
  Meet(mode::DM);
  PlayerNetworkController& copy = AliceOnBob();
  EXPECT_THAT(ShownWeapons(copy), ElementsAre("Pistol")) << "the first gun of the loadout";
  WeaponManager& inventory = *Local(*alice, WeaponManager::instance);
  inventory.TouchSwitchWeapon(3);
  // Leaves time for the switch to finish in Alice's hands and for the new weapon's name to reach
  // Bob.
  StepSeconds(1.5f);
  EXPECT_THAT(ShownWeapons(copy), ElementsAre("SMG"));
  ASSERT_TRUE(copy.currentActiveWeapon);
  EXPECT_EQ(copy.currentActiveWeapon->name(), "SMG");

  // Stepping runs both worlds, so Alice's is made current again before her inventory is called
  // directly.
  alice->MakeCurrent();
  inventory.StartQuickUse(WeaponManager::kKnife);
  // The knife is out only for a while, and three seconds later the SMG is back. Looking after each
  // step catches it where one fixed wait could miss it.
  EXPECT_TRUE(StepUntil([&] { return ShownWeapons(copy) == std::vector<std::string>{"Knife"}; }, 120))
      << "a quick stab shows the knife";
  StepSeconds(3);
  EXPECT_THAT(ShownWeapons(copy), ElementsAre("SMG"));

  // The body animation is stopped first, so this made-up name stays in place and is streamed. The
  // copy must then hide the SMG and clear its current weapon instead of keeping the last one it
  // knew.
  ScriptBody().activeWeapon = "Bazooka";
  Settle();
  EXPECT_THAT(ShownWeapons(copy), IsEmpty()) << "a weapon the model lacks shows none";
  EXPECT_FALSE(copy.currentActiveWeapon);
}

TEST_F(PlayerCopies, OtherCopiesPlayTheOwnersBodyAndHandsAnimations) {
  Meet(mode::DM);
  PlayerNetworkController& copy = AliceOnBob();
  // Set on the copy because the speed is not among the streamed values: Bob's client takes it from
  // its own settings once it is told that the movement is "Running".
  copy.animationSpeed.runSpeed = 1.5f;
  platform::Animation& body = *copy.headLookController->GetComponent<platform::Animation>();

  CharacterAnimation& owner = ScriptBody();
  owner.animationSyncHelper = "RunFront";
  owner.animationType = "Running";
  owner.animationForHands = "Reload";
  Settle();
  const platform::AnimationState& run = *body.State("RunFront");
  EXPECT_TRUE(body.IsPlaying("RunFront"));
  EXPECT_EQ(run.layer, 1);
  EXPECT_EQ(run.wrapMode, platform::WrapMode::Loop);
  EXPECT_FLOAT_EQ(run.speed, 1.5f);
  const platform::AnimationState& reload = *body.State("Reload");
  EXPECT_TRUE(body.IsPlaying("Reload")) << "the hands clip plays over the movement";
  // The hands clip lies on a higher layer than the movement clip on layer 1, which lets both play
  // at the same time.
  EXPECT_EQ(reload.layer, 4);
  EXPECT_EQ(reload.wrapMode, platform::WrapMode::Once);
  EXPECT_THAT(copy.mixedAnimations, Contains("Reload"));

  owner.animationSyncHelper = "CrouchFront";
  owner.animationType = "Crouch";
  owner.animationForHands = "Null";
  Settle();
  // Half a second is enough for the fade from running to crouching to end, so the old clip must
  // have stopped by then.
  StepSeconds(0.5f);
  EXPECT_TRUE(body.IsPlaying("CrouchFront"));
  EXPECT_FALSE(body.IsPlaying("RunFront")) << "cross-faded out";
  EXPECT_FLOAT_EQ(body.State("CrouchFront")->speed, 1);
  // Reload plays once and "Null" does not start it again, so after this further time it must have
  // run out by itself.
  StepSeconds(1.5f);
  EXPECT_FALSE(body.IsPlaying("Reload")) << "\"Null\" plays no hands clip";

  // A clip both bodies were given at run time is no part of the shipped list, and travels by its name.
  platform::Animation& ownerBody = *owner.GetComponent<platform::Animation>();
  for (platform::Animation* each : {&ownerBody, &body}) each->AddClip({"Wave", 2.0f, platform::WrapMode::Loop});
  owner.animationSyncHelper = "Wave";
  owner.animationType = "Walking";
  Settle();
  EXPECT_EQ(copy.currentAnimation, "Wave");
  EXPECT_TRUE(body.IsPlaying("Wave"));
}

TEST_F(PlayerCopies, AMalformedStateUpdateIsDroppedWholeWithOneErrorLineAndTheNextGoodOneIsTaken) {
  Meet(mode::DM);
  PlayerNetworkController& copy = AliceOnBob();
  // What the copy holds before the first bad update. Each bad update must leave these values as
  // they are.
  vec3 before = copy.correctPlayerPos;
  std::string weaponBefore = copy.currentWeaponName;
  // Alice's client replaced by one that writes what it likes into her character's stream.
  platform::GameObject& character = AliceOwn().gameObject();
  // Takes only the controller off the character. The object and its stream remain, and the
  // component added next writes into that stream. The object is fetched beforehand because
  // AliceOwn finds it through the controller.
  alice->Destroy(AliceOwn());
  auto& saboteur = character.AddComponent<StreamSaboteur>();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Builds a full update of eleven values and leaves open the three that the cases spoil. With
  // good arguments the same update is accepted further down, so a refusal can only come from the
  // spoilt value.
  auto update = [](platform::Value position, platform::Value rotation, platform::Value protectedNow) {
    return platform::Args{position, rotation, std::string("mallory"), vec3(0), platform::kIdentity,
                          std::string(protocol::kTeam2Name), std::string("RunFront"), std::string("Reload"),
                          std::string("SMG"), std::string("Running"), protectedNow};
  };
  platform::Args unknownClip = update(vec3(1, 0, 1), platform::kIdentity, false);
  // Index 6 is the place of the body clip, "RunFront" in the update built above, which may travel
  // as a number instead of a name.
  unknownClip[6] = 999;  // a place past the list of names both ends know
  std::vector<platform::Args> malformed = {
      {vec3(1, 2, 3), platform::kIdentity, std::string("mallory")},  // too few values
      update(std::string("here"), platform::kIdentity, false),        // a text for the position
      update(vec3(nan, 0, 0), platform::kIdentity, false),            // not a point
      update(vec3(1, 0, 1), platform::quat(0, 0, 0, 0), false),       // not a rotation
      update(vec3(1, 0, 1), platform::kIdentity, 1.5f),               // a number for a flag
      unknownClip};
  // The six bad updates follow each other with no good one between them. They count as one run,
  // which is why a single log line is expected below.
  for (const auto& values : malformed) {
    saboteur.values = values;
    Settle();
  }
  // In the case with 1.5 for the flag the fault is in the last value, after a good position, name
  // and weapon. Unchanged fields therefore show that nothing is applied before the whole update
  // has been checked.
  EXPECT_EQ(copy.correctPlayerPos, before);
  EXPECT_EQ(copy.name(), "alice");
  EXPECT_EQ(copy.currentWeaponName, weaponBefore);
  EXPECT_EQ(bob->log().Count("dropped a malformed state update of view " + std::to_string(copy.viewID()) +
                             " from actor 1"),
            1);

  saboteur.values = update(vec3(2, 0, 2), platform::math::Euler(0, 90, 0), false);
  Settle();
  // This is the streamed target and equals the sent point exactly, even while the body is still
  // moving towards it.
  EXPECT_EQ(copy.correctPlayerPos, vec3(2, 0, 2));
  EXPECT_EQ(copy.name(), "mallory");
  EXPECT_EQ(copy.currentWeaponName, "SMG");
  saboteur.values = {};
  Settle();
  // The good update ended the first run, so this one, cut off after the position, must be logged
  // again: one line from before and one now make 2.
  saboteur.values = {vec3(1, 2, 3)};
  Settle();
  EXPECT_EQ(bob->log().Count("dropped a malformed state update"), 2) << "a new run of bad updates is told again";
}

// ---- rules that depend on the room's mode

struct TeamCase {
  const char* mode;
  // The two Off fields give the value of disableDamage after a frame that began with it set to
  // true. In DM a true means only that the rule did not clear it; whether a shot really hurts is
  // checked by DamageRules.
  bool mateDamageOff, mateNameplate, opponentDamageOff, opponentNameplate;
};
class TeamRules : public ReplicationTest, public ::testing::WithParamInterface<TeamCase> {};

// Carol (team 1) sees Alice (team 1) and Bob (team 2). Damage switches that a mode leaves alone start on.
TEST_P(TeamRules, DecideWhomTheLocalPlayerCanHurtAndWhoseNameplateShows) {
  const TeamCase& c = GetParam();
  Play("alice", 1, c.mode);
  Play("bob", 2, c.mode);
  auto& carol = Play("carol", 1, c.mode);
  Settle();
  PlayerNetworkController& mate = Copy(carol, "alice");
  PlayerNetworkController& opponent = Copy(carol, "bob");
  for (auto* copy : {&mate, &opponent}) {
    // Both switches are set to true whatever the mode did before, so a false after the step was
    // written in that one frame. In TDM both of Bob's go to false; in DM only his nameplate does.
    copy->playerDamage->disableDamage = true;
    copy->drawPlayerName->SetEnabled(true);
  }
  Step();
  EXPECT_EQ(mate.playerDamage->disableDamage, c.mateDamageOff);
  EXPECT_EQ(mate.drawPlayerName->enabled(), c.mateNameplate);
  EXPECT_EQ(opponent.playerDamage->disableDamage, c.opponentDamageOff);
  EXPECT_EQ(opponent.drawPlayerName->enabled(), c.opponentNameplate);
}

// The mode's own string becomes the end of the test's name. GoogleTest wants these names unique
// and made of letters, digits and underscores, so a new mode string has to fit that.
INSTANTIATE_TEST_SUITE_P(Modes, TeamRules,
                         ::testing::Values(TeamCase{mode::Survival, true, true, true, true},
                                           TeamCase{mode::TDM, true, true, false, false},
                                           TeamCase{mode::YouVsBots, true, true, false, false},
                                           TeamCase{mode::DM, true, false, true, false},
                                           TeamCase{mode::GunGame, true, false, true, false},
                                           TeamCase{mode::FindObject, true, false, true, false}),
                         [](const auto& info) { return std::string(info.param.mode); });

struct DamageCase {
  const char* mode;
  // True means that one shot of 20 leaves 80 of the 100 health points, false that all 100 remain.
  bool mateHurt, opponentHurt;
};
class DamageRules : public ReplicationTest, public ::testing::WithParamInterface<DamageCase> {
 protected:
  // The shooter's own bullet striking the chest of the victim's copy on the shooter's client.
  void Shoot(platform::TestWorld& shooter, const std::string& victim) {
    // The message starts at the hit box and climbs through its parents until it reaches the
    // component that handles damage, so the chest needs no damage code of its own.
    Copy(shooter, victim).transform().Find("Chest")->gameObject().SendMessageUpwards(protocol::message::ApplyDamage,
                                                                                   20.0f);
    Settle();
  }
  float Health(platform::TestWorld& w, const std::string& owner) { return Copy(w, owner).playerDamage->currentHp; }
};

// Carol (team 1) shoots Alice (team 1) and Bob (team 2), who have both been in the room for a while.
TEST_P(DamageRules, DecideWhomAPlayersShotsHurtOnEveryClient) {
  const DamageCase& c = GetParam();
  auto& alice = Play("alice", 1, c.mode);
  auto& bob = Play("bob", 2, c.mode);
  auto& carol = Play("carol", 1, c.mode);
  Settle();
  Shoot(carol, "alice");
  Shoot(carol, "bob");
  // The victim, the shooter and the bystander must all hold the same result: in TDM Alice stays at
  // 100 and Bob falls to 80 in all three worlds.
  for (auto* w : {&alice, &bob, &carol}) {
    EXPECT_EQ(Health(*w, "alice"), c.mateHurt ? 80 : 100);
    EXPECT_EQ(Health(*w, "bob"), c.opponentHurt ? 80 : 100);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, DamageRules,
                         ::testing::Values(DamageCase{mode::Survival, false, false}, DamageCase{mode::TDM, false, true},
                                           DamageCase{mode::YouVsBots, false, true}, DamageCase{mode::DM, true, true},
                                           DamageCase{mode::GunGame, true, true}, DamageCase{mode::FindObject, true, true}),
                         [](const auto& info) { return std::string(info.param.mode); });

// A character just spawned shrugs off every hit until its five seconds are over.
TEST_F(PlayerCopies, AFreshCharacterTakesNoDamageOnAnyClientUntilItsProtectionEnds) {
  // In DM every player can hurt every other, so only the spawn protection can keep Alice at 100
  // after the first shot.
  auto& bob = Play("bob", 2, mode::DM);
  auto& alice = Fresh("alice", 1, mode::DM);
  auto shoot = [&] {
    Copy(bob, "alice").transform().Find("Chest")->gameObject().SendMessageUpwards(protocol::message::ApplyDamage, 20.0f);
    Settle();
  };
  shoot();
  for (auto* w : {&alice, &bob}) EXPECT_EQ(Copy(*w, "alice").playerDamage->currentHp, 100);
  // The wait starts after the first shot, when part of the five seconds has already passed, so the
  // protection is surely over. The second shot must leave 80, since 60 would mean that the first
  // one had been held back and applied late.
  StepSeconds(5);
  shoot();
  for (auto* w : {&alice, &bob}) EXPECT_EQ(Copy(*w, "alice").playerDamage->currentHp, 80);
}

struct BarrierCase {
  const char* mode;
  // Alice is on team 1, so passesOwn is for the barrier at x = -20 and passesOther for the one at
  // x = +20.
  bool passesOwn, passesOther;
};
class SpawnBarriers : public ReplicationTest, public ::testing::WithParamInterface<BarrierCase> {};

// The first team's base stands at x = -20, the second's at x = +20.
TEST_P(SpawnBarriers, LetThroughTheCharactersTheModeAllows) {
  const BarrierCase& c = GetParam();
  auto& alice = Play("alice", 1, c.mode);
  PlayerNetworkController& own = Copy(alice, "alice");
  auto& controller = *own.GetComponent<platform::CharacterController>();
  // Each run starts 4 units short of a barrier: -24 lies before -20, and 16 before 20.
  for (auto [from, passes] : {std::pair{-24.0f, c.passesOwn}, std::pair{16.0f, c.passesOther}}) {
    own.transform().SetPosition(vec3(from, 0.1f, 0));
    Step();
    alice.MakeCurrent();
    controller.Move(vec3(8, 0, 0));
    // An unhindered move of 8 goes from -24 to -16, past the limit of -17, while a character held
    // at the barrier stays near -20 and below it. The spare unit allows for a small loss on the
    // way.
    EXPECT_EQ(own.transform().position().x > from + 7, passes) << "from x = " << from;
  }
}

// The three modes give three different outcomes: through the own base only, through both, and
// through neither.
INSTANTIATE_TEST_SUITE_P(Modes, SpawnBarriers,
                         ::testing::Values(BarrierCase{mode::TDM, true, false}, BarrierCase{mode::DM, true, true},
                                           BarrierCase{mode::Survival, false, false}),
                         [](const auto& info) { return std::string(info.param.mode); });

}  // namespace
}  // namespace game::testing
