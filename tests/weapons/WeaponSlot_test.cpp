// The loadout tiles as a player clicks them: in the lobby they equip and remove weapons within the loadout's
// bounds and the weapons' levels and store the slots; in single-player maps and survival rooms they sell the
// weapon for match money; in other rooms they equip what the scene gives them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/Authentication.h"
#include "core/Feedback.h"
#include "core/m_PrefsHandler.h"
#include "hud/IngameInterface.h"
#include "hud/match_room.h"
#include "match/ConnectMenu.h"
#include "net/MultiplayerBuyGunMenu.h"
#include "platform/audio.h"
#include "platform/test_world.h"
#include "platform/ui/ui_system.h"
#include "singleplayer/SinglePlayerGameManager.h"
#include "weapons/WeaponManager.h"
#include "weapons/WeaponSlot.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;

// What the player sees and has, in the world given.
struct Screen {
  platform::TestWorld& world;

  // The press goes to the current world, so this world is made current first. The frame runs
  // whether or not a tile took the press, and what the click caused is read after it.
  bool Click(const std::string& tile) {
    world.MakeCurrent();
    bool pressed = world.system<platform::ui::UiSystem>().Press(tile);
    world.StepFrames(1);
    return pressed;
  }
  // Text left behind by a closed popup does not count: while the object is inactive the answer is
  // "".
  std::string Popup() {
    auto& feedback = world.Find<Feedback>();
    return feedback.FeedbackObj->activeSelf() ? feedback.FeedbackText->text : "";
  }
  void ClosePopup() { world.Find<Feedback>().FeedbackObj->SetActive(false); }
  WeaponSlot& Tile(const std::string& name) {
    for (const auto& tile : world.FindObjectsOfType<WeaponSlot>(true))
      if (tile->name() == name) return *tile;
    // ADD_FAILURE lets the test run on, but there is no tile to return a reference to, hence the
    // abort.
    ADD_FAILURE() << "no " << name;
    std::abort();
  }
  // "selected", "unselected" or "locked", as the tile's state image shows it.
  std::string State(const std::string& name) {
    WeaponSlot& tile = Tile(name);
    // The state is told by comparing the shown sprite with the tile's own three, so "?" means that
    // it shows none of them.
    const auto& shown = tile.selectedImg->sprite;
    return shown == tile.selected ? "selected" : shown == tile.unselected ? "unselected" : shown == tile.locked ? "locked" : "?";
  }
  std::vector<std::string> Loadout() {
    std::vector<std::string> names;
    for (const auto& w : world.Find<ConnectMenu>().Loadout) names.push_back(w.Name);
    return names;
  }
  int Slot(int id) {
    // The preference calls name no world, so the right one has to be current before they read.
    world.MakeCurrent();
    return m_PrefsHandler::GetInt(WeaponSlot::SlotKey(id), m_PrefsHandler::kNoDefault);
  }
  std::string Preset() {
    world.MakeCurrent();
    return m_PrefsHandler::GetString(WeaponSlot::kPresetKey, "");
  }
  std::vector<std::string> Carried() {
    std::vector<std::string> names;
    // An empty entry becomes "none" instead of being skipped, so positions in the list match those
    // in allWeapons.
    for (const auto& w : world.Find<WeaponManager>().allWeapons) names.push_back(w ? w->weaponName : "none");
    return names;
  }
};

class LoadoutPanel : public ::testing::Test {
 protected:
  // The lobby, for an account of that level.
  void Open(int level) {
    world.MakeCurrent();
    ASSERT_TRUE(world.Load("tests/loadout/Main"));
    Account account;
    account.level(level);
    // The account can only be set once the scene is loaded, and it is set before the first frames
    // so that the tiles start with this level.
    world.Find<Authentication>().MyAccount = account;
    world.StepFrames(2);
  }

  platform::TestWorld world;
  // Refers to the fixture's world and holds no state of its own; a second world needs its own
  // Screen.
  Screen screen{world};
};

