// A bot's side of a hit, on every client: its health, the flinch on its owner, the kill's bookkeeping on the
// shooter's client and the ragdoll its owner leaves.

#include <algorithm>
#include <string>

#include "account/Authentication.h"
#include "ai/randomTexture.h"
#include "match/ConnectMenu.h"
#include "match/RoomMultiplayerMenu.h"
#include "match/WhoKilledWho.h"
#include "net/MultiplayerAi.h"
#include "net/MultiplayerWaveManager.h"
#include "net/RoomProtocol.h"
#include "net/RoomScores.h"
#include "net/WaveZombieSpectatorManager.h"
#include "platform/net/network.h"
#include "player/RagdollPose.h"
#include "platform/world.h"

namespace game {

namespace {

namespace mode = protocol::mode;
using platform::net::Network;

// The round is ended for the room by a call on the match manager's own network view; without a
// manager or a view nothing is sent.
void EndRound() {
  auto manager = RoomMultiplayerMenu::instance.get();
  if (!manager) return;
  if (auto view = manager->GetComponent<platform::net::NetworkView>()) protocol::NewGameOver.Send(*view);
}

int MaxKills() {
  auto settings = ConnectMenu::instance.get();
  return settings ? settings->maxKills : 0;
}

}  // namespace

// Takes one hit on this client's copy of the bot. With 100 health, a hit of 30 leaves 70 and may
// start the flinch; a following hit of 80 gives -10, so the kill is counted and the bot dies.
void MultiplayerAi::ApplyDamage(int dmg, platform::PlayerId sender, const platform::CallInfo& info) {
  // The shooter named in the call is credited with the kill, so it has to be the client that sent it.
  if (sender != info.sender) {
    world().log().Error("ApplyDamage on a bot: dropped a call naming actor " + std::to_string(sender.actor) +
                        " sent by actor " + std::to_string(info.sender.actor));
    return;
  }
  // A bot already at 0 or below ignores later hits, so shots arriving after the fatal one neither
  // count a second kill nor run Die again.
  if (health <= 0) return;
  // A negative amount becomes 0, so a call cannot raise the health.
  dmg = std::max(dmg, 0);
  auto view = GetComponent<platform::net::NetworkView>();
  // Tested against the health that will remain, before the subtraction: at 30 health a hit of 20
  // flinches, a hit of 30 goes straight to the death below.
  if (view && view->isMine() && health - dmg > 0) StartRoutine(Reaction());
  health -= dmg;
  if (health > 0) return;
  // Counted first, because Die destroys the bot's root object on the owner.
  CountKill(sender);
  Die();
}

// Does its work only on the client whose local player is the shooter; elsewhere it returns at
// once, so one kill is not booked by several clients.
void MultiplayerAi::CountKill(platform::PlayerId sender) {
  auto& network = Network::Of(world());
  if (!network.IsLocal(sender)) return;
  std::string gameMode = room::GameMode(world());
  const auto* local = network.client().LocalPlayer();
  int kills = local ? local->properties.Get<int>(protocol::player::Kills).value_or(0) : 0;
  // The bullet that killed raises the shooter's "Kills" after this call, so this kill is the one more.
  if (gameMode != mode::TDM && gameMode != mode::Survival)
    if (auto feed = WhoKilledWho::instance.get(); feed && feed->otherModKills) {
      bool limited = gameMode != mode::GunGame && gameMode != mode::FindObject;
      feed->otherModKills->text =
          "Your kills: " + std::to_string(kills + 1) + (limited ? "/" + std::to_string(MaxKills()) : "");
    }
  // With a limit of 20 and a stored count of 19, this kill makes 20 and ends the round.
  if ((gameMode == mode::YouVsBots || gameMode == mode::DM) && kills + 1 >= MaxKills()) EndRound();
  if (gameMode == mode::TDM) {
    auto manager = RoomMultiplayerMenu::instance.get();
    bool first = manager && room::LocalTeamName(world()) == manager->team_1.teamName;
    room::RaiseRoomScore(world(), first ? protocol::room::Team1Score : protocol::room::Team2Score, [](int score) {
      if (score >= MaxKills()) EndRound();
    });
  }
  if (auto auth = Authentication::instance.get(); auth && auth->MyAccount) {
    Account& account = *auth->MyAccount;
    account.zombieKills(account.zombieKills() + 1);
    account.botKills(account.botKills() + 1);
  }
  if (gameMode == mode::GunGame)
    if (auto feed = WhoKilledWho::instance.get()) feed->StepUp();
}

// Each client tells the spectator manager; the rest belongs to the bot's owner, which alone spawns
// the ragdoll and destroys the bot for the room.
void MultiplayerAi::Die() {
  platform::GameObject& root = transform().root().gameObject();
  if (auto zombies = WaveZombieSpectatorManager::instance.get()) zombies->ZombieDied(root);
  auto view = GetComponent<platform::net::NetworkView>();
  if (!view || !view->isMine()) return;
  // The skin, position, rotation and pose are all taken from the bot while it still exists, before
  // the Destroy below.
  auto skin = root.GetComponentInChildren<randomTexture>(true);
  int skinIndex = skin ? skin->activeTexture : 0;
  if (auto waves = MultiplayerWaveManager::instance.get())
    std::erase_if(waves->aiAlive, [&](const auto& alive) { return alive.get() == &root; });
  platform::vec3 at = transform().position();
  platform::quat facing = transform().rotation();
  std::string ragdollName = RagdollName();
  auto& network = Network::Of(world());
  platform::Ref<platform::GameObject> body;
  // A bot with an empty ragdoll name leaves no body, but is still removed from the living and
  // destroyed.
  if (!ragdollName.empty()) body = network.Instantiate(ragdollName, at, facing);
  if (body) TakePoseOf(*body, root.transform(), platform::vec3(0));
  network.Destroy(root);
  if (!body || !body->GetComponentInChildren<randomTexture>(true)) return;
  if (auto bodyView = body->GetComponent<platform::net::NetworkView>()) protocol::applyNewTexture.Send(*bodyView, skinIndex);
}

}  // namespace game
