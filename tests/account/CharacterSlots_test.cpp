// The character screen over a folder of character templates per team: the
// lists it builds, the defaults every player owns, and choosing a character.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/m_CharacterSlots.h"
#include "core/m_PrefsHandler.h"
#include "platform/resources.h"
#include "platform/test_world.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace {

using game::m_PrefsHandler;
using ::testing::ElementsAre;

// Points the content folder at the test's own characters, so the scene name and the templates are
// looked up there and not in the game's content.
platform::WorldOptions CharacterContent() {
  auto options = platform::TestWorld::Quiet();
  options.contentDir = platform::BuiltContentDir() / "tests/characters";
  return options;
}

// What one button of a list shows.
struct Row {
  std::string icon;   // the icon's texture name
  std::string label;
  bool marked;
  bool operator==(const Row&) const = default;
};
// GoogleTest finds this by its name and argument type and uses it to print rows readably when a
// list does not match.
void PrintTo(const Row& r, std::ostream* os) { *os << "{" << r.icon << ", " << r.label << ", " << r.marked << "}"; }

class CharacterSlots : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.Load("slots"));
    slots = &world.Find<game::m_CharacterSlots>();
  }
  // Long enough for any rebuild to finish.
  void Settle() { world.StepFrames(40); }

  // Relies on the layout of a slot: child 0 is the icon, child 1 the label and child 2 the mark.
  // Rows come in child order, the same numbering Tap uses.
  std::vector<Row> List(const char* content) {
    std::vector<Row> rows;
    auto& t = world.Find(content)->transform();
    for (int i = 0; i < t.childCount(); ++i) {
      auto& slot = t.GetChild(i);
      auto icon = slot.GetChild(0).gameObject().GetComponent<platform::ui::Image>();
      // An icon without a texture is reported as an empty name, so the row still compares and
      // prints instead of dereferencing nothing.
      rows.push_back({icon->sprite.texture ? icon->sprite.texture->name() : "",
                      slot.GetChild(1).gameObject().GetComponent<platform::ui::Text>()->text,
                      slot.GetChild(2).gameObject().activeSelf()});
    }
    return rows;
  }
  // A tap on the button of row `index`, where the player sees it.
  void Tap(const char* content, int index) {
    // Goes through the mouse at the button's centre on screen instead of calling its handler, so a
    // misplaced or covered button fails the test. The row must exist, so let the rebuild finish
    // first.
    auto& slot = world.Find(content)->transform().GetChild(index).gameObject();
    world.input().SetMousePosition(slot.GetComponent<platform::ui::RectTransform>()->screenRect().center());
    world.input().TapMouseButton(0);
    world.StepFrames(2);
  }

  platform::TestWorld world{CharacterContent()};
  // Points into the loaded scene and is owned by the world, so it is valid only as long as that
  // scene's object is.
  game::m_CharacterSlots* slots = nullptr;
};

TEST_F(CharacterSlots, AFreshStoreListsEveryCharacterWithTheDefaultsOwnedAndEquipped) {
  // Two frames are few enough to catch the rebuild still running; Settle then waits for its end.
  world.StepFrames(2);
  EXPECT_TRUE(slots->loadingPan->activeSelf()) << "the overlay covers the rebuild";
  Settle();
  EXPECT_FALSE(slots->loadingPan->activeSelf());

  // Two kinds of key are involved: "Player1" holds the name of the character equipped for team 1,
  // and "Char1: " followed by a name holds 1 when that character is owned. Team 2 uses the same
  // pattern.
  EXPECT_EQ(m_PrefsHandler::GetString("Player1", ""), "Player1");
  EXPECT_EQ(m_PrefsHandler::GetInt("Char1: Player1", m_PrefsHandler::kNoDefault), 1);
  EXPECT_EQ(m_PrefsHandler::GetString("Player2", ""), "Player2");
  EXPECT_EQ(m_PrefsHandler::GetInt("Char2: Player2", m_PrefsHandler::kNoDefault), 1);

  // In folder order; the template named "Example" and the one without character data are left out.
  EXPECT_THAT(List("Team1"), ElementsAre(Row{"Medic", "Choose", false}, Row{"Default", "Equipped", true}));
  EXPECT_THAT(List("Team2"), ElementsAre(Row{"Default", "Equipped", true}, Row{"Sniper", "Choose", false}));
  // GetInt alone could not tell a stored 0 from a missing key, so the key's presence is checked
  // separately.
  EXPECT_TRUE(m_PrefsHandler::HasKey("Char1: Medic")) << "a character is read as not owned, which stores 0";
  EXPECT_EQ(m_PrefsHandler::GetInt("Char1: Medic", m_PrefsHandler::kNoDefault), 0);
  // The left-out template must not even be looked up, since a lookup would have stored a key for
  // it.
  EXPECT_FALSE(m_PrefsHandler::HasKey("Char1: Example"));
}

