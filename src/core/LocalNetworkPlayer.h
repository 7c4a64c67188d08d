#pragma once
// The local player as the room sees it: its nickname and its player properties.
// The account sets them before any connection exists, so they are kept here and
// handed to the room client when it connects.

#include <string>
#include <string_view>

#include "platform/net/properties.h"
#include "platform/value.h"

namespace game {

class LocalNetworkPlayer {
 public:
  static void SetNickName(std::string name);
  static const std::string& NickName();

  static void SetCustomProperty(std::string_view key, platform::Value value);
  static const platform::net::Properties& CustomProperties();
};

}  // namespace game
