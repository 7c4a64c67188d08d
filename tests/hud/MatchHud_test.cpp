// The online map's HUD as the players of one room see it: the scoreboard on Tab, a kill's notices, the
// labels over team mates, the pause key and the notice panel's prompts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/IngameFeedback.h"
#include "core/PopupInfoMessage.h"
#include "hud/IngameInterface.h"
#include "hud/WeaponCrosshair.h"
#include "match/ScoreBoard.h"
#include "match/ScorePlayerSlot.h"
#include "match/ScoreboardDM.h"
#include "match/online_match.h"
#include "player/FPSMouseLook.h"
#include "weapons/WeaponItem.h"
#include "weapons/WeaponManager.h"
#include "weapons/WeaponPickUp.h"
#include "weapons/WeaponScript.h"
#include "platform/camera.h"
#include "platform/ui/graphic.h"
#include "platform/ui/gui.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace game::testing {
namespace {

using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Several clients play in one room within a single test, each with a world of its own that Play
// returns. The tests press keys, move characters or cause kills on one client, step the match, and
// then read what that client's screen shows. Canvas elements are read through the HUD objects,
// while labels, health bars and the crosshair come from the list of items the immediate GUI drew.
// Singletons belong to a client, so they are fetched through Local, and a client is made current
// before code that relies on the current world runs.
class MatchHud : public OnlineMatch {
 protected:
  static IngameInterface& Hud(platform::TestWorld& w) { return *Local(w, IngameInterface::instance); }

  // The names on a scoreboard list, while the list is on screen.
  static std::vector<std::string> Rows(const platform::Ref<platform::Transform>& content) {
    std::vector<std::string> names;
    // An empty result can thus mean a hidden list as well as one without rows.
    if (!content->gameObject().activeInHierarchy()) return names;
    for (int i = 0; i < content->childCount(); ++i)
      names.push_back(content->GetChild(i).gameObject().GetComponent<ScorePlayerSlot>()->Playername->text);
    return names;
  }

  void PressKey(platform::TestWorld& w, const char* key) {
    w.input().Tap(key);
    // One step sees the key go down and the next sees it released, so a later press counts as a
    // new one.
    Step(2);
  }

  // Stands w's own character at the place, its view's centre on the point.
  void StandLooking(platform::TestWorld& w, platform::vec3 at, platform::vec3 point) {
    platform::GameObject& body = *Manager(w).Player();
    body.transform().SetPosition(at);
    // The camera has to follow the body to its new place before its position is read for the
    // angles.
    Step();
    w.MakeCurrent();
    auto camera = platform::Camera::main(w);
    platform::vec3 to = point - camera->transform().position();
    // Yaw is measured from the z axis towards x: a point straight ahead along z gives 0 and one
    // along x gives 90. Only the body turns sideways.
    body.transform().SetRotation(platform::math::Euler(0, std::atan2(to.x, to.z) * platform::math::kRad2Deg, 0));
    // The angle below the horizon, taken over the distance on the ground. A point 3 lower and 4
    // away gives about 36.9 degrees.
    float down = std::atan2(-to.y, std::sqrt(to.x * to.x + to.z * to.z)) * platform::math::kRad2Deg;
    // Pitch goes into the mouse look on the camera's parent instead of a transform. Its rotationY
    // counts upwards, hence the minus sign.
    camera->transform().parent()->gameObject().GetComponent<FPSMouseLook>()->rotationY = -down;
    Step(2);
  }

