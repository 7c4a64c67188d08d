// The custom single-player set-up menu as a player opens it: what it seeds on the first start, which
// modes, enemy kinds and maps it opens, and what it leaves in the match settings.

#include <gtest/gtest.h>

#include <chrono>

#include "core/GameResources.h"
#include "core/m_PrefsHandler.h"
#include "match/ConnectMenu.h"
#include "match/MenuButton.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/test_world.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "singleplayer/AiSpawner.h"
#include "singleplayer/MissionHandler.h"
#include "singleplayer/Save.h"
#include "singleplayer/SingleplayerCreateMenu.h"
#include "singleplayer/SingleplayerMapSlot.h"
#include "singleplayer/popups.h"

namespace game {
namespace {

using testing::Popup;

// Opens the custom match menu on preferences that each test prepares and checks the three places a
// choice reaches: the entries and slots shown, the stored strings and the ConnectMenu settings.
// SetUp creates ConnectMenu before the menu opens, because the menu writes its choices there.
// Unlocks are stored as lists parted by semicolons and read when the menu or its map page is
// shown, so a test writes them first and then calls Open or SetScreen. The later tests press the
// buttons themselves and follow the match into its map.
class SetUpMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    settings = &world.CreateObject("ConnectMenu").AddComponent<ConnectMenu>();
    testing::AddPopups(world);
    world.StepFrames(1);
  }
  void Open() {
    ASSERT_TRUE(world.scenes().LoadScene("Singleplayer menu"));
    world.StepFrames(2);
  }
  SingleplayerCreateMenu& Menu() { return *SingleplayerCreateMenu::Instance(); }
  static std::string Stored(const std::string& key) {
    // The marker tells a key that was never stored from one that holds an empty string.
    return m_PrefsHandler::HasKey(key) ? m_PrefsHandler::GetString(key, "") : "(absent)";
  }
  // A null reference counts as not shown, and so does an object whose parent is switched off.
  static bool Shown(const platform::Ref<platform::GameObject>& object) { return object && object->activeInHierarchy(); }
  // "name:tick/padlock" for each entry, ticks and padlocks as 1 or 0.
  static std::vector<std::string> Entries(const std::vector<SingleplayerGameMode>& entries) {
    std::vector<std::string> seen;
    // Tick and padlock are read separately, so "SpTime:1/1" is an entry that is ticked and still
    // locked.
    for (const auto& e : entries)
      seen.push_back(e.name + ":" + (Shown(e.check) ? "1" : "0") + "/" + (Shown(e.padlock) ? "1" : "0"));
    return seen;
  }
  SingleplayerMapSlotBase& Slot(const std::string& map) {
    for (auto& slot : world.FindObjectsOfType<SingleplayerMapSlotBase>(true))
      if (slot->mapName == map) return *slot;
    ADD_FAILURE() << "no slot " << map;
    // As a reference must be returned, a missing slot is reported and then ends the run.
    std::abort();
  }

  platform::TestWorld world;
  ConnectMenu* settings = nullptr;
};

