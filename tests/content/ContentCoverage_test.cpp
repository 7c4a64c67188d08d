// Every component type the game registers is met by a player: it stands in a scene, template or resource
// reachable from the first scene of the build order, or on the list below with the reason it is not yet.
//
// The list only shrinks. Placing a listed type in the shipped content makes this test fail until its line
// is deleted here; a new type placed nowhere fails it until it is placed (or, with a reason, listed).

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "content/reachable_content.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace game::content {
namespace {

// Type -> why no shipped scene places it yet. Grouped by the work that will place them.
const std::map<std::string, std::string>& NotPlacedYet() {
  static const std::map<std::string, std::string> list = {
      // Engine building blocks no shipped screen or map needs so far.
      {"ContentSizeFitter", "engine UI block; the shipped lists have fixed sizes"},
      {"Dropdown", "engine UI block; the shipped menus use arrows and toggles instead"},
      {"EventTrigger", "engine UI block; the shipped buttons need only clicks and presses"},
      {"MeshCollider", "engine collider; the shipped maps are built from boxes and terrain"},
      {"HitBox", "added by the ragdoll to its bones at run time, never written in a scene"},
      {"SkidMarks", "added by the car's drivetrain at run time, never written in a scene"},
      {"PlatformShuttle", "moves the test map's platform; the shipped maps have no moving platform"},

      // The online match's HUD and lobby.
      {"ServerChose", "an older region chooser with its own version \"2.0\": who connects through it meets only "
                      "others who did, never a room made through the lobby's region buttons, and quick play "
                      "would look in a lobby of its own"},
      {"DrawPlayerName1", "a name-only label that no team rule switches: on the characters it would show every "
                          "opponent's name through walls; they carry DrawPlayerName, which the team rules switch"},
      {"PlayIfOfflineAndNotWave", "the offline music, removed in every room: the online maps have no use for it, "
                                  "and the offline maps have no music yet"},

      // The offline game and the campaign.
      {"Save", "a record a scene places sets the enemy kind, the enemy count and the kills of every offline match "
               "started while it exists, over what the set-up menu and the missions chose; nothing writes one at run "
               "time, so no shipped scene has a paused match for it to hold"},
      {"SingleplayerMapSlotSP", "its click picks the map of the pickers' set-up menu, which no start button loads: "
                                "the set-up page starts the map its own slots pick, the campaign each mission's map"},
      {"RandomAttack", "taken off the ragdolls when they began to fall from the body's pose, which a death clip would fight"},

      // The front end and the scene utilities.
      {"FramesPerSecond", "its fixed corner lies under the demo's slow-motion box; the options carry the shipped frame counter"},
      {"DestroyMobileControl", "acts on every platform as a phone build would; the desktop build has nothing a phone must lose"},
      {"DestroyOnMobile", "acts on every platform as a phone build would; the desktop build has nothing a phone must lose"},
      {"EnableDestroyOnMobile", "acts on every platform as a phone build would; the desktop build has nothing a phone must lose"},
      {"EnableOnMobile", "acts on every platform as a phone build would; the touch controls show themselves on a touch screen"},
      {"DisableDestroyTqByName", "hides the car's touch buttons and a skip button by name; no shipped scene has objects of those names"},
      {"PressHandlerSdk", "the same relay as PressHandler1, which the loading screen's tap carries"},
      {"PressHandler_5_6", "the same relay as PressHandler1, which the loading screen's tap carries"},
      {"PauseMenuSdk", "the fog-only version of the options panel; every shipped screen has the full one"},
      {"LoadSceneManSdk", "a twin of LoadSceneManager, which carries the shipped scene buttons"},
      {"UpbannerAds", "only hides a banner another screen left up; the one shipped banner, the loading screen's, is hidden by its own bannerAds as it goes"},
      {"r_XPRewardedv1", "shows no video and grants nothing a player sees"},
      {"r_LeaderboardUIControllerPLAY", "lists only what the fetch of a r_LeaderboardUIController in its scene brings, so beside the title's portal table it would repeat its rows"},
      {"RatingAndroid", "a second rating prompt with its own keys would ask the same player twice"},
  };
  return list;
}

constexpr const char* kListFile = "tests/content/ContentCoverage_test.cpp";

const ReachableContent& Shipped() {
  static const ReachableContent shipped = [] {
    const auto contentDir = platform::BuiltContentDir();
    return WalkShippedContent(contentDir, contentDir.parent_path() / "src");
  }();
  return shipped;
}

TEST(ContentCoverage, EveryRegisteredTypeIsPlacedWhereAPlayerMeetsItOrListedWithItsReason) {
  const ReachableContent& shipped = Shipped();
  const auto& listed = NotPlacedYet();
  std::string placedButListed, neitherPlacedNorListed, listedButUnknown;
  std::set<std::string> registered;
  for (const auto* type : platform::TypeRegistry::Get().All()) {
    if (type->source != platform::TypeSource::kGame) continue;
    registered.insert(type->name);
    const auto placed = shipped.placedIn.find(type->name);
    const bool isListed = listed.contains(type->name);
    if (placed != shipped.placedIn.end() && isListed)
      placedButListed += "  " + type->name + " (in " + placed->second + ")\n";
    if (placed == shipped.placedIn.end() && !isListed) neitherPlacedNorListed += "  " + type->name + "\n";
  }
  for (const auto& [name, reason] : listed)
    if (!registered.contains(name)) listedButUnknown += "  " + name + "\n";

  EXPECT_EQ(placedButListed, "") << "now placed in the shipped content: delete their lines from the list in "
                                 << kListFile;
  EXPECT_EQ(neitherPlacedNorListed, "")
      << "placed in no scene, template or resource a player reaches from the first scene: place them, or list "
         "them with the reason in "
      << kListFile;
  EXPECT_EQ(listedButUnknown, "") << "listed but no longer registered by the game: delete their lines from "
                                  << kListFile;
}

TEST(ContentCoverage, TheWalkReachesTheFrontEndAndTheMapsButNotTheTestMaps) {
  const ReachableContent& shipped = Shipped();
  for (const char* scene : {"scenes/Splash", "scenes/Consent", "scenes/Title", "scenes/Loading", "scenes/LOGIN",
                            "scenes/Main", "scenes/Demo", "scenes/Outpost", "scenes/Singleplayer menu",
                            "scenes/CampaignMenu", "scenes/SpEmpire", "scenes/SpDocks"})
    EXPECT_TRUE(shipped.files.contains(scene)) << scene;
  // The player's templates come in through the character folders the code loads, the enemies through the
  // wave folders the offline maps name.
  for (const char* file : {"resources/Characters/Team1/Player1", "resources/WaveAI/Zombies/Walker"})
    EXPECT_TRUE(shipped.files.contains(file)) << file;
  for (const char* scene : {"scenes/TestMap", "scenes/SpTestMap", "scenes/VehicleTestMap"})
    EXPECT_FALSE(shipped.files.contains(scene)) << scene << " is a test map no menu loads";
  for (const auto& file : shipped.files) EXPECT_FALSE(file.starts_with("tests/")) << file;
}

}  // namespace
}  // namespace game::content
