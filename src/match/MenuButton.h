#pragma once
// The button through which nearly every menu acts: a press animation, the selection colour of its radio
// group (its kind), an optional click of itself when a menu scene starts, and one fixed action.

#include <string>

#include "match/ButtonAction.h"
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/ui/pointer.h"

namespace game {

class MenuButton : public platform::Behaviour, public platform::ui::PointerHandler {
 public:
  ButtonAction action = ButtonAction::None;
  platform::Color NormalColor = platform::Color::White();  // the image's colour when the button is created
  // Opaque white when the scene leaves it transparent.
  platform::Color SelectedColor = platform::Color::Clear();
  platform::Color curColor = platform::Color::White();  // what the image fades to
  std::string kind;  // the radio group; "spEnemy" marks the single-player enemy buttons
  // Select and click this button when its scene starts; others may set it before then.
  bool SetSelectedOnStart = false;
  platform::vec3 originalScale{1};
  bool joinedTeamOnce = false;  // this team button has shown the find-the-objects display

  static void Describe(platform::TypeInfo<MenuButton>& t);
  void Awake() override;
  void Start() override;
  void Update() override;

  uint32_t pointerEvents() const override { return platform::ui::kPointerClick; }
  void OnPointerClick(const platform::ui::PointerEventData&) override { Click(true); }

  void SetButtonSelected() { curColor = SelectedColor; }
  void SetButtonUnSelected() { curColor = NormalColor; }

 private:
  // A real click comes from the player; the start click does not reload the menu it starts in.
  void Click(bool real);
  bool StartsSelected() const;
  void Run(bool real);
  static void ShowLoadingOverlay();

  // Online: regions, the in-match screens and teams, the weapon row.
  void JoinRegion(const char* label, const char* region);
  void ChangeTeam();
  void LeaveMatch();
  void JoinTeam();
  void SwapWeapon();
  void LogOut();

  // Offline: the set-up menu's choices, its start, and the campaign's next map.
  void ChooseEnemy(const std::string& enemy, bool real);
  void ChooseMode(const std::string& mode, const char* lockedText, bool real);
  void LoadMapSp();
  void ContinueToNextMap();
};

}  // namespace game
