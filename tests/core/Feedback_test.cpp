// Popups, notices and countdowns as the player sees them, frame by frame.

#include <gtest/gtest.h>

#include "core/Feedback.h"
#include "core/IngameFeedback.h"
#include "core/PopupInfoMessage.h"
#include "core/Timer.h"
#include "core/eztimer.h"
#include "platform/test_world.h"
#include "platform/ui/ui_system.h"
#include "platform/probe.h"

namespace {

using game::Feedback;

class PlayerMessages : public ::testing::Test {
 protected:
  // A failed load is fatal here, which keeps the test body from running without the scene's
  // objects.
  void SetUp() override { ASSERT_TRUE(world.Load("tests/ui/feedback")); }
  platform::ui::UiSystem& ui() { return world.system<platform::ui::UiSystem>(); }
  bool PopupShown() { return ui().IsDrawn("PopupPanel"); }

  platform::TestWorld world;
};

TEST_F(PlayerMessages, APopupOfZeroSecondsIsDrawnForExactlyOneFrame) {
  // Called between frames, so the next frame draws the popup and the one after it must not.
  Feedback::ShowPopup("X", 0);
  world.StepFrames(1);
  EXPECT_TRUE(PopupShown());
  EXPECT_EQ(ui().ShownText("PopupText"), "X");
  world.StepFrames(1);
  EXPECT_FALSE(PopupShown());

  // Shown from a component's update, that frame draws it.
  auto& caller = world.CreateObject("caller").AddComponent<probe::Probe>();
  // Lets the new object get through its first frame before the callback is set, so the popup comes
  // from an ordinary update.
  world.StepFrames(1);
  // Clears itself after one call; a popup reopened in each update would never be seen to close.
  caller.onUpdate = [](probe::Probe& p) {
    Feedback::ShowPopup("Y", 0);
    p.onUpdate = nullptr;
  };
  world.StepFrames(1);
  EXPECT_TRUE(PopupShown());
  world.StepFrames(1);
  EXPECT_FALSE(PopupShown());
}

TEST_F(PlayerMessages, ASecondPopupReplacesTheFirstWithItsOwnDurationAndOutlivesTheScene) {
  Feedback::ShowPopup("A", 5);
  world.StepSeconds(1);
  // Popup A would last until second 5. B, shown at second 1 for 2 seconds, ends at second 3, so it
  // is still up at 2.9 and gone at 3.1. The scene change in between must not touch it.
  Feedback::ShowPopup("B", 2);
  ASSERT_TRUE(world.scenes().LoadFile("tests/ui/Menu"));
  world.StepSeconds(1.9f);
  EXPECT_EQ(ui().ShownText("PopupText"), "B");
  EXPECT_EQ(ui().CanvasesOnScreen(), (std::vector<std::string>{"MenuCanvas", "FeedbackCanvas"})) << "above the scene's canvases";
  world.StepSeconds(0.2f);
  EXPECT_FALSE(PopupShown());

  Feedback::instance->m_loadingObject->SetActive(true);
  // Sixty seconds, so that it is the close call and not the time running out that hides the popup
  // and the loading sign.
  Feedback::ShowPopup("Connecting", 60);
  Feedback::ClosePopup();
  EXPECT_FALSE(PopupShown());
  EXPECT_FALSE(ui().IsDrawn("Loading"));
}

TEST_F(PlayerMessages, TheInMatchNoticeShowsTheLastMessageForItsTimeAndClosesOnRequest) {
  auto& notice = *game::IngameFeedback::instance.get();
  world.StepFrames(1);
  EXPECT_FALSE(notice.IsOpened) << "a fresh notice closes in its first frame";
  EXPECT_EQ(ui().ShownText("NoticeText"), "");

  // Closing a notice that is already closed must leave it closed.
  notice.CloseFeedback();
  world.StepFrames(1);
  EXPECT_FALSE(notice.IsOpened);

  notice.ShowFeedback("Return to the battle", 10);
  // The second message brings its own 3 seconds: visible at 2.9, gone at 3.1, although the first
  // had asked for 10.
  notice.ShowFeedback("Vehicle destroyed", 3);
  world.StepSeconds(2.9f);
  EXPECT_EQ(ui().ShownText("NoticeText"), "Vehicle destroyed");
  EXPECT_TRUE(ui().IsDrawn("NoticeImage"));
  EXPECT_EQ(ui().ShownText("NoticeCount"), "") << "no count";
  world.StepSeconds(0.2f);
  EXPECT_EQ(ui().ShownText("NoticeText"), "");

  notice.ShowFeedbackWithCounting("Leaving", 5);
  world.StepSeconds(1.5f);
  // A count from 5 reads 3 after 1.5 seconds, so it has gone down twice, not once as the whole
  // seconds passed would suggest.
  EXPECT_EQ(ui().ShownText("NoticeCount"), "3");
  notice.CloseFeedback();
  world.StepFrames(1);
  EXPECT_FALSE(ui().IsDrawn("NoticeImage"));
  EXPECT_EQ(ui().ShownText("NoticeCount"), "");
}

TEST_F(PlayerMessages, AnnouncementsClearAfterTwoSeconds) {
  auto& streak = *game::PopupInfoMessage::instance.get();
  streak.ShowMessage("Double Kill!", platform::Color::Red());
  // Checked just before and just after the two seconds, at 1.9 and 2.1.
  world.StepSeconds(1.9f);
  EXPECT_EQ(ui().ShownText("Streak"), "Double Kill!");
  EXPECT_EQ(streak.color(), platform::Color::Red());
  world.StepSeconds(0.2f);
  EXPECT_EQ(streak.text(), "");
}

TEST_F(PlayerMessages, TheCountdownHidesAtTheEndAndStartsAgainWhenShownAgain) {
  platform::GameObject& countdown = world.Find<game::Timer>().gameObject();
  countdown.SetActive(true);
  std::vector<std::string> seen;
  // The text is read before each step, so the ten readings fall at seconds 0 to 9.
  for (int s = 0; s < 10; ++s) {
    seen.push_back(ui().ShownText("Countdown"));
    world.StepSeconds(1);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}));
  world.StepFrames(2);
  EXPECT_FALSE(countdown.activeSelf());

  countdown.SetActive(true);
  world.StepSeconds(4.5f);
  EXPECT_EQ(ui().ShownText("Countdown"), "6");
  // After 4.5 seconds the count stood at 6. If it went on while hidden, or ran beside the new one,
  // the reading 1.5 seconds after showing it again would be below 9.
  countdown.SetActive(false);
  world.StepSeconds(3);
  countdown.SetActive(true);
  EXPECT_EQ(ui().ShownText("Countdown"), "10");
  world.StepSeconds(1.5f);
  EXPECT_EQ(ui().ShownText("Countdown"), "9") << "the old count stopped when hidden";
}

TEST_F(PlayerMessages, TheRestartCountShowsItsTimeTwiceAndEndsOnZero) {
  platform::GameObject& restart = world.Find<game::eztimer>().gameObject();
  restart.SetActive(true);
  std::vector<std::string> seen;
  // Thirteen readings cover seconds 0 to 12. The 10 shows at seconds 0 and 1, and from then on the
  // text is 11 minus the second, reaching 0 at second 11 and staying there.
  for (int s = 0; s < 13; ++s) {
    seen.push_back(ui().ShownText("Restart"));
    world.StepSeconds(1);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"10", "10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0", "0"}));
  // Unlike the countdown above, this object stays active when it is done.
  EXPECT_TRUE(restart.activeSelf());
}

}  // namespace
