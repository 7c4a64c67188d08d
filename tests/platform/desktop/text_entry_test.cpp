/*
 * Sends hand-made SDL text and key events through TextEntry into a test world and watches the text
 * of one InputField, before it has the focus, while it has it and after Return has ended the edit.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/desktop/text_entry.h"
#include "platform/test_world.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_system.h"

using namespace platform;

namespace {

SDL_Event Typed(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The event starts zeroed and its last byte is never written, so the text stays terminated.
  std::strncpy(e.text.text, text, sizeof e.text.text - 1);
  return e;
}

SDL_Event Pressed(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  return e;
}

TEST(TextEntry, TypesIntoTheFocusedFieldOnlyAndEndsTheEditOnReturn) {
  TestWorld world;
  world.Load("tests/ui/widgets");
  world.StepFrames(1);
  auto& ui = world.system<ui::UiSystem>();
  auto& name = *world.Find("Name")->GetComponent<ui::InputField>();
  desktop::TextEntry entry;

  entry.Handle(world, Typed("x"));
  EXPECT_EQ(name.text(), "") << "nothing has the focus";

  // Typing nothing gives the field the focus and leaves its text empty.
  ASSERT_TRUE(ui.Type("Name", ""));
  for (const char* t : {"Zo", "\xc3\xab"}) entry.Handle(world, Typed(t));  // "Zoë"
  EXPECT_EQ(name.text(), "Zo\xc3\xab");
  entry.Handle(world, Pressed(SDLK_BACKSPACE));
  EXPECT_EQ(name.text(), "Zo") << "Backspace takes off a whole character";
  entry.Handle(world, Pressed(SDLK_RETURN));
  EXPECT_FALSE(name.isFocused());
  entry.Handle(world, Typed("!"));
  EXPECT_EQ(name.text(), "Zo");
}

}  // namespace
