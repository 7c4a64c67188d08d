#pragma once
// The records a room client and the room server share.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/limits.h"
#include "platform/net/properties.h"

namespace platform::net {

// Who runs a remote call. All and AllBuffered run on the sender inside the send; the ViaServer forms run
// everywhere on the server's echo, in the server's order; the Buffered forms are replayed to later joiners.
enum class Target : std::uint8_t { All, Others, AllViaServer, AllBuffered, AllBufferedViaServer, Player };

inline bool IsBuffered(Target t) { return t == Target::AllBuffered || t == Target::AllBufferedViaServer; }
inline bool IsViaServer(Target t) { return t == Target::AllViaServer || t == Target::AllBufferedViaServer; }

enum class Operation : std::uint8_t { CreateRoom, JoinRoom, JoinRandomRoom };

enum class FailReason : std::uint8_t { NotFound, Full, Closed, WrongPassword, NameInUse, NoMatch, InvalidRequest };
const char* FailReasonName(FailReason r);

enum class RoomFlag : std::uint8_t { Visible, Open };

struct RoomOptions {
  int maxPlayers = 0;  // 0: the server's limit
  bool visible = true;
  bool open = true;
  Properties customProperties;
  std::vector<std::string> lobbyKeys;  // the custom properties the lobby's room list shows
  std::string password;                // kept by the server; the lobby only learns that the room is locked

  template <class A, class S>
  static void Fields(A& a, S& s) {
    a(s.maxPlayers), a(s.visible), a(s.open), a(s.customProperties), a.names(s.lobbyKeys, kMaxProperties);
    a.name(s.password);
  }
};

// A room as the lobby lists it, and as a member sees it (then with every custom property).
struct RoomInfo {
  std::string name;
  int playerCount = 0;
  int maxPlayers = 0;
  bool open = true;
  bool visible = true;
  bool locked = false;
  Properties properties;

  template <class A, class S>
  static void Fields(A& a, S& s) {
    a.name(s.name), a(s.playerCount), a(s.maxPlayers), a(s.open), a(s.visible), a(s.locked), a(s.properties);
  }
};

struct PlayerInfo {
  int actor = 0;
  std::string nickname;
  std::string userId;
  bool inactive = false;
  Properties properties;

  template <class A, class S>
  static void Fields(A& a, S& s) {
    a(s.actor), a.name(s.nickname), a.name(s.userId), a(s.inactive), a(s.properties);
  }
};

class Writer;
class Reader;

// A view's state. Whole, it holds every value; otherwise it holds, in order, the values that differ from the
// sender's last whole update of the view, and the receiver takes the others from that one. Whole updates are
// numbered (modulo kStreamBases), so a receiver that lost the one a later update builds on can tell.
inline constexpr int kStreamBases = 4;

struct StreamUpdate {
  StreamUpdate() = default;
  // A whole update.
  StreamUpdate(int v, Args whole) : view(v), values(std::move(whole)) {}

  int view = 0;
  Args values;
  bool whole = true;
  int base = 0;                       // the number of this whole update, or of the one this update builds on
  bool thinnedFarAway = false;        // its first value is its place; receivers far from it get fewer of these
  int count = 0;                      // not whole: how many values the whole update has (as read: up to the last here)
  std::vector<std::uint8_t> changed;  // not whole: a bit per value, set for those that are here

  static void Fields(Writer& w, const StreamUpdate& s);
  static void Fields(Reader& r, StreamUpdate& s);
};

// A networked object as every member knows it. creator 0: a room object, run by the master while no player
// owns it.
struct NetObject {
  int view = 0;
  std::string templateName;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  int owner = 0, creator = 0;
  bool transferable = false;  // any member may take it over by asking
  double time = 0.0;          // server time of the instantiation

  template <class A, class S>
  static void Fields(A& a, S& s) {
    a(s.view), a.name(s.templateName), a(s.position), a(s.rotation), a(s.owner), a(s.creator), a(s.transferable);
    a(s.time);
  }
};

// What a receiver learns about a call or a stream: the sender stamped by the server and the server time of
// the send.
struct MessageInfo {
  PlayerId sender;
  double timestamp = 0.0;
  int view = 0;
};

}  // namespace platform::net
