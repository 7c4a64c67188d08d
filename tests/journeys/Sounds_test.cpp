// What a player hears through an offline match: the menus click, the match calls its start, bullets sound
// like the surface they strike, the enemies' feet like the ground they walk on and the zombies' feet land heavily.
#include <algorithm>

#include "frontend/DinoFootstep.h"
#include "journeys/journey.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "singleplayer/AiSpawner.h"
#include "singleplayer/SinglePlayerDamage.h"

namespace game::testing {
namespace {

using SoundJourney = Journey;

// The clips heard since the record was last cleared, by name.
std::vector<std::string> Heard(platform::TestWorld& w) {
  std::vector<std::string> names;
  for (const auto& v : w.system<platform::AudioSystem>().played()) names.push_back(v.clipName);
  return names;
}

bool HeardAny(platform::TestWorld& w, std::initializer_list<const char*> clips) {
  auto heard = Heard(w);
  return std::any_of(clips.begin(), clips.end(),
                     [&](const char* c) { return std::find(heard.begin(), heard.end(), c) != heard.end(); });
}

TEST_F(SoundJourney, MenusClickTheMatchCallsItsStartAndShotsAndStepsSoundTheSurfaceTheyMeet) {
  auto& game = Guest();
  game.system<platform::AudioSystem>().ClearRecord();
  ASSERT_TRUE(Click(game, "Play offline"));
  EXPECT_TRUE(HeardAny(game, {"Click"})) << "the button clicks";
  ASSERT_TRUE(StepUntilScene(game, "Singleplayer menu")) << Scene(game) << Errors(game);
  ASSERT_TRUE(Click(game, "Choose a map"));
  ASSERT_TRUE(Click(game, "Start"));
  ASSERT_TRUE(StepUntilScene(game, "SpEmpire")) << Scene(game) << Errors(game);
  ASSERT_TRUE(StepUntilShown(game, "12 | 60", 2));
  EXPECT_TRUE(HeardAny(game, {"Start1", "Start2", "Start3"})) << "the match calls its start";

  // The square is paved: a shot into it at the player's feet sounds of concrete.
  game.system<platform::AudioSystem>().ClearRecord();
  platform::GameObject& player = *game.FindWithTag("Player");
  Face(game, player, player.transform().position() + platform::vec3(0, 0, 3));
  game.input().SetMouseButton(0, true);
  Step(3);
  game.input().SetMouseButton(0, false);
  ASSERT_TRUE(StepUntil([&] { return HeardAny(game, {"Concrete"}); }, 1)) << "heard " << ::testing::PrintToString(Heard(game));

  // The enemies come on over the paving, their steps sounding of it.
  game.system<platform::AudioSystem>().ClearRecord();
  EXPECT_TRUE(StepUntil([&] { return HeardAny(game, {"Concrete1", "Concrete2"}); }, 20))
      << "heard " << ::testing::PrintToString(Heard(game));
}

// The zombie of the match that is walking, in full, one of its walk clips; none yet.
platform::GameObject* AWalkingZombie() {
  for (const auto& enemy : AiSpawner::Instance()->aiAlive) {
    if (!enemy || !enemy->activeInHierarchy() || !enemy->GetComponent<DinoFootstep>()) continue;
    const platform::AnimationState* clip = enemy->GetComponent<platform::Animation>()->current();
    if (clip && (clip->name == "shamble" || clip->name == "limp") && clip->weight >= 1) return enemy.get();
  }
  return nullptr;
}

TEST_F(SoundJourney, AWalkingZombiesFeetThudTwiceAWalkCycleWhereItWalks) {
  auto& game = Guest();
  ASSERT_TRUE(StartDefaultOfflineMatch(game)) << Scene(game) << Errors(game);
  platform::GameObject& player = *game.FindWithTag("Player");
  platform::GameObject* zombie = nullptr;
  ASSERT_TRUE(StepUntil([&] { return (zombie = AWalkingZombie()) != nullptr; }, 20)) << "no zombie walks";

  // Listened to while it keeps to that walk.
  platform::Ref<platform::GameObject> walker(zombie);
  auto& animation = *zombie->GetComponent<platform::Animation>();
  const std::string walk = animation.current()->name;
  auto walking = [&] { return walker && animation.current() && animation.current()->name == walk && animation.current()->weight >= 1; };
  const float walkStart = animation.State(walk)->time;
  auto& audio = game.system<platform::AudioSystem>();
  audio.ClearRecord();
  platform::Ref<platform::AudioSource> feet = zombie->GetComponent<DinoFootstep>()->stepAud;
  ASSERT_TRUE(feet);
  int thuds = 0;
  float walked = 0;
  for (int f = 0; f < 300 && walking(); ++f) {
    player.GetComponent<SinglePlayerDamage>()->hp = 100;
    size_t before = audio.played().size();
    walked = animation.State(walk)->time - walkStart;
    Step();
    for (size_t i = before; i < audio.played().size(); ++i) {
      const platform::Voice& v = audio.played()[i];
      if (!walker || v.source != feet) continue;
      ++thuds;
      EXPECT_TRUE(v.clipName == "ZombieStep1" || v.clipName == "ZombieStep2") << v.clipName;
      EXPECT_LT(glm::distance(v.position, zombie->transform().position()), 0.01f) << "the thud comes from its feet";
      EXPECT_EQ(v.spatialBlend, 1) << "and is heard from there";
    }
  }
  float cycles = walked / animation.State(walk)->length;
  ASSERT_GE(cycles, 1.5f) << "it walked too little to tell";
  EXPECT_NEAR(thuds, 2 * cycles, 1.0f) << "over " << cycles << " cycles of " << walk;
}

}  // namespace
}  // namespace game::testing
