// The weapons lying on the online map as the players of one room meet them: a weapon one player takes is gone
// for everyone, also for a player who joins later, and two players stepping onto it at once do not both get it.

#include <gtest/gtest.h>

#include <string>

#include "match/AllMaps.h"
#include "match/online_match.h"
#include "weapons/WeaponManager.h"
#include "weapons/WeaponScript.h"

namespace game::testing {
namespace {

using platform::TestWorld;

class GroundWeaponsInARoom : public OnlineMatch {
 protected:
  void SetUp() override {
    configureRoom = [](ConnectMenu& menu) {
      AllMaps outpost;
      outpost.mapName = "Outpost";
      menu.allMaps = {outpost};
      menu.selectedMap = 0;
      menu.maxAi = 0;
    };
    host = &Play("host", 1);
    guest = &Play("guest", 2);
  }

  // The reserve of the player's own SMG, emptied so that its ground version's ammunition is taken.
  static int& Reserve(TestWorld& w, const std::string& player) {
    auto inventory = CharacterOf(w, player)->GetComponentInChildren<WeaponManager>(true);
    for (const auto& weapon : inventory->allWeapons)
      if (weapon && weapon->weaponName == "SMG") return weapon->machineGun.clips;
    ADD_FAILURE() << player << " carries no SMG";
    static int none = 0;
    return none;
  }
  static bool Lies(TestWorld& w, const char* weapon) {
    w.MakeCurrent();
    return w.Find(weapon) != nullptr;
  }
  // The player walks onto the ground weapon as that player's own game has it.
  static void StepOnto(TestWorld& w, const std::string& player, const char* weapon) {
    w.MakeCurrent();
    CharacterOf(w, player)->transform().SetPosition(w.Find(weapon)->transform().position());
  }

  TestWorld* host = nullptr;
  TestWorld* guest = nullptr;
};

TEST_F(GroundWeaponsInARoom, AWeaponThePlayerWhoIsNotTheMasterTakesIsGoneForEveryoneAndForLaterJoiners) {
  ASSERT_TRUE(Lies(*host, "SMG") && Lies(*guest, "SMG"));
  Reserve(*guest, "guest") = 0;
  StepOnto(*guest, "guest", "SMG");
  StepSeconds(0.5f);
  EXPECT_EQ(Reserve(*guest, "guest"), 30) << "one magazine taken";
  EXPECT_FALSE(Lies(*guest, "SMG"));
  EXPECT_FALSE(Lies(*host, "SMG")) << "the master still sees it";
  EXPECT_TRUE(Lies(*host, "Pistol")) << "only the taken one goes";

  TestWorld& late = Play("late", 1);
  StepSeconds(0.5f);
  EXPECT_FALSE(Lies(late, "SMG")) << "a later joiner sees it lying";
  EXPECT_TRUE(Lies(late, "Pistol"));
}

TEST_F(GroundWeaponsInARoom, TwoPlayersSteppingOntoOneWeaponAtOnceDoNotBothGetIt) {
  Reserve(*host, "host") = 0;
  Reserve(*guest, "guest") = 0;
  StepOnto(*host, "host", "SMG");
  StepOnto(*guest, "guest", "SMG");
  StepSeconds(0.5f);
  int hosts = Reserve(*host, "host"), guests = Reserve(*guest, "guest");
  EXPECT_EQ(hosts + guests, 30) << "host " << hosts << ", guest " << guests;
  EXPECT_FALSE(Lies(*host, "SMG"));
  EXPECT_FALSE(Lies(*guest, "SMG"));
}

}  // namespace
}  // namespace game::testing
