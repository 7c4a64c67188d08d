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
inline constexpr int kMaxPlayersPerRoom = 100;
inline constexpr std::size_t kMaxBufferedPerRoom = 20000;

// View ids: the scene's views take 1..kViewsPerActor-1, each actor allocates in its own block above.
inline constexpr int kViewsPerActor = 1000;

}  // namespace platform::net
