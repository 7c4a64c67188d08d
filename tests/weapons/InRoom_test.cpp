// Weapons in a room: two client worlds on one in-process room server.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match/RoomMultiplayerMenu.h"
#include "net/PlayerNetworkController.h"
#include "net/RoomProtocol.h"
#include "net/room_server_rig.h"
#include "platform/animation.h"
#include "platform/net/loopback.h"
#include "platform/net/network.h"
#include "platform/net/room_server.h"
#include "platform/resources.h"
#include "player/CharacterAnimation.h"
#include "weapons/Projectile.h"
#include "weapons_on_test_map.h"

namespace game::testing {
namespace {

// One player's client world with the test map loaded inside the room.
struct Client {
  platform::TestWorld world;
  ConnectMenu* connectMenu = nullptr;
  WeaponManager* inventory = nullptr;

  platform::net::Network& network() { return platform::net::Network::Of(world); }
  WeaponScript& Entry(int i) { return *inventory->allWeapons.at(i); }
  std::vector<platform::Ref<Projectile>> Grenades() { return world.FindObjectsOfType<Projectile>(); }
};

// Holds the clients and the in-process server they share. Time only passes through Step and the
// helpers built on it, so server and clients advance together and a test can wait for a message to
// cross the room.
class InRoom : public ::testing::Test, protected game::testing::RoomServerRig {
 protected:
  // Takes a client from connecting to standing on the map. The first client creates the room and
  // later ones join it by name, so the mode passed in only counts for the first. Failed waits are
  // recorded as test failures but do not stop the function.
  Client& Join(const std::string& nickname, const std::string& mode) {
    auto& c = *clients.emplace_back(std::make_unique<Client>());
    c.world.MakeCurrent();
    c.world.prefs().SetFloat(m_PrefsHandler::Key("sensitivity"), 2);
    c.world.prefs().SetString("Autofire", "False");
    c.world.prefs().SetString("Autorun", "False");
    auto& network = c.network();
    // Whatever address the client asks for, it gets a connection to the rig's own server.
    network.SetConnector([this](const std::string&) { return net.Connect(); });
    network.client().SetNickName(nickname);
    network.ConnectToRegion("eu", "1.0");
    EXPECT_TRUE(StepUntil([&] { return network.client().InLobby(); }));
    platform::net::RoomOptions options;
    options.customProperties = {{protocol::room::GameMode, mode}};
    EXPECT_TRUE(clients.size() == 1 ? network.client().CreateRoom("room", options) : network.client().JoinRoom("room"));
    EXPECT_TRUE(StepUntil([&] { return network.client().InRoom(); }));
    // Waiting for the room has stepped every client's world, so this one is made current again
    // before objects are created in it.
    c.world.MakeCurrent();
    c.connectMenu = &c.world.CreateObject("ConnectMenu").AddComponent<ConnectMenu>();
    Step();
    // The loadout the lobby left: the first four weapons of the catalogue.
    auto catalogue = c.world.resources().LoadContent<platform::Template>("templates/GameResources");
    const auto& weapons = catalogue->root().GetComponent<GameResources>()->GameWeapons;
    // The loadout is filled before the map loads, so it is already there when the map's
    // WeaponManager comes to life.
    c.connectMenu->Loadout.assign(weapons.begin(), weapons.begin() + 4);
    c.world.MakeCurrent();
    EXPECT_TRUE(c.world.Load("scenes/TestMap"));
    // The map's own player stands in for a spawned character, so the match is not paused.
    c.world.Find<RoomMultiplayerMenu>().isPaused = false;
    c.inventory = &c.world.Find<WeaponManager>();
    Step();
    return c;
  }
  // The server advances first, then each client by one frame of 1/60 s in the order they joined.
  void Step() {
    AdvanceServer();
    for (auto& c : clients) c->world.Step(1.0f / 60.0f);
  }
  // Whole frames only: 0.6 s gives 36 steps, and a remaining fraction of a frame is dropped.
  void StepSeconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Step();
  }
  // Gives up after 600 steps, ten simulated seconds. The condition is asked once more at the end,
  // so the result is its state on return, false after a timeout.
  bool StepUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 600 && !done(); ++i) Step();
    return done();
  }

  // Held by pointer so that a Client reference returned by Join stays valid when a later join
  // makes the vector grow.
  std::vector<std::unique_ptr<Client>> clients;
};

