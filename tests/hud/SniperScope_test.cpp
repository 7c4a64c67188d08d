// The scope picture over the screen while a scoped rifle is aimed, in its own colour, and the grenade in the
// hand hidden once none are left.

#include "../weapons/weapons_on_test_map.h"
#include "hud/SniperScope.h"
#include "platform/field_codec.h"
#include "platform/camera.h"
#include "player/FPSMouseLook.h"
#include "platform/ui/gui.h"
#include "match/online_match.h"

namespace game::testing {
namespace {

// Notes the GUI colour it finds when its turn to draw comes, after the player's HUD.
class ColourProbe : public platform::Behaviour {
 public:
  platform::Color seen{0, 0, 0, 0};
  void OnGUI() override { seen = platform::gui::color(); }
};
PLATFORM_COMPONENT(ColourProbe);

// The colour of the first item drawn this frame that passes the test; none when there is none.
template <class F>
const platform::Color* DrawnColour(platform::World& world, F test) {
  for (const auto& item : world.system<platform::gui::GuiSystem>().drawn())
    if (test(item)) return &item.color;
  return nullptr;
}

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

class ScopeInAMatch : public OnlineMatch {};

TEST_F(ScopeInAMatch, TheScopeKeepsItsColourWhenTheCrosshairDrewRedBeforeIt) {
  auto& alice = Play("alice", 1);
  std::vector<Weapon> loadout;
  for (const char* name : {"Knife", "Grenade", "Pistol", "Sniper"}) loadout.push_back(Catalogue(name));
  Local(alice, ConnectMenu::instance)->Loadout = loadout;
  auto& inventory = *Local(alice, WeaponManager::instance);
  inventory.ReInit();
  StepSeconds(1);
  WeaponScript& sniper = *inventory.SelectedWeapon;
  auto& scope = *sniper.GetComponent<SniperScope>();
  // The cover's north wall made a thing to shoot, a little below the eye.
  platform::GameObject& character = *CharacterOf(alice, "alice");
  character.GetComponent<FPScontroller>()->tagsToShoot = {alice.Find("Wall North")->tag()};
  character.transform().SetPosition({0, 0.1f, 2});
  character.transform().SetRotation(platform::kIdentity);
  platform::Camera::main(alice)->transform().parent()->gameObject().GetComponent<FPSMouseLook>()->rotationY = -10;
  auto& probe = alice.CreateObject("Probe").AddComponent<ColourProbe>();
  StepSeconds(0.5f);
  ASSERT_TRUE(sniper.inSight);
  const auto* red = DrawnColour(alice, [](const platform::gui::GuiItem& item) { return item.kind == platform::gui::GuiItem::Kind::Box; });
  ASSERT_TRUE(red);
  EXPECT_EQ(*red, platform::Color::Red()) << "the crosshair over a target";
  EXPECT_EQ(probe.seen, platform::Color::White()) << "what draws after the crosshair keeps its colour";

  alice.input().TapMouseButton(1);
  Step(4);
  ASSERT_TRUE(sniper.aimed);
  EXPECT_EQ(probe.seen, platform::Color::White());
  const auto* picture = DrawnColour(alice, [&](const platform::gui::GuiItem& item) { return item.texture == scope.scopeTexture; });
  ASSERT_TRUE(picture);
  EXPECT_EQ(*picture, platform::Color::White());
}

}  // namespace
}  // namespace game::testing
