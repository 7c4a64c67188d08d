// The offline interaction ray on the offline test map: the buy stations' prompts and menus, and the
// collectibles of a find-object match picked up until the match is won.

#include "core/Feedback.h"
#include "match/RoomMultiplayerMenu.h"
#include "net/MultiplayerBuyAmmoAndHp.h"
#include "net/MultiplayerBuyGunMenu.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/shape_colliders.h"
#include "platform/presentation.h"
#include "singleplayer/SingleplayerInteractor.h"
#include "singleplayer/offline_map.h"

namespace game::testing {
namespace {

using platform::vec3;

class OfflineInteraction : public OfflineMap {
 protected:
  void SetUp() override {
    OfflineMap::SetUp();
    AddPopups();
    LoadMap();
  }
  std::string Prompt() {
    auto& text = *Manager().interactionText;
    return text.gameObject().activeSelf() ? text.text : "(none)";
  }
  // Stands `distance` (along the view) north of a station's north face and looks at its middle.
  void LookAtStation(const char* name, float distance) {
    vec3 middle = world.Find(name)->transform().position();
    // Half the station's depth, from its middle to its north face.
    float faceZ = middle.z + 0.75f;
    float rise = 2.08f - middle.y;
    // The wanted distance is the slanted line from the eye, at a height of 2.08, so the ground
    // distance comes from Pythagoras. With a middle at 1.08 and a distance of 19 it is the root of
    // 361 - 1, about 18.97. The distance must not be smaller than the rise.
    float across = std::sqrt(distance * distance - rise * rise);
    PlaceAt({middle.x, 0.1f, faceZ + across});
    AimAt(middle);
    auto& view = platform::Camera::main(world)->transform();
    // Casts the view's ray again as a check on the setup, so that a blocked or misplaced station
    // fails here and not as a puzzling prompt.
    auto hits = world.system<platform::PhysicsWorld>().RaycastAll(view.position(), view.forward(), 100);
    // The player's own colliders may lie on the ray and do not count as obstacles.
    std::erase_if(hits, [&](const auto& h) { return h.root.get() == &Player().transform(); });
    ASSERT_FALSE(hits.empty());
    ASSERT_EQ(hits[0].collider->gameObject().name(), name);
    // The ray aims at the middle, not at the face, so its length differs slightly from the one
    // asked for; the tolerance covers that.
    ASSERT_NEAR(hits[0].distance, distance, 0.1f);
  }
  // A collectible in front of the player, the next to find.
  platform::GameObject& Collectible(vec3 at) {
    auto& thing = world.CreateObject("Collectible");
    thing.SetTag("PickUpObject");
    thing.transform().SetPosition(at);
    thing.AddComponent<platform::BoxCollider>();
    thing.AddComponent<platform::MeshRenderer>();
    auto& sound = thing.AddComponent<platform::AudioSource>();
    // Silent until picked up, so a playing sound proves the pick-up.
    sound.playOnAwake = false;
    sound.clip = world.resources().LoadContent<platform::AudioClip>("sounds/offline/PickUp");
    // Put in by hand in place of the manager's own hiding; the pick-up is expected to take it out
    // of this list again.
    Manager().activeCollectibleObjects.push_back(thing);
    return thing;
  }
  // A tap is only seen when a frame runs, so what the key does can be checked right after this
  // returns.
  void Press(const char* key) {
    world.input().Tap(key);
    world.StepFrames(1);
  }
};

TEST_F(OfflineInteraction, ABuyStationIsOfferedWithinTwentyUnitsAndEOpensItsMenu) {
  // The distances 21 and 19 lie on either side of the limit of twenty.
  LookAtStation("Health Station", 21);
  world.StepFrames(1);
  EXPECT_EQ(Prompt(), "(none)");
  LookAtStation("Health Station", 19);
  world.StepFrames(1);
  EXPECT_EQ(Prompt(), "Press E to buy HP and ammo");

  // Locked first, so that finding it free afterwards is the menu's doing.
  GameResources::instance->CursorLocked(true);
  Press("E");
  EXPECT_TRUE(MultiplayerBuyAmmoAndHp::Instance->buyMenu->activeSelf());
  EXPECT_FALSE(GameResources::instance->CursorLocked());
  // While this is set the ray is not cast, which is why the prompt stays although the player then
  // looks at the sky.
  EXPECT_TRUE(world.Find<SingleplayerInteractor>().blockMe);
  AimAt({0, 30, 0});  // away at the sky: the ray rests while the menu is open
  world.StepFrames(2);
  EXPECT_EQ(Prompt(), "Press E to buy HP and ammo");
}

TEST_F(OfflineInteraction, AGunStationPausesTheMatchMenuAndOpensItsMenu) {
  LookAtStation("Gun Station", 10);
  world.StepFrames(1);
  EXPECT_EQ(Prompt(), "Press E to buy a weapon");
  Press("E");
  EXPECT_TRUE(MultiplayerBuyGunMenu::Instance->buyMenu->activeSelf());
  EXPECT_TRUE(RoomMultiplayerMenu::instance->isPaused);
}

TEST_F(OfflineInteraction, CollectiblesArePickedUpOneByOneUntilTheFindObjectMatchIsWon) {
  settings->maxAi = 0;
  // The map was loaded without a mode, so the test starts one itself, without enemies that could
  // end it early.
  Spawner().SetGameMode("SpFind Object", {{"MaxAi", "0"}, {"EnemyType", "Zombies"}});
  Manager().numberOfCollectibleObjectsToSpawn = 3;
  // The popup counts what is left, 3 - 1 = 2 and then 1. The last pick-up shows none.
  const char* popups[] = {"Only 2 to go!", "Only 1 to go!", "(none)"};
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    // A Ref, because the loop checks both that the object is still there and later that it is
    // gone.
    platform::Ref<platform::GameObject> thing = Collectible({0, 1.5f, 5});
    AimAt({0, 1.5f, 5});
    world.StepFrames(1);
    EXPECT_EQ(Prompt(), "Press E to pick up");
    Press("E");
    EXPECT_EQ(Manager().collectibleObjectSspnawed, n + 1);
    EXPECT_TRUE(Manager().activeCollectibleObjects.empty());
    EXPECT_EQ(Popup(), popups[n]);
    // The object disappears from sight and from the ray at once but lives on, so that its sound
    // can finish.
    EXPECT_FALSE(thing->GetComponent<platform::MeshRenderer>()->enabled());
    EXPECT_FALSE(thing->GetComponent<platform::BoxCollider>()->enabled());
    EXPECT_TRUE(thing->GetComponent<platform::AudioSource>()->isPlaying());
    world.StepFrames(1);
    // The last one wins the match, which takes the player away with its ray.
    if (n < 2) {
      EXPECT_EQ(Prompt(), "(none)") << "nothing left to look at";
    }
    // The object goes one second after the sound's length. With the frame already run, this stops
    // just short of that, and the 0.2 seconds below pass it.
    world.StepSeconds(thing->GetComponent<platform::AudioSource>()->clip->length + 0.9f);
    EXPECT_TRUE(thing);
    world.StepSeconds(0.2f);
    EXPECT_FALSE(thing) << "gone a second after its sound";
    EXPECT_EQ(Manager().gameOver, n == 2);
    // Closes the shown popup so that the next check reads a new one; otherwise the last round's
    // expected absence could fail on old text.
    Feedback::ClosePopup();
  }
  EXPECT_TRUE(Manager().wonGame);
}

}  // namespace
}  // namespace game::testing