  static const platform::gui::GuiItem* Drawn(platform::TestWorld& w, std::string_view text) {
    return w.system<platform::gui::GuiSystem>().Find(text);
  }
  // The bars drawn with that texture, by their width.
  static std::vector<float> BarWidths(platform::TestWorld& w, const char* texture) {
    // Names are matched by their ending, so a path in front of the texture name does not matter.
    // No bars at all gives an empty vector.
    std::vector<float> widths;
    for (const auto& item : w.system<platform::gui::GuiSystem>().drawn())
      if (item.kind == platform::gui::GuiItem::Kind::Texture && item.texture && item.texture->name().ends_with(texture))
        widths.push_back(item.rect.width);
    return widths;
  }
};

TEST_F(MatchHud, TabShowsEveryPlayersRowUnderTheirTeamAndAgainClosesIt) {
  auto& ann = Play("Ann", 1);
  auto& bob = Play("Bob", 1);
  auto& cid = Play("Cid", 2);
  // Gives the three clients time to learn of one another before any board is opened.
  Step(30);
  for (auto* w : {&ann, &bob, &cid}) {
    PressKey(*w, "Tab");
    ScoreBoard& board = *Hud(*w).ScoreBoard;
    // Names are compared without order because each client lists its own player last.
    EXPECT_THAT(Rows(board.TeamAContent), UnorderedElementsAre("Ann", "Bob"));
    EXPECT_THAT(Rows(board.TeamBContent), UnorderedElementsAre("Cid"));
    EXPECT_EQ(board.TeamAName->text, TeamName(1) + ": 2");
    EXPECT_EQ(board.TeamBName->text, TeamName(2) + ": 1");
    PressKey(*w, "Tab");
    EXPECT_FALSE(board.gameObject().activeInHierarchy()) << "Tab closes the board again";
    EXPECT_EQ(Hud(*w).curScreen, -1);
  }
}

// The open board is filled again at a kill: the row of a player who came in since is laid out under the others
// and drawn in that frame.
TEST_F(MatchHud, AnOpenBoardShowsThePlayerWhoJoinedMidMatchInARowBelowTheOthers) {
  auto& ann = Play("Ann", 1);
  Play("Bob", 2);
  Step(30);
  // The board is opened before Cid joins, so his row can only come from a later refill.
  PressKey(ann, "Tab");
  ScoreBoard& board = *Hud(ann).ScoreBoard;
  ASSERT_THAT(Rows(board.TeamBContent), UnorderedElementsAre("Bob"));
  Play("Cid", 2);
  Kill(ann, "Cid");
  ASSERT_THAT(Rows(board.TeamBContent), UnorderedElementsAre("Bob", "Cid"));
  const platform::Transform& rows = *board.TeamBContent;
  // Screen rectangles have y growing upwards here. The second row is therefore below the first
  // when its top edge, yMax, does not pass the first one's y.
  platform::ui::Rect top = platform::ui::ScreenRectOf(rows.GetChild(0).gameObject());
  platform::ui::Rect next = platform::ui::ScreenRectOf(rows.GetChild(1).gameObject());
  EXPECT_GT(top.height, 0);
  EXPECT_EQ(next.x, top.x);
  EXPECT_EQ(next.height, top.height);
  EXPECT_LE(next.yMax(), top.y) << "below the first row, not over it";
  ann.MakeCurrent();
  auto texts = ann.system<platform::ui::UiSystem>().TextsOnScreen();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Cid"), texts.end());
}

TEST_F(MatchHud, WithoutTeamsTabListsEveryPlayerOnOneBoard) {
  // Both still join under different team numbers, yet in DM they have to land in the same list.
  auto& ann = Play("Ann", 1, "DM");
  auto& bob = Play("Bob", 2, "DM");
  Step(30);
  for (auto* w : {&ann, &bob}) {
    PressKey(*w, "Tab");
    EXPECT_THAT(Rows(Hud(*w).DMBoard->ScrollContent), UnorderedElementsAre("Ann", "Bob"));
    EXPECT_FALSE(Hud(*w).ScoreBoard->gameObject().activeInHierarchy());
  }
}

TEST_F(MatchHud, AKillShowsTheStreakAndTheExperienceGainedAndBothGoAfterTheirTime) {
  auto& ann = Play("Ann", 1);
  Play("Bob", 2);
  Kill(ann, "Bob");
  platform::ui::Text& exp = *Manager(ann).expText;
  EXPECT_TRUE(exp.gameObject().activeInHierarchy());
  EXPECT_EQ(exp.text, "+25 exp");
  PopupInfoMessage& streak = *Local(ann, PopupInfoMessage::instance);
  EXPECT_EQ(streak.text(), "First Blood!");
  EXPECT_TRUE(streak.gameObject().activeInHierarchy());

  // The experience notice must still be up at 1.5 seconds and gone at 2.5, so its length may
  // change within those bounds without breaking the test.
  StepSeconds(1.5f);
  EXPECT_TRUE(exp.gameObject().activeInHierarchy()) << "a notice stays long enough to read";
  StepSeconds(1);
  EXPECT_FALSE(exp.gameObject().activeInHierarchy()) << "the kill's notice, not the rest of the match";
  EXPECT_EQ(streak.text(), "");
}

TEST_F(MatchHud, ATeamMatesNameAndHealthAreDrawnOverThemAndAnOpponentsAreNot) {
  auto& ann = Play("Ann", 1);
  auto& bob = Play("Bob", 1);
  auto& cid = Play("Cid", 2);
  // A fixed screen size gives the pixel checks below their meaning: the middle is at x 640, and
  // heights are turned over with 720.
  ann.screen() = {1280, 720};
  // Bob and Cid stand side by side ten metres in front of Ann.
  for (auto [w, x] : {std::pair{&bob, -1.5f}, {&cid, 1.5f}}) {
    Manager(*w).Player()->transform().SetPosition({x, 0.1f, 10});
    Step(2);
  }
  StepSeconds(0.5f);
  StandLooking(ann, {0, 0.1f, 0}, {0, 2.1f, 10});

  const platform::gui::GuiItem* label = Drawn(ann, "Bob");
  ASSERT_NE(label, nullptr) << "no label over the team mate";
  EXPECT_EQ(Drawn(ann, "Cid"), nullptr) << "an opponent carries no label";
  EXPECT_EQ(Drawn(ann, "Ann"), nullptr) << "nor does the player's own character";
  // Centred over the point above Bob's head, left of the middle where he stands.
  ann.MakeCurrent();
  // This point has y counted from the bottom of the screen, whereas the GUI rectangles count from
  // the top. That is why the check on the label's lower edge uses 720 - head.y.
  platform::vec3 head = platform::Camera::main(ann)->WorldToScreenPoint(
      CharacterOf(ann, "Bob")->transform().Find("Name Point")->position());
  EXPECT_LT(head.x, 600);
  EXPECT_NEAR(label->rect.x + label->rect.width / 2, head.x, 0.5f);
  EXPECT_LT(label->rect.y + label->rect.height, 720 - head.y) << "the name stands above the point";
  // The bar is one pixel wide per health point, so 100 points give 100 and 45 give 45. A single
  // entry also shows that Cid and Ann herself have no bar.
  EXPECT_EQ(BarWidths(ann, "HealthBar"), std::vector<float>{100}) << "full health";

  // Health is set on Ann's copy of Bob, since it is her screen that is read.
  Health(ann, "Bob").currentHp = 45;
  Step();
  EXPECT_EQ(BarWidths(ann, "HealthBar"), std::vector<float>{45});
  bool yellow = false;
  // The bar is recognised by its width of 45 alone, so the health value set above and this number
  // must change together.
  for (const auto& item : ann.system<platform::gui::GuiSystem>().drawn())
    if (item.kind == platform::gui::GuiItem::Kind::Texture && item.rect.width == 45)
      yellow = item.color == platform::Color{1, 235.0f / 255, 4.0f / 255, 1};
  EXPECT_TRUE(yellow) << "a bar at 45 is yellow";
}

TEST_F(MatchHud, EscapePausesTheMatchAndGoesBackToIt) {
  auto& ann = Play("Ann", 1);
  PressKey(ann, "Escape");
  EXPECT_EQ(Hud(ann).curScreen, 0);
  EXPECT_TRUE(Manager(ann).isPaused);
  EXPECT_TRUE(Hud(ann).Menu->activeInHierarchy());
  PressKey(ann, "Escape");
  EXPECT_EQ(Hud(ann).curScreen, -1);
  EXPECT_FALSE(Manager(ann).isPaused);
  EXPECT_FALSE(Hud(ann).Menu->activeInHierarchy());

  // From the pause, the settings offer what the lobby's do, and Escape goes back to play from there too.
  PressKey(ann, "Escape");
  // Press only works the control; unlike PressKey it is followed by separate steps, which the
  // settings need before they are looked at.
  ASSERT_TRUE(Press(ann, "Match Settings"));
  Step(2);
  // Each control is looked up first and then tested for being visible, so a missing one fails by
  // name and does not crash the test.
  for (const char* control : {"Options Volume", "Options Shadows", "Controls WASD", "Controls ZQSD", "Controls Autorun",
                              "Controls Autofire", "Match Sensitivity", "Match Quality", "Match Nickname Field",
                              "Match Edit Controls"})
    EXPECT_TRUE(ann.Find(control) && ann.Find(control)->activeInHierarchy()) << control;
  // From the settings one Escape leads to screen -1 directly, without a stop at the pause menu.
  PressKey(ann, "Escape");
  EXPECT_EQ(Hud(ann).curScreen, -1);
  EXPECT_FALSE(Hud(ann).Settings->activeInHierarchy());
}

// The crosshair is drawn while the player plays, and not over the pause menu, the scoreboard or the settings.
TEST_F(MatchHud, TheCrosshairHidesWhileAScreenLiesOverTheView) {
  auto& ann = Play("Ann", 1);
  Step(2);
  // Looks at the items drawn in the last frame, so it must be called after a step. Boxes are
  // matched by the crosshair's own texture, and a world without a crosshair object counts as not
  // drawing one.
  auto drawsCrosshair = [&] {
    ann.MakeCurrent();
    auto crosshair = ann.FindObjectOfType<WeaponCrosshair>();
    if (!crosshair) return false;
    for (const auto& item : ann.system<platform::gui::GuiSystem>().drawn())
      if (item.kind == platform::gui::GuiItem::Kind::Box && item.texture == crosshair->crosshairTexture) return true;
    return false;
  };
  // Without this first check, a crosshair that never appears would pass all the later tests for
  // hiding.
  ASSERT_TRUE(drawsCrosshair());
  PressKey(ann, "Escape");
  EXPECT_FALSE(drawsCrosshair()) << "over the pause menu";
  ASSERT_TRUE(Press(ann, "Match Settings"));
  Step(2);
  EXPECT_FALSE(drawsCrosshair()) << "over the settings";
  PressKey(ann, "Escape");
  EXPECT_TRUE(drawsCrosshair());
  PressKey(ann, "Tab");
  EXPECT_FALSE(drawsCrosshair()) << "over the scoreboard";
  PressKey(ann, "Tab");
  EXPECT_TRUE(drawsCrosshair());
}

TEST_F(MatchHud, TheNoticePanelOffersTheStationInFrontOfThePlayer) {
  auto& ann = Play("Ann", 1);
  IngameFeedback& notice = *Local(ann, IngameFeedback::instance);
  EXPECT_FALSE(notice.text->enabled()) << "nothing to say at the spawn";
  // Places Ann three units from the point she faces, with her view turned towards negative z. The
  // notice depends on this pose, so moving the station in the map means changing these numbers.
  StandLooking(ann, {-4, 0.1f, -7}, {-4, 1, -10});
  EXPECT_TRUE(notice.text->enabled());
  EXPECT_EQ(notice.text->text, "Press E to buy HP and ammo");
  EXPECT_TRUE(notice.image->enabled());
}

TEST_F(MatchHud, AGainShowsItsPopupBesideTheMoneyForTwoSeconds) {
  auto& ann = Play("Ann", 1);
  IngameInterface& hud = Hud(ann);
  // The HUD is called directly here and not from within a step, so Ann's world has to be made
  // current first.
  ann.MakeCurrent();
  // Adding to the present total keeps the popup at "+$50" whatever amount the player starts with.
  hud.upgradePoints(hud.upgradePoints() + 50);
  EXPECT_TRUE(hud.expForKillText->gameObject().activeInHierarchy());
  EXPECT_EQ(hud.expForKillText->text, "+$50");
  StepSeconds(2.2f);
  EXPECT_FALSE(hud.expForKillText->gameObject().activeInHierarchy());
  EXPECT_THAT(hud.m_WeaponNameText->text, ::testing::Not(IsEmpty())) << "the weapon in hand is named";
  EXPECT_TRUE(hud.m_WeaponIcon->texture) << "and pictured";
}

TEST_F(MatchHud, WalkingOverAGroundPistolTopsUpThePistolOnlyForThePlayerWhoTookItAndTakesItFromEveryone) {
  auto& ann = Play("Ann", 1);
  auto& bob = Play("Bob", 2);
  auto pistolOf = [&](platform::TestWorld& w) -> WeaponScript& {
    // Entries of the loadout can be null, hence the test before the name is read.
    for (const auto& weapon : Local(w, WeaponManager::instance)->allWeapons)
      if (weapon && weapon->weaponName == "Pistol") return *weapon;
    ADD_FAILURE() << "no pistol in the loadout";
    // A reference has to be returned and there is nothing to refer to, so the program stops after
    // reporting the failure.
    std::abort();
  };
  // Searches afresh on each call and gives null once the pistol is gone, which is how its removal
  // is checked on Ann's client.
  auto groundPistol = [](platform::TestWorld& w) -> platform::GameObject* {
    for (const auto& item : w.FindObjectsOfType<WeaponItem>())
      if (item->name() == "Pistol") return &item->gameObject();
    return nullptr;
  };
  StepSeconds(1);  // the ground weapons have fallen onto the ground
  ASSERT_TRUE(groundPistol(ann));
  const int before = pistolOf(ann).machineGun.clips;

  // Bob's character walks over it first on Ann's client: only his own client may take it.
  Manager(bob).Player()->transform().SetPosition(groundPistol(bob)->transform().position() + platform::vec3(2, 0, 0));
  Step(10);
  // Ann waits three units to the side, near the pistol but not on it. What happens next is then
  // Bob's pick-up alone.
  Manager(ann).Player()->transform().SetPosition(groundPistol(ann)->transform().position() + platform::vec3(0, 0, 3));
  Step(10);
  // Read after both have taken their places, so the gain below can only come from the last move.
  const int bobs = pistolOf(bob).machineGun.clips;
  Manager(bob).Player()->transform().SetPosition(groundPistol(bob)->transform().position());
  Step(20);
  // clips counts spare bullets, not magazines: the pick-up adds bulletsPerClip to it, the contents
  // of one magazine.
  EXPECT_EQ(pistolOf(bob).machineGun.clips, bobs + pistolOf(bob).machineGun.bulletsPerClip);
  EXPECT_FALSE(groundPistol(ann)) << "the pistol another player took still lies on this client";
  EXPECT_EQ(pistolOf(ann).machineGun.clips, before) << "this player got the other's pick-up too";
  ann.MakeCurrent();
  // Once the pistol is gone, no pick-up action for it may be left waiting on Ann's character.
  EXPECT_THAT(Manager(ann).Player()->GetComponent<WeaponPickUp>()->actionsList, ::testing::IsEmpty());
}

}  // namespace
}  // namespace game::testing