TEST_F(SetUpMenu, TheFirstStartSeedsTheListsAndOpensFindingObjectsAndAKillCountWithZombies) {
  Open();
  // The list of modes has one key for each enemy kind, the kind's name coming first. The semicolon
  // after the last entry is part of the stored text, while the map lists checked below hold a
  // single name without one.
  EXPECT_EQ(Stored("ZombiesUnlockedGameModes"), "SpFind Object;SpKill a number of zombies;");
  EXPECT_EQ(Stored("UnlockedEnemys"), "Zombies;");
  EXPECT_EQ(Stored("LastSpMode"), "SpFind Object");
  EXPECT_EQ(Stored("LastSpEnemy"), "Zombies");
  // Map lists have one key for each pair of kind and mode, such as ZombiesSpWaveUnlockedMaps.
  // Three kinds by four modes give twelve keys, and all are seeded with the first map, even where
  // the kind or mode is still locked.
  for (const char* enemy : {"Zombies", "Humans", "ImZombie"})
    for (const char* mode : {"SpFind Object", "SpKill a number of zombies", "SpTime", "SpWave"})
      EXPECT_EQ(Stored(std::string(enemy) + mode + "UnlockedMaps"), "SpEmpire") << enemy << mode;
  EXPECT_EQ(settings->enemyType, "Zombies");
  EXPECT_EQ(Entries(Menu().singleplayerGameModes),
            (std::vector<std::string>{"SpFind Object:1/0", "SpKill a number of zombies:0/0", "SpTime:0/1", "SpWave:0/1"}));
  EXPECT_EQ(Entries(Menu().singlePlayerEnemys), (std::vector<std::string>{"Zombies:1/0", "Humans:0/1", "ImZombie:0/1"}));
  Menu().SetGameMode("SpKill a number of zombies");
  EXPECT_EQ(settings->gameMode, "SpKill a number of zombies") << "a kill count is open from the start";
  Menu().SetScreen(1);
  // Read after the change to the map page. Slots show names such as Empire, while settings and
  // preferences use the scene name SpEmpire, so both forms are looked for.
  auto shown = world.system<platform::ui::UiSystem>().TextsOnScreen();
  for (const char* map : {"Empire", "Docks"})
    EXPECT_NE(std::find(shown.begin(), shown.end(), map), shown.end()) << "the slot names the map " << map;
  EXPECT_EQ(std::find(shown.begin(), shown.end(), "SpEmpire"), shown.end()) << "no scene name on a slot";
  EXPECT_TRUE(Menu().spObjectButton->SetSelectedOnStart);
  EXPECT_FALSE(Menu().spTimeButton->SetSelectedOnStart);
  EXPECT_EQ(settings->objectsToFind, 3) << "the limits shown reach the match settings";
  EXPECT_EQ(settings->zombiesToKill, 10);
  EXPECT_EQ(settings->MatchTime, 2);
}

TEST_F(SetUpMenu, ALockedModeOnlyMovesTheTickAndAnOpenOneBecomesTheMatchsModeWithItsPicker) {
  Open();
  // Set by hand, so the check after the locked choice compares with a known value.
  settings->gameMode = "SpFind Object";
  // From here the tick and the match differ: the entry for SpTime is ticked, while the settings
  // keep SpFind Object and the time picker stays hidden.
  Menu().SetGameMode("SpTime");
  EXPECT_EQ(Entries(Menu().singleplayerGameModes),
            (std::vector<std::string>{"SpFind Object:0/0", "SpKill a number of zombies:0/0", "SpTime:1/1", "SpWave:0/1"}));
  EXPECT_EQ(settings->gameMode, "SpFind Object");
  EXPECT_FALSE(Shown(Menu().TimeModText));

  // Padlocks follow the stored list, so it is rewritten and the menu opened again before the next
  // choice.
  m_PrefsHandler::SetString("ZombiesUnlockedGameModes", "SpFind Object;SpKill a number of zombies;SpTime;SpWave;");
  Open();
  Menu().SetGameMode("SpWave");
  EXPECT_EQ(settings->gameMode, "SpWave");
  EXPECT_TRUE(Shown(Menu().WaveModText));
  EXPECT_FALSE(Shown(Menu().FindObjectModText));
  // Invoke runs the button's handlers directly, without a press through the UI system.
  world.Find("Enemies Picker Next")->GetComponent<platform::ui::Button>()->onClick.Invoke();
  EXPECT_EQ(settings->maxAi, 8) << "the wave limit is the most enemies at once";
}

