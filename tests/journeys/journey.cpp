/*
 * Runs whole games inside one process and plays them by reading the texts on screen and clicking
 * them. Launch adds a game world to a shared list; Step advances the server and then each world in
 * that list, so several players move on together. The waiting helpers repeat Step until a
 * condition holds, and the scene helpers chain clicks and waits into longer routes. Since several
 * worlds live side by side, a world is made current before its singletons or preferences are used.
 */
#include "journeys/journey.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <random>

#include "core/Feedback.h"
#include "core/m_PrefsHandler.h"
#include "match/ConnectMenu.h"
#include "platform/camera.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"
#include "player/FPSMouseLook.h"
#include "platform/net/network.h"
#include "platform/scene.h"
#include "platform/ui/ui_system.h"
#include "singleplayer/SinglePlayerGameManager.h"
#include "singleplayer/UnlockLists.h"

namespace game::testing {

using platform::net::Network;

Journey::Journey() {
  // The random suffix gives each test its own folder, so saves from another run are not picked up.
  dataRoot = std::filesystem::temp_directory_path() /
             ("brackenfall-journey-" + std::to_string(std::random_device{}()));
}

Journey::~Journey() {
  // The worlds must go before the folder they keep their data in; as a member, the list would
  // otherwise outlive this body.
  worlds.clear();
  // With an error code, a failed removal is reported here instead of thrown out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(dataRoot, ignored);
}

platform::TestWorld& Journey::Launch(const std::string& player) {
  auto options = platform::TestWorld::Quiet();
  // The folder follows the player's name, so launching the same name again in one test finds the
  // earlier saves.
  options.dataDir = dataRoot / player;
  // Every device draws its own guest name.
  options.seed = std::hash<std::string>{}(player);
  // Held by pointer, the world stays in place when the list grows, so the returned reference and
  // the clock's capture hold until Quit.
  auto& w = *worlds.emplace_back(std::make_unique<platform::TestWorld>(options));
  w.MakeCurrent();
  // The clock on the wall moves with the frames, which run faster than real time here.
  w.time().SetWallClock([&w] {
    using namespace std::chrono;
    return system_clock::time_point(seconds(1700000000)) +
           duration_cast<system_clock::duration>(duration<double>(w.time().realtimeSinceStartup()));
  });
  // Whatever address the game asks for, it reaches the fixture's own server. The lambda keeps
  // `this`, so no world may outlive the fixture.
  Network::Of(w).SetConnector([this](const std::string&) { return net.Connect(); });
  const auto& order = w.scenes().buildOrder();
  EXPECT_FALSE(order.empty());
  // EXPECT does not end the function, and front() on an empty list is undefined.
  if (!order.empty()) {
    EXPECT_TRUE(w.scenes().LoadScene(order.front()));
  }
  Step();
  return w;
}

void Journey::Quit(platform::TestWorld& w) {
  // The world is destroyed here, so the caller's reference must not be used afterwards.
  std::erase_if(worlds, [&](const auto& each) { return each.get() == &w; });
  Step();
}

platform::TestWorld& Journey::Guest(const std::string& player) {
  auto& w = Launch(player);
  EXPECT_TRUE(StepUntilScene(w, "Consent"));
  EXPECT_TRUE(Click(w, "I Agree"));
  EXPECT_TRUE(TitleToLogin(w));
  EXPECT_TRUE(Click(w, "Play as guest"));
  return w;
}

platform::TestWorld& Journey::GuestBackInLobby(const std::string& player) {
  auto& w = Launch(player);
  // There is no consent step as in Guest, so this player's folder must already hold that answer.
  EXPECT_TRUE(TitleToLogin(w));
  EXPECT_TRUE(Click(w, "Play as guest"));
  EXPECT_TRUE(Click(w, "Europe"));
  EXPECT_TRUE(StepUntilScene(w, "Main")) << player << " never reached the lobby again: " << Popup(w) << Errors(w);
  Step(2);
  return w;
}

bool Journey::TitleToLogin(platform::TestWorld& w) {
  // The first run asks about advertising and a rating on the title; these answers ask again later.
  if (!StepUntilScene(w, "Title")) return false;
  Step(2);
  // Click fails the test when its label is missing, so a question that may not appear is looked
  // for with Shows first.
  if (Shows(w, "No, thank you") && !Click(w, "No, thank you")) return false;
  if (Shows(w, "Later") && !Click(w, "Later")) return false;
  if (!Click(w, "Play") || !StepUntilScene(w, "Loading") || !StepUntilShown(w, "Tap to continue")) return false;
  return Click(w, "Tap to continue") && StepUntilScene(w, "LOGIN");
}

platform::TestWorld& Journey::GuestInLobby(const std::string& player) {
  auto& w = Guest(player);
  EXPECT_TRUE(Click(w, "Europe"));
  EXPECT_TRUE(StepUntilScene(w, "Main")) << player << " never reached the lobby: " << Popup(w) << Errors(w);
  Step(2);
  return w;
}

bool Journey::HostMatch(platform::TestWorld& host, const std::string& modeButton, const std::function<void()>& choose) {
  if (!Click(host, "Create Match") || !Click(host, modeButton)) return false;
  // The clicks stepped all the worlds, so the host is made current again before `choose` and the
  // menu singleton are used.
  host.MakeCurrent();
  if (choose) choose();
  const ConnectMenu& menu = *ConnectMenu::instance.get();
  // Read after `choose`, to get the map it picked, and copied before the click, as the menu may
  // not survive the scene change.
  std::string map = menu.allMaps.at(menu.selectedMap).mapName;
  if (!Click(host, "Create")) return false;
  if (StepUntilScene(host, map)) return true;
  ADD_FAILURE() << Popup(host) << Errors(host);
  return false;
}

bool Journey::JoinTheMatch(platform::TestWorld& guest, const std::string& map) {
  if (!Click(guest, "Find Match")) return false;
  if (!StepUntilShown(guest, "Map: " + map)) {
    ADD_FAILURE() << "no match to join: " << Describe(Texts(guest));
    return false;
  }
  if (!Click(guest, "Map: " + map)) return false;
  if (StepUntilScene(guest, map)) return true;
  ADD_FAILURE() << Popup(guest) << Errors(guest);
  return false;
}

platform::TestWorld& Journey::GuestFacingHumans(const std::string& player) {
  auto& w = Guest(player);
  w.MakeCurrent();
  // The unlocks nest: enemies, then the modes of an enemy, then the maps of an enemy and mode. A
  // semicolon ends each entry, the last one too, and all are written before the offline menu is
  // opened.
  m_PrefsHandler::SetString(unlocks::kEnemies, "Zombies;Humans;");
  m_PrefsHandler::SetString(unlocks::ModesKey("Humans"), "SpFind Object;SpWave;");
  m_PrefsHandler::SetString(unlocks::MapsKey("Humans", "SpWave"), "SpEmpire;");
  EXPECT_TRUE(Click(w, "Play offline"));
  EXPECT_TRUE(StepUntilScene(w, "Singleplayer menu")) << Scene(w) << " " << Popup(w) << Errors(w);
  EXPECT_TRUE(Click(w, "Humans"));
  EXPECT_TRUE(StepUntilScene(w, "Singleplayer menu"));
  Step(2);
  EXPECT_TRUE(Click(w, "Waves"));
  EXPECT_TRUE(StepUntilScene(w, "Singleplayer menu"));
  Step(2);
  EXPECT_TRUE(Click(w, "Choose a map"));
  EXPECT_TRUE(Click(w, "Empire"));
  EXPECT_TRUE(Click(w, "Start"));
  EXPECT_TRUE(StepUntilScene(w, "SpEmpire")) << Scene(w) << " " << Popup(w) << Errors(w);
  return w;
}

void Journey::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    // The server advances once per frame, however many worlds there are.
    AdvanceServer();
    for (auto& w : worlds) w->Step(frame);
  }
}

