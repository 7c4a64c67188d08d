#pragma once
// Players' characters as the clients of one room see them: the online test map on several client worlds and
// one in-process room server, with the owner's copy and every other client's copy of a character at hand.

#include <string>

#include "match/online_match.h"
#include "net/PlayerNetworkController.h"
#include "platform/net/network_view.h"

namespace game::testing {

class ReplicationTest : public OnlineMatch {
 protected:
  // The view ids of the car and the tank that the map's spawners make when the match starts.
  int JeepView();
  int TruckView();

  // Enters and spawns the player for team 1 or 2, whose character is still spawn-protected.
  platform::TestWorld& Fresh(const std::string& name, int team, const std::string& mode);
  // The copy of owner's character in w (the owner's own copy in the owner's world).
  static PlayerNetworkController& Copy(platform::TestWorld& w, const std::string& owner);
  static platform::net::NetworkView& ViewOf(PlayerNetworkController& character) {
    return *character.GetComponent<platform::net::NetworkView>();
  }
  // Puts the owner's character there, facing yaw degrees, and lets every copy catch up.
  void Place(platform::TestWorld& owner, const std::string& name, platform::vec3 at, float yaw);
  // Lets every call in flight and the next stream arrive.
  void Settle() { Step(12); }
};

}  // namespace game::testing
