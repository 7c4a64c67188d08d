// The vehicle shop: entries bought with experience and kept on the device, owned vehicles taken out at the
// nearest shop's first free spawn point, and the menu camera.

#include <gtest/gtest.h>

#include "account/Authentication.h"
#include "core/Feedback.h"
#include "core/m_PrefsHandler.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/resources.h"
#include "platform/test_world.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"
#include "singleplayer/SinglePlayerDamage.h"
#include "vehicles/BuyVehicleButton.h"
#include "vehicles/BuyVehicleMenu.h"
#include "vehicles/CameraViewMenuCar.h"
#include "vehicles/VehicleBehaviour.h"
#include "vehicles/vehicle_room.h"

namespace game::testing {
namespace {

using platform::vec3;

// One world and one account serve the whole test, while `entry` and `shop` point into the loaded
// map. Load must run before either is used, and loading again replaces both.
class VehicleShopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    auth = &world.CreateObject("Authentication").AddComponent<Authentication>();
    // The frame runs before the account is filled in, so the component has started by the time it
    // holds one. Load dereferences the account and relies on this.
    world.StepFrames(1);
    auth->MyAccount.emplace();
  }
  // The shop's map, with the account at `level` holding `experience`.
  void Load(int level, float experience) {
    // The popup outlives its scene; a new map brings its own.
    if (auto popup = Feedback::instance.get()) world.DestroyImmediate(popup->gameObject());
    // Level and experience are set before the map loads, so the entry's first display already
    // reads them.
    auth->MyAccount->level(level);
    auth->MyAccount->experience(experience);
    ASSERT_TRUE(world.Load("tests/vehicles/shop"));
    // The entry is found by type but the shop by name, because the map holds two shops, "Shop" and
    // "Far Shop".
    entry = &world.Find<BuyVehicleButton>();
    shop = &*world.Find("Shop")->GetComponent<BuyVehicleMenu>();
    shop->ShowMenu();
    world.StepFrames(2);
  }
  std::string Popup() { return world.system<platform::ui::UiSystem>().ShownText("PopupText"); }
  bool LockShown() const { return entry->lockObj->activeSelf(); }
  bool BuyShown() const { return entry->buyButton->gameObject().activeSelf(); }
  static bool Open(const BuyVehicleMenu& menu) { return menu.buyMenu->activeSelf(); }
  // The player's character for the offline take-out, standing by the shop.
  void StandBy(vec3 at) {
    auto& player = world.CreateObject("Player");
    player.transform().SetPosition(at);
    player.AddComponent<SinglePlayerDamage>();
  }
  // The pointers are a snapshot. Call it again after stepping, since vehicles may have been made
  // or destroyed and the order is not promised.
  std::vector<VehicleBehaviour*> Cars() {
    std::vector<VehicleBehaviour*> cars;
    for (const auto& car : world.FindObjectsOfType<VehicleBehaviour>()) cars.push_back(car.get());
    return cars;
  }
  void Click() {
    entry->OnPointerClick({});
    world.StepFrames(2);
  }

  // Declared first and so destroyed last. The raw pointers below point to objects this world owns.
  platform::TestWorld world;
  Authentication* auth = nullptr;
  BuyVehicleButton* entry = nullptr;
  BuyVehicleMenu* shop = nullptr;
};

TEST_F(VehicleShopTest, ANewInstallationShowsTheEntryNotOwnedAndItsLockFollowsTheLevel) {
  ASSERT_FALSE(world.prefs().HasKey("_Vehicle_1_Owned"));
  Load(4, 0);
  EXPECT_EQ(world.prefs().GetInt("_Vehicle_1_Owned"), 0) << "a plain key, written on first display";
  // The button is hidden at level 4, so the search is told to include inactive children.
  EXPECT_EQ(entry->buyButton->GetComponentInChildren<platform::ui::Text>(true)->text, "Buy  XP 100");
  EXPECT_EQ(entry->txtLevel->text, "Unlock At Level: 5");
  EXPECT_TRUE(LockShown());
  EXPECT_FALSE(BuyShown());
  // The level changes with no reload: the entry has to notice by itself within two frames. The
  // limit is inclusive, so 4 is locked and 5 is not.
  auth->MyAccount->level(5);
  world.StepFrames(2);
  EXPECT_FALSE(LockShown());
  EXPECT_TRUE(BuyShown());
}

