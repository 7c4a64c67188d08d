#pragma once
// The progression data every part reads, alive for the whole run: the weapon
// catalogue, the rank badges, experience and level-ups, kill-streak
// announcements, the autofire and autorun switches and the cursor lock.

#include <vector>

#include "core/GameRank.h"
#include "core/Weapon.h"
#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/world_local.h"

namespace game {

class PlayerNetworkController;

class GameResources : public platform::Behaviour {
 public:
  static constexpr int kMaxLevel = 50;
  static constexpr float kKillStreakWindow = 30;

  static inline platform::WorldLocal<platform::Ref<GameResources>> instance;

  std::vector<platform::Ref<PlayerNetworkController>> PlayerActors;  // live player characters
  float baseExp = 1.5f;   // a level's experience threshold per level
  float ExpForKill = 0;   // for a player or bot kill
  std::vector<Weapon> GameWeapons;
  std::vector<platform::Ref<platform::Template>> GameVehicles;
  std::vector<GameRank> Ranks;
  bool m_cursorLocked = false;
  float KillingSpreeTimer = 0;  // seconds since the last kill announcement
  int killingSpreeMultiplier = 0;
  float OutOfPerimeterSeconds = 10;
  platform::Ref<platform::AudioClip> levelUpClip;
  std::vector<platform::Ref<platform::AudioClip>> KillSpreeClips;  // one per streak step

  static void Describe(platform::TypeInfo<GameResources>& t);
  void Awake() override;
  void Update() override;

  // Adds a kill's experience to the current account and announces the streak.
  void GetExp(float exp);
  // The badge of that level; the level-1 badge for a level without one.
  platform::Ref<platform::Texture> GetRankSpriteByLevel(int level) const;

  bool autofire() const;
  void autofire(bool value);
  bool autorun() const;
  void autorun(bool value);
  bool CursorLocked() const { return m_cursorLocked; }
  void CursorLocked(bool value);

 private:
  void AddExperience(float exp);
  void AnnounceStreak();
  void ShowRankUp();
  void Play(const platform::Ref<platform::AudioClip>& clip);
};

}  // namespace game
