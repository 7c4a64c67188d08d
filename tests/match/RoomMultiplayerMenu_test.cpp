// The match manager as players meet it: client worlds in one room on an in-process room server, playing the
// online test map.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "account/Authentication.h"
#include "core/GameResources.h"
#include "core/m_PrefsHandler.h"
#include "hud/IngameInterface.h"
#include "match/ConnectMenu.h"
#include "match/online_match.h"
#include "net/RoomProtocol.h"
#include "platform/net/network.h"
#include "player/RagdollController.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using platform::Value;
using platform::net::Network;
namespace room = protocol::room;
namespace player = protocol::player;

// Follows the match manager through a player's whole stay: entering a room, spawning, changing
// teams, leaving and losing the connection. Most tests act through one client and check on
// another, since a spawn or a team change counts only when the other players see it. Enter brings
// a client into the room without a character, while Play also puts it on a team. The parameterised
// suites at the end repeat the spawn and clock checks for each mode.
class RoomMultiplayerMenuTest : public OnlineMatch {
 protected:
  static std::string Team(platform::TestWorld& w, const std::string& name) {
    auto v = PlayerProperty(w, name, player::TeamName);
    // A missing property or one of another type gives an empty name, so the comparison fails
    // cleanly where std::get would throw.
    return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : "";
  }
  static std::vector<std::string> Names(const std::vector<Weapon>& weapons) {
    std::vector<std::string> names;
    for (const auto& weapon : weapons) names.push_back(weapon.Name);
    return names;
  }
};

TEST_F(RoomMultiplayerMenuTest, ARoomSetsUpTeamsAndPlayersAndOnlyTheMasterResetsTheRoom) {
  auto& alice = Enter("alice");
  // A kill before the joiner comes in; its arrival must not reset the score.
  C(alice).SetRoomProperties({{room::Team1Score, 3}});
  // The score has to be in the room before bob arrives, or his coming could not be seen to leave
  // it alone.
  Step(2);
  auto& bob = Enter("bob");
  Step(3);

  // Both worlds are held to the same values, so a setup that works only for the room's master
  // fails here.
  for (auto* w : {&alice, &bob}) {
    RoomMultiplayerMenu& manager = Manager(*w);
    // The scene calls its teams "Red" and "Blue"; rooms know only these two names.
    EXPECT_EQ(manager.team_1.teamName, "Survival Woman");
    EXPECT_EQ(manager.team_2.teamName, "Survival Man");
    EXPECT_EQ(manager.team_1_Color, platform::Color::Yellow());
    EXPECT_EQ(manager.allSpawnPoints.size(), 4u);
    EXPECT_EQ(manager.gameMode, "TDM");
    EXPECT_TRUE(manager.isPaused);
    ASSERT_TRUE(manager.enableHelper);
    EXPECT_EQ(manager.enableHelper->name(), "Enabler");
    EXPECT_FALSE(manager.enableHelper->activeSelf()) << "hidden while the player has no character";
    EXPECT_EQ(w->time().targetFrameRate(), 300);
    EXPECT_TRUE(Local(*w, ConnectMenu::playerdgameonce));
    ConnectMenu& settings = *Local(*w, ConnectMenu::instance);
    EXPECT_EQ(settings.maxKills, 10);
    EXPECT_EQ(settings.maxPlayers, 6) << "the room's size, not the lobby's choice index";
    for (const char* name : {"alice", "bob"}) {
      EXPECT_EQ(Team(*w, name), "Spectators") << name;
      EXPECT_EQ(PlayerProperty(*w, name, player::Kills), Value(0)) << name;
      EXPECT_EQ(PlayerProperty(*w, name, player::Deaths), Value(0)) << name;
    }
    // Still 3 after bob's arrival, while the untouched second team has its starting 0.
    EXPECT_EQ(RoomProperty(*w, room::Team1Score), Value(3));
    EXPECT_EQ(RoomProperty(*w, room::Team2Score), Value(0));
  }
  EXPECT_TRUE(C(alice).CurrentRoom()->info.visible) << "the master shows the room once its map runs";
  // Checked to be above zero first, because two clients that both failed to set a time would also
  // agree.
  EXPECT_GT(Manager(alice).referenceTime, 0);
  EXPECT_EQ(Manager(bob).referenceTime, Manager(alice).referenceTime);
  EXPECT_EQ(RoomProperty(bob, room::RefTime), Value(Manager(alice).referenceTime));
}

