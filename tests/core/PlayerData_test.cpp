/*
 * Follows the head counts of the two teams as players are created and change team, with "Survival
 * Woman" counted in the first, "Survival Man" in the second and "Spectators" in neither. The
 * counts are read through static calls that answer for one world at a time.
 */
#include <gtest/gtest.h>

#include "core/PlayerData.h"
#include "platform/test_world.h"

using game::PlayerData;

namespace {

TEST(PlayerData, ChangingTeamMovesItsHeadCountAndSpectatorsCountNowhere) {
  platform::TestWorld world;
  PlayerData alice("alice", "Survival Woman", 3, 1, 7, 40);
  PlayerData bob("bob", "Spectators", 0, 0, 1, 80);
  EXPECT_EQ(alice.kills(), 3);
  EXPECT_EQ(alice.level, 7);
  EXPECT_EQ(PlayerData::team1Count(), 1);
  EXPECT_EQ(PlayerData::team2Count(), 0);

  // Bob leaves no team and only adds to the second, while Alice's move also takes one from the
  // first.
  bob.teamName("Survival Man");
  alice.teamName("Survival Man");
  EXPECT_EQ(PlayerData::team1Count(), 0);
  EXPECT_EQ(PlayerData::team2Count(), 2);
  alice.teamName("Spectators");
  EXPECT_EQ(PlayerData::team2Count(), 1);

  platform::TestWorld other;
  EXPECT_EQ(PlayerData::team2Count(), 0) << "each world counts its own";
}

}  // namespace
