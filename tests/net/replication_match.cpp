/*
 * Puts spawned characters into several client worlds and finds a given client's copy of one by its
 * owner's name. Place moves the root in the world it is given, then steps on so the other copies
 * can follow. Vehicle ids are read from the first world by object name.
 */
#include "net/replication_match.h"

#include "platform/net/network_view.h"

namespace game::testing {

platform::TestWorld& ReplicationTest::Fresh(const std::string& name, int team, const std::string& mode) {
  auto& w = Enter(name, mode);
  Manager(w).SpawnPlayer(TeamName(team));
  Settle();
  return w;
}

PlayerNetworkController& ReplicationTest::Copy(platform::TestWorld& w, const std::string& owner) {
  return *Health(w, owner).GetComponent<PlayerNetworkController>();
}

void ReplicationTest::Place(platform::TestWorld& owner, const std::string& name, platform::vec3 at, float yaw) {
  platform::Transform& root = Copy(owner, name).transform();
  root.SetPosition(at);
  root.SetEulerAngles(platform::vec3(0, yaw, 0));
  Settle();
  StepSeconds(1);
}

namespace {
int ViewOfMade(platform::TestWorld& w, const char* name) {
  w.MakeCurrent();
  auto vehicle = w.Find(name);
  auto view = vehicle ? vehicle->GetComponent<platform::net::NetworkView>() : nullptr;
  // No id can stand for a missing vehicle, so the process stops here.
  if (!view) std::abort();
  return view->viewID;
}
}  // namespace

int ReplicationTest::JeepView() { return ViewOfMade(*worlds.front(), "Car"); }
int ReplicationTest::TruckView() { return ViewOfMade(*worlds.front(), "Tank"); }

}  // namespace game::testing
