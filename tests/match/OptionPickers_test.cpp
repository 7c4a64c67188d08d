// The option pickers as a player steps them, and what they leave in the match settings and the store.

#include <gtest/gtest.h>

#include "core/m_PrefsHandler.h"
#include "match/ConnectMenu.h"
#include "platform/test_world.h"
#include "platform/ui/graphic.h"

namespace game {
namespace {

// Loads a small menu scene, steps its pickers with their arrow messages and compares three places:
// the text on screen, the field in the match settings and, for the campaign, the stored numbers. A
// picker acts when it is shown and again on each arrow, so most tests check once after loading and
// once after pressing.
class OptionPickers : public ::testing::Test {
 protected:
  void Load(const char* scene) {
    ASSERT_TRUE(world.Load(scene));
    world.StepFrames(1);
  }
  // Hidden texts too: the campaign's set-up menu hides itself.
  std::string Shown(const char* textObject) {
    for (auto& text : world.FindObjectsOfType<platform::ui::Text>(true))
      if (text->name() == textObject) return text->text;
    // Reported as a failure, because an empty result alone could not be told from the picker that
    // rightly shows nothing.
    ADD_FAILURE() << "no text " << textObject;
    return {};
  }
  void Press(const char* picker, const char* arrow, int times = 1) {
    // The arrows are called by name as messages, the way a button reaches the picker.
    for (int i = 0; i < times; ++i) world.Find(picker)->SendMessage(arrow);
  }
  ConnectMenu& settings() { return *ConnectMenu::instance.get(); }
  int Stored(const char* key) {
    // A missing key becomes -1, which tells it apart from a stored 0, a valid first position.
    return m_PrefsHandler::HasKey(key) ? m_PrefsHandler::GetInt(key, m_PrefsHandler::kNoDefault) : -1;
  }

  platform::TestWorld world;
};

TEST_F(OptionPickers, LobbyPickersStartWhereTheSceneSaysAndStepWithoutWrappingAround) {
  Load("tests/pickers/lobby");
  EXPECT_EQ(Shown("MaxAi"), "5");
  EXPECT_EQ(settings().maxAi, 5) << "the empty picker writes nothing over it";
  EXPECT_EQ(Shown("Empty"), "");
  EXPECT_EQ(Shown("Kills"), "3");
  EXPECT_EQ(settings().maxKills, 3);
  EXPECT_EQ(Shown("Objects"), "6");
  EXPECT_EQ(settings().objectsToSpawn, 6);
  EXPECT_EQ(Shown("AiToKill"), "10");
  EXPECT_EQ(settings().zombiesToKill, 10);
  // Without a start position the first number shows while the scene's own index is what is written.
  EXPECT_EQ(Shown("Find"), "2");
  EXPECT_EQ(settings().objectsToFind, 4);
  EXPECT_EQ(Shown("Time"), "5") << "a start position outside the list starts from the first";
  EXPECT_EQ(settings().MatchTime, 5);

  // Three steps up and three down over the numbers 5, 10 and 15. The third "Next" stays at 15 and
  // the third "Previous" at 5, and every step checks text and setting together.
  std::vector<std::string> seen;
  for (const char* arrow : {"Next", "Next", "Next", "Previous", "Previous", "Previous"}) {
    Press("MaxAi", arrow);
    seen.push_back(Shown("MaxAi") + "/" + std::to_string(settings().maxAi));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"10/10", "15/15", "15/15", "10/10", "5/5", "5/5"}));

  // The empty picker serves the same setting as "MaxAi", so its arrows must leave that 5 alone.
  Press("Empty", "Next");
  Press("Empty", "Previous");
  EXPECT_EQ(Shown("Empty"), "");
  EXPECT_EQ(settings().maxAi, 5);
}

TEST_F(OptionPickers, EachPickerWritesItsOwnField) {
  Load("tests/pickers/lobby");
  struct Case {
    const char* picker;
    const char* arrow;
    // A pointer to the field lets one loop check that each picker writes to its own place.
    int ConnectMenu::*field;
    int expected;
  };
  for (const Case& c : {Case{"Kills", "Next", &ConnectMenu::maxKills, 4},
                        Case{"Objects", "Previous", &ConnectMenu::objectsToSpawn, 3},
                        Case{"AiToKill", "Next", &ConnectMenu::zombiesToKill, 20},
                        Case{"Find", "Previous", &ConnectMenu::objectsToFind, 2},
                        Case{"Time", "Next", &ConnectMenu::MatchTime, 10}}) {
    // "Find" begins with the text 2 and the setting 4; one "Previous" takes the index to the first
    // number, after which both say 2.
    Press(c.picker, c.arrow);
    EXPECT_EQ(settings().*c.field, c.expected) << c.picker;
    EXPECT_EQ(Shown(c.picker), std::to_string(c.expected)) << c.picker;
  }
}

