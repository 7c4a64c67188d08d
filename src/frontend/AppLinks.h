#pragma once
// Buttons that leave the game: quit, open a link, or open a link and quit. An empty link is the store page.

#include <string>

#include "platform/behaviour.h"

namespace game {

class ApplicationManager : public platform::Behaviour {
 public:
  static void Describe(platform::TypeInfo<ApplicationManager>& t);
  void Quit();
};

class LinkMobile : public platform::Behaviour {
 public:
  static void Describe(platform::TypeInfo<LinkMobile>& t);
  void moreGames(std::string url);
};

class OpenLinkAndQuit : public platform::Behaviour {
 public:
  static void Describe(platform::TypeInfo<OpenLinkAndQuit>& t);
  void Open(std::string url);
};

}  // namespace game