TEST_F(VehicleShopTest, BuyingTakesTheExperienceOnceItIsEnough) {
  struct Case {
    float experience;
    float left;
    bool owned;
    const char* popup;
  };
  // The price is 100. With 150 the purchase leaves 50; 99 is one short, so nothing is taken and
  // the entry stays unowned.
  for (Case c : {Case{150, 50, true, "You have purchased Car for 100 EXP"}, Case{99, 99, false, "You Need 100 To Buy Car"}}) {
    // The first case stores ownership on the device. Without clearing it, the second would begin
    // with the vehicle already owned.
    world.prefs().DeleteAll();
    Load(5, c.experience);
    entry->buyButton->onClick.Invoke();
    world.StepFrames(2);
    EXPECT_EQ(auth->MyAccount->experience(), c.left) << c.experience;
    // The fallback of -1000 matches neither expected balance, so a missing key fails here. The
    // balance has to be stored after a refusal too.
    EXPECT_EQ(m_PrefsHandler::GetFloat("Experience", -1000), c.left) << c.experience;
    EXPECT_EQ(entry->vehicleOwned, c.owned) << c.experience;
    EXPECT_EQ(world.prefs().GetInt("_Vehicle_1_Owned"), c.owned ? 1 : 0) << c.experience;
    EXPECT_EQ(Popup(), c.popup);
    EXPECT_EQ(Open(*shop), c.owned) << "a purchase keeps the panel open, a refusal closes it";
    // The buttons are redrawn from the new state, so they get one more frame before they are
    // checked.
    world.StepFrames(1);
    EXPECT_EQ(BuyShown(), !c.owned);
    if (c.owned) {
      EXPECT_FALSE(LockShown());
    }
  }
}

TEST_F(VehicleShopTest, ClickingAnEntryNotYetUsableSaysWhatItNeedsAndClosesTheOpenShop) {
  // 500 experience is plenty for the price of 100, so the first refusal can only come from the
  // level.
  Load(4, 500);
  auto& far = *world.Find("Far Shop")->GetComponent<BuyVehicleMenu>();
  // Load has already opened the near shop. Opening the far one afterwards makes it the latest
  // opened, and that is the one a click has to close.
  far.ShowMenu();
  Click();
  EXPECT_EQ(Popup(), "Requirement:\nRank 5");
  EXPECT_FALSE(Open(far)) << "the shop that was opened closes";
  // Now the level is enough but the vehicle is still not owned. A click on the entry does not buy,
  // even with 500 experience; it points to the Buy button instead.
  auth->MyAccount->level(5);
  shop->ShowMenu();
  Click();
  EXPECT_EQ(Popup(), "Requirement:\nEXP 100 Use Button Buy ");
  EXPECT_FALSE(Open(*shop));
  EXPECT_TRUE(Cars().empty());
}

TEST_F(VehicleShopTest, AnOwnedVehicleComesOutAtTheFirstFreePointOfTheNearestShopUntilNoneIsLeft) {
  // Ownership is written before the map loads, so the entry starts out owned. The account has no
  // experience, which shows that taking a vehicle out costs nothing.
  world.prefs().SetInt("_Vehicle_1_Owned", 1);
  Load(5, 0);
  StandBy({0, 0, -3});
  Click();
  ASSERT_EQ(Cars().size(), 1u);
  // Half a metre of tolerance leaves room for the vehicle to settle on its wheels after it
  // appears.
  EXPECT_LT(platform::math::Distance(Cars()[0]->transform().position(), world.Find("Spawn A")->transform().position()), 0.5f);
  EXPECT_EQ(Popup(), "You Can Drive Car");
  EXPECT_FALSE(Open(*shop));
  int sounds = 0;
  for (const auto& voice : world.system<platform::AudioSystem>().played()) sounds += voice.clipName == "EngineStart" ? 1 : 0;
  EXPECT_GE(sounds, 1);

  // Half a second lets the first vehicle come to rest on Spawn A, so the next click finds that
  // point taken. The shop is then reopened, because each take-out closes it.
  world.StepFrames(30);
  shop->ShowMenu();
  Click();
  ASSERT_EQ(Cars().size(), 2u);
  platform::vec3 second = world.Find("Spawn B")->transform().position();
  bool atB = false;
  // Either vehicle may come first in the list, so all are tested for one at Spawn B.
  for (auto* car : Cars()) atB |= platform::math::Distance(car->transform().position(), second) < 0.5f;
  EXPECT_TRUE(atB);

  world.StepFrames(30);
  shop->ShowMenu();
  Click();
  // Both points are occupied, so the third click adds nothing: the count stays at two and only the
  // message changes.
  EXPECT_EQ(Cars().size(), 2u);
  EXPECT_EQ(Popup(), "You Can\u00B4t Use More Vehicle");
  EXPECT_FALSE(Open(*shop));
}