TEST_F(RoomMultiplayerMenuTest, ASpawnGivesTheLocalPlayerItsCharacterOnEveryClient) {
  auto& alice = Enter("alice");
  auto& bob = Enter("bob");
  // Set in the account before the spawn; the other client must later read the same 7 as a player
  // property.
  Local(alice, Authentication::instance)->MyAccount->level(7);
  RoomMultiplayerMenu& manager = Manager(alice);
  manager.SpawnPlayer(TeamName(1));
  Step(3);

  ASSERT_TRUE(manager.Player());
  EXPECT_EQ(manager.Player()->name(), "alice") << "others find a character by its player's name";
  // The network's tag and the manager's reference must be the same object, as both are ways to
  // reach the character.
  EXPECT_EQ(Network::Of(alice).TagObject(Network::Of(alice).LocalPlayer()), manager.Player());
  EXPECT_FALSE(manager.roomCamera->activeSelf());
  EXPECT_FALSE(manager.isPaused);
  EXPECT_TRUE(manager.enableHelper->activeSelf());
  // With -1 no menu screen is open, so the player goes directly into the fight.
  EXPECT_EQ(Local(alice, IngameInterface::instance)->curScreen, -1);
  EXPECT_TRUE(Local(alice, GameResources::instance)->CursorLocked());
  EXPECT_EQ(Team(bob, "alice"), "Survival Woman");
  EXPECT_EQ(PlayerProperty(bob, "alice", player::level), Value(7));
  EXPECT_TRUE(CharacterOf(bob, "alice"));
  EXPECT_TRUE(Manager(bob).roomCamera->activeSelf()) << "bob has no character yet";

  // A new spawn replaces the character everywhere.
  Manager(alice).SpawnPlayer(TeamName(2));
  Step(3);
  EXPECT_EQ(CharacterCount(alice), 1);
  EXPECT_EQ(CharacterCount(bob), 1);
  EXPECT_EQ(Team(bob, "alice"), "Survival Man");
}

TEST_F(RoomMultiplayerMenuTest, TheCharacterComesFromThePlayersSlotOfItsTeam) {
  auto& alice = Enter("alice");
  // The preferences take no world as an argument, so alice's is made current before they are read
  // or written.
  alice.MakeCurrent();
  EXPECT_FALSE(m_PrefsHandler::HasKey("Player1"));
  Manager(alice).SpawnPlayer(TeamName(1));
  EXPECT_EQ(m_PrefsHandler::GetString("Player1", ""), "Player1") << "the default slot is stored on first use";
  // The character's view id leads to the network's record of it, which names the template it was
  // made from.
  int view = Manager(alice).Player()->GetComponent<platform::net::NetworkView>()->viewID;
  EXPECT_EQ(C(alice).FindView(view)->templateName, "Characters/Team1/Player1");

  // Joined to its team's folder this would read Characters/Team2/../Team1/Player1, a real
  // character of the other team. The slot is refused, and the earlier character is gone as well.
  m_PrefsHandler::SetString("Player2", "../Team1/Player1");
  Manager(alice).SpawnPlayer(TeamName(2));
  EXPECT_FALSE(Manager(alice).Player()) << "a slot naming a template outside its team's folder spawns nothing";
}

TEST_F(RoomMultiplayerMenuTest, SwappingTeamsRespawnsTheCharacterForTheNewTeamWithoutADeath) {
  auto& alice = Play("alice", 1);
  auto& bob = Enter("bob");
  Step(3);
  Manager(alice).SwapTeams(TeamName(2));
  // A few frames let both clients trade the character for a ragdoll. There must be one on each,
  // and the death count must not move.
  Step(3);

  EXPECT_EQ(Team(bob, "alice"), "Survival Man");
  EXPECT_THAT(Feed(alice).seen, ElementsAre("joined Survival Man"));
  EXPECT_FALSE(CharacterOf(alice, "alice"));
  EXPECT_FALSE(CharacterOf(bob, "alice"));
  EXPECT_EQ(alice.FindObjectsOfType<RagdollController>().size(), 1u);
  EXPECT_EQ(bob.FindObjectsOfType<RagdollController>().size(), 1u);
  EXPECT_EQ(PlayerProperty(bob, "alice", player::Deaths), Value(0));

  StepSeconds(5.2f);
  platform::GameObject* character = CharacterOf(bob, "alice");
  ASSERT_TRUE(character) << "the ragdoll's countdown respawns the player";
  // The teams' points lie apart along x, so the position alone shows which side the player came
  // back on.
  EXPECT_GT(character->transform().position().x, 20) << "at a spawn point of the new team";
  EXPECT_EQ(PlayerProperty(bob, "alice", player::Deaths), Value(0));
}

