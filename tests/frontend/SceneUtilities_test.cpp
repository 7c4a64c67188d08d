// The small scene utilities: timed switches, platform switches, random choices, spawns and footsteps.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "frontend/DinoFootstep.h"
#include "frontend/DisableDestroyTqByName.h"
#include "frontend/StepAudio.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/test_world.h"

namespace game {
namespace {

// Loads small scenes full of utility components, lets time pass and checks which objects are
// shown, gone or newly placed. The lookups walk the object tree from its roots, so hidden objects
// are found too and can be shown again by a test. Named tells a removed object from a hidden one,
// Shown treats both alike, and Count looks at root objects, where placed copies appear. Footstep
// tests add up the placed effects over a known time to work out the pace.
class SceneUtilities : public ::testing::Test {
 protected:
  void Load(const char* scene) {
    ASSERT_TRUE(world.Load(scene));
    world.StepFrames(1);
  }
  platform::GameObject* Named(const char* name) {
    for (auto* root : world.RootObjects())
      if (auto* found = Search(*root, name)) return found;
    return nullptr;
  }
  // Depth first, the object itself before its children, so the first match in that order wins when
  // a name occurs twice.
  static platform::GameObject* Search(platform::GameObject& o, const char* name) {
    if (o.name() == name) return &o;
    for (int i = 0; i < o.transform().childCount(); ++i)
      if (auto* found = Search(o.transform().GetChild(i).gameObject(), name)) return found;
    return nullptr;
  }
  bool Shown(const char* name) {
    auto* o = Named(name);
    // activeInHierarchy is false under a hidden parent even if the object itself is switched on. A
    // missing object counts as not shown, so tests that care about removal ask Named.
    return o && o->activeInHierarchy();
  }
  int ShownAmong(std::initializer_list<const char*> names) {
    int n = 0;
    for (const char* name : names) n += Shown(name) ? 1 : 0;
    return n;
  }
  int Count(const char* name) {
    int n = 0;
    // Children are left out, and the name must match exactly, so a placed copy has to carry the
    // plain name to be counted.
    for (auto* root : world.RootObjects()) n += root->name() == name ? 1 : 0;
    return n;
  }

