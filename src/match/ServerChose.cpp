/*
 * Joins a network region on request. A region handler hands its code to Connect, which passes it
 * to the world's Network with GameVersion. Going back is a two-step path: chooseserverondisconect
 * drops the connection, and the disconnected event that follows swaps the objects on screen.
 */
#include "match/ServerChose.h"

#include "platform/field_codec.h"
#include "platform/net/callbacks.h"
#include "platform/net/network.h"

namespace game {

void ServerChose::Describe(platform::TypeInfo<ServerChose>& t) {
  // Senders reach these handlers by string, so a changed name here must change at the sender too.
  t.field("GameVersion", &ServerChose::GameVersion)
      .field("lob", &ServerChose::lob)
      .field("serverdialog", &ServerChose::serverdialog)
      .message("us", &ServerChose::us)
      .message("eu", &ServerChose::eu)
      .message("au", &ServerChose::au)
      .message("asia", &ServerChose::asia)
      .message("jp", &ServerChose::jp)
      .message("chooseserverondisconect", &ServerChose::chooseserverondisconect)
      .message(platform::net::kOnDisconnected, &ServerChose::OnDisconnected);
}

void ServerChose::Connect(const char* region) { platform::net::Network::Of(world()).ConnectToRegion(region, GameVersion); }

void ServerChose::us() { Connect("us"); }
void ServerChose::eu() { Connect("eu"); }
void ServerChose::au() { Connect("au"); }
void ServerChose::asia() { Connect("asia"); }
void ServerChose::jp() { Connect("jp"); }

void ServerChose::chooseserverondisconect() { platform::net::Network::Of(world()).client().Disconnect(); }

// The reason is ignored, so a lost connection leads back to the dialog just as a requested one
// does.
void ServerChose::OnDisconnected(std::string) {
  if (lob) lob->SetActive(false);
  if (serverdialog) serverdialog->SetActive(true);
}

PLATFORM_COMPONENT(ServerChose);

}  // namespace game
