/*
 * Drives the lobby from one screen number and from data held by other singletons. SetScreen shows
 * one panel and prepares it, and Update keeps the room list fresh while the find screen is
 * current. Feed and FeedRanking turn account data into text, bars and rows, while the map and name
 * handlers write the player's choices into ConnectMenu. The singletons are looked up at each use
 * and skipped when absent. Room rows share isEnteringPassword with Update, which holds back its
 * rebuild while the flag is set.
 */
#include "match/LobbyInterface.h"

#include "account/Authentication.h"
#include "account/ProfileView.h"
#include "account/Stats.h"
#include "core/GameResources.h"
#include "core/IntegerSettingController.h"
#include "core/m_PrefsHandler.h"
#include "match/ConnectMenu.h"
#include "match/ListRows.h"
#include "match/MatchSpot.h"
#include "match/RankingPlayerSpot.h"
#include "platform/field_codec.h"
#include "platform/net/network.h"
#include "platform/ui/rich_text.h"

namespace game {

void LobbyInterface::Describe(platform::TypeInfo<LobbyInterface>& t) {
  t.field("Loadout", &LobbyInterface::Loadout)
      .field("Create", &LobbyInterface::Create)
      .field("Find", &LobbyInterface::Find)
      .field("Players", &LobbyInterface::Players)
      .field("Settings", &LobbyInterface::Settings)
      .field("ChangeRegion", &LobbyInterface::ChangeRegion)
      .field("HowToPlay", &LobbyInterface::HowToPlay)
      .field("Credits", &LobbyInterface::Credits)
      .field("Characters", &LobbyInterface::Characters)
      .field("MaxAiOption", &LobbyInterface::MaxAiOption)
      .field("MaxAiOption2", &LobbyInterface::MaxAiOption2)
      .field("MaxAiOption3", &LobbyInterface::MaxAiOption3)
      .field("ObjectFind", &LobbyInterface::ObjectFind)
      .field("TdmKillNumber", &LobbyInterface::TdmKillNumber)
      .field("DmKilNumber", &LobbyInterface::DmKilNumber)
      .field("BotKillNumber", &LobbyInterface::BotKillNumber)
      .field("RoundTime", &LobbyInterface::RoundTime)
      .field("MaxPlayers", &LobbyInterface::MaxPlayers)
      .field("PlayerNameField", &LobbyInterface::PlayerNameField)
      .field("ExperienceBar", &LobbyInterface::ExperienceBar)
      .field("Level", &LobbyInterface::Level)
      .field("Rank", &LobbyInterface::Rank)
      .field("RankSprite", &LobbyInterface::RankSprite)
      .field("OnlinePlayers", &LobbyInterface::OnlinePlayers)
      .field("LobbyInfo", &LobbyInterface::LobbyInfo)
      .field("MatchSlot", &LobbyInterface::MatchSlot)
      .field("FindMatchScrollRectContent", &LobbyInterface::FindMatchScrollRectContent)
      .field("RankingSlot", &LobbyInterface::RankingSlot)
      .field("RankingScrollRectContent", &LobbyInterface::RankingScrollRectContent)
      .field("MatchName", &LobbyInterface::MatchName)
      .field("MatchPassword", &LobbyInterface::MatchPassword)
      .field("MapName", &LobbyInterface::MapName)
      .field("MapPreview", &LobbyInterface::MapPreview)
      .field("QualityLevel", &LobbyInterface::QualityLevel)
      .field("Sensitivity", &LobbyInterface::Sensitivity)
      .message("SetScreen", &LobbyInterface::SetScreen)
      .message("Feed", &LobbyInterface::Feed)
      .message("GetLeaderboard", &LobbyInterface::GetLeaderboard)
      .message("FeedMatchList", &LobbyInterface::FeedMatchList)
      .message("NextMap", &LobbyInterface::NextMap)
      .message("PreviousMap", &LobbyInterface::PreviousMap)
      .message("UpdateMapPreview", &LobbyInterface::UpdateMapPreview)
      .message("SetMapName", &LobbyInterface::SetMapName)
      .message("SetCustomPlayerName", &LobbyInterface::SetCustomPlayerName);
}
PLATFORM_COMPONENT(LobbyInterface);

namespace {

// A SetScreen number, not a position in Panels(): the loadout is -1, so the find panel sits at
// position 2.
constexpr int kFindScreen = 1;

void Show(const platform::Ref<platform::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

// ---- panels

std::vector<platform::Ref<platform::GameObject>> LobbyInterface::Panels() const {
  // In screen order from -1.
  return {Loadout, Create, Find, Players, Settings, ChangeRegion, HowToPlay, Credits, Characters};
}

// The number is stored before the range check, so an unknown one leaves the panels as they are but
// still stops the timed refresh of the room list.
void LobbyInterface::SetScreen(int i) {
  curScreen = i;
  auto panels = Panels();
  // Nine panels take the numbers -1 to 7: 7 passes because it is below 9 - 1, and 8 is turned
  // away. The cast keeps the comparison signed, which -1 needs.
  if (i < -1 || i >= static_cast<int>(panels.size()) - 1) return;
  // Each panel is set on or off in one pass, so exactly one position matches. For i = 1 the match
  // is p = 2, the find panel.
  for (size_t p = 0; p < panels.size(); ++p) Show(panels[p], static_cast<int>(p) == i + 1);
  if (i == 0) {
    // Opening the create panel replaces the text of the name field with a new random room name.
    if (MatchName) MatchName->SetText("Room: " + std::to_string(world().random().Range(0, 1000)));
    if (RoundTime) RoundTime->Feed();
    if (MaxPlayers) MaxPlayers->Feed();
  } else if (i == kFindScreen) {
    // Fills the list at once; otherwise the player would wait for the first timed rebuild,
    // kServerListSeconds later.
    FeedMatchList();
  }
}

void LobbyInterface::Update() {
  if (curScreen != kFindScreen) {
    // Held at zero on other screens, so time spent elsewhere never counts towards the next
    // rebuild.
    ServerListTimer = 0;
    return;
  }
  // The timer keeps growing while a press or a password entry blocks the rebuild, so an overdue
  // rebuild comes on the first frame without either. Rebuilding during password entry would
  // destroy the row along with its open panel and the text typed there.
  ServerListTimer += world().time().deltaTime();
  // The rows are rebuilt, so not under a press: a row made again between press and release loses the click.
  if (ServerListTimer >= kServerListSeconds && !isEnteringPassword && !world().input().GetMouseButton(0)) {
    FeedMatchList();
    ServerListTimer = 0;
  }
}

// Runs every frame: it asks for a free cursor again each time, and the count of players in rooms
// is read afresh from the network client.
void LobbyInterface::LateUpdate() {
  if (auto resources = GameResources::instance.get()) resources->CursorLocked(false);
  int playing = platform::net::Network::Of(world()).client().CountOfPlayersInRooms();
  ProfileView::Show(OnlinePlayers, "<color=yellow>" + std::to_string(playing) + "</color> Players Playing");
}

// ---- the profile

void LobbyInterface::Feed() {
  const Account* account = Authentication::ActiveAccount();
  // Without an active account the profile widgets keep what they last showed.
  if (!account) return;
  if (PlayerNameField) PlayerNameField->SetText(account->username);
  ProfileView::ShowBar(ExperienceBar, account->level(), account->experience());
  ProfileView::Show(Level, std::to_string(account->level()));
  ProfileView::Show(Rank, "Rank: #" + std::to_string(account->PositionInRanking));
  ProfileView::ShowBadge(RankSprite, account->level());
  if (auto stats = Stats::i.get()) stats->Feed();
}

// Takes the edited profile name, stores it in the account and has the connection menu check it.
void LobbyInterface::SetCustomPlayerName(std::string name) {
  Account* account = Authentication::ActiveAccount();
  // The field shows the name cut at the '@': ending the edit unchanged must not cut the account's name.
  if (!account || name == account->username.substr(0, account->username.find('@'))) return;
  account->username = std::move(name);
  // The network learns the name the way room creation gives it: cut at the '@', never blank.
  if (auto menu = ConnectMenu::instance.get()) menu->CheckPlayerNameAndRoom();
}

// ---- lists

void LobbyInterface::Start() {
  // The board fetched at login arrived before the lobby existed.
  if (auto auth = Authentication::instance.get(); auth && !auth->Leaderboard.empty()) FeedRanking(auth->Leaderboard);
}

// Only passes the request on to Authentication; nothing is drawn here. Rows appear when
// FeedRanking is called with accounts.
void LobbyInterface::GetLeaderboard(std::string id) {
  if (auto auth = Authentication::instance.get()) auth->GetLeaderboard(std::move(id));
}

// Rebuilds the ranking in two passes: the first adds and fills one row per account, the second
// numbers the rows by their place in the container.
void LobbyInterface::FeedRanking(const std::vector<LeaderboardAccount>& accounts) {
  ListRows::Clear(RankingScrollRectContent);
  for (const auto& account : accounts) {
    auto row = ListRows::Add<RankingPlayerSpot>(RankingSlot, RankingScrollRectContent);
    // With no template, no container or no RankingPlayerSpot on the row, this account is passed
    // over and the loop goes on.
    if (!row) continue;
    row->account = account;
    row->Feed();
  }
  if (!RankingScrollRectContent) return;
  // A row without a name has removed itself; the rest are numbered from 0.
  for (int k = 0; k < RankingScrollRectContent->childCount(); ++k)
    if (auto row = RankingScrollRectContent->GetChild(k).gameObject().GetComponent<RankingPlayerSpot>()) {
      // Numbering by child position instead of by place in `accounts` leaves no gaps where a row
      // dropped out. The number is kept in the row's account as well as shown.
      row->account.PositionInRanking = k;
      ProfileView::Show(row->Rank, std::to_string(k));
    }
}

// The old rows go before the menu is looked up, so without a ConnectMenu the list stays empty
// instead of showing old rooms.
void LobbyInterface::FeedMatchList() {
  ListRows::Clear(FindMatchScrollRectContent);
  auto menu = ConnectMenu::instance.get();
  if (!menu) return;
  ProfileView::Show(LobbyInfo, "> Lobby -> " + menu->regionConnected);
  for (const auto& room : menu->allRooms)
    if (auto row = ListRows::Add<MatchSpot>(MatchSlot, FindMatchScrollRectContent)) row->Feed(room);
}

// ---- the room to create

void LobbyInterface::NextMap() { StepMap(1); }
void LobbyInterface::PreviousMap() { StepMap(-1); }

// Moves the shared map choice by `by` places, wrapping at both ends, then redraws the preview.
void LobbyInterface::StepMap(int by) {
  auto menu = ConnectMenu::instance.get();
  if (!menu || menu->allMaps.empty()) return;
  int count = static_cast<int>(menu->allMaps.size());
  // The remainder of a negative number is negative in C++, hence the added count. With 4 maps,
  // stepping back from 0 gives -1 % 4 = -1, then -1 + 4 = 3, the last map; stepping on from 3
  // gives 4 % 4 = 0.
  menu->selectedMap = ((menu->selectedMap + by) % count + count) % count;
  UpdateMapPreview();
}

void LobbyInterface::UpdateMapPreview() {
  auto menu = ConnectMenu::instance.get();
  // selectedMap can also be set from outside StepMap, for example by a map tile's MapId, so it is
  // checked before it is used as an index. When out of range, the old name and picture stay.
  if (!menu || menu->selectedMap < 0 || menu->selectedMap >= static_cast<int>(menu->allMaps.size())) return;
  const AllMaps& map = menu->allMaps[menu->selectedMap];
  ProfileView::Show(MapName, "Map: " + map.mapName);
  if (!MapPreview) return;
  const auto& picture = map.mapPreview;
  // The sprite covers the whole picture, from its corner at 0, 0 to its full width and height.
  MapPreview->sprite =
      picture ? platform::ui::Sprite::Cut(picture, {0, 0, static_cast<float>(picture->width), static_cast<float>(picture->height)})
              : platform::ui::Sprite{};
  // An image without a picture would show as a blank box.
  MapPreview->SetEnabled(static_cast<bool>(picture));
}

// Stores the name of the room to create, not of a map. The preference is saved even when there is
// no ConnectMenu to take the name.
void LobbyInterface::SetMapName(std::string text) {
  if (auto menu = ConnectMenu::instance.get()) menu->newRoomName = text;
  m_PrefsHandler::SetString("LastRoomName", text);
}

}  // namespace game