TEST_F(LoadoutPanel, AFreshPlayerEquipsAWeaponOfTheirLevelAndTheSlotIsStored) {
  Open(10);
  // Nothing has been clicked yet, so this entry comes from the start of the lobby itself.
  EXPECT_EQ(screen.Preset(), "[WEP3]");
  EXPECT_THAT(screen.Loadout(), ElementsAre("Knife", "Grenade", "Pistol", "SMG"));
  EXPECT_EQ(screen.State("SMG Tile"), "selected");
  EXPECT_EQ(screen.State("AssaultRifle Tile"), "unselected");
  EXPECT_EQ(screen.Tile("AssaultRifle Tile").Ico->texture, screen.Tile("AssaultRifle Tile").weapon.Icon);
  EXPECT_FALSE(world.Find("Unlisted Tile")) << "a tile without a catalogue entry is hidden";

  ASSERT_TRUE(screen.Click("AssaultRifle Tile"));
  EXPECT_THAT(screen.Loadout(), ElementsAre("Knife", "Grenade", "Pistol", "SMG", "AssaultRifle"));
  EXPECT_EQ(screen.State("AssaultRifle Tile"), "selected");
  // An equipped weapon's slot holds its own id under a key made from that id; a cleared one holds
  // -1.
  EXPECT_EQ(screen.Slot(7), 7);
  EXPECT_EQ(screen.Preset(), "[WEP3][WEP7]");
  EXPECT_EQ(screen.Popup(), "") << "the lobby equips without a word";
  EXPECT_TRUE(world.log().Contains("Switched to selected"));

  // The next start of the game puts the stored slots back into the loadout.
  platform::TestWorld again;
  // Only the preferences are carried over, so whatever the second world shows as equipped must
  // come from them. Each value is a variant and goes back through the setter of its type. The key
  // is captured by an initialiser because lambdas could not capture structured bindings directly
  // before C++20.
  for (const auto& [key, value] : world.prefs().entries())
    std::visit([&, &key = key](const auto& v) {
      if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) again.prefs().SetString(key, v);
      else if constexpr (std::is_same_v<std::decay_t<decltype(v)>, int>) again.prefs().SetInt(key, v);
      else again.prefs().SetFloat(key, v);
    }, value);
  // The first world is still current here, and loading must happen in the new one.
  again.MakeCurrent();
  ASSERT_TRUE(again.Load("tests/loadout/Main"));
  Account account;
  account.level(10);
  again.Find<Authentication>().MyAccount = account;
  again.StepFrames(2);
  Screen next{again};
  EXPECT_THAT(next.Loadout(), ElementsAre("Knife", "Grenade", "Pistol", "SMG", "AssaultRifle"));
  EXPECT_EQ(next.State("AssaultRifle Tile"), "selected");
}

// The bounds count the knife and grenade too: four entries are the least, a fifth fits and a sixth
// is refused.
TEST_F(LoadoutPanel, RemovingIsRefusedAtFourWeaponsAndEquippingBeyondFive) {
  Open(10);
  ASSERT_TRUE(screen.Click("SMG Tile"));
  EXPECT_EQ(screen.Popup(), "You must have one weapon equipped at all times!");
  EXPECT_THAT(screen.Loadout(), ::testing::SizeIs(4));
  EXPECT_EQ(screen.State("SMG Tile"), "selected");

  // Fills the fifth place. The popup of the refused removal is then closed, so the next text read
  // belongs to the Revolver click.
  screen.Click("Carbine Tile");
  screen.ClosePopup();
  ASSERT_TRUE(screen.Click("Revolver Tile"));
  EXPECT_EQ(screen.Popup(), "You cannot equip more than 2 weapons");
  EXPECT_THAT(screen.Loadout(), ElementsAre("Knife", "Grenade", "Pistol", "SMG", "Carbine"));
  EXPECT_EQ(screen.State("Revolver Tile"), "unselected");

  // With five equipped the same kind of click removes, since four remain.
  ASSERT_TRUE(screen.Click("Carbine Tile"));
  EXPECT_THAT(screen.Loadout(), ElementsAre("Knife", "Grenade", "Pistol", "SMG"));
  EXPECT_EQ(screen.State("Carbine Tile"), "unselected");
  EXPECT_EQ(screen.Slot(5), -1);
  EXPECT_TRUE(world.log().Contains("Clearing weapon id 5 from loadoutslot_5"));
  EXPECT_EQ(screen.Preset(), "[WEP3][WEP5]") << "the record of equips never shrinks";
}

// The level bound is inclusive: level 3 opens a weapon that needs 3, while the Carbine needs 5.
TEST_F(LoadoutPanel, AWeaponAboveThePlayersLevelIsLocked) {
  Open(3);
  EXPECT_EQ(screen.State("Shotgun Tile"), "unselected") << "level 3 reaches it";
  EXPECT_EQ(screen.State("Carbine Tile"), "locked");
  // The press itself succeeds on a locked tile; the refusal shows in the popup, the log and the
  // unchanged loadout.
  ASSERT_TRUE(screen.Click("Carbine Tile"));
  EXPECT_EQ(screen.Popup(), "Requirement:\nRank 5");
  EXPECT_TRUE(world.log().Contains("Weapon is null or is locked"));
  EXPECT_THAT(screen.Loadout(), ::testing::SizeIs(4));
  EXPECT_EQ(screen.Slot(5), -1) << "as the match settings first cleared it";
}

