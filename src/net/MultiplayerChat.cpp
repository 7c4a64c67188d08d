/*
 * Carries a typed line from one client's input field into the list of each client in the room.
 * Update follows the field's focus from frame to frame: Return opens it, and losing focus sends
 * the text and hides it. SendChatMessage receives the line, takes name and team from the room's
 * record of the sender, and passes it to AddMessage, which colours it and trims the list.
 */
#include "net/MultiplayerChat.h"

#include <cmath>

#include "match/RoomMultiplayerMenu.h"
#include "net/RoomProtocol.h"
#include "net/RoomScores.h"
#include "platform/field_codec.h"
#include "platform/net/callbacks.h"
#include "platform/net/network.h"
#include "platform/text_format.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rich_text.h"

namespace game {

namespace {

using platform::ui::rich::EscapeUserText;

// How the room names a player in the chat: 'nick', or #NN without a nick name; then " (inactive)" or a
// blank, then "(master)" for the master client.
std::string SenderText(platform::net::Network& network, platform::PlayerId sender) {
  const platform::net::PlayerInfo* player = network.Player(sender);
  // An unknown sender gets an empty name; the line is still shown.
  if (!player) return {};
  std::string text;
  if (!player->nickname.empty()) {
    // Escaped because AddMessage puts the name inside colour tags, where markup in a nick name
    // would otherwise take effect.
    text = "'" + EscapeUserText(player->nickname) + "'";
  } else {
    std::string number = std::to_string(player->actor);
    // Pads to two digits: actor 7 gives #07, 12 gives #12 and 123 stays #123. The size test keeps
    // the unsigned subtraction from wrapping round for longer numbers.
    text = "#" + std::string(number.size() < 2 ? 2 - number.size() : 0, '0') + number;
  }
  text += player->inactive ? " (inactive)" : " ";
  if (network.IsMaster(sender)) text += "(master)";
  return text;
}

float Height(const platform::GameObject& object) {
  auto rect = object.GetComponent<platform::ui::RectTransform>();
  return rect ? rect->rect().height : 0;
}

}  // namespace

void MultiplayerChat::Describe(platform::TypeInfo<MultiplayerChat>& t) {
  namespace net = platform::net;
  t.field("chatScrollRect", &MultiplayerChat::chatScrollRect)
      .field("chatInputField", &MultiplayerChat::chatInputField)
      .field("chatMessageTemplate", &MultiplayerChat::chatMessageTemplate)
      .message(protocol::SendChatMessage.name, &MultiplayerChat::SendChatMessage)
      .message(net::kOnJoinedRoom, &MultiplayerChat::OnJoinedRoom)
      .message(net::kOnCreatedRoom, &MultiplayerChat::OnCreatedRoom)
      .message(net::kOnLeftRoom, &MultiplayerChat::OnLeftRoom);
}
PLATFORM_COMPONENT(MultiplayerChat);

void MultiplayerChat::Awake() {
  SP = Self<MultiplayerChat>();
  // Switched on again by the messages for a joined or created room.
  if (!platform::net::Network::Of(world()).client().InRoom()) SetEnabled(false);
}

void MultiplayerChat::ShowField(bool shown) {
  if (chatInputField) chatInputField->gameObject().SetActive(shown);
}

void MultiplayerChat::Update() {
  if (!chatInputField) return;
  bool focused = chatInputField->isFocused();
  // Last frame's focus matters too: the Return that finishes a line may already have taken the
  // focus away, and would then reopen the field instead of sending.
  if (!focused && !wasSelectedLastFrame && world().input().GetKeyDown("Return")) {
    ShowField(true);
    chatInputField->ActivateInputField();
    return;
  }
  // Any loss of focus sends the line, not only Return.
  if (wasSelectedLastFrame && !focused) {
    SendChat();
    chatInputField->DeactivateInputField();
    ShowField(false);
  }
  // Read again, since the calls above may have changed the focus.
  wasSelectedLastFrame = chatInputField->isFocused();
}

void MultiplayerChat::SendChat() {
  // Opening the field and leaving it empty sends nothing.
  if (!chatInputField || chatInputField->text().empty()) return;
  auto view = GetComponent<platform::net::NetworkView>();
  if (!view) return world().log().Error("MultiplayerChat: no network view to send the line on");
  protocol::SendChatMessage.Send(*view, " " + chatInputField->text(), room::LocalTeamName(world()));
  chatInputField->SetText("");
}

void MultiplayerChat::SendChatMessage(std::string text, std::string teamName, const platform::CallInfo& info) {
  auto& network = platform::net::Network::Of(world());
  // The colour is the sender's own team as the room knows it, whatever the call claims.
  if (const auto* sender = network.Player(info.sender))
    teamName = sender->properties.Get<std::string>(protocol::player::TeamName).value_or(teamName);
  AddMessage("  " + SenderText(network, info.sender) + ": ", EscapeUserText(text), teamName);
}

void MultiplayerChat::AddMessage(const std::string& name, const std::string& text, const std::string& teamName) {
  auto manager = RoomMultiplayerMenu::instance.get();
  if (!manager || !chatScrollRect || !chatScrollRect->content || !chatMessageTemplate) return;
  // Any name other than the first team's, even an empty one, gets the second team's colour.
  platform::Color color = teamName == manager->team_1.teamName ? manager->team_1_Color : manager->team_2_Color;
  auto& content = chatScrollRect->content->transform();
  auto& line = world().Instantiate(*chatMessageTemplate, &content);
  if (auto label = line.GetComponentInChildren<platform::ui::Text>(true))
    label->text = "<color=#" + platform::text::ColorToHex(color) + ">" + name + "</color><color=white>" + text + "</color>";
  float lineHeight = Height(line);
  int capacity = lineHeight > 0 ? static_cast<int>(std::floor(Height(chatScrollRect->content->gameObject()) / lineHeight)) : 0;
  // At least one, or the line just added would be removed as well.
  if (capacity < 1) capacity = 1;
  while (content.childCount() > capacity) world().Destroy(content.GetChild(0).gameObject());
}

}  // namespace game
