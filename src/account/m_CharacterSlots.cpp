/*
 * Builds a list of character buttons for each team from the templates in the resource folders,
 * with ownership and the equipped name kept in the preferences. refresh starts Rebuild, which over
 * several frames clears both lists, gathers the characters and then makes a slot for each. A click
 * goes to Choose, which stores the choice and calls refresh, so the markers are drawn anew from
 * the preferences. Meanwhile Update keeps the default characters in place.
 */
#include "account/m_CharacterSlots.h"

#include <vector>

#include "account/m_CharacterData.h"
#include "core/m_PrefsHandler.h"
#include "platform/field_codec.h"
#include "platform/resources.h"
#include "platform/ui/selectable.h"

namespace game {

namespace {

// What the keys of team 1 and team 2 are called.
struct TeamKeys {
  const char* equipped;  // the equipped character's name
  const char* owned;     // + name: 1 when owned
  const char* folder;
};
// The owned prefix is joined to the name as it stands, space included: "Char1: " and "Player1"
// give the key "Char1: Player1". Changing a prefix would lose what players have stored under it.
const TeamKeys kTeams[2] = {{"Player1", "Char1: ", "Characters/Team1"}, {"Player2", "Char2: ", "Characters/Team2"}};

// A number other than 2 gets the keys of team 1.
const TeamKeys& Keys(int team) { return kTeams[team == 2 ? 1 : 0]; }

// With nothing equipped, the default is equipped and marked as owned. With another character
// equipped, the default is only marked as owned, and only if its key is missing.
void EnsureDefault(const TeamKeys& keys, const std::string& character) {
  const std::string owned = keys.owned + character;
  if (!m_PrefsHandler::HasKey(keys.equipped)) {
    m_PrefsHandler::SetString(keys.equipped, character);
    m_PrefsHandler::SetInt(owned, 1);
  }
  if (!m_PrefsHandler::HasKey(owned)) m_PrefsHandler::SetInt(owned, 1);
}

void DestroyChildren(platform::World& world, const platform::Ref<platform::GameObject>& parent) {
  if (!parent) return;
  // The loop takes the first child until none is left, so it relies on Destroy lowering childCount
  // at once.
  auto& t = parent->transform();
  while (t.childCount() > 0) world.Destroy(t.GetChild(0).gameObject());
}

struct Character {
  std::string name;
  platform::ui::Sprite icon;
};

// The icon, and for an owned character the marker and the label saying whether it is equipped.
void ShowSlot(platform::GameObject& slot, const TeamKeys& keys, const Character& character) {
  auto& t = slot.transform();
  if (t.childCount() > 0)
    if (auto icon = t.GetChild(0).gameObject().GetComponent<platform::ui::Image>()) icon->sprite = character.icon;
  // A slot with fewer than three children simply has no marker.
  auto marker = t.childCount() > 2 ? &t.GetChild(2).gameObject() : nullptr;
  // A character not owned gets its icon and no marker; its label keeps the template's text.
  if (m_PrefsHandler::GetInt(keys.owned + character.name, 0) != 1) {
    if (marker) marker->SetActive(false);
    return;
  }
  // The fallback is the key's own text: with nothing stored for team 1, the character named
  // "Player1" counts as equipped.
  const bool equipped = m_PrefsHandler::GetString(keys.equipped, keys.equipped) == character.name;
  if (marker) marker->SetActive(equipped);
  if (auto label = slot.GetComponentInChildren<platform::ui::Text>(true)) label->text = equipped ? "Equipped" : "Unequipped";
}

}  // namespace

void m_CharacterSlots::Describe(platform::TypeInfo<m_CharacterSlots>& t) {
  t.field("team1_content", &m_CharacterSlots::team1_content)
      .field("team2_content", &m_CharacterSlots::team2_content)
      .field("team_template", &m_CharacterSlots::team_template)
      .field("loadingPan", &m_CharacterSlots::loadingPan)
      .field("playerTeam1", &m_CharacterSlots::playerTeam1)
      .field("playerTeam2", &m_CharacterSlots::playerTeam2)
      .message("refresh", &m_CharacterSlots::refresh);
}
PLATFORM_COMPONENT(m_CharacterSlots);

// Checked each frame, so the defaults return if the preferences are cleared while this component
// is running.
void m_CharacterSlots::Update() {
  EnsureDefault(Keys(1), playerTeam1);
  EnsureDefault(Keys(2), playerTeam2);
}

void m_CharacterSlots::refresh() {
  // One rebuild at a time: an older one would keep adding rows after the newer one cleared the lists.
  StopRoutine(rebuild_);
  rebuild_ = StartRoutine(Rebuild());
}

void m_CharacterSlots::Choose(int team, const std::string& name) {
  const TeamKeys& keys = Keys(team);
  if (m_PrefsHandler::GetInt(keys.owned + name, 0) != 1) m_PrefsHandler::SetInt(keys.owned + name, 1);
  // Must be stored before refresh, as the rebuilt slots read the equipped name back from the
  // preferences.
  m_PrefsHandler::SetString(keys.equipped, name);
  refresh();
}

// One routine, no nested ones, so that stopping it stops all of it.
platform::Routine m_CharacterSlots::Rebuild() {
  // Nothing is destroyed before the next frame, so a click that led here through Choose can finish
  // before its button goes.
  co_await platform::NextFrame();
  if (loadingPan) loadingPan->SetActive(true);
  DestroyChildren(world(), team1_content);
  DestroyChildren(world(), team2_content);

  std::vector<Character> lists[2];
  for (int team = 1; team <= 2; ++team) {
    for (const auto& t : world().resources().LoadAll<platform::Template>(Keys(team).folder)) {
      auto data = t->root().GetComponentInChildren<m_CharacterData>(true);
      // Templates without character data and the one named "Example" get no slot.
      if (data && data->gameObject().name() != "Example")
        lists[team - 1].push_back({data->gameObject().name(), data->Icon});
      // One template per frame, skipped ones included, spreads the work out.
      co_await platform::NextFrame();
    }
  }

  for (int team = 1; team <= 2; ++team) {
    const TeamKeys& keys = Keys(team);
    const platform::Ref<platform::GameObject>& content = team == 1 ? team1_content : team2_content;
    for (const Character& character : lists[team - 1]) {
      // Leaves only this team's loop, so the error is logged once per team rather than once per
      // character, and the loading panel is still hidden at the end.
      if (!content || !team_template) {
        world().log().Error("m_CharacterSlots: no list or button template for team " + std::to_string(team));
        break;
      }
      auto& slot = world().Instantiate(*team_template, &content->transform());
      // Held as a Ref because a frame passes before the button is used, and the slot may be gone
      // by then.
      platform::Ref<platform::GameObject> button = slot;
      ShowSlot(slot, keys, character);
      co_await platform::NextFrame();
      if (auto click = button ? button->GetComponent<platform::ui::Button>() : nullptr) {
        click->onClick.RemoveAllListeners();
        platform::Ref<m_CharacterSlots> self = Self<m_CharacterSlots>();
        // Team and name are captured by value, since the loop's variables no longer exist when the
        // click comes.
        click->onClick.AddListener([self, team, name = character.name](const platform::Args&) {
          if (self) self->Choose(team, name);
        });
      }
      co_await platform::NextFrame();
    }
  }
  // A rebuild stopped by refresh does not get here; the one that replaces it hides the panel.
  if (loadingPan) loadingPan->SetActive(false);
}

}  // namespace game