// A single-player map: the tiles of its gun shop sell for the offline money.
TEST(GunShop, OfflineATileSellsItsWeaponForTheMatchMoneyAndHandsItOverAtOnce) {
  platform::TestWorld world;
  world.MakeCurrent();
  ASSERT_TRUE(world.Load("tests/loadout/Shop"));
  world.CreateObject("ConnectMenu").AddComponent<ConnectMenu>();
  world.StepFrames(2);
  Screen screen{world};
  auto& money = world.Find<SinglePlayerGameManager>();
  auto& shop = world.Find<MultiplayerBuyGunMenu>();
  EXPECT_EQ(screen.Tile("Carbine Tile").priceText->text, "$800");

  // The player holds 2500, short of the 3000 asked, so neither money nor loadout may change.
  ASSERT_TRUE(screen.Click("Shotgun Tile"));
  EXPECT_EQ(screen.Popup(), "You need $3000 to buy a Shotgun");
  EXPECT_FALSE(shop.buyMenu->activeSelf()) << "the shop closes";
  EXPECT_EQ(money.upgradePoints(), 2500);
  EXPECT_THAT(screen.Loadout(), ::testing::SizeIs(4));

  // The refusal closed the shop, so it is opened again. Clearing the sound record makes sure that
  // the last sound found below belongs to this purchase.
  shop.buyMenu->SetActive(true);
  world.system<platform::AudioSystem>().ClearRecord();
  ASSERT_TRUE(screen.Click("Carbine Tile"));
  EXPECT_EQ(screen.Popup(), "You brought a Carbine for $800");
  // 2500 - 800 = 1700.
  EXPECT_EQ(money.upgradePoints(), 1700);
  EXPECT_THAT(screen.Loadout(), ElementsAre("Knife", "Grenade", "Pistol", "SMG", "Carbine"));
  EXPECT_THAT(screen.Carried(), ElementsAre("Knife", "Grenade", "Pistol", "SMG", "Carbine")) << "handed over at once";
  EXPECT_TRUE(screen.Tile("Carbine Tile").IsSelected);
  EXPECT_FALSE(shop.buyMenu->activeSelf());
  const auto& played = world.system<platform::AudioSystem>().played();
  ASSERT_FALSE(played.empty());
  EXPECT_EQ(played.back().clipName, "TakeIn");
  EXPECT_EQ(played.back().position, platform::vec3(0));
  EXPECT_EQ(screen.Slot(5), -1) << "a purchase stores nothing";
}

// A map in a room, with the match settings that came along.
Screen InRoom(MatchRoom& room) {
  // The Screen returned refers to the world that the room hands out, so the room has to outlive
  // it.
  auto& world = room.Join("alice", protocol::kTeam1Name, "tests/loadout/Depot");
  world.CreateObject("ConnectMenu").AddComponent<ConnectMenu>();
  room.Step(2);
  return Screen{world};
}

TEST(GunShop, InASurvivalRoomTheTileSellsForTheRoomMoney) {
  MatchRoom room(protocol::mode::Survival);
  Screen screen = InRoom(room);
  auto& hud = screen.world.Find<IngameInterface>();
  // The same weapon costs $3000 in the offline shop above.
  EXPECT_EQ(screen.Tile("Shotgun Tile").priceText->text, "$500");
  hud.upgradePoints(300);
  ASSERT_TRUE(screen.Click("Shotgun Tile"));
  EXPECT_EQ(screen.Popup(), "You need $500 to buy a Shotgun");
  EXPECT_EQ(hud.upgradePoints(), 300);

  screen.world.Find<MultiplayerBuyGunMenu>().buyMenu->SetActive(true);
  // 800 - 500 leaves 300, the same sum as after the refusal, so the popup and the carried weapons
  // are what tell the two outcomes apart.
  hud.upgradePoints(800);
  ASSERT_TRUE(screen.Click("Shotgun Tile"));
  EXPECT_EQ(screen.Popup(), "You brought a Shotgun for $500");
  EXPECT_EQ(hud.upgradePoints(), 300);
  EXPECT_EQ(screen.Carried().back(), "Shotgun");
  EXPECT_EQ(screen.Slot(4), -1);
  EXPECT_EQ(screen.Preset(), "[WEP3]");
}

// Equipping here stores the slot as the lobby does, unlike a purchase, which leaves it at -1.
TEST(GunShop, InADeathmatchRoomOnlyTilesWithAWeaponOfTheirOwnShowAndTheyEquip) {
  MatchRoom room(protocol::mode::DM);
  Screen screen = InRoom(room);
  EXPECT_FALSE(screen.world.Find("Shotgun Tile")) << "no catalogue look-up in such a room";
  EXPECT_FALSE(screen.world.Find("Carbine Tile"));
  WeaponSlot& revolver = screen.Tile("Revolver Tile");
  EXPECT_FALSE(revolver.priceText->gameObject().activeSelf()) << "nothing is for sale";
  ASSERT_TRUE(screen.Click("Revolver Tile"));
  EXPECT_EQ(screen.Popup(), "You brought a Revolver");
  EXPECT_EQ(screen.Loadout().back(), "Revolver");
  EXPECT_EQ(screen.Slot(6), 6);
}

}  // namespace
}  // namespace game::testing
