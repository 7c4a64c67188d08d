#pragma once
// The offline pause menu, opened with Tab by the match manager: it frees the cursor and takes the
// crosshair away while it shows, resumes on its button or Tab, and leaves the map through its leave button.

#include <cstdint>

#include "core/Singleton.h"
#include "platform/routine.h"

namespace game {

class tabmenusp : public Harrowgate::Utilities::Singleton<tabmenusp> {
 public:
  static void Describe(platform::TypeInfo<tabmenusp>& t);
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void Show();
  void Continue();
  // The match manager's settings page in place of the menu; Tab or its back button return here.
  void OpenSettings();
  // Out of the map where the end screen's leave button also goes.
  void DisConn();
  // Out of the vehicle and the map, to "CampaignMenu" (or "Main" without a match manager): the way on
  // after the last map of a chain.
  static platform::Routine IngameDisconnect(platform::World& world);
  // Whether the menu opened or closed in this frame, so one Tab does not do both.
  bool ToggledThisFrame() const;

 private:
  uint64_t toggledFrame_ = 0;
};

}  // namespace game
