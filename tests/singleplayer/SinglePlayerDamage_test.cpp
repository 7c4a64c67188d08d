// The offline player's health on the offline test map: hits, the camera shake, the overlay, the health line,
// the zombie player's healing, the lost match at zero, and a driven vehicle's own health.

#include "hud/AmmoDisplay.h"
#include "platform/ui/gui.h"
#include "platform/physics/shape_colliders.h"
#include "platform/probe.h"
#include "singleplayer/offline_map.h"
#include "vehicles/VehicleBehaviour.h"

namespace game::testing {
namespace {

using platform::vec3;

// Notes whether its object was switched off, as opposed to destroyed while on.
class SwitchWatch : public platform::Behaviour {
 public:
  bool* switchedOff = nullptr;
  void OnDisable() override {
    // An object destroyed while on still has its own switch set, so activeSelf tells the two cases
    // apart. A null pointer means nobody asked for the note.
    if (switchedOff && !gameObject().activeSelf()) *switchedOff = true;
  }
};

// The countdown object's switching, in order.
std::vector<std::string> Switching(const std::string& tag) {
  // The probe records other callbacks too. Keeping only the two switching ones lets a test compare
  // the whole list exactly.
  std::vector<std::string> calls;
  for (const auto& c : probe::CallsOf(tag))
    if (c == "OnEnable" || c == "OnDisable") calls.push_back(c);
  return calls;
}

class OfflineHealth : public OfflineMap {
 protected:
  void SetUp() override {
    OfflineMap::SetUp();
    LoadMap();
  }
  std::string HealthLine() { return Manager().hpText->text; }
  platform::Transform& Camera() { return platform::Camera::main(world)->transform(); }
  // Finds the first texture item with this texture among those the GUI system drew, or null when
  // it was not drawn. The pointer leads into that system's own list, so read it before stepping
  // further frames.
  const platform::gui::GuiItem* Drawn(const platform::Ref<platform::Texture>& texture) {
    for (const auto& item : world.system<platform::gui::GuiSystem>().drawn())
      if (item.kind == platform::gui::GuiItem::Kind::Texture && item.texture == texture) return &item;
    return nullptr;
  }
};

TEST_F(OfflineHealth, FourHitsOfThirtyKillThePlayerAndLoseTheMatch) {
  // A Ref, not a plain reference, because the object behind it is destroyed during the test and
  // the handle is asked about that afterwards.
  platform::Ref<SinglePlayerDamage> health = Health();
  // Copied now, since the player is gone by the time the ragdoll's place is compared with it.
  vec3 at = Player().transform().position();
  std::vector<std::string> lines;
  // Three hits take 100 down to 70, 40 and 10. The frame after each hit lets the health line catch
  // up before it is read.
  for (int hit = 0; hit < 3; ++hit) {
    health->DoDamage(30);
    world.StepFrames(1);
    lines.push_back(HealthLine());
  }
  EXPECT_EQ(lines, (std::vector<std::string>{":70", ":40", ":10"}));
  EXPECT_FALSE(Manager().gameOver);

  // The walker must already be attacking before the killing hit, otherwise its empty target at the
  // end would prove nothing.
  AI& walker = Enemy("Zombies/Walker", at + vec3(4, 0, 0));
  ASSERT_TRUE(StepUntil([&] { return walker.state == AI::States::Attack; }, 0.5f));
  bool switchedOff = false;
  // The watch sits on a child of the player and writes to a local flag, which can still be read
  // once the player's objects are destroyed.
  Player().transform().GetChild(0).gameObject().AddComponent<SwitchWatch>().switchedOff = &switchedOff;
  // The fourth hit takes 10 to -20, yet the line stops at 0. Everything checked before the next
  // step must happen inside DoDamage itself; the player's removal is checked one frame later.
  health->DoDamage(30);
  EXPECT_EQ(HealthLine(), ":0");
  EXPECT_TRUE(switchedOff) << "the player's parts are switched off";
  EXPECT_TRUE(Manager().roomAL->enabled()) << "the overview listener takes over";
  EXPECT_TRUE(Manager().gameOver);
  EXPECT_FALSE(Manager().wonGame);
  world.StepFrames(1);
  EXPECT_FALSE(health);
  EXPECT_FALSE(world.FindWithTag("Player"));
  auto body = world.Find("PlayerRagdoll");
  ASSERT_TRUE(body);
  EXPECT_LT(platform::math::Distance(body->transform().position(), at), 0.5f);
  world.StepFrames(2);
  EXPECT_FALSE(walker.objectToAttack) << "nobody is left to chase";
}

TEST_F(OfflineHealth, AHitOnFootShakesTheViewWhichSettlesBackWhileTheOverlayFades) {
  auto& health = Health();
  platform::quat rest = Camera().localRotation();
  // The overlay value starts at 2 for any living or dead target and runs down over time. Three
  // frames later it is still above 1, which is why the drawn alpha is full.
  health.DoDamage(10);
  EXPECT_EQ(health.fadeValueB, 2);
  world.StepFrames(3);
  EXPECT_GT(platform::math::Angle(Camera().localRotation(), rest), 1.0f);
  const auto* blood = Drawn(health.bloodyScreen);
  ASSERT_TRUE(blood);
  EXPECT_EQ(blood->rect.width, static_cast<float>(world.screen().width));
  EXPECT_EQ(blood->rect.height, static_cast<float>(world.screen().height));
  EXPECT_FLOAT_EQ(blood->color.a, 1) << "above 1 draws fully opaque";
  // After this second the view must be within a tenth of a degree of rest while the overlay is
  // still faintly there, so the shake has to settle before the fade ends.
  world.StepSeconds(1);
  EXPECT_LT(platform::math::Angle(Camera().localRotation(), rest), 0.1f);
  EXPECT_LT(health.fadeValueB, 0.3f);
  EXPECT_GT(health.fadeValueB, 0);
  EXPECT_EQ(HealthLine(), ":90");
}

TEST_F(OfflineHealth, ThePlayersHitMarkerIsASmallSquareInTheMiddle) {
  auto& health = Health();
  // Setting the fade value by hand brings up the marker without having to hit an enemy.
  health.fadeValueC = 2;
  world.StepFrames(1);
  const auto* marker = Drawn(health.hitMarkTexture);
  ASSERT_TRUE(marker);
  // A square of 26 is centred by starting 13 before the middle on both axes; on a screen 800 wide,
  // x would be 387.
  float w = static_cast<float>(world.screen().width), h = static_cast<float>(world.screen().height);
  EXPECT_EQ(marker->rect.x, w / 2 - 13);
  EXPECT_EQ(marker->rect.y, h / 2 - 13);
  EXPECT_EQ(marker->rect.width, 26);
  EXPECT_EQ(marker->rect.height, 26);
}

TEST_F(OfflineHealth, AZombiePlayerHealsAfterAQuietSpellAndEveryHitRestartsTheCountdown) {
  settings->enemyType = "ImZombie";
  // The probe goes on before the first hit. The single OnEnable found after that hit shows that
  // the countdown object was off until then.
  Manager().healthRegenCountdown->AddComponent<probe::Probe>("regen");
  auto& health = Health();
  health.DoDamage(30);
  EXPECT_EQ(Switching("regen"), (std::vector<std::string>{"OnEnable"}));
  // Three seconds is short of the five the countdown needs, so the second hit lands while it is
  // still running.
  world.StepSeconds(3);
  health.DoDamage(10);
  // Switching the object off and on again is what restarts the countdown.
  EXPECT_EQ(Switching("regen"), (std::vector<std::string>{"OnEnable", "OnDisable", "OnEnable"}));
  // Counted from the second hit, 4.9 seconds leave 60 and 5.2 seconds give the full 100. Had the
  // first hit's countdown kept running, healing would have come after about 2 seconds.
  world.StepSeconds(4.9f);
  EXPECT_EQ(health.hp, 60);
  world.StepSeconds(0.3f);
  EXPECT_EQ(health.hp, 100);
}

TEST_F(OfflineHealth, OnlyAZombiePlayerHeals) {
  auto& health = Health();
  health.DoDamage(30);
  // Ten seconds is twice the healing delay, and the fixture's enemy type is left at Zombies, so
  // 100 - 30 stays at 70.
  world.StepSeconds(10);
  EXPECT_EQ(health.hp, 70);
}

TEST_F(OfflineHealth, AHitWhileDrivingShowsBloodWithoutAShakeAndTheLineShowsTheVehiclesHealth) {
  auto& car = world.CreateObject("Car");
  car.AddComponent<platform::BoxCollider>().size = vec3(2, 1.5f, 4);
  car.AddComponent<VehicleBehaviour>();
  auto& carHealth = car.AddComponent<SinglePlayerDamage>();
  carHealth.hp = 250;
  // The health line follows the display's mode and current vehicle, so both are set before the
  // frame that refreshes it.
  AmmoDisplay::instance->mode = AmmoDisplayMode::Vehicle;
  AmmoDisplay::instance->CurrentVehicle = car;
  world.StepFrames(1);
  EXPECT_EQ(HealthLine(), ":250");

  platform::quat rest = Camera().localRotation();
  // Both are hit so that the line can be told apart: it must read 250 - 50 = 200 and ignore the
  // player's own 20.
  Health().DoDamage(20);
  carHealth.DoDamage(50);
  world.StepFrames(3);
  EXPECT_LT(platform::math::Angle(Camera().localRotation(), rest), 0.01f);
  EXPECT_EQ(Health().fadeValueB > 1, true);
  EXPECT_EQ(carHealth.fadeValueB > 1, true);
  EXPECT_EQ(HealthLine(), ":200");

  // This uses up the remaining 200 exactly, so reaching zero is enough to wreck the vehicle; it
  // need not go below.
  carHealth.DoDamage(200);
  EXPECT_TRUE(Manager().gameOver) << "a wrecked vehicle loses the match";
  world.StepFrames(1);
  EXPECT_EQ(HealthLine(), ":0") << "the line is left as it was";
}

TEST_F(OfflineHealth, DamageAfterDeathOnlyRefreshesTheOverlay) {
  auto& wreck = world.CreateObject("Wreck");
  auto& health = wreck.AddComponent<SinglePlayerDamage>();
  // Health already at zero counts as dead. A further hit still subtracts, giving -15, but neither
  // ends the match nor removes the object.
  health.hp = 0;
  health.DoDamage(15);
  EXPECT_EQ(health.fadeValueB, 2);
  EXPECT_EQ(health.hp, -15);
  EXPECT_FALSE(Manager().gameOver);
  world.StepFrames(1);
  EXPECT_TRUE(world.Find("Wreck"));
}

}  // namespace
}  // namespace game::testing
