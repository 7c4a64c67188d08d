/*
 * Opens the level buttons up to the stored progress and disables the rest. Two parallel tables,
 * one of names and one of member pointers, let the code treat the separate button fields as one
 * indexed list. Describe walks both to register the fields, and Start walks the pointers to set
 * each button's state.
 */
#include "singleplayer/LevelManagerLock.h"

#include "platform/field_codec.h"

namespace game {

namespace {

// Entry i names the button at entry i of Buttons(), so both tables must keep the same order. A
// level added to kLevels without a name here would leave a null pointer at the end.
constexpr const char* kNames[LevelManagerLock::kLevels] = {
    "L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9", "L10",
    "L11", "L12", "L13", "L14", "L15", "L16", "L17", "L18", "L19", "L20",
    "L21", "L22", "L23", "L24", "L25", "L26", "L27", "L28", "L29", "L30",
    "L31", "L32", "L33", "L34", "L35", "L36", "L37", "L38", "L39", "L40",
    "L41", "L42", "L43", "L44", "L45", "L46", "L47", "L48", "L49", "L50",
    "L51", "L52", "L53", "L54", "L55", "L56", "L57", "L58", "L59", "L60",
    "L61", "L62", "L63", "L64", "L65", "L66", "L67", "L68", "L69", "L70",
    "L71", "L72", "L73", "L74", "L75", "L76", "L77", "L78", "L79", "L80",
};

}  // namespace

const std::array<platform::Ref<platform::ui::Button> LevelManagerLock::*, LevelManagerLock::kLevels>&
LevelManagerLock::Buttons() {
  // Pointers to members belong to the class and not to an object, so one table, built on the first
  // call, serves every instance.
  static const std::array<platform::Ref<platform::ui::Button> LevelManagerLock::*, kLevels> buttons{
      &LevelManagerLock::L1, &LevelManagerLock::L2, &LevelManagerLock::L3, &LevelManagerLock::L4, &LevelManagerLock::L5, &LevelManagerLock::L6, &LevelManagerLock::L7, &LevelManagerLock::L8,
      &LevelManagerLock::L9, &LevelManagerLock::L10, &LevelManagerLock::L11, &LevelManagerLock::L12, &LevelManagerLock::L13, &LevelManagerLock::L14, &LevelManagerLock::L15, &LevelManagerLock::L16,
      &LevelManagerLock::L17, &LevelManagerLock::L18, &LevelManagerLock::L19, &LevelManagerLock::L20, &LevelManagerLock::L21, &LevelManagerLock::L22, &LevelManagerLock::L23, &LevelManagerLock::L24,
      &LevelManagerLock::L25, &LevelManagerLock::L26, &LevelManagerLock::L27, &LevelManagerLock::L28, &LevelManagerLock::L29, &LevelManagerLock::L30, &LevelManagerLock::L31, &LevelManagerLock::L32,
      &LevelManagerLock::L33, &LevelManagerLock::L34, &LevelManagerLock::L35, &LevelManagerLock::L36, &LevelManagerLock::L37, &LevelManagerLock::L38, &LevelManagerLock::L39, &LevelManagerLock::L40,
      &LevelManagerLock::L41, &LevelManagerLock::L42, &LevelManagerLock::L43, &LevelManagerLock::L44, &LevelManagerLock::L45, &LevelManagerLock::L46, &LevelManagerLock::L47, &LevelManagerLock::L48,
      &LevelManagerLock::L49, &LevelManagerLock::L50, &LevelManagerLock::L51, &LevelManagerLock::L52, &LevelManagerLock::L53, &LevelManagerLock::L54, &LevelManagerLock::L55, &LevelManagerLock::L56,
      &LevelManagerLock::L57, &LevelManagerLock::L58, &LevelManagerLock::L59, &LevelManagerLock::L60, &LevelManagerLock::L61, &LevelManagerLock::L62, &LevelManagerLock::L63, &LevelManagerLock::L64,
      &LevelManagerLock::L65, &LevelManagerLock::L66, &LevelManagerLock::L67, &LevelManagerLock::L68, &LevelManagerLock::L69, &LevelManagerLock::L70, &LevelManagerLock::L71, &LevelManagerLock::L72,
      &LevelManagerLock::L73, &LevelManagerLock::L74, &LevelManagerLock::L75, &LevelManagerLock::L76, &LevelManagerLock::L77, &LevelManagerLock::L78, &LevelManagerLock::L79, &LevelManagerLock::L80,
  };
  return buttons;
}

void LevelManagerLock::Describe(platform::TypeInfo<LevelManagerLock>& t) {
  // Pairs name and field by position: index 0 ties "L1" to the member L1.
  for (int i = 0; i < kLevels; ++i) t.field(kNames[i], Buttons()[static_cast<size_t>(i)]);
}
PLATFORM_COMPONENT(LevelManagerLock);

// Progress is read once here, so a later change to the preference does not reach the buttons until
// Start runs again.
void LevelManagerLock::Start() {
  // A plain key: 0, when absent, opens the first level.
  levelPassed = world().prefs().GetInt("LevelPassed");
  // Any number outside the page opens only the first level.
  int open = levelPassed >= 1 && levelPassed <= kLevels ? levelPassed : 1;
  // The index is zero-based, so open = 3 enables indices 0 to 2, which are L1 to L3. A stored 80
  // enables L80 as well, while -1 leaves just L1. Unassigned buttons are skipped.
  for (int i = 0; i < kLevels; ++i)
    if (const auto& button = this->*Buttons()[static_cast<size_t>(i)]) button->interactable = i < open;
}

}  // namespace game