TEST_F(OptionPickers, ThePanelShownLastDecides) {
  Load("tests/pickers/lobby");
  platform::GameObject* other = nullptr;
  // The second panel starts hidden, where Find does not reach it, so it is looked for among the
  // root objects.
  for (auto* root : world.RootObjects())
    if (root->name() == "OtherPanel") other = root;
  ASSERT_TRUE(other);
  other->SetActive(true);
  EXPECT_EQ(settings().maxAi, 7);
  auto create = world.Find("Create");
  // Hiding and showing the first panel makes its pickers write again, so the 7 from the other
  // panel gives way to 5.
  create->SetActive(false);
  create->SetActive(true);
  EXPECT_EQ(settings().maxAi, 5);
}

TEST_F(OptionPickers, CampaignPickersRestoreTheirChoiceAndFeedTheSetUpMenu) {
  // The stored number is a position counted from 0, not a value: 2 is the third entry of the
  // times, which is 10.
  m_PrefsHandler::SetInt("CampaignTime", 2);
  m_PrefsHandler::SetInt("CampaignZTK", 9);  // a list that has become shorter
  m_PrefsHandler::SetInt("MaxAI", 1);
  Load("tests/pickers/CampaignMenu");

  EXPECT_EQ(Shown("TimeText"), "10");
  EXPECT_EQ(Stored("CampaignTimeI"), 10);
  EXPECT_EQ(Shown("FindText"), "2");
  EXPECT_EQ(Stored("CampaignObjectsI"), 2);
  EXPECT_EQ(Shown("KillsText"), "10");
  EXPECT_EQ(Stored("CampaignZTKI"), 10);
  EXPECT_EQ(Shown("MaxAiText"), "8") << "started by the hidden set-up menu";
  EXPECT_EQ(Stored("MaxAII"), 8);
  EXPECT_EQ(Shown("InnerText"), "kept") << "a picker serving no option keeps its text";
  EXPECT_FALSE(world.Find("Menu")) << "the set-up menu hides itself in the campaign";
  EXPECT_EQ(settings().MatchTime, 10);
  EXPECT_EQ(settings().objectsToFind, 2);
  EXPECT_EQ(settings().zombiesToKill, 10);
  EXPECT_EQ(settings().maxAi, 8);

  Press("TimePicker", "Next");
  EXPECT_EQ(Shown("TimeText"), "10") << "already the last";
  Press("TimePicker", "Previous");
  EXPECT_EQ(Shown("TimeText"), "5");
  EXPECT_EQ(Stored("CampaignTime"), 1);
  EXPECT_EQ(Stored("CampaignTimeI"), 5);
  EXPECT_EQ(settings().MatchTime, 5);
  // From position 0 two steps lead to position 2, where the list holds 6. The position is stored
  // and the number goes to the settings.
  Press("FindPicker", "Next", 2);
  EXPECT_EQ(Stored("CampaignObjects"), 2);
  EXPECT_EQ(settings().objectsToFind, 6);
}

TEST_F(OptionPickers, TheRememberedMostEnemiesStartsOverWhenTheListNoLongerHoldsIt) {
  m_PrefsHandler::SetInt("MaxAI", 7);
  Load("tests/pickers/CampaignMenu");
  EXPECT_EQ(Shown("MaxAiText"), "4");
  // Position 7 is past the end of the list, so the picker goes back to 0 and stores that along
  // with the first number, 4.
  EXPECT_EQ(Stored("MaxAI"), 0);
  EXPECT_EQ(Stored("MaxAII"), 4);
}

TEST_F(OptionPickers, OutsideTheCampaignPickersShowTheFirstNumberAndTheSetUpMenuCopiesTheModesLimit) {
  Load("tests/pickers/Singleplayer menu");
  EXPECT_EQ(Shown("FindText"), "2");
  // Outside the campaign the picker shows its number but leaves the store alone, hence -1 for a
  // missing key.
  EXPECT_EQ(Stored("CampaignObjectsI"), -1);
  EXPECT_EQ(settings().maxAi, 3) << "the wave mode's limit";
  EXPECT_EQ(settings().objectsToFind, 0) << "another mode's limit stays";
  Press("MaxAiPicker", "Next");
  Press("FindPicker", "Next");
  EXPECT_EQ(settings().maxAi, 9);
  // This picker was pressed too, yet its setting stays 0: the menu copies just the limit that
  // belongs to the chosen mode.
  EXPECT_EQ(settings().objectsToFind, 0);
}

}  // namespace
}  // namespace game