TEST_F(SetUpMenu, EnemyKindsOpenAsTheyAreUnlockedAndTheLastChoiceIsPreselected) {
  // Both keys are written before Open, which reads the last choice. ImZombie is in the unlocked
  // list too, so it comes up ticked and without a padlock.
  m_PrefsHandler::SetString("UnlockedEnemys", "Zombies;Humans;ImZombie;");
  m_PrefsHandler::SetString("LastSpEnemy", "ImZombie");
  Open();
  EXPECT_EQ(settings->enemyType, "ImZombie");
  EXPECT_EQ(Entries(Menu().singlePlayerEnemys), (std::vector<std::string>{"Zombies:0/0", "Humans:0/0", "ImZombie:1/0"}));
  EXPECT_TRUE(world.Find("Play a zombie Button")->GetComponent<MenuButton>()->SetSelectedOnStart);
  // Nothing was stored for ImZombie's modes before this start, so opening the menu on that kind is
  // what seeds them, with the same two modes that Zombies gets.
  EXPECT_EQ(Stored("ImZombieUnlockedGameModes"), "SpFind Object;SpKill a number of zombies;")
      << "a kind's first visit opens its first two modes";
  // The setting and the tick are checked with no frame in between, so both change within the call.
  Menu().SetEnemy("Humans");
  EXPECT_EQ(settings->enemyType, "Humans");
  EXPECT_EQ(Entries(Menu().singlePlayerEnemys), (std::vector<std::string>{"Zombies:0/0", "Humans:1/0", "ImZombie:0/0"}));
}

TEST_F(SetUpMenu, TheFirstMapIsChosenAndALockedMapSaysWhyAndKeepsTheChoice) {
  settings->gameMode = "SpFind Object";
  Open();
  Menu().SetScreen(1);
  EXPECT_TRUE(Shown(Menu().Maps));
  EXPECT_FALSE(Shown(Menu().Main));
  EXPECT_EQ(Menu().selectedMap, "SpEmpire");
  EXPECT_TRUE(Shown(Slot("SpEmpire").tickIcon));
  EXPECT_TRUE(Shown(Slot("SpDocks").lockIcon));
  Slot("SpDocks").Click();
  EXPECT_EQ(Popup(), "You need to unlock the maps before this one for this game mode before you can play this one!");
  EXPECT_EQ(Menu().selectedMap, "SpEmpire");
  // Long enough for the message to go away by itself.
  world.StepSeconds(4.2f);
  EXPECT_EQ(Popup(), "(none)");

  // The key joins the kind, the mode and a fixed ending. The space inside the mode's name belongs
  // to it, so leaving it out would write a list that the page does not read.
  m_PrefsHandler::SetString("ZombiesSpFind ObjectUnlockedMaps", "SpEmpire;SpDocks;");
  // Leaves the map page and comes back without loading the scene again, so a padlock that
  // disappears shows that the list was read on the return.
  Menu().SetScreen(0);
  Menu().SetScreen(1);
  EXPECT_FALSE(Shown(Slot("SpDocks").lockIcon)) << "shown again, the page reads the list again";
  Slot("SpDocks").Click();
  EXPECT_EQ(Menu().selectedMap, "SpDocks");
  EXPECT_TRUE(Shown(Slot("SpDocks").tickIcon));
  EXPECT_FALSE(Shown(Slot("SpEmpire").tickIcon));
}

TEST_F(SetUpMenu, OpeningTheMenuEndsAnyCampaignMissionAndDropsAResumeRecord) {
  MissionHandler::m_curMissionID = std::string("2");
  MissionHandler::m_nextMissionID = std::string("3");
  auto& record = world.CreateObject("Resume");
  // Keeps the record alive through the scene change. If it is gone after Open, the menu removed it
  // and not the load, and the Ref taken below then turns false.
  world.DontDestroyOnLoad(record);
  record.AddComponent<Save>();
  platform::Ref<Save> save = record.GetComponent<Save>();
  Open();
  EXPECT_EQ(MissionHandler::m_curMissionID.get(), "");
  EXPECT_EQ(MissionHandler::m_nextMissionID.get(), "");
  EXPECT_FALSE(save);
}

