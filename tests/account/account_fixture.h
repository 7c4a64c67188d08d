#pragma once
// The login scene as the account client meets it: the popup, the login panel
// with its e-mail popup, the account client pointed at a local account server,
// and the guest profile the welcome window makes.

#include <string>

#include <gtest/gtest.h>

#include "account/Authentication.h"
#include "account/LoginInterface.h"
#include "account/ResubmitEmailField.h"
#include "platform/http/local_server.h"
#include "platform/test_world.h"

namespace accounttest {

inline const std::string kAccountPath = "/quillon/";
inline const std::string kBoardPath = "/database/brackenfall/";

class AccountClient : public ::testing::Test {
 protected:
  void SetUp() override;

  // Steps until no request is in flight and no wait of the client is left.
  void Settle();
  // The paths posted to, in order, without the base path.
  std::vector<std::string> Posted() const;
  std::vector<testhttp::Received> PostsTo(const std::string& path) const;

  std::string Feedback() const { return login->Feedback->text; }
  platform::Color FeedbackColour() const { return login->Feedback->color; }
  game::Account& Me() { return *auth->MyAccount; }
  std::string StoredString(const std::string& key);
  int StoredInt(const std::string& key);
  bool Stored(const std::string& key);
  // No line of the log carries any of these.
  void ExpectLogHides(const std::vector<std::string>& secrets);

  testhttp::LocalServer server;
  platform::TestWorld world;
  game::Authentication* auth = nullptr;
  game::LoginInterface* login = nullptr;
  game::ResubmitEmailField* emailPopup = nullptr;
};

}  // namespace accounttest
