#pragma once
// The messages the network sends by method name to every component of the world that answers them, disabled
// and inactive ones included, at the frame's delivery point.
//
//   t.message(platform::net::kOnJoinedRoom, &ConnectMenu::OnJoinedRoom)

namespace platform::net {

inline constexpr const char* kOnConnected = "OnConnected";
inline constexpr const char* kOnJoinedLobby = "OnJoinedLobby";
inline constexpr const char* kOnRoomListUpdate = "OnRoomListUpdate";
inline constexpr const char* kOnCreatedRoom = "OnCreatedRoom";
inline constexpr const char* kOnJoinedRoom = "OnJoinedRoom";
inline constexpr const char* kOnLeftRoom = "OnLeftRoom";
inline constexpr const char* kOnCreateRoomFailed = "OnCreateRoomFailed";    // (int reason, std::string text)
inline constexpr const char* kOnJoinRoomFailed = "OnJoinRoomFailed";        // (int reason, std::string text)
inline constexpr const char* kOnJoinRandomFailed = "OnJoinRandomFailed";    // (int reason, std::string text)
inline constexpr const char* kOnPlayerEnteredRoom = "OnPlayerEnteredRoom";  // (PlayerId)
inline constexpr const char* kOnPlayerLeftRoom = "OnPlayerLeftRoom";        // (PlayerId)
inline constexpr const char* kOnMasterClientSwitched = "OnMasterClientSwitched";      // (PlayerId new master)
inline constexpr const char* kOnDisconnected = "OnDisconnected";                      // (std::string reason)
inline constexpr const char* kOnRoomPropertiesUpdate = "OnRoomPropertiesUpdate";      // (std::vector<std::string> keys)
inline constexpr const char* kOnPlayerPropertiesUpdate = "OnPlayerPropertiesUpdate";  // (PlayerId, keys)
inline constexpr const char* kOnOwnershipRequest = "OnOwnershipRequest";              // (int view, PlayerId requester)
inline constexpr const char* kOnOwnershipTransferred = "OnOwnershipTransferred";      // (int view, PlayerId owner, PlayerId previous)

}  // namespace platform::net
