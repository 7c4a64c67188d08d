// The lobby scene "Main" as players see it: games in the lobby of one room server, rooms made by other games.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/Authentication.h"
#include "account/VersionChecker.h"
#include "core/Feedback.h"
#include "core/GameResources.h"
#include "core/IntegerSettingController.h"
#include "core/m_PrefsHandler.h"
#include "match/MenuButton.h"
#include "match/lobby_rig.h"
#include "net/RoomProtocol.h"
#include "platform/ui/graphic.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;

using LobbyScreens = LobbyRig;

// Checks the match list, the ways into a room, the name fields, and the map and mode choices of
// the lobby scene. Room() describes a room, RawRoom puts it on the server without a lobby client,
// and InLobby brings a client in to see it. Rows then reads the match list, which is rebuilt on a
// timer, so a test waits for a rebuild or feeds the list itself before it expects a new room.
// Errors picks the error lines out of a world's log.
std::vector<std::string> Errors(platform::TestWorld& w) {
  std::vector<std::string> errors;
  for (const auto& line : w.log().lines())
    if (line.error) errors.push_back(line.text);
  return errors;
}

// Describes an open room with the map and mode that its row shows, and names the properties the
// lobby may see. Callers add a password or a version property afterwards.
platform::net::RoomOptions Room(const std::string& map, const std::string& mode, int maxPlayers = 6) {
  platform::net::RoomOptions options;
  options.maxPlayers = maxPlayers;
  options.customProperties = {{protocol::room::MapName, map}, {protocol::room::GameMode, mode}};
  options.lobbyKeys = protocol::kLobbyProperties;
  return options;
}

TEST_F(LobbyScreens, TheLobbyOpensOnTheMatchListWithTheProfile) {
  auto& w = InLobby("ann@x.org", 3);
  EXPECT_THAT(Errors(w), ElementsAre());
  LobbyInterface& lobby = Lobby(w);
  EXPECT_EQ(lobby.curScreen, 1);
  std::vector<bool> shown;
  // The order matters to the list of flags below: Find is third, so only the third flag is true on
  // screen 1.
  for (const auto& panel : {lobby.Loadout, lobby.Create, lobby.Find, lobby.Players, lobby.Settings, lobby.ChangeRegion,
                            lobby.HowToPlay, lobby.Credits, lobby.Characters})
    shown.push_back(panel->activeSelf());
  EXPECT_THAT(shown, ElementsAre(false, false, true, false, false, false, false, false, false));
  EXPECT_EQ(Shown(w, "LobbyInfo"), "> Lobby -> Europe");
  EXPECT_EQ(lobby.PlayerNameField->text(), "ann") << "the lobby statistics write the name last, cut at the '@'";
  EXPECT_EQ(Shown(w, "Level"), "3");
  EXPECT_EQ(Shown(w, "Rank"), "Rank: #0");
  EXPECT_EQ(lobby.RankSprite->sprite.texture, Local(w, GameResources::instance)->GetRankSpriteByLevel(3));

  RawRoom("Den: TDM", Room("Outpost", "TDM"));
  auto locked = Room("Outpost", "DM", 4);
  locked.password = "abc";
  RawRoom("Vault: DM", locked);
  // The list is rebuilt every 1.5 seconds, so 1.6 seconds is enough for both rooms made after the
  // lobby opened to appear.
  StepSeconds(1.6f);
  auto rows = Rows(w);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->MatchName->text, "Den: TDM");
  EXPECT_EQ(rows[0]->MapName->text, "Map: Outpost");
  // The room's maker takes a place, so a room for six starts at 1/6.
  EXPECT_EQ(rows[0]->Players->text, "Players: 1/6");
  EXPECT_FALSE(rows[0]->lockObject->activeSelf());
  EXPECT_EQ(rows[1]->Players->text, "Players: 1/4");
  EXPECT_TRUE(rows[1]->lockObject->activeSelf());
  // One player in each of two rooms gives 2; ann, who is only in the lobby, is not counted.
  EXPECT_EQ(Shown(w, "OnlinePlayers"), "2 Players Playing");
  // Shown gives the text as a player reads it, while the field itself still holds the colour tag.
  EXPECT_EQ(lobby.OnlinePlayers->text, "<color=yellow>2</color> Players Playing");
}