bool Journey::StepUntil(const std::function<bool()>& done, float seconds) {
  // The limit is in game time: 10 seconds at 1/60 are about 600 frames, and fewer with a longer
  // `frame`. A condition that already holds costs no frame. It is asked again after the loop, so
  // it must bear repeated calls.
  for (int i = 0; i < static_cast<int>(seconds / frame) && !done(); ++i) Step();
  return done();
}

bool Journey::StepUntilScene(platform::TestWorld& w, const std::string& scene, float seconds) {
  return StepUntil([&] { return Scene(w) == scene; }, seconds);
}

bool Journey::StepUntilShown(platform::TestWorld& w, const std::string& text, float seconds) {
  return StepUntil([&] { return Shows(w, text); }, seconds);
}

bool Journey::StartDefaultOfflineMatch(platform::TestWorld& guest) {
  return Click(guest, "Play offline") && StepUntilScene(guest, "Singleplayer menu") && Click(guest, "Choose a map") &&
         Click(guest, "Start") && StepUntilScene(guest, "SpEmpire") && StepUntilShown(guest, "$ 2500", 2);
}

bool Journey::Click(platform::TestWorld& w, const std::string& label) {
  w.MakeCurrent();
  auto items = w.system<platform::ui::UiSystem>().Frame();
  // The search runs from the back because later items are drawn on top. It looks at one frame only
  // and needs the whole text to match, so a label that is still to come must be awaited first.
  auto it = std::find_if(items.rbegin(), items.rend(), [&](const platform::ui::DrawItem& i) {
    return i.kind == platform::ui::DrawItem::Kind::Text && i.visible() && i.shownText == label;
  });
  if (it == items.rend()) {
    ADD_FAILURE() << "no \"" << label << "\" to click in " << Scene(w) << "; on screen: " << Describe(Texts(w));
    return false;
  }
  w.input().SetMousePosition(it->rect.center());
  w.input().TapMouseButton(0);
  Step(2);
  return true;
}

