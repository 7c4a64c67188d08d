// Hits on offline enemies: the player's gun turning an enemy on the player, the one flinch per life, death
// into a ragdoll in the same skin with the kill counted, and the kill-streak announcements.

#include <algorithm>
#include <optional>

#include "ai/randomTexture.h"
#include "platform/animation.h"
#include "platform/model.h"
#include "platform/presentation.h"
#include "singleplayer/offline_map.h"

namespace game::testing {
namespace {

using platform::vec3;

// Wounds and kills enemies on the offline map and checks what follows. Damage comes in two ways:
// ShootAt holds the mouse button and aims frame by frame, after Arm has been called, while the
// other tests call ApplyDamage directly to choose the exact amount and moment. The outcome is then
// read from the enemy, the spawner's kill count, the manager's streak text, the ragdoll in the
// world and the audio record. A killed enemy's object goes away as frames are stepped, so whatever
// is compared with its ragdoll is saved before the kill.
class EnemyHits : public OfflineMap {
 protected:
  void SetUp() override {
    OfflineMap::SetUp();
    LoadMap();
  }
  // Shoots at the enemy's torso until the condition holds.
  template <class F>
  bool ShootAt(AI& enemy, F until) {
    // The enemy can be destroyed while the button is held, so the loop aims through a Ref that
    // turns false then; the plain reference would dangle.
    platform::Ref<AI> target = enemy;
    world.input().SetMouseButton(0, true);
    bool held = StepUntil(
        [&] {
          if (until()) return true;
          if (target) AimAt(target->transform().position() + vec3(0, 1.2f, 0));
          return false;
        },
        5);
    // Released on a timeout too, and one frame is stepped with the button up so that firing does
    // not run on into the checks.
    world.input().SetMouseButton(0, false);
    world.StepFrames(1);
    return held;
  }
  std::string StreakText() {
    auto& text = *Manager().killingSpreeText;
    // The text object may be switched off with old text still in it, so its active state is asked
    // first.
    return text.gameObject().activeSelf() ? text.text : "(hidden)";
  }
};

TEST_F(EnemyHits, TheFirstShotTurnsItOnThePlayerAndMakesItFlinchOnceAndTheLastLeavesARagdollInItsSkin) {
  Arm();
  AI& walker = Enemy("Zombies/Walker", {0, 0, 7});
  walker.AggroRadius = 0;  // it would never notice the player by itself
  walker.distanceToNextPatrolPoint = 0;
  // An enemy made by the test is put on the spawner's list by hand; the later check that the list
  // is empty then shows that the death took it off.
  Spawner().aiAlive.push_back(walker.gameObject());
  world.StepFrames(2);
  // Kept as a plain number because the walker is gone by the time the ragdoll's skin is compared
  // with it.
  int skin = walker.GetComponent<randomTexture>()->activeTexture;
  auto torso = walker.GetComponent<randomTexture>()->bodyMesh;
  EXPECT_EQ(torso->material.mainTexture, walker.GetComponent<randomTexture>()->possibleTextures[skin].body);

  platform::Ref<AI> alive = walker;
  // Firing stops at the first wound, so the checks below see the flinch still playing, with the
  // state at nul.
  ASSERT_TRUE(ShootAt(walker, [&] { return walker.health < 100; }));
  EXPECT_EQ(walker.state, AI::States::nul);
  EXPECT_EQ(walker.objectToAttack.get(), &Player());
  EXPECT_TRUE(walker.animation->IsPlaying("flinch"));
  EXPECT_EQ(TimesPlayed("ZombieHurt"), 1);
  world.StepSeconds(0.6f);
  EXPECT_EQ(walker.state, AI::States::Idle) << "after the flinch, keeping its target";
  EXPECT_EQ(walker.objectToAttack.get(), &Player());

  vec3 at = walker.transform().position();
  platform::Ref<AI> enemy = walker;
  // The second burst lasts until the Ref reports the enemy destroyed, and its further hits must
  // not add a second hurt sound.
  ASSERT_TRUE(ShootAt(walker, [&] { return !enemy; }));
  EXPECT_EQ(TimesPlayed("ZombieHurt"), 1) << "one flinch per life";
  auto ragdoll = world.Find("ZombieRagdoll");
  ASSERT_TRUE(ragdoll);
  EXPECT_LT(platform::math::Distance(ragdoll->transform().position(), at), 0.5f);
  EXPECT_EQ(ragdoll->GetComponent<randomTexture>()->activeTexture, skin);
  EXPECT_EQ(ragdoll->GetComponent<randomTexture>()->bodyMesh->material.mainTexture,
            ragdoll->GetComponent<randomTexture>()->possibleTextures[skin].body);
  EXPECT_TRUE(Spawner().aiAlive.empty());
  EXPECT_EQ(Spawner().kills, 1);
  EXPECT_EQ(account->MyAccount->spbotKills(), 1);
  EXPECT_EQ(Manager().upgradePoints(), 2500 + 3 * 25 + 100);
  EXPECT_EQ(StreakText(), "1");
  EXPECT_EQ(TimesPlayed("1"), 1) << "the first kill of a match announces the first clip";
}

// Nothing draws a headless enemy's legs; the ragdoll it leaves must still start from the stride the walk had.
TEST_F(EnemyHits, AnEnemyKilledMidStrideLeavesARagdollWithItsLegsWhereItsWalkHadThem) {
  AI& walker = Enemy("Zombies/Walker", {0, 0, 14});
  walker.ApplyDamage(1);  // after the player, walking
  const platform::Model& model = *walker.GetComponentInChildren<platform::MeshRenderer>()->model;
  const int thigh = model.FindNode("Thigh.L");
  ASSERT_GE(thigh, 0);
  // The thigh's turn in the hips by the playing walk's keys, a frame on from now.
  auto thighNextFrame = [&]() -> std::optional<platform::quat> {
    const platform::AnimationState* s = walker.animation->current();
    // Below full weight the pose is a blend of clips, and the keys of one clip would not tell
    // where the thigh is.
    const platform::ModelClip* clip = s && s->weight >= 1 ? model.Clip(s->name) : nullptr;
    bool walking = clip && std::any_of(walker.walkClips.begin(), walker.walkClips.end(),
                                       [&](const auto& w) { return w.animationClip.name == s->name; });
    if (!walking) return std::nullopt;
    // One frame is 1/60 of a second of clip time at speed 1: from 0.50 the sample is taken at
    // about 0.517.
    float t = s->time + s->speed / 60.0f;
    // A state left at Default takes the wrap mode of its animation component. With Loop and a clip
    // one second long, 1.01 becomes 0.01; in the other modes the time stops at the clip's end.
    auto wrap = s->wrapMode == platform::WrapMode::Default ? walker.animation->wrapMode : s->wrapMode;
    t = wrap == platform::WrapMode::Loop ? platform::math::Repeat(t, s->length) : std::clamp(t, 0.0f, s->length);
    for (const platform::ModelChannel& c : clip->channels)
      if (c.node == thigh && c.property == platform::ModelProperty::Rotation) {
        platform::vec4 v = platform::SampleChannel(c, t);
        // The channel holds x, y, z, w but the constructor takes w first. The sample is normalized
        // because a value between two keys need not have unit length.
        return glm::normalize(platform::quat(v.w, v.x, v.y, v.z));
      }
    return std::nullopt;
  };
  const platform::quat rest = model.nodes[static_cast<size_t>(thigh)].rotation;
  std::optional<platform::quat> expected;
  ASSERT_TRUE(StepUntil(
      [&] {
        expected = thighNextFrame();
        // The thigh must be more than 15 degrees from its rest turn, or a ragdoll that started in
        // the rest pose could pass the half-degree check at the end.
        return expected && platform::math::Angle(*expected, rest) > 15;
      },
      6))
      << "the walker strides";
  // No frame passes between the prediction and the kill, so the single step below is the frame
  // that the prediction was made for.
  walker.ApplyDamage(1000);
  world.StepFrames(1);
  auto ragdoll = world.Find("ZombieRagdoll");
  ASSERT_TRUE(ragdoll);
  auto body = ragdoll->GetComponentInChildren<platform::MeshRenderer>();
  // Taking the hips' world rotation out leaves the thigh's turn relative to them, which is what
  // the walk's keys give, whichever way the body faces.
  platform::quat inHips = platform::math::Inverse(body->FindBone("Hips")->rotation()) * body->FindBone("Thigh.L")->rotation();
  EXPECT_LT(platform::math::Angle(inHips, *expected), 0.5f);
}

TEST_F(EnemyHits, DamageEqualToTheHealthLeftKillsAndDamageToTheDeadChangesNothing) {
  AI& walker = Enemy("Zombies/Walker", {0, 0, 7});
  walker.ApplyDamage(40);
  EXPECT_EQ(walker.health, 60);
  walker.ApplyDamage(60);
  EXPECT_EQ(walker.health, 0);
  // No frame has been stepped since the fatal hit, so the dead enemy's object is still there to be
  // hit again; health must stay at 0 and the kill count at 1.
  walker.ApplyDamage(60);
  EXPECT_EQ(walker.health, 0);
  EXPECT_EQ(Spawner().kills, 1);
  world.StepFrames(1);
  EXPECT_FALSE(world.Find("Walker"));
  EXPECT_EQ(static_cast<int>(world.FindObjectsOfType<randomTexture>().size()), 1) << "one ragdoll";
}

TEST_F(EnemyHits, KillsWithinFortySecondsOfEachOtherMakeAStreakAnnouncedUpToTheTenth) {
  // Each kill is made at a chosen gap after the one before; the text and the clip it plays.
  struct Kill {
    double gap;
    const char* text;
    const char* clip;
  };
  // A gap of exactly 40 seconds carries the streak on, 40.001 starts it again at 1. Past the tenth
  // kill the streak still runs but nothing is shown or played, until the gap of 41 starts a new
  // one.
  const Kill kills[] = {
      {0, "1", "1"},       {40.0, "2", "2"},   {40.001, "1", "1"}, {1, "2", "2"},   {1, "3", "3"},
      {1, "4", "4"},       {1, "5", "5"},      {1, "6", "6"},      {1, "7", "7"},   {1, "8", "8"},
      {1, "9", "9"},       {39.5, "10", "10"}, {1, "(hidden)", ""}, {40, "(hidden)", ""}, {41, "1", "1"},
  };
  int n = 0;
  for (const Kill& k : kills) {
    SCOPED_TRACE(n++);
    AI& walker = Enemy("Zombies/Walker", {0, 0, 7});
    // Moving the last kill back in time stands in for waiting. The first row, with gap 0, leaves
    // the manager's own starting value in place.
    if (k.gap > 0) Manager().timeLastKill = WallClockSeconds(world) - k.gap;
    world.system<platform::AudioSystem>().ClearRecord();
    walker.ApplyDamage(1000);
    EXPECT_EQ(StreakText(), k.text);
    // Only clips from the kill-streak folder count here, since a dying enemy may make sounds of
    // its own.
    std::vector<std::string> announced;
    for (const auto& v : world.system<platform::AudioSystem>().played())
      if (v.clip && v.clip->path().rfind("sounds/KillStreak/", 0) == 0) announced.push_back(v.clipName);
    std::vector<std::string> expected;
    if (*k.clip) expected.push_back(k.clip);
    EXPECT_EQ(announced, expected);
  }
}

TEST_F(EnemyHits, EnemiesThatCryTheSameCryWithinTenUnitsOfEachOtherMakeOneCry) {
  struct Case {
    const char* name;
    float apart;
    int cries;
  };
  for (const Case& c : {Case{"side by side", 3, 1}, Case{"twelve apart", 12, 2}}) {
    SCOPED_TRACE(c.name);
    AI& a = Enemy("Zombies/Walker", {-20, 0, -20});
    AI& b = Enemy("Zombies/Walker", {-20 + c.apart, 0, -20});
    // The rule holds for one and the same clip, so both enemies are given the same cry.
    b.aggroSound = a.aggroSound;
    world.system<platform::AudioSystem>().ClearRecord();
    a.ApplyDamage(1);
    b.ApplyDamage(1);
    EXPECT_EQ(TimesPlayed(a.aggroSound->name()), c.cries);
    world.Destroy(a.gameObject());
    world.Destroy(b.gameObject());
    // Without the wait, a cry left over from the first case could silence one in the second.
    world.StepSeconds(3);  // the cries end
  }
}

}  // namespace
}  // namespace game::testing
