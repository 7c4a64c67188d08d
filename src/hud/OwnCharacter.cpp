/*
 * Looks up the component's network view among its parents and reports its ownership.
 */
#include "hud/OwnCharacter.h"

#include "platform/net/network_view.h"

namespace game {

bool OnOwnCharacter(const platform::Behaviour& component) {
  auto view = component.GetComponentInParent<platform::net::NetworkView>(true);
  return !view || view->isMine();
}

}  // namespace game
