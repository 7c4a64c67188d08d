#pragma once
// The text chat of an online match: Return opens the input line, finishing it sends the line to every client
// of the room, and each client adds it to a scrolling list in the sender's team colour, the oldest line
// going when the list is full. Off without a room.

#include <string>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_rect.h"
#include "platform/world_local.h"

namespace game {

class MultiplayerChat : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<MultiplayerChat>> SP;

  platform::Ref<platform::ui::ScrollRect> chatScrollRect;    // one child of its content per line
  platform::Ref<platform::ui::InputField> chatInputField;    // its object is shown only while typing
  platform::Ref<platform::Template> chatMessageTemplate;     // a line: an object with a text, one line high
  bool wasSelectedLastFrame = false;

  static void Describe(platform::TypeInfo<MultiplayerChat>& t);
  void Awake() override;
  void Update() override;

  // Sends the typed line to every client of the room and empties the field.
  void SendChat();
  // The remote call; the sender is the one the server stamped.
  void SendChatMessage(std::string text, std::string teamName, const platform::CallInfo& info);
  void AddMessage(const std::string& name, const std::string& text, const std::string& teamName);

  void OnJoinedRoom() { SetEnabled(true); }
  void OnCreatedRoom() { SetEnabled(true); }
  void OnLeftRoom() { SetEnabled(false); }

 private:
  void ShowField(bool shown);
};

}  // namespace game