TEST_F(RoomMultiplayerMenuTest, SwappingTeamsWithoutACharacterOnlyChangesTheTeam) {
  auto& alice = Enter("alice");
  Manager(alice).SwapTeams(TeamName(1));
  Step(2);
  EXPECT_EQ(Team(alice, "alice"), "Survival Woman");
  EXPECT_FALSE(Manager(alice).Player());
  EXPECT_THAT(Feed(alice).seen, ElementsAre("joined Survival Woman"));
}

TEST_F(RoomMultiplayerMenuTest, TeamsAreCountedByTheirPlayersTeamNames) {
  auto& alice = Play("alice", 1);
  Play("bob", 2);
  // Carol enters without choosing a team, so she is a spectator and is counted on neither side, in
  // her own world too.
  auto& carol = Enter("carol");
  Play("dave", 2);
  Step(3);
  for (auto* w : {&alice, &carol}) {
    EXPECT_EQ(Manager(*w).Team1Count(), 1);
    EXPECT_EQ(Manager(*w).Team2Count(), 2);
    // One player against two is not yet out of balance.
    EXPECT_FALSE(Manager(*w).IsDisbalanced(TeamName(2)));
  }
}

TEST_F(RoomMultiplayerMenuTest, LeavingTheRoomShowsTheRoomCameraAndGoesBackToTheLobby) {
  auto& alice = Play("alice", 1);
  RoomMultiplayerMenu& manager = Manager(alice);
  // Set by hand so that the later check for false shows a real reset.
  manager.isPaused = true;
  alice.log().Clear();
  C(alice).LeaveRoom();
  ASSERT_TRUE(StepUntil([&] { return !C(alice).InRoom(); }));
  Step();
  EXPECT_TRUE(manager.roomCamera->activeSelf());
  EXPECT_FALSE(manager.isPaused);
  EXPECT_TRUE(C(alice).QueuePaused()) << "nothing is delivered to a map that is going away";
  // The waits of 0.9 and 0.2 seconds stand on either side of the one-second delay: the map is
  // still there after the first and the lobby is open after the second.
  StepSeconds(0.9f);
  EXPECT_EQ(alice.scenes().activeScene().name(), "Outpost") << "the lobby loads a second after leaving";
  StepSeconds(0.2f);
  EXPECT_EQ(alice.scenes().activeScene().name(), "Main");
  EXPECT_FALSE(C(alice).QueuePaused()) << "the lobby takes the room list";
}

TEST_F(RoomMultiplayerMenuTest, ALostConnectionGoesBackToTheLobbyWithoutTheRoomCamera) {
  auto& alice = Play("alice", 1);
  RoomMultiplayerMenu& manager = Manager(alice);
  manager.isPaused = true;
  alice.log().Clear();
  C(alice).Disconnect();
  StepSeconds(0.9f);
  // Unlike after leaving on purpose, the room camera stays off here, while the pause is still
  // lifted.
  EXPECT_FALSE(manager.roomCamera->activeSelf());
  EXPECT_FALSE(manager.isPaused);
  StepSeconds(0.3f);
  EXPECT_EQ(alice.scenes().activeScene().name(), "Main");
  EXPECT_FALSE(C(alice).QueuePaused()) << "a region's welcome would never arrive";
  // Connecting again is the real proof that messages flow: with a paused queue the client would
  // never be told that it is in the lobby.
  Network::Of(alice).ConnectToRegion("eu", Local(alice, ConnectMenu::instance)->GameVersion);
  EXPECT_TRUE(StepUntil([&] { return C(alice).InLobby(); }));
}

TEST_F(RoomMultiplayerMenuTest, OfflineTheManagerOnlyRegistersItself) {
  // A world of its own, with no server and no room, in which the map is simply opened.
  platform::TestWorld w;
  w.MakeCurrent();
  ASSERT_TRUE(w.scenes().LoadScene("Outpost"));
  w.StepSeconds(0.5f);
  RoomMultiplayerMenu& manager = *RoomMultiplayerMenu::instance.get();
  EXPECT_FALSE(manager.enabled());
  // The names from the scene remain, because replacing them is part of setting up a room.
  EXPECT_EQ(manager.team_1.teamName, "Red");
  // The references are still found, so other code can use the registered manager offline although
  // it is disabled.
  EXPECT_TRUE(manager.roomCamera && manager.buyMenu && manager.buyGunMenu && manager.healthText);
  EXPECT_FALSE(manager.isPaused);
  EXPECT_NE(w.time().targetFrameRate(), 300) << "its first frame never ran";
  EXPECT_FALSE(w.log().Contains("RoomMultiplayerMenu"));
}

