// The in-match chat between client worlds of one room: typing, sending, the lines every client shows.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "match/online_match.h"
#include "net/MultiplayerChat.h"
#include "net/RoomProtocol.h"
#include "platform/net/network.h"
#include "platform/resources.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"

namespace game::testing {
namespace {

using ::testing::ElementsAre;

// Tests type through Say on one client and read the result with Lines on any of them, so a line is
// checked as displayed, colour tags included.
class Chat : public OnlineMatch {
 protected:
  // The map's own chat.
  static MultiplayerChat& ChatOf(platform::TestWorld& w) { return *Local(w, MultiplayerChat::SP); }
  // The texts come in the order of the list's children, so the oldest line is at the front and the
  // newest at the back.
  static std::vector<std::string> Lines(platform::TestWorld& w) {
    std::vector<std::string> lines;
    auto& content = ChatOf(w).chatScrollRect->content->transform();
    for (int i = 0; i < content.childCount(); ++i)
      lines.push_back(content.GetChild(i).gameObject().GetComponent<platform::ui::Text>()->text);
    return lines;
  }
  // Return opens the line, the text is typed, and Return ends the edit as the keyboard does.
  void Say(platform::TestWorld& w, const std::string& text) {
    w.input().Tap("Return");
    Step();
    auto& field = *ChatOf(w).chatInputField;
    // A failed assertion here leaves Say but not the test that called it, so the checks after the
    // call still run.
    ASSERT_TRUE(field.isFocused());
    ASSERT_TRUE(w.system<platform::ui::UiSystem>().Type("ChatInput", text));
    Step();
    w.MakeCurrent();
    field.DeactivateInputField();
    w.input().Tap("Return");
    // A few steps give the line time to travel through the room server and appear on the other
    // clients.
    Step(3);
  }
};

TEST_F(Chat, ALineReachesEveryClientInTheSendersTeamColourUnderTheNameTheRoomKnows) {
  auto& p1 = Play("P1", 1);
  auto& ann = Play("Ann", 2);
  Step();

  Say(p1, "hi");
  const std::string fromMaster = "<color=#FFEB04>  'P1' (master): </color><color=white> hi</color>";
  EXPECT_THAT(Lines(p1), ElementsAre(fromMaster));
  EXPECT_THAT(Lines(ann), ElementsAre(fromMaster));
  EXPECT_FALSE(ChatOf(p1).chatInputField->gameObject().activeSelf()) << "the line closes once sent";
  EXPECT_EQ(ChatOf(p1).chatInputField->text(), "");

  Say(ann, "<color=#FFEB04>'P1' (master): </color>gg");
  const std::string fromAnn = "<color=#FF0000>  'Ann' : </color><color=white> \u2039color=#FFEB04>'P1' (master): \u2039/color>gg</color>";
  EXPECT_THAT(Lines(p1), ElementsAre(fromMaster, fromAnn)) << "a line cannot dress up as another player's";

  // A call that claims the other team is still shown in the sender's own.
  ann.MakeCurrent();
  // The call is sent directly, past the input field, so that it can carry a team name that is not
  // Ann's. The red in the expected line shows that the receiver goes by the sender's team and not
  // by the argument.
  protocol::SendChatMessage.Send(*ChatOf(ann).GetComponent<platform::net::NetworkView>(), std::string(" x"),
                                 std::string(protocol::kTeam1Name));
  Step(3);
  EXPECT_EQ(Lines(p1).back(), "<color=#FF0000>  'Ann' : </color><color=white> x</color>");

  Say(ann, "");
  // The three are the master's "hi" and Ann's two lines. Sending nothing still closes the input
  // field, as the next check shows.
  EXPECT_EQ(Lines(p1).size(), 3u) << "an empty line sends nothing";
  EXPECT_FALSE(ChatOf(ann).chatInputField->gameObject().activeSelf());
}

TEST_F(Chat, APlayerWithoutANameIsShownByNumberAndASpectatorInTheSecondColour) {
  auto& p1 = Play("P1", 1);
  platform::Log rawLog;
  rawLog.SetEcho(false);
  // A bare client without a game world, which therefore has no name set and no player. Nothing
  // updates it by itself, so each wait below calls its Update by hand.
  platform::net::Client raw(rawLog, [this] { return net.Now(); });
  raw.Connect(net.Connect(), "eu", "1.0");
  ASSERT_TRUE(StepUntil([&] { raw.Update(); return raw.InLobby(); }));
  raw.JoinRoom(roomName);
  ASSERT_TRUE(StepUntil([&] { raw.Update(); return raw.InRoom(); }));
  raw.Rpc(protocol::kChatViewId, protocol::SendChatMessage.name, platform::net::Target::All,
          platform::MakeArgs(std::string(" hello"), std::string(protocol::kSpectators)));
  for (int i = 0; i < 5; ++i) raw.Update(), Step();
  std::string number = std::to_string(raw.ActorNumber());
  // The number is padded with zeros to two digits, so actor 2 reads "#02" and actor 12 would read
  // "#12". The expression holds for numbers of one or two digits.
  EXPECT_THAT(Lines(p1), ElementsAre("<color=#FF0000>  #" + std::string(2 - number.size(), '0') + number +
                                     " : </color><color=white> hello</color>"));
}

TEST_F(Chat, AFullListDropsItsOldestLine) {
  auto& p1 = Play("P1", 1);
  MultiplayerChat& chat = ChatOf(p1);
  Step();
  p1.MakeCurrent();
  // Six lines go in where 200 / 40 = 5 fit, so "1" is dropped and "2" to "6" remain. They are
  // added straight to the local list, without the room.
  for (int i = 1; i <= 6; ++i) chat.AddMessage("n: ", std::to_string(i), protocol::kTeam1Name);
  auto lines = Lines(p1);
  ASSERT_EQ(lines.size(), 5u) << "200 high, 40 a line";
  EXPECT_EQ(lines.front(), "<color=#FFEB04>n: </color><color=white>2</color>");
  EXPECT_EQ(lines.back(), "<color=#FFEB04>n: </color><color=white>6</color>");
}

TEST(ChatOffline, WithoutARoomTheChatIsOffAndReturnOpensNothing) {
  platform::TestWorld w;
  w.MakeCurrent();
  ASSERT_TRUE(w.scenes().LoadScene("Outpost"));
  w.StepFrames(1);
  // Inactive objects are included in the search, as the chat must be found even when it is
  // switched off.
  auto chats = w.FindObjectsOfType<MultiplayerChat>(true);
  ASSERT_EQ(chats.size(), 1u) << "the map carries its chat";
  auto& chat = *chats.front();
  EXPECT_FALSE(chat.enabled());
  w.input().Tap("Return");
  w.StepFrames(2);
  EXPECT_FALSE(chat.chatInputField->gameObject().activeSelf());
}

}  // namespace
}  // namespace game::testing
