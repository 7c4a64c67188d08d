#pragma once
// A row of the lobby's room list: shows one room and joins it, after its checks (full, newer build, empty
// loadout, password). A locked room's password is checked by the server; the row says when it was wrong.

#include <string>

#include "platform/behaviour.h"
#include "platform/net/types.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/pointer.h"

namespace game {

class MatchSpot : public platform::Behaviour, public platform::ui::PointerHandler {
 public:
  platform::net::RoomInfo room;
  platform::Color originalColor;
  platform::Color HoverColor = platform::Color::White();
  platform::Ref<platform::ui::Text> MatchName;
  platform::Ref<platform::ui::Text> MapName;
  platform::Ref<platform::ui::Text> Players;
  platform::Ref<platform::GameObject> lockObject;  // the padlock of a locked room
  platform::Ref<platform::GameObject> PassObject;  // the row's password panel
  platform::Ref<platform::ui::InputField> PasswordInput;
  platform::Ref<platform::ui::Text> PasswordAdvice;

  static void Describe(platform::TypeInfo<MatchSpot>& t);
  void Awake() override;
  // The room's latest description from the lobby's list.
  void FixedUpdate() override;
  void LateUpdate() override;

  void Feed(const platform::net::RoomInfo& description);
  void JoinMatch();
  void OnJoinRoomFailed(int reason, std::string text);

  uint32_t pointerEvents() const override { return platform::ui::kPointerEnter | platform::ui::kPointerExit; }
  void OnPointerEnter(const platform::ui::PointerEventData&) override { Tint(HoverColor); }
  void OnPointerExit(const platform::ui::PointerEventData&) override { Tint(originalColor); }

 private:
  void Tint(platform::Color color);
  bool joining_ = false;  // this row asked to join and has no answer yet
};

}  // namespace game
