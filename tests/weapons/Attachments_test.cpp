// Attachments and camouflage as a player switches them: T cycles a weapon's attachments, Q its camouflage
// texture, and both choices are kept per weapon across restarts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/presentation.h"
#include "platform/test_world.h"
#include "weapons/r_AttachmentManager.h"
#include "weapons/r_CamoGunManager.h"
#include "weapons_on_test_map.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;

// The children of the object that are shown.
std::vector<std::string> ShownChildren(const platform::GameObject& parent) {
  // Only direct children are read, by their own active flag and in child order. A list of one name
  // therefore also proves that all the siblings are hidden.
  std::vector<std::string> shown;
  const auto& parts = parent.transform();
  for (int i = 0; i < parts.childCount(); ++i)
    if (parts.GetChild(i).gameObject().activeSelf()) shown.push_back(parts.GetChild(i).gameObject().name());
  return shown;
}

// Nothing is loaded before a test calls Open, so that a test can put its stored choices in place
// first.
class Attachments : public ::testing::Test {
 protected:
  // The bench with these choices already stored.
  void Open(const std::function<void(platform::PrefsStore&)>& stored = {}) {
    // The order matters: the choices must be in the preferences before the bench loads, because
    // the managers on it are expected to show them after the first frame. A failed load ends Open
    // alone, not the test that called it.
    world.MakeCurrent();
    if (stored) stored(world.prefs());
    ASSERT_TRUE(world.Load("tests/attachments/bench"));
    world.StepFrames(1);
  }
  std::vector<std::string> Shown(const char* parent) { return ShownChildren(*world.Find(parent)); }
  // One call is one whole press, with a frame for the key down and a frame for the key up. Each
  // call moves a cycle by one step, and its result can be read on return.
  void Release(const char* key) {
    world.input().Hold(key);
    world.StepFrames(1);
    world.input().Release(key);
    world.StepFrames(1);
  }
  // Gives an empty string for a mesh whose material has no main texture.
  std::string Texture(const char* mesh) {
    const auto& texture = world.Find(mesh)->GetComponent<platform::MeshRenderer>()->material.mainTexture;
    return texture ? texture->name() : "";
  }

  platform::TestWorld world;
};

// The list runs RedDot, Iron, Scope. The default is shown and stored without counting as a step,
// so the first T lands on RedDot again. The fourth press wraps from Scope back to RedDot.
TEST_F(Attachments, TheDefaultShowsFirstAndTCyclesFromTheStartOfTheList) {
  Open();
  EXPECT_EQ(world.prefs().GetString("AK_SelectedAttachment"), "RedDot");
  EXPECT_THAT(Shown("AK/Parts"), ElementsAre("RedDot"));
  for (const char* next : {"RedDot", "Iron", "Scope", "RedDot"}) {
    Release("T");
    EXPECT_THAT(Shown("AK/Parts"), ElementsAre(next));
    EXPECT_EQ(world.prefs().GetString("AK_SelectedAttachment"), next);
  }
}

TEST_F(Attachments, TheStoredChoiceComesBackAndAStrangeOneShowsNothingUntilT) {
  Open([](platform::PrefsStore& prefs) { prefs.SetString("AK_SelectedAttachment", "Iron"); });
  EXPECT_THAT(Shown("AK/Parts"), ElementsAre("Iron"));

  // A second world is needed because Open has already loaded the first one with "Iron". The
  // unknown name is stored before this load too, and the keys below go to this world's own input
  // instead of through Release.
  platform::TestWorld again;
  again.prefs().SetString("AK_SelectedAttachment", "Laser");
  again.MakeCurrent();
  ASSERT_TRUE(again.Load("tests/attachments/bench"));
  again.StepFrames(1);
  auto& parts = *again.Find("AK/Parts");
  EXPECT_THAT(ShownChildren(parts), ::testing::IsEmpty());
  again.input().Tap("T");
  again.StepFrames(2);
  // With nothing shown, T starts at the head of the list, just as it does after the default.
  EXPECT_THAT(ShownChildren(parts), ElementsAre("RedDot"));
}

// The manager is already disabled after the first frame. The press of T then has to leave its
// Bipod as the scene set it.
TEST_F(Attachments, AManagerWithoutItsParentsSwitchesItselfOff) {
  Open();
  EXPECT_FALSE(world.Find("Loose Parts")->GetComponent<r_AttachmentManager>()->enabled());
  Release("T");
  EXPECT_TRUE(world.Find("Loose Parts/Bipod")->activeSelf());
}