void Journey::Face(platform::TestWorld& w, platform::GameObject& body, platform::vec3 point) {
  Aim(w, body, point);
  Step();
}

void Journey::Aim(platform::TestWorld& w, platform::GameObject& body, platform::vec3 point) {
  w.MakeCurrent();
  auto camera = platform::Camera::main(w);
  platform::vec3 to = point - camera->transform().position();
  // Yaw is measured from +z towards +x: a point at x 10, z 0 from the camera gives 90 degrees.
  body.transform().SetRotation(platform::math::Euler(0, std::atan2(to.x, to.z) * platform::math::kRad2Deg, 0));
  // A point one unit below and one unit ahead gives 45 here, stored as -45, so looking down is
  // negative.
  float down = std::atan2(-to.y, std::sqrt(to.x * to.x + to.z * to.z)) * platform::math::kRad2Deg;
  camera->transform().parent()->gameObject().GetComponent<FPSMouseLook>()->rotationY = -down;
}

bool Journey::InClearView(platform::TestWorld& w, platform::vec3 point) {
  w.MakeCurrent();
  platform::vec3 eye = platform::Camera::main(w)->transform().position();
  platform::vec3 ray = point - eye;
  // The ray ends at the point, so nothing behind it counts. The point must differ from the eye, or
  // there is no direction to normalize.
  for (const auto& hit : w.system<platform::PhysicsWorld>().RaycastAll(eye, glm::normalize(ray), glm::length(ray))) {
    platform::GameObject& owner = hit.root->gameObject();
    bool character = owner.GetComponentInChildren<platform::CharacterController>(true) ||
                     owner.GetComponentInChildren<platform::NavMeshAgent>(true);
    if (!character && !hit.rigidbody) return false;
  }
  return true;
}

bool Journey::FindEveryObject(platform::TestWorld& w) {
  w.MakeCurrent();
  auto& manager = *SinglePlayerGameManager::Instance.get();
  for (int found = 0; found < manager.numberOfCollectibleObjectsToSpawn; ++found) {
    if (!StepUntil([&] { return !manager.activeCollectibleObjects.empty(); }, 2)) return false;
    platform::GameObject& player = *w.FindWithTag("Player");
    platform::vec3 at = manager.activeCollectibleObjects.front()->transform().position();
    player.transform().SetPosition(at + platform::vec3(0, 0, -2));
    // This frame lets the camera follow the moved player before Face aims from the camera's
    // position.
    Step();
    Face(w, player, at);
    Step(2);
    EXPECT_TRUE(Shows(w, "Press E to pick up")) << Describe(Texts(w));
    w.input().Tap("E");
    // The pickup needs to leave the active list before the next pass, which again takes the front
    // entry.
    Step(2);
  }
  return true;
}

std::string Journey::Scene(platform::TestWorld& w) { return w.scenes().activeScene().name(); }

std::vector<std::string> Journey::Texts(platform::TestWorld& w) {
  w.MakeCurrent();
  return w.system<platform::ui::UiSystem>().TextsOnScreen();
}

bool Journey::Shows(platform::TestWorld& w, const std::string& text) {
  auto texts = Texts(w);
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

std::string Journey::Popup(platform::TestWorld& w) {
  w.MakeCurrent();
  const auto& feedback = Feedback::instance.get();
  // Each link is tested before the next is followed, so a scene without a popup gives an empty
  // text.
  return feedback && feedback->FeedbackObj && feedback->FeedbackObj->activeSelf() ? feedback->FeedbackText->text : "";
}

std::string Journey::Errors(platform::TestWorld& w) {
  std::string all;
  for (const auto& line : w.log().lines())
    if (line.error) all += line.text + "\n";
  return all;
}

std::string Describe(const std::vector<std::string>& texts) {
  std::string all;
  // Brackets keep neighbouring texts apart: "Play" and "Later" become "[Play] [Later] ".
  for (const auto& t : texts) all += "[" + t + "] ";
  return all;
}

}  // namespace game::testing
