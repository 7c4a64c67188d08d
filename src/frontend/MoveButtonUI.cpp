/*
 * Lets the player drag a touch button in edit mode and keeps its place in the preferences. Start
 * notes the scene's position before a stored one can replace it, and LateUpdate then writes pos to
 * the rectangle every frame, so a move has to go through pos to last.
 */
#include "frontend/MoveButtonUI.h"

#include "frontend/EditControlsHandler.h"
#include "platform/field_codec.h"

namespace game {

void MoveButtonUI::Describe(platform::TypeInfo<MoveButtonUI>& t) {
  t.message("ResetControlPos", &MoveButtonUI::ResetControlPos);
}
PLATFORM_COMPONENT(MoveButtonUI);

void MoveButtonUI::Awake() {
  touchButton = GetComponent<platform::TouchButton>();
  rectT = GetComponent<platform::ui::RectTransform>();
}

void MoveButtonUI::Start() {
  if (!rectT) return;
  originalPos = platform::vec3(rectT->localPosition(), 0);
  pos = StoredPos();
}

platform::vec2 MoveButtonUI::StoredPos() const {
  auto& prefs = world().prefs();
  // X alone tells whether a place is stored, which works because X and Y are written and deleted
  // together.
  if (!prefs.HasKey(Key("X"))) return {originalPos.x, originalPos.y};
  return {prefs.GetFloat(Key("X")), prefs.GetFloat(Key("Y"))};
}

void MoveButtonUI::LateUpdate() {
  if (!touchButton || !rectT) return;
  touchButton->hideIfTouchScreenInactive = false;
  const bool editing = EditControlsHandler::editMode;
  // On the first frame after editing the stored place is read again, since another button of the
  // same name may have written it under the same keys.
  if (wasEditing_ && !editing) pos = StoredPos();
  wasEditing_ = editing;
  pressed = editing && touchButton->pressed();
  if (editing) {
    touchButton->pressBindingEnabled = false;
    if (pressed) {
      timePressed += world().time().deltaTime();
      // The pivot jumps under the finger.
      pos = rectT->localPosition() + rectT->ScreenPointToLocalPoint(touchButton->touchPosition());
      move = true;
      world().prefs().SetFloat(Key("X"), pos.x);
      world().prefs().SetFloat(Key("Y"), pos.y);
    } else {
      move = false;
      timePressed = 0;
    }
  } else {
    touchButton->pressBindingEnabled = true;
  }
  rectT->SetLocalPosition(pos);
}

void MoveButtonUI::ResetControlPos() {
  pos = {originalPos.x, originalPos.y};
  world().prefs().DeleteKey(Key("X"));
  world().prefs().DeleteKey(Key("Y"));
}

void ResetControlsUI::Describe(platform::TypeInfo<ResetControlsUI>& t) {
  t.message("ResetControls", &ResetControlsUI::ResetControls);
}
PLATFORM_COMPONENT(ResetControlsUI);

void ResetControlsUI::ResetControls() {
  for (const auto& button : world().FindObjectsOfType<MoveButtonUI>())
    if (button) button->ResetControlPos();
}

}  // namespace game
