#pragma once
// The screens that list the portal's highscores: one row per announced entry,
// made from a row template under a content whose first child (a heading) stays.

#include <string>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/world_local.h"

namespace game {

class HighscoreList : public platform::Behaviour {
 public:
  platform::Ref<platform::Transform> m_Content;

  // Removes every row, keeping the first child.
  void Clean();
  // One more row for this entry.
  void OnRecievedHighscore(const std::string& username, int score);
  void OnDestroy() override;

 protected:
  virtual const platform::Ref<platform::Template>& rowTemplate() const = 0;
  void Listen();

 private:
  int handler_ = 0;
};

class r_LeaderboardUIController : public HighscoreList {
 public:
  static inline platform::WorldLocal<platform::Ref<r_LeaderboardUIController>> instance;

  platform::Ref<platform::Template> m_ItemTemplate;

  static void Describe(platform::TypeInfo<r_LeaderboardUIController>& t);
  void Awake() override;
  // Fetches the table, clearing the rows first, and lists what arrives.
  void Start() override;

 protected:
  const platform::Ref<platform::Template>& rowTemplate() const override { return m_ItemTemplate; }
};

class r_LeaderboardUIControllerPLAY : public HighscoreList {
 public:
  static inline platform::WorldLocal<platform::Ref<r_LeaderboardUIControllerPLAY>> instance;

  platform::Ref<platform::Template> m_ItemTemplatePLAY;

  static void Describe(platform::TypeInfo<r_LeaderboardUIControllerPLAY>& t);
  void Awake() override;
  // Lists what another screen's fetch brings.
  void Start() override { Listen(); }

 protected:
  const platform::Ref<platform::Template>& rowTemplate() const override { return m_ItemTemplatePLAY; }
};

}  // namespace game
