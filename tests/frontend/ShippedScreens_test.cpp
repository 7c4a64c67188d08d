// The small things a player meets on the shipped title, loading screen and demo yard: the first-play hint and
// its greeting afterwards, the news ticker, the taglines and tips drawn at random, the title music, the delayed
// "Tap to continue", and the yard's fog switch, dressing, timed hints and floating exit label.

#include <algorithm>
#include <set>

#include "frontend/FirstPlaySwitches.h"
#include "frontend/TriggerActivate.h"
#include "journeys/journey.h"
#include "platform/ads/ads.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/presentation.h"
#include "platform/render_settings.h"
#include "platform/ui/gui.h"
#include "platform/ui/scroll_rect.h"

namespace game::testing {
namespace {

class ShippedScreens : public Journey {
 protected:
  // A fresh install taken through the consent to the title, its first-run prompts answered.
  platform::TestWorld& AtTheTitle(const std::string& player = "first") {
    auto& game = Launch(player);
    EXPECT_TRUE(StepUntilScene(game, "Consent"));
    EXPECT_TRUE(Click(game, "I Agree"));
    EXPECT_TRUE(StepUntilScene(game, "Title"));
    Step(2);
    if (Shows(game, "Never")) {
      EXPECT_TRUE(Click(game, "Never"));
    }
    if (Shows(game, "Yes, personalised")) {
      EXPECT_TRUE(Click(game, "Yes, personalised"));
    }
    return game;
  }
  static int ShownAmong(platform::TestWorld& w, const std::vector<std::string>& texts) {
    return static_cast<int>(std::count_if(texts.begin(), texts.end(), [&](const std::string& t) { return Shows(w, t); }));
  }
  // Shown or hidden, anywhere in the scene.
  static platform::GameObject& Named(platform::TestWorld& w, const char* name) {
    for (auto* root : w.RootObjects())
      if (auto* found = Search(*root, name)) return *found;
    ADD_FAILURE() << "no " << name;
    return *w.RootObjects().front();
  }
  static platform::GameObject* Search(platform::GameObject& o, const char* name) {
    if (o.name() == name) return &o;
    for (int i = 0; i < o.transform().childCount(); ++i)
      if (auto* found = Search(o.transform().GetChild(i).gameObject(), name)) return found;
    return nullptr;
  }
};

const std::vector<std::string> kTaglines = {"Hold the line, take the hill.", "Every round starts at the barrier.",
                                            "Bring a friend, or bring the bots.", "The docks are quiet. Too quiet."};
const std::vector<std::string> kNews = {
    "New: the demo map is open from the title. Beat the clock to the exit.", "Tip: Tab shows the scoreboard in a match.",
    "Survival: hold out together, wave after wave."};
const char* const kFirstPlayHint = "New here? Press Play to sign in or to play as a guest.";
const char* const kWelcomeBack = "Welcome back. Your progress is kept on this computer.";

TEST_F(ShippedScreens, TheTitleGreetsANewPlayerUntilTheFirstPlayAndTheLoadingScreenOffersToContinueAfterAMoment) {
  auto& game = AtTheTitle();
  EXPECT_TRUE(Shows(game, kFirstPlayHint)) << Describe(Texts(game));
  EXPECT_FALSE(Shows(game, kWelcomeBack));
  EXPECT_EQ(ShownAmong(game, kTaglines), 1) << "one tagline at a time";

  auto& music = *Named(game, "Title Music").GetComponent<platform::AudioSource>();
  EXPECT_TRUE(music.isPlaying());
  ASSERT_TRUE(music.clip);
  EXPECT_TRUE(music.clip->name() == "TitleTheme1" || music.clip->name() == "TitleTheme2") << music.clip->name();

  // The ticker shows two news lines, then after five seconds scrolls the first out and brings in the third.
  EXPECT_TRUE(Shows(game, kNews[0]) && Shows(game, kNews[1]));
  EXPECT_FALSE(Shows(game, kNews[2]));
  StepSeconds(5.8f);
  EXPECT_FALSE(Shows(game, kNews[0])) << Describe(Texts(game));
  EXPECT_TRUE(Shows(game, kNews[1]) && Shows(game, kNews[2]));

  ASSERT_TRUE(Click(game, "Play"));
  ASSERT_TRUE(StepUntilScene(game, "Loading"));
  Step(1);
  EXPECT_FALSE(Shows(game, "Tap to continue")) << "not before the screen has been up a moment";
  const std::vector<std::string> tips = {"Tip: hold Shift to run; crouch with C to steady your aim.",
                                         "Tip: a headshot does far more damage than a body hit.",
                                         "Tip: Tab shows every player's score in a match.",
                                         "Tip: the lobby settings keep your volume, quality and controls.",
                                         "Tip: reload behind cover, not in the open."};
  EXPECT_EQ(ShownAmong(game, tips), 1) << Describe(Texts(game));
  const std::set<std::vector<float>> backdrops = {
      {0.06f, 0.07f, 0.09f}, {0.05f, 0.08f, 0.12f}, {0.1f, 0.07f, 0.06f}, {0.06f, 0.09f, 0.07f}};
  const auto background = platform::Camera::main(game)->backgroundColor;
  EXPECT_TRUE(backdrops.contains({background.r, background.g, background.b}));
  StepSeconds(0.6f);
  ASSERT_TRUE(Click(game, "Tap to continue"));
  ASSERT_TRUE(StepUntilScene(game, "LOGIN"));
  Quit(game);

  auto& again = Launch();
  ASSERT_TRUE(StepUntilScene(again, "Title"));
  Step(2);
  EXPECT_FALSE(Shows(again, kFirstPlayHint)) << "gone once Play was pressed";
  EXPECT_TRUE(Shows(again, kWelcomeBack)) << Describe(Texts(again));
  EXPECT_EQ(Errors(again), "");
}

TEST_F(ShippedScreens, TheDemoYardHasItsFogSwitchItsDressingTimedHintsAndABannerForTheExtraGuns) {
  auto& game = AtTheTitle();
  ASSERT_TRUE(Click(game, "Demo map"));
  ASSERT_TRUE(StepUntilScene(game, "Demo"));
  Step(2);

  // The yard's fog, on at first, switched off by its toggle and kept so.
  auto& sky = platform::RenderSettings::Of(game);
  EXPECT_TRUE(sky.fog);
  EXPECT_NEAR(sky.fogColor.r, 0xA6 / 255.0f, 1e-3f);
  EXPECT_NEAR(sky.fogDensity, 0.02f, 1e-6f);
  ASSERT_TRUE(Click(game, "Fog"));
  EXPECT_FALSE(sky.fog);
  EXPECT_EQ(game.prefs().GetString("fogs"), "FogFalse");
  ASSERT_TRUE(Click(game, "Fog"));
  EXPECT_TRUE(sky.fog);

  // Dressing: one cover layout of three, the beacon and barrels brought in, a camouflage banner, turning clouds.
  int layouts = 0;
  for (const char* layout : {"Cover Layout 0", "Cover Layout 1", "Cover Layout 2"})
    layouts += Named(game, layout).activeSelf() ? 1 : 0;
  EXPECT_EQ(layouts, 1);
  EXPECT_TRUE(Named(game, "Exit Beacon").activeSelf());
  EXPECT_EQ(Named(game, "Demo Barrels").transform().position(), platform::vec3(-12, 0, 4)) << "where the template stands";
  auto texture = Named(game, "Camo Banner").GetComponent<platform::MeshRenderer>()->material.mainTexture;
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->path().rfind("textures/camo/", 0), 0u) << texture->path();

