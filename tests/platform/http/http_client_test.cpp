// Form posts against a real server on localhost, stepped frame by frame.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/http/http_client.h"
#include "platform/http/local_server.h"
#include "platform/http/md5.h"
#include "platform/probe.h"
#include "platform/test_world.h"

namespace {

using platform::http::EncodeForm;
using platform::http::Form;
using platform::http::HttpClient;
using platform::http::HttpRequest;
using testhttp::LocalServer;
using testhttp::Reply;
using ::testing::HasSubstr;

class WebPosts : public ::testing::Test {
 protected:
  // Only starts the request; the reply arrives while the world is stepped.
  std::shared_ptr<HttpRequest> Post(const std::string& url, const Form& form = {}) {
    return HttpClient::Of(world).Post(url, form);
  }
  std::shared_ptr<HttpRequest> PostAndWait(const std::string& url, const Form& form = {}) {
    auto request = Post(url, form);
    // A request that does not finish in time marks the test as failed but is still returned, so
    // the caller's checks run on it as it is.
    EXPECT_TRUE(testhttp::StepUntil(world, [&] { return request->isDone(); }));
    return request;
  }

  // Members are destroyed in reverse order, so the world and its requests end before the server
  // does.
  LocalServer server;
  platform::TestWorld world;
};

TEST_F(WebPosts, FieldsArriveInOrderAsAFormAndNoValueCanAddOrChangeAField) {
  server.Answer("/login.php", Reply{"ok"});
  // These values hold the characters that mean something in a form: &, =, +, % and a space. Sent
  // unescaped, the first would arrive as a username "a" and an extra password "x".
  const Form form = {{"username", "a&password=x"}, {"password", "p=q+r s%20\xC3\xA4\n"}, {"empty", ""}};
  auto reply = PostAndWait(server.Url("/login.php"), form);

  EXPECT_EQ(reply->error(), "");
  EXPECT_EQ(reply->text(), "ok");
  ASSERT_EQ(server.received().size(), 1u);
  const auto got = server.received()[0];
  EXPECT_EQ(got.contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(got.fields, (std::vector<std::pair<std::string, std::string>>{
                            {"username", "a&password=x"}, {"password", "p=q+r s%20\xC3\xA4\n"}, {"empty", ""}}));
  // A space becomes %20 rather than +, and a character beyond ASCII is escaped byte by byte, so
  // "ä" gives %C3%A4.
  EXPECT_EQ(EncodeForm({{"a b", "c&d"}, {"e", "\xC3\xA4"}}), "a%20b=c%26d&e=%C3%A4");
}

TEST_F(WebPosts, TheReplyTextComesBackAsSentAndAFailingStatusIsAnError) {
  struct Case {
    Reply reply;
    std::string text, error;
  };
  // A failing status drops the body, so an error page cannot be taken for a reply. 302 counts as
  // failing too: the redirect is not followed.
  const Case cases[] = {
      {{"success;tok;bob\n"}, "success;tok;bob\n", ""},
      {{""}, "", ""},
      {{"<h1>Internal Server Error</h1>", 500}, "", "HTTP error 500"},
      {{"moved", 302}, "", "HTTP error 302"},
  };
  for (const auto& c : cases) {
    server.Answer("/x.php", c.reply);
    auto reply = PostAndWait(server.Url("/x.php"));
    EXPECT_EQ(reply->text(), c.text) << c.reply.text;
    EXPECT_EQ(reply->error(), c.error) << c.reply.text;
  }
}

TEST_F(WebPosts, AnUnreachableOrForeignAddressFailsWithATransportError) {
  int closedPort = 0;
  {
    // The server lives just long enough to be given a port; after the block nothing listens there
    // and the connection is refused.
    LocalServer gone;
    closedPort = gone.port();
  }
  for (const std::string& url : {"http://127.0.0.1:" + std::to_string(closedPort) + "/login.php",
                                std::string("file:///etc/hostname"), std::string("")}) {
    auto reply = PostAndWait(url);
    EXPECT_NE(reply->error(), "") << url;
    EXPECT_EQ(reply->text(), "") << url;
  }
}

TEST_F(WebPosts, AServerThatNeverAnswersIsGivenUpOn) {
  server.Hold("/slow.php");
  // The held server does accept the connection, so it is the 200 ms limit on the whole request
  // that runs out, not the one on connecting.
  HttpClient::Of(world).SetOptions({.connectTimeoutMs = 1000, .timeoutMs = 200});
  auto reply = PostAndWait(server.Url("/slow.php"));
  EXPECT_THAT(reply->error(), HasSubstr("timed out"));
}

TEST_F(WebPosts, RepliesAreDeliveredInsideAFrameAndResumeTheWaitingRoutineThere) {
  server.Answer("/a.php", [](const testhttp::Received& r) { return Reply{"a:" + r.Field("n")}; });
  server.Answer("/b.php", [](const testhttp::Received& r) { return Reply{"b:" + r.Field("n")}; });
  auto& owner = world.CreateObject("owner").AddComponent<probe::Probe>();
  std::vector<std::string> seen;
  uint64_t resumedFrame = 0;
  auto a = Post(server.Url("/a.php"), {{"n", "1"}});
  auto b = Post(server.Url("/b.php"), {{"n", "2"}});
  // The lambda captures nothing and takes all it needs as parameters, because those are kept in
  // the routine's frame. Captures would live in the lambda object, which is gone by the time the
  // routine resumes.
  owner.StartRoutine([](std::shared_ptr<HttpRequest> r, std::vector<std::string>& out, uint64_t& frame,
                        platform::World& w) -> platform::Routine {
    co_await r;
    out.push_back(r->text());
    frame = w.time().frameCount();
  }(a, seen, resumedFrame, world));

  uint64_t doneFrame = 0;
  ASSERT_TRUE(testhttp::StepUntil(world, [&] {
    const bool before = a->isDone();
    // This runs between two steps. The pause gives the network time to finish, yet the request
    // must not turn done until a step delivers the reply.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(a->isDone(), before) << "a reply never lands between frames";
    // Noted on the first look after the step that delivered the reply, so it is that step's frame,
    // and the routine must have resumed in the same one.
    if (before && !doneFrame) doneFrame = world.time().frameCount();
    return a->isDone() && b->isDone();
  }));
  EXPECT_EQ(seen, std::vector<std::string>{"a:1"});
  EXPECT_EQ(resumedFrame, doneFrame);
  EXPECT_EQ(b->text(), "b:2");
}

TEST_F(WebPosts, AWorldEndingWithARequestInFlightLetsItGo) {
  server.Hold("/slow.php");
  // The inner world is destroyed when the lambda returns, with the post still held at the server.
  // The shared pointer keeps the request alive beyond it, and the request stays unfinished.
  auto reply = [&] {
    platform::TestWorld other;
    auto r = HttpClient::Of(other).Post(server.Url("/slow.php"), {{"a", "b"}});
    other.StepFrames(5);
    return r;
  }();
  EXPECT_FALSE(reply->isDone());
}

TEST(Md5, DigestsAreLowercaseHexOfTheBytes) {
  EXPECT_EQ(platform::http::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(platform::http::Md5Hex("password"), "5f933566e6a228758725650790720349");
  // The digest is taken over bytes, so "ä" counts as the two it has in UTF-8.
  EXPECT_EQ(platform::http::Md5Hex("p\xC3\xA4ssword"), "8e1843033a0f6ee52e2f618aa8ebbef4");
}

}  // namespace
