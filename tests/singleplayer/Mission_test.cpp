// The campaign menu's mission nodes: their stored states and icons, choosing a mission, completing it in
// its map and resetting the campaign.

#include "core/m_PrefsHandler.h"
#include "platform/scene.h"
#include "singleplayer/Mission.h"
#include "singleplayer/MissionHandler.h"
#include "singleplayer/offline_map.h"

namespace game::testing {
namespace {

// Opens the campaign menu and compares its four mission nodes with the states kept in the
// preferences: 0 is open, 1 locked and 2 done. Tests that need an earlier state write it under
// Mission::StateKey before they call Open. Nodes turns the whole menu into short strings, so one
// comparison covers it. The mission records and the current and next ids are static members of
// MissionHandler, which carry the choice from the menu into the map.
class Campaign : public OfflineMap {
 protected:
  void SetUp() override {
    OfflineMap::SetUp();
    AddPopups();
  }
  void Open() {
    ASSERT_TRUE(world.scenes().LoadScene("CampaignMenu"));
    world.StepFrames(1);
  }
  Mission& Node(const std::string& id) {
    for (auto& node : world.FindObjectsOfType<Mission>(true))
      if (node->m_id == id) return *node;
    ADD_FAILURE() << "no node " << id;
    // A reference has to be returned, so a missing node is reported first and then ends the run.
    std::abort();
  }
  // Each node as "id:state icon ring", in the order of the chain.
  std::vector<std::string> Nodes() {
    std::vector<std::string> seen;
    for (const char* id : {"1", "2", "3", "4"}) {
      Mission& node = Node(id);
      const auto& icon = node.m_icon->sprite;
      // The done icon is not compared by itself: a sprite that is neither the open nor the locked
      // one reads as done.
      const char* shown = icon == node.m_unlockedIcon ? "open" : icon == node.m_lockedIcon ? "locked" : "done";
      seen.push_back(std::string(id) + ":" + std::to_string(static_cast<int>(node.m_state)) + " " + shown +
                     (node.rotateCircle->activeSelf() ? " ring" : ""));
    }
    return seen;
  }
  static int StoredState(const std::string& id) {
    std::string key = Mission::StateKey(id);
    // A state that was never stored gives -1, which cannot be mistaken for 0, 1 or 2.
    return m_PrefsHandler::HasKey(key) ? m_PrefsHandler::GetInt(key, m_PrefsHandler::kNoDefault) : -1;
  }
  std::string Scene() { return world.scenes().activeScene().name(); }
};

TEST_F(Campaign, TheFirstVisitStoresEveryNodesStateAndRecordsTheChainOnce) {
  Open();
  EXPECT_EQ(Nodes(), (std::vector<std::string>{"1:0 open ring", "2:1 locked", "3:1 locked", "4:1 locked"}));
  for (const char* id : {"1", "2", "3", "4"}) EXPECT_EQ(StoredState(id), std::string(id) == "1" ? 0 : 1) << id;
  const auto& records = MissionHandler::m_missions.get();
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[1].m_id, "2");
  EXPECT_EQ(records[1].m_nextMissionId, "3");
  EXPECT_EQ(records[1].m_principleMod, "SpKill a number of zombies");
  EXPECT_EQ(records[2].m_principleMod, "SpTime");
  EXPECT_EQ(records[2].m_enemyType, "Humans");
  EXPECT_EQ(records[3].m_nextMissionId, "") << "the last node opens nothing";

  // Node 3 stays locked although node 2 is now done: opening the menu shows the stored states and
  // does not work out the chain again.
  m_PrefsHandler::SetInt(Mission::StateKey("2"), 2);
  Open();
  EXPECT_EQ(Nodes(), (std::vector<std::string>{"1:0 open ring", "2:2 done", "3:1 locked", "4:1 locked"}));
  EXPECT_EQ(MissionHandler::m_missions.get().size(), 4u) << "a second visit adds no records";
}

TEST_F(Campaign, ALockedNodeIgnoresAClickAndAnOpenOneSetsUpItsMatchAndLoadsItsMap) {
  Open();
  Node("2").Play();
  world.StepFrames(2);
  EXPECT_EQ(Scene(), "CampaignMenu");
  EXPECT_EQ(MissionHandler::m_curMissionID.get(), "");

  // Switched off by hand, so the check after the pointer enters cannot pass on a circle that was
  // already showing.
  Node("1").m_whiteCircle->SetActive(false);
  Node("1").OnPointerEnter({});
  EXPECT_TRUE(Node("1").m_whiteCircle->activeSelf());
  Node("1").OnPointerExit({});
  EXPECT_FALSE(Node("1").m_whiteCircle->activeSelf());

  Node("1").Play();
  // No frame runs between Play and these checks, so the popup, the match settings and both mission
  // ids must be set within the call; the scene change comes later.
  EXPECT_EQ(Popup(), "LOADING");
  EXPECT_EQ(settings->gameMode, "SpFind Object");
  EXPECT_EQ(settings->enemyType, "Zombies");
  EXPECT_EQ(settings->aiFolders, "Zombies");
  EXPECT_EQ(settings->maxAi, 4);
  EXPECT_EQ(settings->maxKills, 10);
  EXPECT_EQ(MissionHandler::m_curMissionID.get(), "1");
  EXPECT_EQ(MissionHandler::m_nextMissionID.get(), "2");
  ASSERT_TRUE(StepUntil([&] { return Scene() == "SpEmpire"; }, 2));
  world.StepFrames(2);
  EXPECT_EQ(Manager().nextMap, "2") << "the map's own next map gives way to the next mission";
}

TEST_F(Campaign, WinningAMissionCompletesItAndOpensTheNextWhichCanBePlayedAgainAfterwards) {
  Open();
  Node("1").Play();
  ASSERT_TRUE(StepUntil([&] { return Scene() == "SpEmpire"; }, 2));
  world.StepFrames(2);
  Manager().EndGame(true);
  world.StepFrames(1);
  // The menu is loaded again after the win, so the nodes show what was stored: node 1 went from 0
  // to 2 and node 2 from 1 to 0.
  Open();
  EXPECT_EQ(Nodes(), (std::vector<std::string>{"1:2 done", "2:0 open ring", "3:1 locked", "4:1 locked"}));

  Node("1").Play();
  EXPECT_EQ(MissionHandler::m_curMissionID.get(), "1") << "a completed mission plays again";
}

TEST_F(Campaign, AResetLeavesOnlyTheDefaultNodeOpen) {
  // Nodes 1 to 3 start at 2, 2 and 0, so the reset has to change each of them, to 0, 1 and 1.
  m_PrefsHandler::SetInt(Mission::StateKey("1"), 2);
  m_PrefsHandler::SetInt(Mission::StateKey("2"), 2);
  m_PrefsHandler::SetInt(Mission::StateKey("3"), 0);
  Open();
  // Called on node 3, it resets the others as well, and the new states show after one frame
  // without the test opening the menu again.
  Node("3").ResetAllMissions();
  world.StepFrames(1);
  EXPECT_EQ(Nodes(), (std::vector<std::string>{"1:0 open ring", "2:1 locked", "3:1 locked", "4:1 locked"}));
}

}  // namespace
}  // namespace game::testing