  platform::TestWorld world;
};

TEST_F(SceneUtilities, TimedSwitchesActOnceTheirTimeIsUp) {
  Load("tests/frontend/utilities");
  world.StepSeconds(0.9f);
  EXPECT_FALSE(Shown("Late"));
  for (const char* name : {"OnceAfterCreation", "WholeSeconds", "AfterStart", "WhileActive"}) EXPECT_TRUE(Shown(name)) << name;
  // Takes the time from 0.9 s to 1.1 s, across the one second at which these switches act: Late
  // appears and the others vanish.
  world.StepSeconds(0.2f);
  EXPECT_TRUE(Shown("Late"));
  for (const char* name : {"OnceAfterCreation", "WholeSeconds", "AfterStart", "WhileActive"}) EXPECT_FALSE(Shown(name)) << name;
  EXPECT_TRUE(Named("Expiring"));
  world.StepSeconds(2);
  // Named also finds hidden objects, so an empty result means that Expiring was removed and not
  // just switched off.
  EXPECT_FALSE(Named("Expiring"));
}

TEST_F(SceneUtilities, TimersThatStartWhenShownStartOverAndTheOthersDoNot) {
  Load("tests/frontend/utilities");
  world.StepSeconds(0.3f);
  // Both are hidden and shown again at 0.3 s. Flash is then due at 0.3 + 0.6 = 0.9 s, so it is
  // still there at 0.8 s and gone at 1.0 s. WhileActive is due at 1.3 s, so it is there at 1.25 s
  // and gone at 1.35 s; its first timer would have hidden it at 1 s.
  Named("Flash")->SetActive(false);
  Named("WhileActive")->SetActive(false);
  Named("Flash")->SetActive(true);
  Named("WhileActive")->SetActive(true);
  world.StepSeconds(0.5f);
  EXPECT_TRUE(Shown("Flash")) << "a fresh 0.6 s after it was shown again";
  world.StepSeconds(0.2f);
  EXPECT_FALSE(Shown("Flash"));
  world.StepSeconds(0.25f);
  EXPECT_TRUE(Shown("WhileActive")) << "its pending timer ended when it was hidden";
  world.StepSeconds(0.1f);
  EXPECT_FALSE(Shown("WhileActive"));

  // All three have run out by now and are shown again by hand. The first two had a single timer
  // that is spent, so they stay; WholeSeconds counts again each time it is shown.
  for (const char* name : {"OnceAfterCreation", "AfterStart", "WholeSeconds"}) Named(name)->SetActive(true);
  world.StepSeconds(1.1f);
  EXPECT_TRUE(Shown("OnceAfterCreation"));
  EXPECT_TRUE(Shown("AfterStart"));
  EXPECT_FALSE(Shown("WholeSeconds"));
}

TEST_F(SceneUtilities, PhonesKeepTheirObjectsAndDropTheOthers) {
  Load("tests/frontend/utilities");
  // The desktop objects must be gone from the scene altogether, while for HiddenOnPhones it is
  // enough not to be visible.
  EXPECT_FALSE(Named("DesktopControls"));
  EXPECT_FALSE(Named("DesktopOnly"));
  EXPECT_FALSE(Shown("HiddenOnPhones"));
  EXPECT_TRUE(Shown("ShownOnPhones"));
}

TEST_F(SceneUtilities, RandomChoicesShowExactlyOneOfEachSet) {
  Load("tests/frontend/utilities");
  // The pick is random, so the number shown is checked and not which one it is.
  EXPECT_EQ(ShownAmong({"Crate", "Barrel", "Sack"}), 1);
  EXPECT_TRUE(Shown("OnlyChild"));
  EXPECT_EQ(ShownAmong({"OwnA", "OwnB"}), 1) << "no roots: its own children";
  EXPECT_EQ(ShownAmong({"L1", "L2", "L3"}), 1);
  EXPECT_EQ(ShownAmong({"R1", "R2", "R3"}), 1);
  EXPECT_TRUE(Shown("Empty")) << "nothing to choose from is no fault";

  // Load has already run one frame, and this choice takes effect a frame later than the others.
  EXPECT_FALSE(Shown("Prize")) << "one frame after the start";
  world.StepFrames(1);
  EXPECT_TRUE(Shown("Prize"));
  EXPECT_FALSE(Shown("NoPrize"));

  auto radio = Named("Radio")->GetComponent<platform::AudioSource>();
  EXPECT_TRUE(radio->isPlaying());
  EXPECT_EQ(radio->clip->name(), "LevelUp");
}

TEST_F(SceneUtilities, TheStarterShowsItsObjectsAndPlacesItsTemplates) {
  Load("tests/frontend/utilities");
  EXPECT_TRUE(Shown("Dormant"));
  // The copy stands at the root under the template's own name, which is what Count looks for.
  EXPECT_EQ(Count("Stone"), 1);
}

TEST_F(SceneUtilities, TheDinosStepsPlayARandomClipFromItsOwnPositionalSource) {
  Load("tests/frontend/utilities");
  auto& dino = *Named("Dino")->GetComponent<DinoFootstep>();
  ASSERT_TRUE(dino.stepAud);
  EXPECT_FALSE(dino.stepAud->isPlaying());
  // A blend of 1 makes the sound fully positional, so its loudness depends on the distance to the
  // listener.
  EXPECT_EQ(dino.stepAud->spatialBlend, 1);
  EXPECT_EQ(dino.stepAud->maxDistance, 30);
  Named("Dino")->SendMessage("step");
  EXPECT_TRUE(dino.stepAud->isPlaying());
}

TEST_F(SceneUtilities, NamedLeftoversAreHiddenEveryFrameAndTheirAbsenceIsNoFault) {
  Load("tests/frontend/utilities");
  // Runs for a frame before any of the names exist, so a failed lookup must pass without an error
  // in the log.
  world.CreateObject("Hider").AddComponent<DisableDestroyTqByName>();
  world.StepFrames(1);
  EXPECT_EQ(world.log().Count("rror"), 0);
  auto& breakButton = world.CreateObject("Break");
  auto& handle = world.CreateObject("Handle");
  auto& other = world.CreateObject("Skip");
  world.StepFrames(1);
  EXPECT_FALSE(breakButton.activeSelf());
  EXPECT_FALSE(handle.activeSelf());
  EXPECT_TRUE(other.activeSelf());
  // Shown again on purpose: hiding once would leave it visible, so the search has to repeat each
  // frame.
  breakButton.SetActive(true);
  world.StepFrames(1);
  EXPECT_FALSE(breakButton.activeSelf());
}

TEST_F(SceneUtilities, FootstepsPlaceOnlyTheEffectsNamedAfterTheGroundAtTheClipsPace) {
  Load("tests/frontend/footsteps");
  auto& walker = *Named("Walker");
  auto& animation = *walker.GetComponent<platform::Animation>();
  ASSERT_TRUE(animation.IsPlaying("walk"));
  // Steps come every 0.5 s when walking, so there are none at 0.45 s, one at 0.55 s and two at
  // 1.05 s. Half a second of running at 0.25 s a step then adds two more, which makes four.
  world.StepSeconds(0.45f);
  EXPECT_EQ(Count("Grass"), 0);
  world.StepSeconds(0.1f);
  EXPECT_EQ(Count("Grass"), 1) << "every half second of walking";
  EXPECT_EQ(Count("Stone"), 0);
  world.StepSeconds(0.5f);
  EXPECT_EQ(Count("Grass"), 2);

  animation.Play("run");
  world.StepSeconds(0.5f);
  EXPECT_EQ(Count("Grass"), 4) << "every quarter second of running";

  walker.transform().SetPosition({50, 1, 0});
  world.StepSeconds(1);
  EXPECT_EQ(Count("Grass"), 4) << "no effect is named after this ground";
  auto& steps = *walker.GetComponent<StepAudio>();
  // The timer has to start over at each step even when no effect fits the ground. If it kept
  // growing, it would stand near a second here.
  EXPECT_LT(steps.timer, 0.25f);

  walker.transform().SetPosition({0, 1, 0});
  // A changed default clip resets the timer. The 0.2 s that follow stay below the running pace of
  // 0.25 s, so no step is due; time left over from before could have completed one.
  animation.clip = "idle";
  world.StepSeconds(0.2f);
  EXPECT_EQ(steps.lastAnimation, "idle");
  EXPECT_EQ(Count("Grass"), 4) << "a new default clip starts the pace over";
}

// What changes once footsteps have started, and the steps placed in the next 1.1 seconds.
struct FootstepChange {
  // Also becomes the test's name once everything but letters and digits is dropped, so it must
  // stay unique among the cases.
  const char* what;
  std::function<void(platform::Animation& walker, platform::Animation& runner, StepAudio& steps)> change;
  int steps;
};

class FootstepsAfterAChange : public SceneUtilities, public ::testing::WithParamInterface<FootstepChange> {};

TEST_P(FootstepsAfterAChange, KeepThePaceOfTheClipsPlayingNow) {
  Load("tests/frontend/footsteps");
  world.StepSeconds(0.3f);  // past the quicker pace, so the clips playing have been asked about
  auto& walker = *Named("Walker");
  GetParam().change(*walker.GetComponent<platform::Animation>(), *Named("Runner")->GetComponent<platform::Animation>(),
                    *walker.GetComponent<StepAudio>());
  world.StepSeconds(1.1f);
  // The count covers 0.3 + 1.1 = 1.4 s, but no step falls in the first 0.3 s. An unchanged walk
  // steps at 0.5 and 1.0 s, hence 2. Switching to a run makes a step due at once, as 0.3 is
  // already past 0.25, and then at about 0.55, 0.8, 1.05 and 1.3 s, hence 5. Swapping the
  // animation gives 4, which fits a timer started over at 0.3 s.
  EXPECT_EQ(Count("Grass"), GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(
    SceneUtilities, FootstepsAfterAChange,
    ::testing::Values(
        FootstepChange{"none", [](auto&, auto&, auto&) {}, 2},
        FootstepChange{"every clip stopped", [](auto& walker, auto&, auto&) { walker.Stop(); }, 0},
        FootstepChange{"walk and run on two layers: the walk's pace",
                       [](auto& walker, auto&, auto&) {
                         // Play stops the other clips on the same layer, so the run needs a layer
                         // of its own for both to go on playing.
                         walker.State("run")->layer = 1;
                         walker.Play("run");
                       },
                       2},
        FootstepChange{"more clips than the states had room for, then a run",
                       [](auto& walker, auto&, auto&) {
                         // Twenty extra clips make the set of states outgrow the room it had when
                         // the clips were first asked about, so the run must still be recognised
                         // afterwards.
                         for (int i = 0; i < 20; ++i) walker.AddClip({"extra" + std::to_string(i)});
                         walker.Play("run");
                       },
                       5},
        FootstepChange{"a walk clip the animation gains later, played alone",
                       [](auto& walker, auto&, auto&) {
                         walker.AddClip({"stroll"});
                         walker.Play("stroll");
                       },
                       2},
        FootstepChange{"another animation, running", [](auto&, auto& runner, auto& steps) { steps.animation = runner; },
                       4}),
    [](const auto& info) {
      std::string name;
      // Test names may not hold spaces or punctuation. The cast is needed because isalnum is
      // undefined for negative char values.
      for (const char* c = info.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

}  // namespace
}  // namespace game
