// The weapons lying on the online map as the players of one room meet them: a weapon one player takes is gone
// for everyone, also for a player who joins later, two players stepping onto it at once do not both get it, and
// a gun thrown out for a picked one lands in one place for everyone, later joiners too, to be taken by any.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "match/AllMaps.h"
#include "match/online_match.h"
#include "weapons/WeaponItem.h"
#include "weapons/WeaponManager.h"
#include "weapons/WeaponScript.h"

namespace game::testing {
namespace {

using platform::TestWorld;
using platform::vec3;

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

  static std::vector<platform::Ref<WeaponScript>>& Carried(TestWorld& w, const std::string& player) {
    w.MakeCurrent();
    return CharacterOf(w, player)->GetComponentInChildren<WeaponManager>(true)->allWeapons;
  }
  // The reserve of the player's own gun, emptied so that its ground version's ammunition is taken.
  static int& Reserve(TestWorld& w, const std::string& player, const std::string& gun = "SMG") {
    for (const auto& weapon : Carried(w, player))
      if (weapon && weapon->weaponName == gun) return weapon->machineGun.clips;
    ADD_FAILURE() << player << " carries no " << gun;
    static int none = 0;
    return none;
  }
  static bool Lies(TestWorld& w, const char* weapon) {
    w.MakeCurrent();
    return w.Find(weapon) != nullptr;
  }
  // The ground weapons of that name w shows.
  static std::vector<platform::GameObject*> Lying(TestWorld& w, const std::string& weapon) {
    w.MakeCurrent();
    std::vector<platform::GameObject*> found;
    for (const auto& item : w.FindObjectsOfType<WeaponItem>())
      if (item->gameObject().name() == weapon) found.push_back(&item->gameObject());
    return found;
  }
  // Where w shows the ground weapon of that name nearest the point.
  static vec3 NearestLying(TestWorld& w, const std::string& weapon, vec3 to) {
    auto lying = Lying(w, weapon);
    if (lying.empty()) return vec3(1e6f);
    auto distance = [&](platform::GameObject* item) { return platform::math::Distance(item->transform().position(), to); };
    return (*std::ranges::min_element(lying, {}, distance))->transform().position();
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

TEST_F(GroundWeaponsInARoom, AGunThrownOutForAPickedOneLandsInOnePlaceForEveryoneToTake) {
  // The guest does not carry the SMG, as after a gun game's swap: F takes it in place of the pistol in hand.
  std::erase_if(Carried(*guest, "guest"), [](const auto& weapon) { return weapon && weapon->weaponName == "SMG"; });
  const vec3 picked = guest->Find("SMG")->transform().position();
  StepOnto(*guest, "guest", "SMG");
  StepSeconds(0.2f);
  guest->input().Hold("F");
  StepSeconds(0.3f);
  guest->input().Release("F");
  StepSeconds(3);
  auto& hand = Carried(*guest, "guest");
  EXPECT_TRUE(std::ranges::any_of(hand, [](const auto& weapon) { return weapon && weapon->weaponName == "SMG"; }));
  EXPECT_TRUE(Lying(*host, "SMG").empty());
  ASSERT_EQ(Lying(*host, "Pistol").size(), 2u) << "the master sees the thrown pistol beside the map's own";

  const vec3 landed = NearestLying(*guest, "Pistol", picked);
  EXPECT_LT(platform::math::Distance(NearestLying(*host, "Pistol", picked), landed), 0.05f)
      << "the master sees it lie elsewhere than the thrower";
  TestWorld& late = Play("late", 1);
  StepSeconds(1);
  EXPECT_LT(platform::math::Distance(NearestLying(late, "Pistol", picked), landed), 0.05f)
      << "a later joiner sees it lie elsewhere than the thrower";

  // The master walks onto the thrown one and takes its ammunition: it goes for everyone.
  Reserve(*host, "host", "Pistol") = 0;
  host->MakeCurrent();
  CharacterOf(*host, "host")->transform().SetPosition(NearestLying(*host, "Pistol", picked));
  StepSeconds(0.5f);
  EXPECT_EQ(Reserve(*host, "host", "Pistol"), 12) << "one magazine taken";
  EXPECT_EQ(Lying(*guest, "Pistol").size(), 1u) << "the guest still sees the thrown pistol";
  EXPECT_EQ(Lying(late, "Pistol").size(), 1u);
}

}  // namespace
}  // namespace game::testing
