#pragma once
// The application around the game: its product name, the system browser or store, and quitting.
// The world keeps what the game asked for; the desktop build acts on it.

#include <string>
#include <vector>

#include "platform/world.h"

namespace platform {

class Application : public WorldSystem {
 public:
  explicit Application(World&) {}
  static Application& Of(World& world) { return world.system<Application>(); }

  std::string productName = "Brackenfall";

  // Opens an address in the system browser or store.
  void OpenURL(std::string url) { openedUrls_.push_back(std::move(url)); }
  void Quit() { quitRequested_ = true; }

  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  bool quitRequested() const { return quitRequested_; }

 private:
  std::vector<std::string> openedUrls_;
  bool quitRequested_ = false;
};

}  // namespace platform
