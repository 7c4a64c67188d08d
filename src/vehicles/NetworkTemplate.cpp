/*
 * Turns a template's asset path into the name a room knows it by, and registers that name with the
 * network client when there is one.
 */
#include "vehicles/NetworkTemplate.h"

#include "platform/net/network.h"

namespace game {

namespace {
constexpr std::string_view kResourcesFolder = "resources/";
}

std::string NetworkTemplateName(const platform::Ref<platform::Template>& asset, platform::World& world) {
  if (!asset) return {};
  const std::string& path = asset->path();
  // "resources/cars/wreck" becomes "cars/wreck"; the match is case-sensitive and only at the
  // start.
  if (path.starts_with(kResourcesFolder)) return path.substr(kResourcesFolder.size());
  world.log().Error("the template \"" + path + "\" is not under resources/, so it cannot travel to a room");
  return {};
}

void AcceptNetworkTemplate(const platform::Ref<platform::Template>& asset, platform::World& world) {
  if (std::string name = NetworkTemplateName(asset, world); !name.empty())
    platform::net::Network::Of(world).client().RegisterNetworkTemplate(name);
}

}  // namespace game