TEST_F(SetUpMenu, AnOfflineMatchPlaysWithTheFirstCatalogueWeaponsAndKeepsTheLoadoutsFourth) {
  // The weapon catalogue comes with this template, so it is instantiated before
  // GameResources::instance is used.
  world.Instantiate(*world.resources().LoadContent<platform::Template>("templates/GameResources"));
  const auto& catalogue = GameResources::instance->GameWeapons;
  // The loadout below reaches up to index 5, which takes at least six weapons.
  ASSERT_GE(catalogue.size(), 6u);
  Open();
  // Catalogue weapons 5, 4, 3, 2 go in and 0, 1, 2, 2 come out: the first three are replaced by
  // the start of the catalogue, and the fourth, number 2, is kept. The loadout as it was goes to
  // oldLoadout.
  settings->Loadout = {catalogue[5], catalogue[4], catalogue[3], catalogue[2]};
  Menu().SetWeapons();
  ASSERT_EQ(settings->oldLoadout.size(), 4u);
  EXPECT_EQ(settings->oldLoadout[0].Name, catalogue[5].Name);
  std::vector<std::string> names;
  for (const auto& w : settings->Loadout) names.push_back(w.Name);
  EXPECT_EQ(names, (std::vector<std::string>{catalogue[0].Name, catalogue[1].Name, catalogue[2].Name, catalogue[2].Name}));

  // One weapon alone has no fourth to carry over, so just the three from the catalogue remain.
  settings->Loadout = {catalogue[5]};
  Menu().SetWeapons();
  EXPECT_EQ(settings->Loadout.size(), 3u) << "a short loadout keeps no fourth weapon";
}

// However a kind is first reached, by its button or as the last choice on opening, it opens the same modes.
TEST_F(SetUpMenu, AKindChosenByItsButtonOpensTheSameModesAsOneReopenedFromTheLastChoice) {
  // Humans is unlocked here but has no list of modes yet, so pressing its button has to create
  // one.
  m_PrefsHandler::SetString("UnlockedEnemys", "Zombies;Humans;");
  Open();
  ASSERT_TRUE(world.system<platform::ui::UiSystem>().Press("Humans Button"));
  world.StepFrames(2);
  EXPECT_EQ(Stored("HumansUnlockedGameModes"), "SpFind Object;SpKill a number of zombies;");
  // Entry 1 is the kill count, as the entries keep the order in which the first test lists them.
  EXPECT_EQ(Entries(Menu().singleplayerGameModes)[1], "SpKill a number of zombies:0/0") << "no padlock on the kill count";
}

TEST_F(SetUpMenu, ThePlayersButtonsChooseTheEnemyAndModeAndTheStartButtonPlaysTheChosenMap) {
  m_PrefsHandler::SetString("UnlockedEnemys", "Zombies;Humans;");
  // This list is there before Humans is chosen and holds SpTime, which is not among the modes a
  // first visit opens. The later press on the time button works only if the list is kept and not
  // seeded over.
  m_PrefsHandler::SetString("HumansUnlockedGameModes", "SpFind Object;SpTime;");
  Open();
  auto& ui = world.system<platform::ui::UiSystem>();
  ASSERT_TRUE(ui.Press("Humans Button"));
  world.StepFrames(2);  // the choice opens the menu again
  EXPECT_EQ(settings->enemyType, "Humans");
  EXPECT_EQ(Stored("LastSpEnemy"), "Humans");
  ASSERT_TRUE(ui.Press("Survive a time Button"));
  EXPECT_EQ(settings->gameMode, "SpTime");
  ASSERT_TRUE(ui.Press("Maps Button"));
  ASSERT_TRUE(ui.Press("Start Button"));
  // Steps a frame at a time until the map is active, for at most 120 frames; the check after the
  // loop tells whether it got there.
  for (int i = 0; i < 120 && world.scenes().activeScene().name() != "SpEmpire"; ++i) world.StepFrames(1);
  EXPECT_EQ(world.scenes().activeScene().name(), "SpEmpire");
  // Checked again inside the map, because the chosen mode has to outlast the scene change.
  EXPECT_EQ(settings->gameMode, "SpTime");
}

