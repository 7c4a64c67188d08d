#pragma once
// The client of the web account services and the holder of the current
// account: registration, login with the carry-over of this device's progress,
// ranking position, leaderboards and password recovery. Every request is a
// routine, so the game never waits on the network.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Account.h"
#include "core/LeaderboardAccount.h"
#include "platform/behaviour.h"
#include "platform/http/http_client.h"
#include "platform/world_local.h"

namespace game {

class Authentication : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<Authentication>> instance;

  // Base addresses ending with "/": the account server's and the leaderboard and recovery service's.
  // Their defaults are settings of the build; a scene may set others.
  std::string NameServer;
  std::string LeaderboardServer;

  // None until a guest profile is made or a login fills one.
  std::optional<Account> MyAccount;
  // The account of this world's Authentication, or none while there is none.
  static Account* ActiveAccount();
  // The last leaderboard fetched, in the service's order, for the lobby's ranking list.
  std::vector<LeaderboardAccount> Leaderboard;

  Authentication();
  static void Describe(platform::TypeInfo<Authentication>& t);
  void Awake() override;

  void Register(std::string username, std::string password, std::string confirmPassword);
  void Login(std::string username, std::string password);
  // Log in with the registration panel's name and confirmed password, keeping this device's progress.
  void Keep();
  // The same, after dropping this device's progress.
  void Reset();
  void GetLeaderboard(std::string leaderboardId);
  // Fetches the ranking position into MyAccount; a routine for the caller's own object.
  platform::Routine _GetPositionInRanking();
  void Recover(std::string s);
  static bool IsValidEmail(std::string_view email);

  // A form post to one of the account server's files ("pushemail.php").
  std::shared_ptr<platform::http::HttpRequest> PostToAccountServer(std::string_view file,
                                                                   const platform::http::Form& form);

 private:
  platform::Routine _Login(std::string username, std::string password);
  platform::Routine _Register(std::string username, std::string password, std::string confirmPassword);
  // Carries this device's progress up to the account that last logged in here. When that account's
  // record was read but the progress could not be pushed, `pushError` says why and the progress stays.
  platform::Routine PushFormerAccount(bool forRegistration, std::string& pushError);
  // The current account, made from this device's counters when there is none yet.
  Account& CurrentAccount();
  platform::Routine _GetLeaderboard(std::string leaderboardId);
  platform::Routine _Recover(std::string email);
  void StartLoginFromRegisterPanel();
};

}  // namespace game
