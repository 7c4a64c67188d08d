#pragma once
// What an advertisement pays: a level on the current account, or "XP" on the
// display-only counter.

namespace game {

namespace AdRewards {

// The current account one level up, through the account so its key follows; false without an account.
bool RaiseLevel();
// The same, starting the new level with no experience.
bool LevelUpFree();
// Adds to the prefixed "XP" counter.
void AddXP(int amount);
// Adds to the plain "XP" key, which nothing shows.
void AddPlainXP(int amount);

}  // namespace AdRewards

}  // namespace game