TEST_F(LobbyScreens, TheMatchListRebuildsEveryOneAndAHalfSecondsUntilAPasswordIsBeingTyped) {
  auto locked = Room("Outpost", "DM");
  locked.password = "abc";
  RawRoom("Vault: DM", locked);
  auto& w = InLobby("ann");
  Lobby(w).SetScreen(1);
  int rebuilds = 0;
  MatchSpot* row = Rows(w).at(0);
  // A step is a sixtieth of a second: 192 steps make 3.2 seconds. Frame 85 ends the 86th step, at
  // 1.43 seconds, and frame 95 the 96th, at 1.6 seconds, on either side of the first rebuild.
  for (int frame = 0; frame < 192; ++frame) {
    Step();
    // A rebuild makes new row objects, so a changed pointer in the first place marks one. The
    // pointer is then renewed for the next comparison.
    if (Rows(w).at(0) != row) ++rebuilds, row = Rows(w).at(0);
    if (frame == 85) {
      EXPECT_EQ(rebuilds, 0) << "not yet at 1.43 s";
    }
    if (frame == 95) {
      EXPECT_EQ(rebuilds, 1) << "at 1.5 s";
    }
  }
  EXPECT_EQ(rebuilds, 2) << "at 1.5 s and 3.0 s of 3.2 s";

  ASSERT_TRUE(Press(w, "MatchSlot"));
  EXPECT_TRUE(Lobby(w).isEnteringPassword);
  EXPECT_TRUE(row->PassObject->activeSelf());
  // As long as the run above, which saw two rebuilds, so an unchanged row shows that the timer is
  // held.
  StepSeconds(3.2f);
  EXPECT_EQ(Rows(w).at(0), row) << "the row with the password panel stays";
  // Leaving the match list puts its timer back to zero.
  Lobby(w).SetScreen(2);
  Step();
  EXPECT_EQ(Lobby(w).ServerListTimer, 0);
}

TEST_F(LobbyScreens, ARoomThatCannotBeEnteredSaysWhyAndIsNotJoined) {
  // Room for one player, which its maker already fills.
  RawRoom("Small: DM", Room("Outpost", "DM", 1));
  auto newer = Room("Outpost", "DM");
  newer.customProperties.Set(protocol::room::Version, 2);
  RawRoom("Newer: DM", newer);
  auto locked = Room("Outpost", "DM", 1);
  locked.password = "abc";
  RawRoom("FullAndLocked: DM", locked);
  auto& w = InLobby("ann");

  Rows(w).at(0)->JoinMatch();
  EXPECT_EQ(Popup(w), "Room full!");
  // With the right password typed in, only the lack of space can refuse the join, and the row's
  // password panel stays closed.
  Rows(w).at(2)->PasswordInput->SetText("abc");
  Rows(w).at(2)->JoinMatch();
  EXPECT_EQ(Popup(w), "Room full!") << "even with the right password";
  EXPECT_FALSE(Rows(w).at(2)->PassObject->activeSelf());

  // The loadout is emptied before the room of another version is tried, so both obstacles are
  // present and the popup tells which is checked first.
  Menu(w).Loadout.clear();
  Rows(w).at(1)->JoinMatch();
  EXPECT_TRUE(Local(w, VersionChecker::instance)->popup->activeSelf()) << "the version comes before the loadout";
  EXPECT_FALSE(Lobby(w).gameObject().activeSelf());

  // The version popup switched the lobby object off; it has to be on again for the last case.
  Lobby(w).gameObject().SetActive(true);
  RawRoom("Open: DM", Room("Outpost", "DM"));
  // Feeds the list at once instead of waiting for the timer. The new room comes fourth, at index
  // 3.
  Lobby(w).FeedMatchList();
  Rows(w).at(3)->JoinMatch();
  EXPECT_EQ(Popup(w), "Select at least one weapon on your loadout before entering a match!");
  // Gives a join sent by mistake time to complete, so that not being in a room means something.
  Step(10);
  EXPECT_FALSE(C(w).InRoom());
}