// Every kind in every mode, chosen with the menu's buttons: the enemies that come into the map are of that kind.
TEST_F(SetUpMenu, EveryModeAgainstEveryKindSpawnsThatKindInTheMap) {
  using namespace std::chrono;
  // The wall clock becomes a fixed start plus the world's own running time. It moves on with the
  // stepped frames and not with the machine's clock, so each run sees the same times.
  world.time().SetWallClock([this] {
    return system_clock::time_point(seconds(1700000000)) +
           duration_cast<system_clock::duration>(duration<double>(world.time().realtimeSinceStartup()));
  });
  m_PrefsHandler::SetString("UnlockedEnemys", "Zombies;Humans;ImZombie;");
  // Written before any kind is chosen, so that all four modes are open for each and the two-mode
  // list of a first visit is not used.
  for (const char* kind : {"Zombies", "Humans", "ImZombie"})
    m_PrefsHandler::SetString(std::string(kind) + "UnlockedGameModes",
                              "SpFind Object;SpKill a number of zombies;SpTime;SpWave;");
  struct Kind {
    const char* button;
    const char* kind;
    // Names the WaveAI folder whose enemies are expected. It is kept apart from the kind because
    // the two can differ: ImZombie expects the enemies of Humans.
    const char* folder;
  };
  const Kind kinds[] = {{"Zombies Button", "Zombies", "Zombies"},
                        {"Humans Button", "Humans", "Humans"},
                        {"Play a zombie Button", "ImZombie", "Humans"}};
  const char* modes[] = {"Find objects Button", "Kill a number Button", "Survive a time Button", "Waves Button"};
  auto& ui = world.system<platform::ui::UiSystem>();
  // Three kinds by four modes make twelve matches, played one after another in the same world,
  // each from a newly opened menu.
  for (const Kind& kind : kinds)
    for (const char* mode : modes) {
      SCOPED_TRACE(std::string(kind.kind) + " / " + mode);
      Open();
      // The kind is pressed before the mode, because choosing a kind opens the menu again.
      ASSERT_TRUE(ui.Press(kind.button));
      world.StepFrames(2);
      ASSERT_TRUE(ui.Press(mode));
      world.StepFrames(2);
      ASSERT_TRUE(ui.Press("Maps Button"));
      ASSERT_TRUE(ui.Press("Start Button"));
      for (int i = 0; i < 120 && world.scenes().activeScene().name() != "SpEmpire"; ++i) world.StepFrames(1);
      ASSERT_EQ(world.scenes().activeScene().name(), "SpEmpire");
      EXPECT_EQ(settings->enemyType, kind.kind);
      // Enemies are matched by name against the template roots in the folder, so a spawned enemy
      // has to keep the name of its template.
      std::vector<std::string> ours;
      for (const auto& tpl : world.resources().LoadAll<platform::Template>(std::string("WaveAI/") + kind.folder))
        ours.push_back(tpl->root().name());
      std::vector<platform::Ref<platform::GameObject>> placed;
      // Waits for two living enemies for at most 1200 frames, which is 20 seconds at 60 frames a
      // second, and stops as soon as they are there.
      for (int i = 0; i < 20 * 60 && placed.size() < 2; ++i) {
        world.StepFrames(1);
        // Built afresh on each frame, so that an enemy destroyed or switched off since the last
        // one is not counted.
        placed.clear();
        for (const auto& enemy : AiSpawner::Instance()->aiAlive)
          if (enemy && enemy->activeInHierarchy()) placed.push_back(enemy);
      }
      ASSERT_GE(placed.size(), 2u) << "no enemies came; at most " << AiSpawner::Instance()->maxAi;
      for (const auto& enemy : placed)
        EXPECT_NE(std::find(ours.begin(), ours.end(), enemy->name()), ours.end()) << enemy->name();
    }
}

}  // namespace
}  // namespace game
