// Offline enemies and the offline match inside a room of the networking package: they stand aside, and a
// skin arrives only from the client that runs the object and only when it exists.

#include <gtest/gtest.h>

#include "ai/AI.h"
#include "ai/randomTexture.h"
#include "hud/match_room.h"
#include "platform/resources.h"
#include "singleplayer/AiSpawner.h"
#include "singleplayer/SinglePlayerDamage.h"
#include "singleplayer/SinglePlayerGameManager.h"

namespace game::testing {
namespace {

TEST(OfflineGameInARoom, StandsAsideAndTakesSkinsOnlyFromWhoeverRunsTheObject) {
  MatchRoom room("Survival");
  platform::TestWorld& world = room.Join("Ann", "Survival Woman", "tests/ai/room");
  auto zombie = world.Instantiate(*world.resources().Load<platform::Template>("WaveAI/Zombies/Walker"),
                                  platform::vec3(0), platform::kIdentity)
                    .GetComponent<AI>();
  room.Step(2);
  EXPECT_FALSE(zombie) << "the networked twin runs enemies in a room";
  EXPECT_FALSE(world.Find<AiSpawner>().enabled());
  EXPECT_FALSE(world.Find<SinglePlayerGameManager>().enabled());
  auto& soldier = world.Find<SinglePlayerDamage>();
  soldier.DoDamage(30);
  EXPECT_EQ(soldier.hp, 100);

  auto& skin = world.Find<randomTexture>();
  const platform::PlayerId runner = platform::net::Network::Of(world).MasterClient();
  const platform::PlayerId stranger{runner.actor + 7};
  skin.applyNewTexture(1, {stranger});
  EXPECT_EQ(skin.activeTexture, 0);
  EXPECT_TRUE(world.log().Contains("does not run Skinned"));
  skin.applyNewTexture(2, {runner});
  EXPECT_EQ(skin.activeTexture, 0);
  EXPECT_TRUE(world.log().Contains("Skinned has no skin 2"));
  skin.applyNewTexture(1, {runner});
  EXPECT_EQ(skin.activeTexture, 1);
  EXPECT_EQ(skin.bodyMesh->material.mainTexture, skin.possibleTextures[1].body);
}

}  // namespace
}  // namespace game::testing