TEST_F(LobbyScreens, ALockedRoomTakesThePasswordTheServerKnowsAndSaysWhenItIsWrong) {
  auto& host = InLobby("host@x.org");
  Lobby(host).SetScreen(0);
  // Typing adds to the text already in a field, so the suggested name is cleared first.
  Lobby(host).MatchName->SetText("");
  ASSERT_TRUE(Type(host, "MatchName", "Den"));
  ASSERT_TRUE(Type(host, "MatchPassword", "abc"));
  ASSERT_TRUE(Press(host, "ModeTDM"));
  EXPECT_EQ(Menu(host).newRoomName, "Den");
  Menu(host).CreateRoom();
  ASSERT_TRUE(StepUntil([&] { return Scene(host) == "Outpost"; }));
  EXPECT_EQ(C(host).NickName(), "host");

  auto& guest = InLobby("guest");
  ASSERT_TRUE(StepUntil([&] { return Rows(guest).size() == 1; })) << "the room is listed once its map runs";
  // This reference is used through all the tries below. It stays valid because the list is not
  // rebuilt while a password is being entered.
  MatchSpot& row = *Rows(guest).at(0);
  EXPECT_EQ(row.MatchName->text, "Den: TDM");
  EXPECT_TRUE(row.lockObject->activeSelf());
  EXPECT_FALSE(row.room.properties.Has("Password")) << "the lobby never sees a password";

  ASSERT_TRUE(Press(guest, "MatchSlot"));
  EXPECT_TRUE(row.PassObject->activeSelf());
  Step(5);
  EXPECT_FALSE(C(guest).InRoom()) << "the first press only asks for the password";
  // Differs from "abc" only in case, so the comparison is shown to be exact.
  ASSERT_TRUE(Type(guest, "PasswordInput", "ABC"));
  ASSERT_TRUE(Press(guest, "MatchSlot"));
  // The server judges the password, so the advice arrives some frames after the press.
  ASSERT_TRUE(StepUntil([&] { return !row.PasswordAdvice->text.empty(); }));
  EXPECT_EQ(row.PasswordAdvice->text, "Incorrect Password!");
  EXPECT_TRUE(row.PassObject->activeSelf()) << "another try";
  EXPECT_FALSE(Local(guest, Feedback::instance)->m_loadingObject->activeSelf());
  // A refused join must leave no loadout set aside, or a later return to the lobby could restore
  // one for a match never played.
  EXPECT_TRUE(Menu(guest).oldLoadout.empty());

  row.PasswordInput->SetText("abc");
  ASSERT_TRUE(Press(guest, "MatchSlot"));
  // The overlay that the refusal took away comes back with the next try.
  EXPECT_TRUE(Local(guest, Feedback::instance)->m_loadingObject->activeSelf());
  EXPECT_TRUE(StepUntil([&] { return Scene(guest) == "Outpost"; }));
  EXPECT_EQ(C(guest).NickName(), "guest");
}

TEST_F(LobbyScreens, ASurvivalMatchStartsWithTheFirstThreeWeaponsAndTheLoadoutComesBackAfterwards) {
  RawRoom("Waves: Survival", Room("Outpost", "Survival"));
  RawRoom("Duel: DM", Room("Outpost", "DM"));
  auto& w = InLobby("ann");
  ConnectMenu& menu = Menu(w);
  const auto& catalogue = Local(w, GameResources::instance)->GameWeapons;
  // None of the weapons at indices 5, 6 and 7 is in the survival set, so the swap and the return
  // are both plain to see.
  menu.Loadout = {catalogue[0], catalogue[5], catalogue[6], catalogue[7]};
  const auto chosen = WeaponNames(menu.Loadout);

  Rows(w).at(0)->JoinMatch();
  // The swap happens in the join call itself, before the room is entered; the chosen loadout moves
  // to oldLoadout.
  EXPECT_THAT(WeaponNames(menu.Loadout), ElementsAre("Knife", "Grenade", "Pistol"));
  EXPECT_EQ(WeaponNames(menu.oldLoadout), chosen);
  ASSERT_TRUE(StepUntil([&] { return Scene(w) == "Outpost"; }));
  C(w).LeaveRoom();
  ASSERT_TRUE(StepUntil([&] { return Scene(w) == "Main"; }));
  // Loading the lobby scene puts the loadout back.
  EXPECT_EQ(WeaponNames(menu.Loadout), chosen);

  // The match list of the reloaded scene starts anew, so both rooms must be listed again before
  // the second row is used.
  ASSERT_TRUE(StepUntil([&] { return Rows(w).size() == 2; }));
  Rows(w).at(1)->JoinMatch();
  EXPECT_EQ(WeaponNames(menu.Loadout), chosen);
  EXPECT_EQ(WeaponNames(menu.oldLoadout), chosen) << "kept aside in every mode";
}

TEST_F(LobbyScreens, TheNameFieldsNameTheNextRoomAndThePlayer) {
  auto& w = InLobby("ann@x.org");
  LobbyInterface& lobby = Lobby(w);
  lobby.SetScreen(0);
  const std::string suggested = lobby.MatchName->text();
  ASSERT_EQ(suggested.rfind("Room: ", 0), 0u);
  // "Room: " is six characters long, so "Room: 42" leaves "42" to be read as a number.
  int number = std::stoi(suggested.substr(6));
  EXPECT_TRUE(number >= 0 && number <= 999) << suggested;
  EXPECT_EQ(Menu(w).newRoomName, suggested);
  // The typed character goes after the suggestion. Both the next room's name and the stored last
  // name follow the field.
  ASSERT_TRUE(Type(w, "MatchName", "!"));
  EXPECT_EQ(Menu(w).newRoomName, suggested + "!");
  EXPECT_EQ(m_PrefsHandler::GetString("LastRoomName", ""), suggested + "!");

  auto& nameField = *lobby.PlayerNameField;
  lobby.SetScreen(1);
  nameField.ActivateInputField();
  nameField.DeactivateInputField();
  EXPECT_EQ(Local(w, Authentication::instance)->MyAccount->username, "ann@x.org") << "an unchanged name stays whole";
  nameField.SetText("");
  ASSERT_TRUE(Type(w, "PlayerName", "Zed@home"));
  nameField.DeactivateInputField();
  EXPECT_EQ(Local(w, Authentication::instance)->MyAccount->username, "Zed@home");
  // The account keeps "Zed@home" whole, while the network name is cut at the '@'.
  EXPECT_EQ(C(w).NickName(), "Zed");
}