TEST_F(VehicleShopTest, TheMenuCameraEasesIntoItsTurnAroundTheVehicle) {
  Load(1, 0);
  auto& camera = *world.Find("Camera");
  auto& orbit = camera.AddComponent<CameraViewMenuCar>();
  orbit.vehicleRoot = platform::Ref<platform::Transform>(world.Find("Spawn A")->transform());
  // The view starts at 30 so that ending above 59 proves the camera widened it.
  camera.GetComponent<platform::Camera>()->fieldOfView = 30;
  vec3 pivot = orbit.vehicleRoot->position();
  // The distance is taken before any step. The turn must keep it, so after five seconds it may
  // differ by at most a centimetre.
  float radius = platform::math::Distance(camera.transform().position(), pivot);
  world.StepSeconds(5);
  EXPECT_NEAR(orbit.x, 0.1f, 1e-3f);
  EXPECT_NEAR(platform::math::Distance(camera.transform().position(), pivot), radius, 1e-2f);
  EXPECT_GT(camera.GetComponent<platform::Camera>()->fieldOfView, 59);
}

class RoomShopTest : public VehicleRoom {};

TEST_F(RoomShopTest, APlayerOnTheOnlyPointBlocksItAndOnceItMovesTheVehicleIsMadeForEveryone) {
  auto players = Play({{"alice", 1}, {"bob", 2}});
  auto& alice = *players[0];
  auto& bob = *players[1];
  // Several worlds share the process, and instance lookups go to the current one. Alice's must be
  // current while her shop is put together.
  alice.MakeCurrent();
  alice.prefs().SetInt("_Vehicle_1_Owned", 1);
  auto& point = alice.CreateObject("Spawn");
  point.transform().SetPosition({30, 0.3f, 0});
  auto& panel = alice.CreateObject("Panel");
  auto& shop = alice.CreateObject("Shop").AddComponent<BuyVehicleMenu>();
  shop.buyMenu = platform::Ref<platform::GameObject>(panel);
  shop.SpawnPoints.push_back(platform::Ref<platform::Transform>(point.transform()));
  auto& entry = alice.CreateObject("Entry").AddComponent<BuyVehicleButton>();
  entry.vehicleTemplate = alice.resources().LoadContent<platform::Template>("resources/Vehicles/Car");
  room.Settle();

  // bob's character stands on the point; alice's client sees it there.
  auto& bobs = Character(bob);
  bobs.transform().SetPosition({30, 0, 0});
  // Two seconds give bob's new position time to reach alice's client, which decides from its own
  // copy of his character whether the point is free.
  StepSeconds(2);
  entry.OnPointerClick({});
  room.Settle();
  EXPECT_TRUE(alice.FindObjectsOfType<VehicleBehaviour>().empty());
  EXPECT_FALSE(panel.activeSelf());

  bobs.transform().SetPosition({60, 0, 0});
  StepSeconds(2);
  entry.OnPointerClick({});
  room.Settle();
  // Counting in bob's world proves the vehicle was made over the network and not just on the
  // buyer's client.
  ASSERT_EQ(bob.FindObjectsOfType<VehicleBehaviour>().size(), 1u);
  EXPECT_TRUE(alice.FindObjectsOfType<VehicleBehaviour>()[0]->view()->isMine()) << "the buyer's own vehicle";

  // A dead player has no character: the click only closes the shop.
  shop.SpawnPoints.push_back(platform::Ref<platform::Transform>(alice.CreateObject("Second Spawn").transform()));
  // The earlier click closed the panel, so it is opened again; otherwise the check that it closes
  // would pass without the click doing anything.
  shop.ShowMenu();
  Local(alice, RoomMultiplayerMenu::instance)->Player(nullptr);
  entry.OnPointerClick({});
  room.Settle();
  EXPECT_FALSE(panel.activeSelf());
  // The second spawn point is free, so the missing character, not a lack of room, is what keeps a
  // vehicle from being made.
  EXPECT_EQ(bob.FindObjectsOfType<VehicleBehaviour>().size(), 1u);
}

}  // namespace
}  // namespace game::testing
