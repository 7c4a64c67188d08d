#pragma once
// The web portal's own highscore table: fetched from the portal's highscore
// service and announced entry by entry to the list screens that listen.

#include <functional>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/world_local.h"

namespace game {

// Handlers called once per received entry.
class HighscoreEvent {
 public:
  using Handler = std::function<void(const std::string& username, int score)>;
  int Add(Handler handler);
  void Remove(int id);
  bool empty() const { return handlers_.empty(); }
  void Invoke(const std::string& username, int score);

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int nextId_ = 1;
};

class r_HighscoreController : public platform::Behaviour {
 public:
  static inline platform::WorldLocal<platform::Ref<r_HighscoreController>> instance;
  static inline platform::WorldLocal<HighscoreEvent> m_RecievedHighscore;

  // The service's base address, ending with "/", and the game's identifier on the portal: settings of the build.
  std::string m_WebsiteUrl;
  std::string link_WebsiteUrl;
  platform::Ref<platform::GameObject> notConnected;  // shown when the table cannot be fetched

  r_HighscoreController();
  static void Describe(platform::TypeInfo<r_HighscoreController>& t);
  // A newer controller replaces the older one's whole object.
  void Awake() override;

  void GetHighScores(int _top_Value, bool _clean);
  void SubmitScore(std::string _username);
  static std::vector<std::string> Split(const std::string& _original);

 private:
  platform::Routine OnGetHighScores(int _top_value, bool _clean);
  platform::Routine OnSetHighscore(std::string _username);
};

}  // namespace game
