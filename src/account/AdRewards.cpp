/*
 * Pays along two separate paths: levels go through the active account's setters, while XP is added
 * to stored preferences without needing an account. A level reward without an account is logged
 * once in Current and reported to the caller as false.
 */
#include "account/AdRewards.h"

#include "account/Authentication.h"
#include "core/m_PrefsHandler.h"
#include "platform/world.h"

namespace game::AdRewards {

namespace {
Account* Current() {
  if (Account* account = Authentication::ActiveAccount()) return account;
  platform::World::Current().log().Error("Ad reward: no account to reward");
  return nullptr;
}
}  // namespace

bool RaiseLevel() {
  Account* account = Current();
  if (account) account->level(account->level() + 1);
  return account != nullptr;
}

bool LevelUpFree() {
  Account* account = Current();
  if (!account) return false;
  account->level(account->level() + 1);
  // Level 7 with 350 experience becomes level 8 with 0.
  account->experience(0);
  return true;
}

void AddXP(int amount) { m_PrefsHandler::SetInt("XP", m_PrefsHandler::GetInt("XP", m_PrefsHandler::kNoDefault) + amount); }

void AddPlainXP(int amount) {
  auto& prefs = platform::World::Current().prefs();
  prefs.SetInt("XP", prefs.GetInt("XP") + amount);
}

}  // namespace game::AdRewards
