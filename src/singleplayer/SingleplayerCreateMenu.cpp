/*
 * Drives the custom set-up menu on top of the shared SingleplayerMenu code: Awake prepares the
 * unlock lists and choices, Start reads the limit texts, and SetWeapons trades the player's
 * loadout for a fixed one.
 */
#include "singleplayer/SingleplayerCreateMenu.h"

#include <algorithm>

#include "core/GameResources.h"
#include "match/ConnectMenu.h"
#include "platform/field_codec.h"

namespace game {

namespace {

constexpr size_t kCatalogueWeapons = 3;
constexpr size_t kKeptSlot = 3;

}  // namespace

void SingleplayerCreateMenu::Describe(platform::TypeInfo<SingleplayerCreateMenu>& t) {
  DescribeMenu(t);
  t.message("SetWeapons", &SingleplayerCreateMenu::SetWeapons);
}
PLATFORM_COMPONENT(SingleplayerCreateMenu);

void SingleplayerCreateMenu::Awake() { CreateInSetUpScene(); }

void SingleplayerCreateMenu::Start() { SetMatchValuesInit(); }

void SingleplayerCreateMenu::SetWeapons() {
  auto settings = ConnectMenu::instance.get();
  auto resources = GameResources::instance.get();
  if (!settings || !resources) return;
  const auto& catalogue = resources->GameWeapons;
  settings->oldLoadout.clear();
  for (const auto& weapon : settings->Loadout) {
    // The catalogue's own entry is stored where the name matches; a weapon it does not list is
    // kept as it is.
    auto entry = std::find_if(catalogue.begin(), catalogue.end(), [&](const Weapon& w) { return w.Name == weapon.Name; });
    settings->oldLoadout.push_back(entry != catalogue.end() ? *entry : weapon);
  }
  // The minimum covers a catalogue of fewer than three weapons, which is then taken whole.
  std::vector<Weapon> loadout(catalogue.begin(), catalogue.begin() + std::min(kCatalogueWeapons, catalogue.size()));
  if (settings->oldLoadout.size() > kKeptSlot) loadout.push_back(settings->oldLoadout[kKeptSlot]);
  settings->Loadout = loadout;
}

}  // namespace game
