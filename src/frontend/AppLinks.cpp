/*
 * Hands quit and link requests to the world's Application. The three components are entered
 * through the message names registered here, and the two that open links share one rule for an
 * empty address.
 */
#include "frontend/AppLinks.h"

#include "frontend/BuildLinks.h"
#include "platform/application.h"
#include "platform/field_codec.h"

namespace game {

void ApplicationManager::Describe(platform::TypeInfo<ApplicationManager>& t) {
  // Callers reach the method by this string, so it has to stay the same even if the method is
  // renamed.
  t.message("Quit", &ApplicationManager::Quit);
}
void LinkMobile::Describe(platform::TypeInfo<LinkMobile>& t) { t.message("moreGames", &LinkMobile::moreGames); }
void OpenLinkAndQuit::Describe(platform::TypeInfo<OpenLinkAndQuit>& t) { t.message("Open", &OpenLinkAndQuit::Open); }
PLATFORM_COMPONENT(ApplicationManager);
PLATFORM_COMPONENT(LinkMobile);
PLATFORM_COMPONENT(OpenLinkAndQuit);

void ApplicationManager::Quit() { platform::Application::Of(world()).Quit(); }

namespace {
// A button left without an address opens the game's store page, which the build sets.
std::string AddressOrStorePage(std::string url) { return url.empty() ? StorePage() : url; }
}  // namespace

void LinkMobile::moreGames(std::string url) {
  platform::Application::Of(world()).OpenURL(AddressOrStorePage(std::move(url)));
}

void OpenLinkAndQuit::Open(std::string url) {
  auto& app = platform::Application::Of(world());
  // The link is opened first, since quitting ends the program that has to make the request.
  app.OpenURL(AddressOrStorePage(std::move(url)));
  app.Quit();
}

}  // namespace game
