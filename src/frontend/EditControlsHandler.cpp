/*
 * Switches the scene between playing and editing in one call, setting the shared flag and both
 * groups of objects together. Awake calls it with false, so play starts in the normal state
 * however the scene was saved.
 */
#include "frontend/EditControlsHandler.h"

#include "platform/field_codec.h"

namespace game {

void EditControlsHandler::Describe(platform::TypeInfo<EditControlsHandler>& t) {
  t.field("toDisableCanvas", &EditControlsHandler::toDisableCanvas)
      .field("toEnable", &EditControlsHandler::toEnable)
      .field("toDisable", &EditControlsHandler::toDisable)
      .message("EditMode", &EditControlsHandler::EditMode);
}
PLATFORM_COMPONENT(EditControlsHandler);

void EditControlsHandler::EditMode(bool edit) {
  editMode = edit;
  // Only the canvas component is switched off; its object stays active.
  for (const auto& canvas : toDisableCanvas)
    if (canvas) canvas->SetEnabled(!edit);
  for (const auto& object : toEnable)
    if (object) object->SetActive(edit);
  for (const auto& object : toDisable)
    if (object) object->SetActive(!edit);
}

}  // namespace game
