#include "journeys/journey.h"
#include "singleplayer/SinglePlayerGameManager.h"
#include "singleplayer/SinglePlayerDamage.h"

namespace game::testing {
namespace {

using OfflineJourney = Journey;

TEST_F(OfflineJourney, APlayerSetsUpAMatchWinsItAndGoesOn) {
  auto& game = Guest();
  ASSERT_TRUE(Click(game, "Play offline"));
  ASSERT_TRUE(StepUntilScene(game, "Singleplayer menu")) << Scene(game) << " " << Popup(game) << Errors(game);
  ASSERT_TRUE(Click(game, "Zombies"));
  ASSERT_TRUE(StepUntilScene(game, "Singleplayer menu"));
  ASSERT_TRUE(Click(game, "Find objects"));
  ASSERT_TRUE(StepUntilScene(game, "Singleplayer menu"));
  ASSERT_TRUE(Click(game, "Choose a map"));
  ASSERT_TRUE(Click(game, "Empire"));
  ASSERT_TRUE(Click(game, "Start"));
  ASSERT_TRUE(StepUntilScene(game, "SpEmpire")) << Scene(game) << " " << Popup(game) << Errors(game);
  EXPECT_TRUE(StepUntilShown(game, "12 | 60", 2)) << "no armed player in the map";
  for (const char* hud : {"Object#: 0/3", "Find 3 Objects Hidded In Map To Complete Mission.", "$ 2500"})
    EXPECT_TRUE(Shows(game, hud)) << hud << " missing from " << Describe(Texts(game));

  ASSERT_TRUE(FindEveryObject(game));
  ASSERT_TRUE(StepUntilShown(game, "Mission complete")) << Describe(Texts(game));
  EXPECT_TRUE(Shows(game, "Object#: 3/3"));
  EXPECT_FALSE(Shows(game, "Press E to pick up")) << "the prompt outlives the player";
  ASSERT_TRUE(Click(game, "Next map"));
  ASSERT_TRUE(StepUntilScene(game, "SpDocks")) << Scene(game) << " " << Popup(game) << Errors(game);
  EXPECT_TRUE(StepUntilShown(game, "12 | 60", 2)) << "no armed player in the next map";
  EXPECT_TRUE(Shows(game, "Object#: 0/3")) << Describe(Texts(game));
  EXPECT_FALSE(Shows(game, "Mission complete"));
}

// The map's stations sell as online, paid with the offline money.
TEST_F(OfflineJourney, AtTheStationsAPlayerBuysHealthAmmunitionGrenadesAndAGun) {
  auto& game = Guest();
  ASSERT_TRUE(StartDefaultOfflineMatch(game)) << Scene(game) << " " << Popup(game) << Errors(game) << Describe(Texts(game));
  auto visit = [&](const char* tag) {
    platform::GameObject& player = *game.FindWithTag("Player");
    platform::vec3 at = game.FindWithTag(tag)->transform().position();
    player.transform().SetPosition(at + platform::vec3(0, -0.9f, -2.5f));
    Step();
    Face(game, player, at);
    game.input().Tap("E");
    Step(2);
  };
  auto& manager = *SinglePlayerGameManager::Instance.get();
  visit("BuyHealthAndAmmoObject");
  ASSERT_TRUE(Shows(game, "$500")) << "the health price is shown: " << Describe(Texts(game));
  ASSERT_TRUE(Click(game, "6 grenades"));
  EXPECT_EQ(Popup(game), "You brought 6 nades for $300");
  EXPECT_EQ(manager.upgradePoints(), 2200);

  game.input().SetMouseButton(0, true);
  StepSeconds(0.5f);
  game.input().SetMouseButton(0, false);
  Step();
  EXPECT_FALSE(Shows(game, "12 | 60")) << "the shots were fired";
  visit("BuyHealthAndAmmoObject");
  ASSERT_TRUE(Click(game, "Full ammo"));
  EXPECT_EQ(Popup(game), "You have brought full ammo for $400");
  EXPECT_EQ(manager.upgradePoints(), 1800);

  game.FindWithTag("Player")->GetComponent<SinglePlayerDamage>()->hp = 40;
  visit("BuyHealthAndAmmoObject");
  ASSERT_TRUE(Click(game, "Full health"));
  EXPECT_EQ(Popup(game), "You have brought full hp for $500");
  EXPECT_EQ(manager.upgradePoints(), 1300);

  visit("BuyGunObject");
  ASSERT_TRUE(Click(game, "$900"));
  EXPECT_EQ(Popup(game), "You brought a Shotgun for $900");
  EXPECT_EQ(manager.upgradePoints(), 400);
}

}  // namespace
}  // namespace game::testing
