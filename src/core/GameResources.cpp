/*
 * Keeps the progression state and turns each kill into experience, a streak text and sounds. Awake
 * seeds the switches, publishes the instance and loads the badges; Update then runs the streak
 * clock. GetExp credits the account first and announces the streak second, and both steps can show
 * the rank-up object and play the level-up clip. The switches live only in the preferences, so
 * each read goes back to the stored string.
 */
#include "core/GameResources.h"

#include <array>
#include <string>

#include "account/Authentication.h"
#include "core/Audio.h"
#include "core/PopupInfoMessage.h"
#include "frontend/TouchControls.h"
#include "match/RoomMultiplayerMenu.h"
#include "net/RoomProtocol.h"
#include "platform/field_codec.h"
#include "platform/net/network.h"
#include "platform/resources.h"

namespace game {

namespace {

// Shown for the streak positions 0 to 9; later kills of a streak are not announced.
constexpr std::array<const char*, 10> kStreakTexts = {
    "First Blood!", "Double Kill!", "Triple Kill!", "Killing Spree!", "Mega Kill!",
    "Ultra Kill!",  "Whicked Sick!", "Monster Kill!", "Holly Shit!",  "RAMPAGE!",
};

// Plain keys: these switches are shared with settings that predate the prefixed keys.
bool ReadSwitch(const char* key) { return platform::World::Current().prefs().GetString(key) == "True"; }
void WriteSwitch(const char* key, bool on) { platform::World::Current().prefs().SetString(key, on ? "True" : "False"); }

void ShowAnnouncement(const char* text) {
  if (auto popup = PopupInfoMessage::instance.get()) popup->ShowMessage(text, platform::Color::Red());
}

}  // namespace

void GameResources::Describe(platform::TypeInfo<GameResources>& t) {
  t.field("baseExp", &GameResources::baseExp)
      .field("ExpForKill", &GameResources::ExpForKill)
      .field("GameWeapons", &GameResources::GameWeapons)
      .field("GameVehicles", &GameResources::GameVehicles)
      .field("OutOfPerimeterSeconds", &GameResources::OutOfPerimeterSeconds)
      .field("levelUpClip", &GameResources::levelUpClip)
      .field("KillSpreeClips", &GameResources::KillSpreeClips);
}

void GameResources::Awake() {
  // One missing key is enough to turn both switches on, which also replaces a value already stored
  // for the other.
  auto& prefs = world().prefs();
  if (!prefs.HasKey("Autofire") || !prefs.HasKey("Autorun")) {
    autofire(true);
    autorun(true);
  }
  instance = Self<GameResources>();
  world().DontDestroyOnLoad(gameObject());

  Ranks.clear();
  for (int level = 1; level <= kMaxLevel; ++level) {
    std::string path = "icons/" + std::to_string(level);
    auto icon = world().resources().Load<platform::Texture>(path);
    if (!icon) world().log().Error("GameResources: no rank badge \"" + path + "\"");
    // A level whose badge failed to load still gets its entry, with an empty icon, so the entry
    // for a level stays at index level minus one.
    Ranks.push_back({level, icon});
  }
}

void GameResources::Update() { KillingSpreeTimer += world().time().deltaTime(); }

// The streak is announced even when there is no account to credit, since AddExperience only logs
// that and returns.
void GameResources::GetExp(float exp) {
  AddExperience(exp);
  AnnounceStreak();
}

// The threshold is baseExp times the level, and reaching it exactly is not enough. With baseExp
// 1.5 at level 4 it is 6: experience 5 plus 1 is stored as 6, while 5 plus 2 raises the level to 5
// and leaves the experience at 5. One call raises the level by one at most.
void GameResources::AddExperience(float exp) {
  auto auth = Authentication::instance.get();
  if (!auth || !auth->MyAccount) {
    world().log().Error("GetExp: there is no current account to credit");
    return;
  }
  Account& account = *auth->MyAccount;
  int level = account.level();
  float total = account.experience() + exp;
  if (total <= baseExp * static_cast<float>(level)) {
    account.experience(total);
    return;
  }
  // The gain that reaches a new level buys the level and is not kept; past the top level it is lost.
  if (level >= kMaxLevel) return;
  ShowRankUp();
  Play(levelUpClip);
  // Raised before the property is sent, because that reads the new level back from the account.
  account.level(level + 1);
  // Others read the badge from this property; outside a room there is nobody to tell.
  auto& client = platform::net::Network::Of(world()).client();
  if (client.InRoom()) client.SetLocalPlayerProperties({{protocol::player::level, account.level()}});
}

// A kill more than 30 seconds after the last one restarts the streak at position 0 and leaves the
// multiplier at 1. The next kill within the window takes position 1, "Double Kill!", and leaves it
// at 2. From position 10 on nothing is shown or played, but the clock still restarts, so the
// streak goes on.
void GameResources::AnnounceStreak() {
  auto manager = RoomMultiplayerMenu::instance.get();
  bool gunGame = manager && manager->gameMode == protocol::mode::GunGame;
  if (KillingSpreeTimer > kKillStreakWindow) {
    if (gunGame) {
      // The weapon ladder marks a kill after a pause like a rank-up and keeps the streak where it was.
      ShowRankUp();
      Play(levelUpClip);
      KillingSpreeTimer = 0;
      return;
    }
    killingSpreeMultiplier = 1;
    Play(KillSpreeClips.empty() ? nullptr : KillSpreeClips[0]);
    ShowAnnouncement(kStreakTexts[0]);
  } else {
    int position = killingSpreeMultiplier++;
    if (position >= 0 && position < static_cast<int>(kStreakTexts.size())) {
      if (gunGame) {
        ShowRankUp();
        // The clip list comes from the scene and may be shorter than the texts; the text is then
        // shown without a sound.
        Play(levelUpClip);
      } else if (position < static_cast<int>(KillSpreeClips.size())) {
        Play(KillSpreeClips[static_cast<size_t>(position)]);
      }
      ShowAnnouncement(kStreakTexts[static_cast<size_t>(position)]);
    }
  }
  KillingSpreeTimer = 0;
}

void GameResources::ShowRankUp() {
  auto manager = RoomMultiplayerMenu::instance.get();
  if (manager && manager->rankUpText) manager->rankUpText->SetActive(true);
}

void GameResources::Play(const platform::Ref<platform::AudioClip>& clip) {
  if (auto audio = Audio::instance.get()) audio->PlaySound(clip, 1, transform().position());
}

// The search stops at the first entry of that level. The result is null when Ranks is empty or the
// fallback badge itself did not load, so callers must allow for that.
platform::Ref<platform::Texture> GameResources::GetRankSpriteByLevel(int level) const {
  for (const auto& rank : Ranks)
    if (rank.level == level) {
      if (rank.rankIco) return rank.rankIco;
      break;
    }
  return Ranks.empty() ? nullptr : Ranks.front().rankIco;
}

bool GameResources::autofire() const { return ReadSwitch("Autofire"); }
void GameResources::autofire(bool value) { WriteSwitch("Autofire", value); }
bool GameResources::autorun() const { return ReadSwitch("Autorun"); }
void GameResources::autorun(bool value) { WriteSwitch("Autorun", value); }

void GameResources::CursorLocked(bool value) {
  // On-screen controls in a window need the pointer to reach them.
  const bool lock = value && !TouchControls::OnDesktop(world());
  world().input().SetCursorLock(lock ? platform::CursorLockMode::Locked : platform::CursorLockMode::None);
  world().input().SetCursorVisible(!lock);
  // Keeps what was asked for, not what was applied: with on-screen controls on a desktop,
  // CursorLocked() returns true while the pointer is free.
  m_cursorLocked = value;
}

PLATFORM_COMPONENT(GameResources);

}  // namespace game
