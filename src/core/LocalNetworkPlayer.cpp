/*
 * Keeps the nickname and the properties in one state per world, so the static methods need no
 * object. Both getters return references into that state, so a reference held by a caller shows
 * later changes.
 */
#include "core/LocalNetworkPlayer.h"

#include "platform/world.h"

namespace game {

namespace {
struct State {
  std::string nickname;
  platform::net::Properties properties;
};
platform::WorldLocal<State> state;
}  // namespace

void LocalNetworkPlayer::SetNickName(std::string name) { state->nickname = std::move(name); }
const std::string& LocalNetworkPlayer::NickName() { return state->nickname; }

void LocalNetworkPlayer::SetCustomProperty(std::string_view key, platform::Value value) {
  state->properties.Set(key, std::move(value));
}
const platform::net::Properties& LocalNetworkPlayer::CustomProperties() { return state->properties; }

}  // namespace game
