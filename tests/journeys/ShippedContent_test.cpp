// Every shipped scene and template names only models, textures, sounds and templates that exist and load,
// and every clip the game's code plays on a weapon's view model is on that model.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/animation.h"
#include "platform/model.h"
#include "platform/presentation.h"
#include "platform/resources.h"
#include "platform/scene_builder.h"
#include "platform/test_world.h"
#include "weapons/SniperAnimation.h"
#include "weapons/WeaponAnimation.h"

namespace game::testing {
namespace {

namespace fs = std::filesystem;

// Content paths named anywhere in a file: strings that start with a kind's folder.
void Collect(const nlohmann::json& j, std::set<std::string>& out) {
  // Only a string that begins with a folder counts, so a path in the middle of a sentence is
  // ignored. Arrays and objects are searched to any depth, but an object's keys are not looked at;
  // numbers, booleans and nulls add nothing. The set keeps a path named by many files once.
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    for (const char* folder : {"resources/Models/", "textures/", "sounds/", "templates/"})
      if (s.rfind(folder, 0) == 0) out.insert(s);
  } else if (j.is_array() || j.is_object()) {
    for (const auto& item : j) Collect(item, out);
  }
}

// Works in two passes: first the names are gathered from all the JSON files, then each distinct
// name is loaded once, as the type its file's extension calls for.
TEST(ShippedContent, EverySceneAndTemplateNamesOnlyAssetsThatLoad) {
  platform::TestWorld world;
  fs::path root = world.resources().contentDir();
  std::set<std::string> named;
  int files = 0;
  for (const char* folder : {"scenes", "templates", "resources"})
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (entry.path().extension() != ".json") continue;
      nlohmann::json j;
      std::string error;
      ASSERT_TRUE(platform::ReadJsonFile(entry.path().string(), j, error)) << error;
      Collect(j, named);
      ++files;
    }
  // Without these floors, a wrong content folder or a Collect() that matched nothing would let the
  // test pass with nothing checked.
  EXPECT_GT(files, 100);
  ASSERT_GT(named.size(), 100u);
  int models = 0;
  for (const std::string& path : named) {
    SCOPED_TRACE(path);
    // What a name is, the file beside it tells.
    std::string kind;
    // Names carry no extension, so each is tried in turn, and the last that exists wins: with both
    // a .json and a .png beside each other, the name is loaded as a texture. If none exists, kind
    // stays empty, asset stays null and the check below fails.
    for (const char* extension : {".json", ".glb", ".png", ".jpg", ".wav", ".ogg"})
      if (fs::exists(root / (path + extension))) kind = extension;
    platform::Ref<platform::Asset> asset;
    if (kind == ".glb") {
      asset = world.resources().LoadContent<platform::Model>(path);
      ++models;
    } else if (kind == ".png" || kind == ".jpg") {
      asset = world.resources().LoadContent<platform::Texture>(path);
    } else if (kind == ".wav" || kind == ".ogg") {
      asset = world.resources().LoadContent<platform::AudioClip>(path);
    } else if (kind == ".json") {
      asset = world.resources().LoadContent<platform::Template>(path);
    }
    EXPECT_TRUE(asset) << (kind.empty() ? "no such file" : "does not load");
  }
  EXPECT_GE(models, 20) << "characters, weapons and their world models";
  // Catches a load that returned an asset but still logged an error.
  for (const auto& line : world.log().lines()) EXPECT_FALSE(line.error) << line.text;
}

TEST(ShippedContent, EveryClipAWeaponPlaysIsOnItsViewModel) {
  platform::TestWorld world;
  int weapons = 0;
  for (const auto& entry : fs::directory_iterator(world.resources().contentDir() / "templates/weapons")) {
    std::string path = "templates/weapons/" + entry.path().stem().string();
    auto tpl = world.resources().LoadContent<platform::Template>(path);
    ASSERT_TRUE(tpl) << path;
    // The clip names are fields of the weapon's components, so the template has to be instantiated
    // before they can be read.
    platform::GameObject& weapon = world.Instantiate(*tpl, {0, -50, 0}, platform::kIdentity);
    std::set<std::string> played;
    bool handHeld = false;  // the knife and the grenade only idle and strike or throw
    if (auto view = weapon.GetComponentInChildren<WeaponAnimation>(true)) {
      // A set, so a clip used for two actions is checked once.
      played = {view->Idle, view->Reload, view->Shoot, view->TakeIn, view->TakeOut, view->run};
      handHeld = view->m_isKnifeOrNade;
    }
    if (auto view = weapon.GetComponentInChildren<SniperAnimation>(true))
      played = {view->Idle,  view->ReloadBegin, view->ReloadMiddle, view->ReloadEnd,
                view->Shoot, view->TakeIn,      view->TakeOut,      view->run};
    // Templates in this folder with neither animation component are passed over and not counted as
    // weapons.
    if (!played.empty()) {
      SCOPED_TRACE(path);
      ++weapons;
      auto animation = weapon.GetComponentInChildren<platform::Animation>(true);
      ASSERT_TRUE(animation);
      auto model = animation->gameObject().GetComponent<platform::MeshRenderer>();
      ASSERT_TRUE(model && model->model) << "the view shows a model";
      for (const std::string& clip : played) {
        // Judged by the clip's name, not by the field it came from: a knife whose Reload field
        // names "Reload" is not required to have that clip.
        if (handHeld && clip != "Idle" && clip != "Fire") continue;
        EXPECT_TRUE(model->model->Clip(clip)) << "no clip \"" << clip << "\"";
      }
    }
    world.Destroy(weapon);
    world.StepFrames(1);
  }
  // An exact count, so a weapon that loses its animation component fails here instead of being
  // silently passed over.
  EXPECT_EQ(weapons, 16) << "every catalogue weapon";
}

}  // namespace
}  // namespace game::testing
