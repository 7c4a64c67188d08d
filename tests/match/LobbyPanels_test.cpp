// The lobby scene "Main"'s loadout and character panels as a player opens them: the weapon tiles with their
// names and levels, a weapon chosen into the stored loadout, and each team's characters.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/m_CharacterSlots.h"
#include "core/m_PrefsHandler.h"
#include "match/lobby_rig.h"
#include "platform/ui/graphic.h"
#include "weapons/WeaponSlot.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;

// Opens the loadout and character panels and checks what their tiles show, then what a choice
// leaves in the loadout and in the stored preferences. The weapon test follows one unlocked and
// one locked tile through a press. The character test walks each team's list by child position, so
// it depends on the order of the objects inside a button.
class LobbyPanels : public LobbyRig {};

TEST_F(LobbyPanels, TheLoadoutPanelShowsEveryChoosableWeaponAndStoresTheOneChosen) {
  // Level 10 lies below the sniper's rank of 35, so that tile is locked while the assault rifle
  // can be chosen.
  auto& w = InLobby("ann", 10);
  ASSERT_TRUE(Press(w, "ShowLoadoutButton"));
  Step();
  for (const char* weapon : {"SMG", "Shotgun", "Revolver", "AssaultRifle", "Sniper", "GrenadeLauncher"})
    EXPECT_EQ(Shown(w, std::string(weapon) + " Name"), weapon);
  EXPECT_EQ(Shown(w, "Sniper Rank"), "Rank 35");
  EXPECT_EQ(w.FindObjectsOfType<WeaponSlot>().size(), 13u) << "one tile per weapon past the knife, grenade and pistol";
  auto& rifle = *w.Find("AssaultRifle Tile")->GetComponent<WeaponSlot>();
  // Tiles show their state by swapping one sprite: unselected, selected or locked.
  EXPECT_EQ(rifle.selectedImg->sprite, rifle.unselected);
  EXPECT_EQ(rifle.Ico->texture, rifle.weapon.Icon);
  EXPECT_EQ(w.Find("SMG Tile")->GetComponent<WeaponSlot>()->selectedImg->sprite, rifle.selected) << "in the loadout";
  auto& sniper = *w.Find("Sniper Tile")->GetComponent<WeaponSlot>();
  EXPECT_EQ(sniper.selectedImg->sprite, sniper.locked);

  ASSERT_TRUE(Press(w, "AssaultRifle Tile"));
  Step();
  w.MakeCurrent();
  EXPECT_EQ(rifle.selectedImg->sprite, rifle.selected);
  // The rifle is added at the end; the weapons already chosen keep their places.
  EXPECT_THAT(WeaponNames(Menu(w).Loadout), ElementsAre("Knife", "Grenade", "Pistol", "SMG", "AssaultRifle"));
  // The slot's key for weapon 7 stores that same index, 7.
  EXPECT_EQ(m_PrefsHandler::GetInt(WeaponSlot::SlotKey(7), m_PrefsHandler::kNoDefault), 7);

  // A locked tile answers with its requirement instead of joining the loadout.
  ASSERT_TRUE(Press(w, "Sniper Tile"));
  EXPECT_EQ(Popup(w), "Requirement:\nRank 35");
}

TEST_F(LobbyPanels, TheCharactersPanelListsEachTeamsCharacterEquipped) {
  auto& w = InLobby("ann");
  ASSERT_TRUE(Press(w, "ShowCharactersButton"));
  Step(40);
  auto& slots = *Local(w, LobbyInterface::instance)->Characters->GetComponent<m_CharacterSlots>();
  // Pairs each team's list with the portrait expected there, so both teams pass the same checks.
  for (auto [content, icon] :
       {std::pair{&slots.team1_content, "SoldierWoodPortrait"}, {&slots.team2_content, "SoldierDesertPortrait"}}) {
    auto& list = (*content)->transform();
    ASSERT_EQ(list.childCount(), 1);
    auto& button = list.GetChild(0);
    // Within a character button, child 0 is the portrait and child 2 the equipped marker.
    EXPECT_EQ(button.GetChild(0).gameObject().GetComponent<platform::ui::Image>()->sprite.texture->name(), icon);
    EXPECT_EQ(button.gameObject().GetComponentInChildren<platform::ui::Text>()->text, "Equipped");
    EXPECT_TRUE(button.GetChild(2).gameObject().activeSelf()) << "the equipped marker";
  }
  w.MakeCurrent();
  EXPECT_EQ(m_PrefsHandler::GetString("Player1", ""), "Player1");
  EXPECT_EQ(m_PrefsHandler::GetString("Player2", ""), "Player2");
}

}  // namespace
}  // namespace game::testing
