#pragma once
// Bounds on what travels, checked by the decoder so a hostile peer cannot make us allocate without limit.

#include <cstddef>

namespace platform::net {

inline constexpr std::size_t kMaxMessageBytes = 256 * 1024;
inline constexpr std::size_t kMaxStringBytes = 4096;
inline constexpr std::size_t kMaxNameBytes = 128;  // room, player, key, method and template names
inline constexpr std::size_t kMaxArrayLength = 1024;
inline constexpr std::size_t kMaxArgs = 32;
inline constexpr std::size_t kMaxProperties = 64;
inline constexpr std::size_t kMaxStreamValues = 64;
inline constexpr std::size_t kMaxListedRooms = 500;
inline constexpr int kMaxPlayersPerRoom = 100;  // active and inactive together

// What the server stores is bounded when it is written, so a join reply and a room list always encode within
// kMaxMessageBytes: a room's properties, up to kMaxPlayersPerRoom players' properties and names, and up to
// kMaxListedRooms rooms with their lobby-listed properties.
inline constexpr std::size_t kMaxRoomPropertyBytes = 16 * 1024;
inline constexpr std::size_t kMaxPlayerPropertyBytes = 1536;
inline constexpr std::size_t kMaxLobbyPropertyBytes = 256;

// The calls a room keeps for later joiners; the instantiations of its objects are not counted.
inline constexpr std::size_t kMaxBufferedPerRoom = 20000;
inline constexpr std::size_t kMaxBufferedBytesPerRoom = 2 * 1024 * 1024;

// What one peer may send: a second's worth on average, and a burst of twice that.
inline constexpr double kPeerMessagesPerSecond = 400;
inline constexpr double kPeerBytesPerSecond = 256 * 1024;
// How often a lobby member is sent its room list after changes: at once for the first few, then at this rate.
inline constexpr double kRoomListsPerSecond = 4;
inline constexpr double kRoomListBurst = 4;

// What one address may hold at once, however many connections it opens: players of a household or a shared
// network come from one address, so these stand well above what they need.
inline constexpr int kMaxPeersPerAddress = 32;
inline constexpr int kMaxRoomsPerAddress = 8;  // rooms created from it that still stand
// Networked objects a room keeps for its joiners.
inline constexpr std::size_t kMaxObjectsPerRoom = 10000;

// View ids: the scene's views take 1..kViewsPerActor-1, each actor allocates in its own block above.
inline constexpr int kViewsPerActor = 1000;

}  // namespace platform::net