TEST_F(CharacterSlots, ChoosingACharacterOwnsAndEquipsItAndUnequipsTheFormerOne) {
  Settle();
  // Row 0 of this list is Medic, as the fresh lists show.
  Tap("Team1", 0);
  EXPECT_EQ(m_PrefsHandler::GetInt("Char1: Medic", m_PrefsHandler::kNoDefault), 1);
  EXPECT_EQ(m_PrefsHandler::GetString("Player1", ""), "Medic");
  Settle();
  // The labels have three states: "Equipped" for the current character, "Unequipped" for one that
  // is owned but not in use, and "Choose" for one not owned yet. The former default therefore does
  // not return to "Choose".
  EXPECT_THAT(List("Team1"), ElementsAre(Row{"Medic", "Equipped", true}, Row{"Default", "Unequipped", false}));
  EXPECT_THAT(List("Team2"), ElementsAre(Row{"Default", "Equipped", true}, Row{"Sniper", "Choose", false}));

  Tap("Team2", 1);
  Settle();
  EXPECT_EQ(m_PrefsHandler::GetString("Player2", ""), "Sniper");
  // The teams are stored apart, so the second choice must leave the first one standing.
  EXPECT_EQ(m_PrefsHandler::GetString("Player1", ""), "Medic");
  EXPECT_THAT(List("Team2"), ElementsAre(Row{"Default", "Unequipped", false}, Row{"Sniper", "Equipped", true}));
}

TEST_F(CharacterSlots, RebuildsStartedWhileOneRunsLeaveEachListOnce) {
  // The short waits place each restart a few frames after the last one, by refresh() and by
  // switching the component off and on. If an older rebuild kept running beside a newer one, the
  // two characters of a team would be listed more than once.
  world.StepFrames(3);
  slots->refresh();
  world.StepFrames(4);
  slots->SetEnabled(false);
  slots->SetEnabled(true);
  world.StepFrames(1);
  slots->refresh();
  Settle();
  EXPECT_EQ(List("Team1").size(), 2u);
  EXPECT_EQ(List("Team2").size(), 2u);
  // A rebuild that was cut short must not leave the overlay up.
  EXPECT_FALSE(slots->loadingPan->activeSelf());
}

TEST_F(CharacterSlots, AMissingDefaultIsOwnedAgainOnTheNextFrame) {
  Settle();
  // Removes only the ownership of the default while another character is equipped, so the repair
  // can be told apart from a full reset of the team.
  m_PrefsHandler::DeleteKey("Char2: Player2");
  m_PrefsHandler::SetString("Player2", "Sniper");
  world.StepFrames(1);
  EXPECT_EQ(m_PrefsHandler::GetInt("Char2: Player2", m_PrefsHandler::kNoDefault), 1);
  EXPECT_EQ(m_PrefsHandler::GetString("Player2", ""), "Sniper") << "the choice stays";
}

}  // namespace
