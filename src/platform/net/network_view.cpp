/*
 * Passes each call on a view to the Network of its own world, with the viewID it holds at that
 * moment, so ownership is asked of the client each time and not stored here.
 */
#include "platform/net/network_view.h"

#include "platform/field_codec.h"
#include "platform/net/network.h"

// The names stand in enumerator order, Fixed at 0 and Takeover at 1; a new enumerator needs its
// name here and a higher count.
template <>
struct platform::EnumNames<platform::net::OwnershipTransfer> {
  static constexpr const char* const names[] = {"Fixed", "Takeover"};
  static constexpr int count = 2;
};

namespace platform::net {

void NetworkView::Describe(TypeInfo<NetworkView>& t) {
  t.field("viewID", &NetworkView::viewID).field("ownershipTransfer", &NetworkView::ownershipTransfer);
}

void NetworkView::Awake() {
  Network::Of(world()).Register(*this);
  // Remembers that Register ran, so a view destroyed before its Awake does not unregister what it
  // never registered.
  registered_ = true;
}

void NetworkView::OnDestroy() {
  if (registered_) Network::Of(world()).Unregister(*this);
}

bool NetworkView::isMine() const { return Network::Of(world()).client().IsMine(viewID); }

PlayerId NetworkView::owner() const { return PlayerId{Network::Of(world()).client().OwnerOf(viewID)}; }

PlayerId NetworkView::controller() const { return PlayerId{Network::Of(world()).client().ControllerOf(viewID)}; }

bool NetworkView::RPC(std::string_view method, Target target, const Args& args, Delivery delivery) {
  return Network::Of(world()).client().Rpc(viewID, std::string(method), target, args, delivery);
}

bool NetworkView::RPC(std::string_view method, PlayerId player, const Args& args) {
  return Network::Of(world()).client().RpcTo(viewID, std::string(method), player.actor, args);
}

void NetworkView::RequestOwnership() { Network::Of(world()).client().RequestOwnership(viewID); }

PLATFORM_COMPONENT(NetworkView);

}  // namespace platform::net