TEST_F(InRoom, AThrownGrenadeReachesEveryClientAndHarmsOnlyFromTheThrowersCopy) {
  Client& alice = Join("alice", protocol::mode::DM);
  Client& bob = Join("bob", protocol::mode::DM);
  WeaponScript& grenade = alice.Entry(WeaponManager::kGrenade);
  EXPECT_EQ(grenade.grenadeLauncher.ammoCount, 2) << "in a room the grenade template's count";

  // The body animation the other clients replay, with a throw two seconds long at double speed.
  platform::GameObject& root = alice.inventory->transform().root().gameObject();
  auto& body = root.AddComponent<CharacterAnimation>();
  body.SetEnabled(false);  // only its strings: its own frame would take up the idle hands at once
  auto& clips = root.AddComponent<platform::Animation>();
  clips.AddClip({WeaponManager::kThrowNade, 2, platform::WrapMode::Once});
  // Two seconds of clip at double speed last one second, and the string is cleared 0.4 s before
  // that, 0.6 s after the throw. The checks at 0.6, 1.0 and 1.2 s after the key therefore find it
  // set, still set and cleared.
  clips.State(WeaponManager::kThrowNade)->speed = 2;
  root.AddComponent<PlayerNetworkController>().characterAnimation = body.Self<CharacterAnimation>();

  alice.world.input().Tap("G");
  StepSeconds(0.6f);
  ASSERT_EQ(alice.Grenades().size(), 1u);
  EXPECT_FALSE(alice.Grenades()[0]->isRemote);
  EXPECT_EQ(grenade.grenadeLauncher.ammoCount, 1);
  EXPECT_EQ(body.animationForHands, WeaponManager::kThrowNade);
  StepSeconds(0.4f);
  EXPECT_EQ(body.animationForHands, WeaponManager::kThrowNade);
  StepSeconds(0.2f);
  EXPECT_EQ(body.animationForHands, "") << "cleared 2 / 2 - 0.4 s after the throw";
  // The copy has to travel through the server, so its arrival is waited for and not expected at a
  // fixed step.
  ASSERT_TRUE(StepUntil([&] { return bob.Grenades().size() == 1; }));
  EXPECT_TRUE(bob.Grenades()[0]->isRemote) << "the copies on other clients are harmless";
}

TEST_F(InRoom, AGunGameStepHandsOutTheNewGunsFromTheLoadout) {
  Client& alice = Join("alice", protocol::mode::DM);
  const Weapon& smg = Catalogue("SMG");
  // The same gun under another name, so the second step adds an entry that differs from the first
  // only in its name.
  Weapon acr = smg;
  acr.Name = "ACR";
  auto& loadout = alice.connectMenu->Loadout;
  // Cutting the loadout to two entries makes the added guns land at indexes 2 and 3.
  loadout.resize(2);
  // One step of the gun game: the gun goes on the end of the loadout, ReInit brings the inventory
  // in line with it, and a frame runs before anything is checked. The newest gun must then be the
  // selected one.
  auto addGun = [&](const Weapon& gun) {
    loadout.push_back(gun);
    alice.world.MakeCurrent();
    alice.inventory->ReInit();
    Step();
  };

  addGun(smg);
  EXPECT_EQ(alice.inventory->allWeapons.size(), 3u);
  EXPECT_EQ(alice.inventory->index, 2);
  EXPECT_EQ(alice.Entry(2).weaponName, "SMG");

  addGun(acr);
  ASSERT_EQ(alice.inventory->allWeapons.size(), 4u);
  EXPECT_EQ(alice.inventory->index, 3);
  const auto& placed = alice.Entry(3).transform();
  EXPECT_NEAR(glm::distance(placed.localPosition(), platform::vec3(0.185813f, -0.3198575f, 0.4686956f)), 0, 1e-5f);
  EXPECT_NEAR(placed.localScale().y, 0.9244426f, 1e-6f);
  EXPECT_TRUE(alice.Entry(3).gameObject().activeSelf());
  EXPECT_FALSE(alice.Entry(2).gameObject().activeSelf());
}

}  // namespace
}  // namespace game::testing
