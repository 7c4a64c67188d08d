#pragma once
// The older region chooser: its own game version, so those who connect through it meet only each other.

#include <string>

#include "platform/behaviour.h"

namespace game {

class ServerChose : public platform::Behaviour {
 public:
  std::string GameVersion = "2.0";
  platform::Ref<platform::GameObject> lob;
  platform::Ref<platform::GameObject> serverdialog;

  static void Describe(platform::TypeInfo<ServerChose>& t);

  void us();
  void eu();
  void au();
  void asia();
  void jp();
  void chooseserverondisconect();
  void OnDisconnected(std::string reason);

 private:
  void Connect(const char* region);
};

}  // namespace game
