// The shipped characters wear their models: every clip the game plays on one is on its model, hit
// boxes ride on the bones, and a ragdoll starts in the pose and skin of the body it replaces.

#include <set>
#include <string>
#include <vector>

#include "ai/randomTexture.h"
#include "net/MultiplayerAi.h"
#include "platform/animation.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/ragdoll.h"
#include "platform/presentation.h"
#include "player/CharacterAnimation.h"
#include "singleplayer/offline_map.h"

namespace game::testing {
namespace {

using platform::vec3;

// The first renderer that has a model, skipping those without one, or null when there is none. The
// pointer is not owning and lasts as long as the object does.
platform::MeshRenderer* ModelOf(platform::GameObject& object) {
  for (const auto& r : object.GetComponentsInChildren<platform::MeshRenderer>(true))
    if (r->model) return r.get();
  return nullptr;
}

// The clip names the game's own code plays on a character made from the template.
std::set<std::string> PlayedClips(platform::GameObject& character) {
  // A set, so a name reached by several routes counts once towards the minimum the test asks for.
  std::set<std::string> names;
  if (auto body = character.GetComponentInChildren<CharacterAnimation>(true)) {
    const auto& a = body->Animations;
    for (const std::string* n : {&a.reload, &a.fireStill, &a.knifeHit, &a.throwNade, &a.jumpPose, &a.stayIdle,
                                 &a.crouchIdle, &a.walkFront, &a.walkBack, &a.walkLeft, &a.walkRight, &a.runFront,
                                 &a.crouchFront, &a.crouchLeft, &a.crouchRight, &a.crouchBack, &a.gunIdle})
      names.insert(*n);
    for (const char* n : {CharacterAnimation::kReload, CharacterAnimation::kPistolIdle, WeaponManager::kKnifeHit,
                          WeaponManager::kThrowNade})
      names.insert(n);
  }
  // Generic because AI and MultiplayerAi are handled as separate types that offer the same three
  // clip lists.
  auto addClips = [&names](const auto& ai) {
    for (const auto& c : ai.clips) names.insert(c.animationClip.name);
    for (const auto& c : ai.walkClips) names.insert(c.animationClip.name);
    for (const auto& c : ai.attackClips) names.insert(c.animationClip.name);
  };
  // A character may lack any of these parts; a missing one adds no names, so players and enemies
  // go through the same function.
  if (auto ai = character.GetComponent<AI>()) addClips(*ai);
  if (auto ai = character.GetComponent<MultiplayerAi>()) addClips(*ai);
  if (auto animation = character.GetComponentInChildren<platform::Animation>(true))
    for (const auto& c : animation->clips) names.insert(c.name);
  return names;
}

class CharacterModels : public OfflineMap {
 protected:
  platform::GameObject& Make(const std::string& path, vec3 at) {
    auto tpl = world.resources().Load<platform::Template>(path);
    EXPECT_TRUE(tpl) << path;
    return world.Instantiate(*tpl, at, platform::kIdentity);
  }
};

TEST_F(CharacterModels, EveryClipTheGamePlaysOnACharacterIsOnItsModel) {
  for (const char* path : {"Characters/Team1/Player1", "Characters/Team2/Player2", "WaveAI/Humans/Rifleman",
                           "WaveAI/Zombies/Walker", "WaveAI/Zombies/Runner"}) {
    SCOPED_TRACE(path);
    platform::GameObject& character = Make(path, {40, 0, 40});
    platform::MeshRenderer* model = ModelOf(character);
    ASSERT_TRUE(model) << "no model";
    std::set<std::string> played = PlayedClips(character);
    // Without a minimum, a character on which no clips were found would pass the loop below
    // unchecked.
    EXPECT_GE(played.size(), 4u);
    for (const std::string& clip : played) EXPECT_TRUE(model->model->Clip(clip)) << "no clip \"" << clip << "\"";
    world.Destroy(character);
    world.StepFrames(1);
  }
}

TEST_F(CharacterModels, HitBoxesRideOnTheBonesAndAHeadShotFindsTheHead) {
  LoadMap();
  AI& walker = Enemy("Zombies/Walker", {30, 0, 30});
  platform::MeshRenderer* model = ModelOf(walker.gameObject());
  ASSERT_TRUE(model);
  platform::Transform* bone = model->FindBone("Head");
  ASSERT_TRUE(bone);
  platform::Transform* head = nullptr;
  // The collider's object has the same name as its bone, so it is looked for among the bone's
  // direct children. Finding the bone alone would not show that a hit box hangs on it.
  for (int i = 0; i < bone->childCount(); ++i)
    if (bone->GetChild(i).gameObject().name() == "Head") head = &bone->GetChild(i);
  ASSERT_TRUE(head) << "the head's collider sits on the head bone";
  auto* animation = walker.GetComponent<platform::Animation>().get();
  animation->Play("bite");
  // Far enough into the bite for the head to have left its upright place; a hit box that ignored
  // the animation would fail the distance check below.
  world.StepSeconds(0.6f);
  vec3 at = head->position();
  EXPECT_GT(glm::distance(at, vec3(30, 1.72f, 30)), 0.05f) << "the bite moved the head";
  auto& physics = world.system<platform::PhysicsWorld>();
  // The animation has moved the transforms, so physics has to take over their new places before
  // the ray is cast, or it could be tested against old ones.
  physics.SyncTransforms();
  // Starts 3 units before the head's present position and runs 5 along +z, so it passes through
  // that point with 2 units to spare.
  auto hit = physics.Raycast(at + vec3(0, 0, -3), vec3(0, 0, 1), 5);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().name(), "Head");
}

TEST_F(CharacterModels, AKilledEnemyFallsFromThePoseItStoodInWearingItsSkin) {
  LoadMap();
  for (const char* path : {"Zombies/Walker", "Zombies/Runner", "Humans/Rifleman"}) {
    SCOPED_TRACE(path);
    AI& enemy = Enemy(path, {30, 0, 30});
    world.StepSeconds(0.5f);
    platform::MeshRenderer* model = ModelOf(enemy.gameObject());
    ASSERT_TRUE(model);
    // Hand position and skin are taken before the kill, since the body checked afterwards is
    // another object.
    vec3 hand = model->FindBone("Hand.R")->position();
    auto skin = model->material.mainTexture;
    ASSERT_TRUE(skin) << "the enemy wears one of its skins";
    enemy.ApplyDamage(10000);
    // Long enough for the ragdoll to appear and too short for it to fall far: at 60 frames a
    // second three frames are 0.05 s, in which a free fall covers little more than 1 cm of the 0.1
    // allowed.
    world.StepFrames(3);
    platform::Ragdoll* ragdoll = nullptr;
    for (auto& r : world.FindObjectsOfType<platform::Ragdoll>()) ragdoll = r.get();
    ASSERT_TRUE(ragdoll);
    platform::MeshRenderer* body = ModelOf(ragdoll->gameObject());
    ASSERT_TRUE(body);
    EXPECT_EQ(body->material.mainTexture, skin);
    EXPECT_LT(glm::distance(body->FindBone("Hand.R")->position(), hand), 0.1f) << "the hand starts where it was";
    // The search above keeps the last ragdoll it finds, so this one has to go before the next
    // enemy is killed.
    world.Destroy(ragdoll->gameObject());
    world.StepFrames(1);
  }
}

}  // namespace
}  // namespace game::testing
