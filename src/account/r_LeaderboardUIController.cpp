/*
 * Fills the two highscore screens with rows as entries are announced. Listen registers a handler
 * from Start, each announced entry then adds a row through OnRecievedHighscore, and OnDestroy
 * takes the handler out again. Both screens share one event, but only r_LeaderboardUIController
 * asks for the table, and without a highscore controller it neither asks nor listens.
 */
#include "account/r_LeaderboardUIController.h"

#include "account/r_HighscoreController.h"
#include "account/r_StatsItem.h"
#include "platform/field_codec.h"

namespace game {

namespace {
// A newer list screen replaces the older one's whole object.
template <class T>
void BecomeInstance(T& self, platform::WorldLocal<platform::Ref<T>>& instance) {
  // The comparison with self keeps an already registered screen from destroying its own object.
  if (auto older = instance.get(); older && older.get() != &self) self.world().Destroy(older->gameObject());
  instance = self.template Self<T>();
}
}  // namespace

// Takes child 1 until only child 0 is left, so the loop relies on Destroy lowering childCount at
// once.
void HighscoreList::Clean() {
  if (!m_Content) return;
  while (m_Content->childCount() > 1) world().Destroy(m_Content->GetChild(1).gameObject());
}

void HighscoreList::OnRecievedHighscore(const std::string& username, int score) {
  if (!m_Content || !rowTemplate()) return;
  auto& row = world().Instantiate(*rowTemplate(), m_Content.get());
  // The new row is already counted: with the heading and the first row childCount is 2, so that
  // row gets index 1.
  if (auto item = row.GetComponent<r_StatsItem>()) item->Set(m_Content->childCount() - 1, username, score);
}

void HighscoreList::Listen() {
  platform::Ref<HighscoreList> self = Self<HighscoreList>();
  // The handler tests its Ref, so an announcement that comes after the screen is gone adds no row.
  handler_ = r_HighscoreController::m_RecievedHighscore.get().Add([self](const std::string& username, int score) {
    if (self) self->OnRecievedHighscore(username, score);
  });
}

void HighscoreList::OnDestroy() { r_HighscoreController::m_RecievedHighscore.get().Remove(handler_); }

void r_LeaderboardUIController::Describe(platform::TypeInfo<r_LeaderboardUIController>& t) {
  t.field("m_Content", &r_LeaderboardUIController::m_Content)
      .field("m_ItemTemplate", &r_LeaderboardUIController::m_ItemTemplate)
      .message("Clean", &r_LeaderboardUIController::Clean);
}
PLATFORM_COMPONENT(r_LeaderboardUIController);

void r_LeaderboardUIController::Awake() { BecomeInstance(*this, instance); }

void r_LeaderboardUIController::Start() {
  auto controller = r_HighscoreController::instance.get();
  if (!controller) return;
  controller->GetHighScores(1, true);
  Listen();
}

void r_LeaderboardUIControllerPLAY::Describe(platform::TypeInfo<r_LeaderboardUIControllerPLAY>& t) {
  t.field("m_Content", &r_LeaderboardUIControllerPLAY::m_Content)
      .field("m_ItemTemplatePLAY", &r_LeaderboardUIControllerPLAY::m_ItemTemplatePLAY)
      .message("Clean", &r_LeaderboardUIControllerPLAY::Clean);
}
PLATFORM_COMPONENT(r_LeaderboardUIControllerPLAY);

void r_LeaderboardUIControllerPLAY::Awake() { BecomeInstance(*this, instance); }

}  // namespace game