TEST_F(RoomMultiplayerMenuTest, AGunGameStartsOnTheFirstStepOfTheLadder) {
  auto& alice = Enter("alice", "GunGame");
  EXPECT_THAT(Names(Local(alice, ConnectMenu::instance)->Loadout), ElementsAre("Knife", "Grenade", "Pistol"));
  // The next step changes the two weapons after the knife, which stays in the first place.
  EXPECT_THAT(Names(Manager(alice).LadderLoadout(1, true)), ElementsAre("Knife", "MachinePistol", "SMG"));
}

// ---- what depends on the room's mode

struct SpawnCase {
  const char* mode;
  int team;
  std::set<std::string> points;
  const char* character;
};

class SpawnPoints : public RoomMultiplayerMenuTest, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(SpawnPoints, AreDrawnFromTheModesListForTheTeam) {
  const SpawnCase& c = GetParam();
  auto& alice = Enter("alice", c.mode);
  RoomMultiplayerMenu& manager = Manager(alice);
  std::set<std::string> used;
  // The points are drawn at random, so many spawns are needed to see them all. With even draws
  // from four points, 40 spawns miss one of them in about 4 of 100,000 runs.
  for (int i = 0; i < 40; ++i) {
    manager.SpawnPlayer(TeamName(c.team));
    ASSERT_TRUE(manager.Player());
    // Read directly after the spawn, before a frame can move the character, so a very small
    // distance is enough to name the point.
    platform::vec3 at = manager.Player()->transform().position();
    for (const char* name : {"Red 1", "Red 2", "Blue 1", "Blue 2", "Survival 1", "Survival 2"})
      if (glm::distance(alice.Find(std::string("Spawn Points/") + name)->transform().position(), at) < 1e-3f)
        used.insert(name);
    int view = manager.Player()->GetComponent<platform::net::NetworkView>()->viewID;
    EXPECT_EQ(C(alice).FindView(view)->templateName, c.character);
  }
  // Comparing whole sets works both ways: a point from a wrong list fails, and so does a point
  // that never came up.
  EXPECT_EQ(used, c.points);
}

const std::set<std::string> kRed{"Red 1", "Red 2"}, kBlue{"Blue 1", "Blue 2"}, kSurvival{"Survival 1", "Survival 2"};
// Used where the first team draws from both sides, in DM and GunGame. The second team's rows
// expect the blue points alone, even in DM.
const std::set<std::string> kBoth{"Red 1", "Red 2", "Blue 1", "Blue 2"};
const char* kTeam1 = "Characters/Team1/Player1";
const char* kTeam2 = "Characters/Team2/Player2";

INSTANTIATE_TEST_SUITE_P(ByModeAndTeam, SpawnPoints,
                         ::testing::Values(SpawnCase{"TDM", 1, kRed, kTeam1}, SpawnCase{"TDM", 2, kBlue, kTeam2},
                                           SpawnCase{"YouVsBots", 1, kRed, kTeam1}, SpawnCase{"DM", 1, kBoth, kTeam1},
                                           SpawnCase{"DM", 2, kBlue, kTeam2}, SpawnCase{"GunGame", 1, kBoth, kTeam1},
                                           SpawnCase{"FindObject", 2, kBlue, kTeam2},
                                           SpawnCase{"Survival", 1, kSurvival, kTeam1},
                                           SpawnCase{"Survival", 2, kSurvival, kTeam2}));

// Pairs a mode with whether its clock object is active; the text on the clock is not looked at.
struct ClockCase {
  const char* mode;
  bool shown;
};

class MatchClock : public RoomMultiplayerMenuTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(MatchClock, IsHiddenInTheModesThatEndByTheirGoal) {
  auto& alice = Enter("alice", GetParam().mode);
  // Enter is enough here: the clock is shown or hidden with the room's setup, before the player
  // has a character.
  EXPECT_EQ(Local(alice, IngameInterface::instance)->TimeDM->gameObject().activeSelf(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(ByMode, MatchClock,
                         ::testing::Values(ClockCase{"TDM", true}, ClockCase{"DM", true}, ClockCase{"Survival", true},
                                           ClockCase{"YouVsBots", true}, ClockCase{"GunGame", false},
                                           ClockCase{"FindObject", false}));

}  // namespace
}  // namespace game::testing