TEST_F(LobbyScreens, TheMapChoiceWrapsAndShowsTheWholePreview) {
  auto& w = InLobby("ann");
  LobbyInterface& lobby = Lobby(w);
  lobby.SetScreen(0);
  // The choice starts at map 0 of four, so one step back wraps to index 3, and NextMap below wraps
  // from 3 to 0.
  lobby.PreviousMap();
  EXPECT_EQ(Menu(w).selectedMap, 3);
  EXPECT_EQ(Shown(w, "MapName"), "Map: Depot");
  const auto& preview = Menu(w).allMaps[3].mapPreview;
  EXPECT_EQ(lobby.MapPreview->sprite.texture, preview);
  EXPECT_TRUE(lobby.MapPreview->enabled());
  // The rectangle starts at the texture's corner and has its full size, so no part of the picture
  // is cut off.
  EXPECT_EQ(lobby.MapPreview->sprite.rect,
            (platform::ui::Rect{0, 0, static_cast<float>(preview->width), static_cast<float>(preview->height)}));
  lobby.NextMap();
  EXPECT_EQ(Menu(w).selectedMap, 0);
  EXPECT_EQ(Shown(w, "MapName"), "Map: Outpost");
  // Two steps on from index 0 reach "Quarry", which has no preview picture.
  lobby.NextMap();
  lobby.NextMap();
  EXPECT_EQ(Shown(w, "MapName"), "Map: Quarry");
  EXPECT_FALSE(lobby.MapPreview->sprite) << "a map without a picture shows none";
  EXPECT_FALSE(lobby.MapPreview->enabled()) << "and no blank box in its place";
}

TEST_F(LobbyScreens, TheModeChosenLastClicksItselfAndEachModeShowsItsLimits) {
  auto& w = InLobby("ann");
  // The match settings wrote their default mode when they started; a mode chosen since then wins.
  m_PrefsHandler::SetString("LastMpMode", "DM");
  // Loads the scene again so that it starts with the mode just stored.
  w.scenes().LoadScene("Main");
  Step();
  LobbyInterface& lobby = Lobby(w);
  // The mode buttons start when the create panel is first shown.
  lobby.SetScreen(0);
  Step();
  // Lists which limit pickers are active, in a fixed order with the round time last. The expected
  // lists below rely on that order: for "DM" the second and sixth are true, MaxAiOption2 and
  // DmKilNumber.
  auto shown = [&] {
    std::vector<bool> v;
    for (const auto& picker : {lobby.MaxAiOption, lobby.MaxAiOption2, lobby.MaxAiOption3, lobby.ObjectFind,
                               lobby.TdmKillNumber, lobby.DmKilNumber, lobby.BotKillNumber})
      v.push_back(picker->activeSelf());
    v.push_back(lobby.RoundTime->gameObject().activeSelf());
    return v;
  };
  EXPECT_EQ(Menu(w).gameMode, "DM");
  std::vector<std::string> selected;
  for (const auto& button : w.FindObjectsOfType<MenuButton>(true))
    if (button->SetSelectedOnStart) selected.push_back(button->name());
  EXPECT_THAT(selected, ElementsAre("ModeDM"));
  EXPECT_THAT(shown(), ElementsAre(false, true, false, false, false, true, false, false));

  struct Case {
    const char* button;
    std::vector<bool> shown;
  };
  // The flags follow the order in shown(). For "ModeYouVsBots" the third and seventh are true:
  // MaxAiOption3 and BotKillNumber.
  const Case cases[] = {
      {"ModeGunGame", {false, false, true, false, false, false, false, false}},
      {"ModeFindObject", {false, true, false, true, false, false, false, false}},
      {"ModeTDM", {false, true, false, false, true, false, false, false}},
      {"ModeSurvival", {true, false, false, false, false, false, false, false}},
      {"ModeYouVsBots", {false, false, true, false, false, false, true, false}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Press(w, c.button)) << c.button;
    // Comparing the whole list also catches a picker left over from the mode pressed before.
    EXPECT_EQ(shown(), c.shown) << c.button;
    EXPECT_EQ(m_PrefsHandler::GetString("LastMpMode", ""), Menu(w).gameMode) << c.button;
  }
  EXPECT_EQ(Menu(w).gameMode, "YouVsBots");
}

}  // namespace
}  // namespace game::testing
