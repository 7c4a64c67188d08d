/*
 * Routes SDL typing and key events to the input field that currently has the focus, and keeps
 * SDL's text input mode in step with that focus. Both entry points look the focus up afresh, so no
 * field is held between calls.
 */
#include "platform/desktop/text_entry.h"

#include "platform/ui/input_field.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"

namespace platform::desktop {

namespace {

Ref<ui::InputField> Focused(World& world) {
  auto* ui = world.findSystem<ui::UiSystem>();
  return ui ? ui->focused() : nullptr;
}

// A three-byte character (E2 82 AC) loses AC and 82 in the loop and E2 in the last pop; an ASCII
// letter skips the loop. Empty text comes back empty.
std::string WithoutLastCharacter(std::string text) {
  // Step back over UTF-8 continuation bytes to the start of the last character.
  while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
  if (!text.empty()) text.pop_back();
  return text;
}

}  // namespace

void TextEntry::Handle(World& world, const SDL_Event& event) {
  Ref<ui::InputField> field = Focused(world);
  if (!field) return;
  if (event.type == SDL_TEXTINPUT) {
    field->Append(event.text.text);
  } else if (event.type == SDL_KEYDOWN) {
    SDL_Keycode key = event.key.keysym.sym;
    if (key == SDLK_BACKSPACE) field->SetText(WithoutLastCharacter(field->text()));
    else if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && !event.key.repeat) field->DeactivateInputField();
  }
}

void TextEntry::Update(World& world) {
  bool wanted = static_cast<bool>(Focused(world));
  if (wanted == active_) return;
  if (wanted) SDL_StartTextInput();
  else SDL_StopTextInput();
  active_ = wanted;
}

}  // namespace platform::desktop