  // The hints wait while the demo's menu holds the game, and go a few seconds into the run.
  const char* objective = "Reach the green exit at the far end of the yard";
  StepSeconds(3);
  EXPECT_TRUE(Shows(game, objective));
  EXPECT_TRUE(Shows(game, "Q slows time down"));
  ASSERT_TRUE(game.system<platform::gui::GuiSystem>().Press("Start Game"));
  auto& clouds = Named(game, "Clouds").transform();
  const auto turnedFrom = clouds.rotation();
  StepSeconds(6.5f);
  EXPECT_FALSE(Shows(game, objective));
  EXPECT_FALSE(Shows(game, "Q slows time down"));
  EXPECT_NE(clouds.rotation(), turnedFrom) << "the clouds turn overhead";

  // The exit's label floats over it while it is in view; walking in and pressing F brings the guns and the banner.
  auto& player = *game.FindWithTag("Player");
  auto& exit = Named(game, "Exit");
  Face(game, player, exit.transform().position());
  Step(1);
  EXPECT_TRUE(Shows(game, "EXIT - press F")) << Describe(Texts(game));
  auto& trigger = *exit.GetComponent<TriggerActivate>();
  game.input().Hold("W");
  EXPECT_TRUE(StepUntil([&] { return trigger.inside; }, 15));
  game.input().Release("W");
  game.input().Hold("F");
  Step(2);
  game.input().Release("F");
  EXPECT_TRUE(Named(game, "Weaps").activeSelf());
  EXPECT_TRUE(Shows(game, "MORE GUNS! Walk over one to pick it up.")) << Describe(Texts(game));
  StepSeconds(3.2f);
  EXPECT_FALSE(Shows(game, "MORE GUNS! Walk over one to pick it up."));
  EXPECT_FALSE(Shows(game, "EXIT - press F")) << "the exit is gone with its label";
  EXPECT_EQ(Errors(game), "");
}

TEST_F(ShippedScreens, TheDemoYardLeadsBackToTheTitleWithAnInterstitialOnTheWayOut) {
  auto& game = AtTheTitle();
  ASSERT_TRUE(Click(game, "Demo map"));
  ASSERT_TRUE(StepUntilScene(game, "Demo"));
  Step(2);
  auto& ads = platform::ads::Ads::Of(game);
  ads.presentation = platform::ads::Presentation::Scripted;
  ASSERT_TRUE(Click(game, "Back to title"));
  EXPECT_TRUE(ads.interstitialShowing());
  ads.CloseInterstitial("test");
  ASSERT_TRUE(StepUntilScene(game, "Title"));
  EXPECT_EQ(Errors(game), "");
}

TEST_F(ShippedScreens, TheControlsEditorsHintMakesRoomAfterFiveSecondsAndTheRankingListOpensWhereItWasLeft) {
  auto& game = GuestInLobby("first");
  ASSERT_TRUE(Click(game, "Players"));
  auto& ranking = *Named(game, "RankingList").GetComponent<platform::ui::ScrollRect>();
  EXPECT_FLOAT_EQ(ranking.verticalNormalizedPosition(), 0.8f) << "a fresh store opens the list a little way down";
  EXPECT_FLOAT_EQ(game.prefs().GetFloat("vertScroll"), 0.8f);
  ranking.SetNormalizedPosition({0, 0.35f});  // as a drag through a long list leaves it
  EXPECT_FLOAT_EQ(game.prefs().GetFloat("vertScroll"), 0.35f) << "kept as it moves";

  ASSERT_TRUE(Click(game, "Settings"));
  ASSERT_TRUE(Click(game, "Edit on-screen controls"));
  EXPECT_TRUE(Shows(game, "Drag the controls to where you want them"));
  StepSeconds(4.5f);
  EXPECT_TRUE(Shows(game, "Drag the controls to where you want them"));
  StepSeconds(0.7f);
  EXPECT_FALSE(Shows(game, "Drag the controls to where you want them"));
  EXPECT_TRUE(Shows(game, "Done")) << "only the hint goes";
  EXPECT_EQ(Errors(game), "");
  Quit(game);

  auto& again = GuestBackInLobby();
  ASSERT_TRUE(Click(again, "Players"));
  EXPECT_FLOAT_EQ(Named(again, "RankingList").GetComponent<platform::ui::ScrollRect>()->verticalNormalizedPosition(), 0.35f);
}

}  // namespace
}  // namespace game::testing
