// What each action of a menu button does: short sequences of calls into the account client, the login
// screen, the lobby, the connection, the in-match HUD and the single-player menus.

#include "account/Authentication.h"
#include "account/LoginInterface.h"
#include "account/UIHandler.h"
#include "account/WelcomeWindowBehaviour.h"
#include "core/AccountUtility.h"
#include "core/Feedback.h"
#include "hud/IngameInterface.h"
#include "match/ConnectMenu.h"
#include "match/LobbyInterface.h"
#include "match/MenuButton.h"
#include "platform/net/network.h"

namespace game {

namespace {

// An unset field reads as empty text, so the account calls still run and get an empty string for
// it.
std::string TextOf(const platform::Ref<platform::ui::InputField>& field) { return field ? field->text() : std::string(); }

void ShowLobby(int screen) {
  if (auto lobby = LobbyInterface::instance.get()) lobby->SetScreen(screen);
}

// Takes the numbers of IngameInterface::SetScreen, and does nothing where no HUD exists.
void ShowHud(int screen) {
  if (auto hud = IngameInterface::instance.get()) hud->SetScreen(screen);
}

void PlayAsGuest() {
  // Comes first, because the welcome window below is filled from MyAccount. If there is no account
  // after this call, the window keeps what it showed.
  AccountUtility::GenerateGuest();
  if (auto ui = UIHandler::instance.get()) {
    // Swaps the login panel for the user info and region choice, each only if it is set.
    if (ui->LoginInterface) ui->LoginInterface->SetActive(false);
    if (ui->UserInfoAndRegionSelect) ui->UserInfoAndRegionSelect->SetActive(true);
  }
  auto auth = Authentication::instance.get();
  auto welcome = WelcomeWindowBehaviour::instance.get();
  if (welcome && auth && auth->MyAccount)
    welcome->SetUserInfo(auth->MyAccount->username, auth->MyAccount->experience(), auth->MyAccount->level());
}

void ShowPlayers() {
  ShowLobby(2);
  auto auth = Authentication::instance.get();
  // Guests get the players screen as well, but no leaderboard is requested for them.
  if (auth && auth->MyAccount && !auth->MyAccount->IsGuest) auth->GetLeaderboard("Kills");
}

}  // namespace

// Only switches the overlay on. Callers do this before they start a scene load, a room or a
// connection, so that it is up while they wait.
void MenuButton::ShowLoadingOverlay() {
  auto feedback = Feedback::instance.get();
  if (feedback && feedback->m_loadingObject) feedback->m_loadingObject->SetActive(true);
}

// Runs the button's action once. The screens and clients are looked up on each press, since which
// of them exist depends on the scene, and most actions do nothing when theirs is missing. The real
// flag matters only to the enemy and mode choices, which pass it on.
void MenuButton::Run(bool real) {
  using A = ButtonAction;
  auto auth = Authentication::instance.get();
  auto login = LoginInterface::instance.get();
  auto lobby = LobbyInterface::instance.get();
  auto settings = ConnectMenu::instance.get();
  switch (action) {
    case A::Keep:
      if (auth) auth->Keep();
      break;
    case A::Reset:
      if (auth) auth->Reset();
      break;
    case A::Recover:
      if (auth && login) auth->Recover(TextOf(login->RecoverField));
      break;
    case A::GoLoginMain:
      if (login) login->SetScreen(0);
      break;
    case A::ShowRegister:
      if (login) login->SetScreen(1);
      break;
    case A::PlayAsGuest: PlayAsGuest(); break;
    case A::Login:
      if (auth && login) auth->Login(TextOf(login->Username), TextOf(login->Password));
      break;
    case A::Register:
      if (auth && login)
        auth->Register(TextOf(login->RegisterUsername), TextOf(login->RegisterPassword), TextOf(login->RegisterPasswordConfirm));
      break;
    case A::Singleplayer:
      ShowLoadingOverlay();
      if (settings) settings->LoadScene("Singleplayer Menu");
      break;
    // The first argument is the label kept in ConnectMenu, the second the region code that the
    // connection is made with.
    case A::JoinRegionUS: JoinRegion("USA", "us"); break;
    case A::JoinRegionEU: JoinRegion("Europe", "eu"); break;
    case A::JoinRegionAS: JoinRegion("Asia", "asia"); break;
    case A::JoinRegionRU: JoinRegion("Asia", "ru"); break;
    case A::ShowLoadout: ShowLobby(-1); break;
    case A::ShowCreate:
      if (lobby) {
        // The screen opens first and its map preview is refreshed on each opening, so it does not
        // rely on an earlier visit.
        lobby->SetScreen(0);
        lobby->UpdateMapPreview();
      }
      break;
    case A::ShowFind:
      if (lobby) {
        lobby->SetScreen(1);
        // Fills the list on opening; RefreshServerList repeats just this step without changing the
        // screen.
        lobby->FeedMatchList();
      }
      break;
    case A::ShowPlayers: ShowPlayers(); break;
    case A::CreateRoom:
      ShowLoadingOverlay();
      if (settings) settings->CreateRoom();
      break;
    case A::OpenMenuSettings: ShowLobby(3); break;
    case A::OpenChangeRegion:
      ShowLobby(4);
      // Opening the region choice already ends the current connection. JoinRegion makes the new
      // one once a region is picked.
      platform::net::Network::Of(world()).client().Disconnect();
      break;
    case A::IngameResume: ShowHud(-1); break;
    case A::IngameChangeTeam: ChangeTeam(); break;
    case A::IngameSettings: ShowHud(2); break;
    case A::IngameDisconnect: LeaveMatch(); break;
    case A::JoinTeam: JoinTeam(); break;
    case A::HowToPlay: ShowLobby(5); break;
    case A::Credits: ShowLobby(6); break;
    case A::LogOut: LogOut(); break;
    // The weapon chosen depends on this button's place in its row, not on the action.
    case A::SwapWeaponUiButton: SwapWeapon(); break;
    case A::RefreshServerList:
      if (lobby) lobby->FeedMatchList();
      break;
    case A::ContinueToNextMap: ContinueToNextMap(); break;
    case A::LoadMapSp: LoadMapSp(); break;
    case A::FightAgainstZombies: ChooseEnemy("Zombies", real); break;
    case A::FightAgainstSoldiers: ChooseEnemy("Humans", real); break;
    case A::ImZombie: ChooseEnemy("ImZombie", real); break;
    // Passes no locked message, as this is the first mode of the chain. By their messages, the
    // next three each require every map of the mode before: find object, then kills, then time
    // survival, then waves.
    case A::FindObject: ChooseMode("SpFind Object", nullptr, real); break;
    case A::KillANumberOfZombies:
      ChooseMode("SpKill a number of zombies",
                 "You must complete every map for the find object game mode before you unlock this game mode.", real);
      break;
    case A::TimeToSurvive:
      ChooseMode("SpTime", "You must complete every map for the kills game mode before you unlock this game mode.",
                 real);
      break;
    case A::WaveSystem:
      ChooseMode("SpWave",
                 "You must complete every map for the time survival game mode before you unlock this game mode.", real);
      break;
    case A::Characters: ShowLobby(7); break;
    // These values have no effect when run from here.
    case A::GetTop:
    case A::GetWorst:
    case A::JoinRoom:
    case A::None: break;
  }
}

}  // namespace game
