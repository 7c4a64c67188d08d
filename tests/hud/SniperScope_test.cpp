// The scope picture over the screen while a scoped rifle is aimed, and the grenade in the hand hidden once
// none are left.

#include "../weapons/weapons_on_test_map.h"
#include "hud/SniperScope.h"
#include "platform/ui/gui.h"

namespace game::testing {
namespace {

class WeaponOverlays : public WeaponsOnTestMap {
 protected:
  const platform::gui::GuiItem* DrawnTexture(const platform::Ref<platform::Texture>& texture) {
    for (const auto& item : world.system<platform::gui::GuiSystem>().drawn())
      if (item.kind == platform::gui::GuiItem::Kind::Texture && item.texture == texture) return &item;
    return nullptr;
  }
  platform::GameObject& Model(WeaponScript& weapon) { return weapon.transform().Find("Model")->gameObject(); }
};

TEST_F(WeaponOverlays, AnAimedScopedRifleCoversTheScreenWithItsScopeAndHidesItsModel) {
  world.screen() = {1920, 1080};
  Arm({"Pistol", "Sniper"});
  WeaponScript& sniper = InHand();
  auto& scope = *sniper.GetComponent<SniperScope>();
  ASSERT_TRUE(scope.scopeTexture);
  world.StepSeconds(1);
  EXPECT_EQ(DrawnTexture(scope.scopeTexture), nullptr);

  Click(1);
  world.StepFrames(3);
  ASSERT_TRUE(sniper.aimed);
  const auto* picture = DrawnTexture(scope.scopeTexture);
  ASSERT_NE(picture, nullptr);
  EXPECT_FLOAT_EQ(picture->rect.x, -12);
  EXPECT_FLOAT_EQ(picture->rect.y, 0);
  EXPECT_FLOAT_EQ(picture->rect.width, 1944);
  EXPECT_FLOAT_EQ(picture->rect.height, 1080);
  EXPECT_FALSE(Model(sniper).activeSelf());

  Click(1);
  world.StepFrames(3);
  EXPECT_EQ(DrawnTexture(scope.scopeTexture), nullptr);
  EXPECT_TRUE(Model(sniper).activeSelf());
}

TEST_F(WeaponOverlays, TheLastGrenadeThrownLeavesAnEmptyHand) {
  WeaponScript& grenade = Entry(WeaponManager::kGrenade);
  grenade.grenadeLauncher.ammoCount = 1;
  world.StepFrames(1);
  Press("G");
  world.StepSeconds(0.6f);  // taken in and thrown, not yet put away
  ASSERT_TRUE(grenade.gameObject().activeSelf());
  ASSERT_EQ(grenade.grenadeLauncher.ammoCount, 0);
  EXPECT_FALSE(Model(grenade).activeSelf());

  world.StepSeconds(2);
  grenade.grenadeLauncher.ammoCount = 2;
  Press("G");
  world.StepSeconds(0.52f);
  ASSERT_TRUE(grenade.gameObject().activeSelf());
  EXPECT_TRUE(Model(grenade).activeSelf()) << "restocked";
}

}  // namespace
}  // namespace game::testing