// The textures are Woodland at 0, Desert at 1 and Urban at 2. From the stored 2 the next index
// would be 3, past the end, so Q stores 0 and both AK meshes turn to Woodland. The same press
// moves the SMG from 0 to 1.
TEST_F(Attachments, QLaysTheNextCamouflageOnEveryMeshAndWrapsAround) {
  Open([](platform::PrefsStore& prefs) { prefs.SetInt("AK_currentTexture", 2); });
  EXPECT_EQ(Texture("AK/Body"), "Urban");
  EXPECT_EQ(Texture("AK/Stock"), "Urban");
  Release("Q");
  EXPECT_EQ(world.prefs().GetInt("AK_currentTexture"), 0);
  EXPECT_EQ(Texture("AK/Body"), "Woodland");
  EXPECT_EQ(Texture("AK/Stock"), "Woodland");
  EXPECT_EQ(Texture("SMG/Body"), "Desert") << "the SMG's own cycle, from its fresh 0";
}

// Loading with 7 shows index 0, but that fallback is no step of the cycle: the next Q stores 0,
// not 1, and the texture stays Woodland.
TEST_F(Attachments, AStoredTextureBeyondTheListStartsAgainFromTheFirst) {
  Open([](platform::PrefsStore& prefs) { prefs.SetInt("SMG_currentTexture", 7); });
  EXPECT_EQ(Texture("SMG/Body"), "Woodland");
  Release("Q");
  EXPECT_EQ(world.prefs().GetInt("SMG_currentTexture"), 0);
  EXPECT_EQ(Texture("SMG/Body"), "Woodland");
}

TEST_F(Attachments, CamouflageObjectsCycleLikeAttachmentsAndAWeaponWithoutThemOnlyChangesTexture) {
  Open();
  EXPECT_EQ(world.prefs().GetString("SMG_SelectedAttachment"), "Snow Wrap");
  // Find does not return a hidden object here, so a null result stands for "not shown" in this
  // test.
  EXPECT_FALSE(world.Find("SMG/Jungle Wrap"));
  auto& smg = *world.Find("SMG")->GetComponent<r_CamoGunManager>();
  // As with T, the first change settles on the entry already shown, and the second one moves on to
  // Jungle Wrap.
  smg.ChangeAttachmentCamo();
  EXPECT_TRUE(world.Find("SMG/Snow Wrap"));
  smg.ChangeAttachmentCamo();
  EXPECT_TRUE(world.Find("SMG/Jungle Wrap"));
  EXPECT_FALSE(world.Find("SMG/Snow Wrap"));
  EXPECT_EQ(world.prefs().GetString("SMG_SelectedAttachment"), "Jungle Wrap");
  // The manager's own list still reaches the wrap that has just been hidden, which Find cannot. An
  // unknown name gives null.
  EXPECT_EQ(smg.FindAttachment("Snow Wrap")->m_CamoGunChild->gameObject().name(), "Snow Wrap");
  EXPECT_FALSE(smg.FindAttachment("Laser"));
  // Both managers store under the same key ending, "_SelectedAttachment". A camouflage manager
  // without objects must leave that key alone, or it would overwrite the sight chosen on the same
  // weapon.
  EXPECT_EQ(world.prefs().GetString("AK_SelectedAttachment"), "RedDot") << "the AK's camouflage holds no objects";
}

// The rifle the catalogue hands out carries its sights and its camouflage.
class RifleInHand : public WeaponsOnTestMap {};

// The same keys have to work on a weapon taken from the catalogue, with its parts deep in the
// model. One T goes from Iron Sight to Red Dot, and one Q goes from the fresh index 0 to Desert.
TEST_F(RifleInHand, TAndQSwitchTheSightAndTheCamouflageOfTheGunInHand) {
  Arm({"Pistol", "AssaultRifle"});
  ASSERT_EQ(InHand().weaponName, "AssaultRifle");
  auto& parts = InHand().transform().Find("Model/Skeleton/Rig/Attachments")->gameObject();
  EXPECT_THAT(ShownChildren(parts), ElementsAre("Iron Sight"));
  world.input().Hold("T");
  world.StepFrames(1);
  world.input().Release("T");
  world.StepFrames(1);
  EXPECT_THAT(ShownChildren(parts), ElementsAre("Red Dot"));
  EXPECT_EQ(world.prefs().GetString("AssaultRifle_SelectedAttachment"), "Red Dot");
  world.input().Hold("Q");
  world.StepFrames(1);
  world.input().Release("Q");
  world.StepFrames(1);
  EXPECT_EQ(InHand().transform().Find("Model")->gameObject().GetComponent<platform::MeshRenderer>()->material.mainTexture->name(),
            "Desert");
}

}  // namespace
}  // namespace game::testing
