/*
 * Takes a guest to the lobby, clicks its two reward videos and checks what each one pays on
 * screen, and for the level also in the active account and the stored preferences.
 */
#include "account/Authentication.h"
#include "core/m_PrefsHandler.h"
#include "journeys/journey.h"

namespace game::testing {
namespace {

using AdRewardsJourney = Journey;

// The lobby's rewarded videos pay once the ads layer reports them watched (headless, at once).
TEST_F(AdRewardsJourney, TheLobbysVideosPayRewardXPAndALevel) {
  auto& game = GuestInLobby("first");
  EXPECT_TRUE(Shows(game, "Reward XP: 0")) << Describe(Texts(game));
  ASSERT_TRUE(Click(game, "Video: +1000 reward XP"));
  Step(2);
  EXPECT_TRUE(Shows(game, "Reward XP: 1000")) << Describe(Texts(game));

  game.MakeCurrent();
  // Read just before the click, so the checks hold for whatever level the guest has at this point.
  const int level = Authentication::ActiveAccount()->level();
  ASSERT_TRUE(Click(game, "Video: one level up"));
  Step(2);
  EXPECT_EQ(Authentication::ActiveAccount()->level(), level + 1);
  EXPECT_EQ(m_PrefsHandler::GetInt("Level", m_PrefsHandler::kNoDefault), level + 1) << "kept for the next start";
  EXPECT_TRUE(Shows(game, std::to_string(level + 1))) << Describe(Texts(game));
  EXPECT_EQ(Errors(game), "");
}

}  // namespace
}  // namespace game::testing
