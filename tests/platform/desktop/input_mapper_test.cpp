/*
 * Feeds hand-made SDL events to an InputMapper and reads the outcome back through the Input it
 * writes to. The InputMapping tests share one order of calls: Handle takes events as they arrive,
 * BeginFrame turns what has gathered into the state of one frame, and the getters are asked after
 * that. Handle is also given the scale from window points to pixels and the picture's height of
 * 720 pixels, which the mouse position depends on.
 */
#include <gtest/gtest.h>

#include "platform/desktop/input_mapper.h"
#include "platform/desktop/key_names.h"

using namespace platform;
using platform::desktop::InputMapper;
using platform::desktop::KeyName;

namespace {

// All other fields stay zero, so a test can rest only on the type, the key symbol and the repeat
// flag.
SDL_Event Key(SDL_Keycode key, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event Button(Uint8 button, bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

TEST(KeyNames, FollowTheLabelsOfTheUsersLayout) {
  const std::pair<SDL_Keycode, const char*> cases[] = {
      {SDLK_w, "W"},          {SDLK_z, "Z"},           {SDLK_SPACE, "Space"},     {SDLK_LSHIFT, "LeftShift"},
      {SDLK_ESCAPE, "Escape"}, {SDLK_1, "Alpha1"},     {SDLK_0, "Alpha0"},        {SDLK_UP, "UpArrow"},
      {SDLK_TAB, "Tab"},      {SDLK_RETURN, "Return"}, {SDLK_F12, "F12"},         {SDLK_KP_0, "Keypad0"},
      {SDLK_KP_9, "Keypad9"}, {SDLK_LCTRL, "LeftControl"}, {SDLK_PRINTSCREEN, ""},
  };
  for (auto [key, name] : cases) EXPECT_EQ(KeyName(key), name) << name;
}

TEST(InputMapping, KeysAndButtonsReachTheInputLayerOnceEach) {
  Input input;
  InputMapper mapper(input);
  mapper.Handle(Key(SDLK_w, true), {1, 1}, 720);
  mapper.Handle(Key(SDLK_w, true, true), {1, 1}, 720);  // the system's repeat is no new press
  mapper.Handle(Button(SDL_BUTTON_RIGHT, true, 50, 10), {2, 2}, 720);  // a window of half as many points as pixels
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyDown("W"));
  EXPECT_EQ(input.GetAxis("Vertical"), 1);
  // SDL numbers the right button 3, but the input layer calls it 1 and the left one 0.
  EXPECT_TRUE(input.GetMouseButtonDown(1));
  // 50 points times 2 is pixel 100 across; 10 points times 2 is 20 from the top, and 720 - 20 =
  // 700 from the bottom.
  EXPECT_EQ(input.mousePosition(), vec2(100, 700));  // origin at the bottom left

  // W is already held here, so a lone repeat must leave it held without counting as a second
  // press.
  mapper.Handle(Key(SDLK_w, true, true), {1, 1}, 720);
  input.BeginFrame();
  EXPECT_TRUE(input.GetKey("W"));
  EXPECT_FALSE(input.GetKeyDown("W"));

  mapper.Handle(Key(SDLK_w, false), {1, 1}, 720);
  mapper.Handle(Button(SDL_BUTTON_RIGHT, false, 100, 20), {1, 1}, 720);
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyUp("W"));
  EXPECT_TRUE(input.GetMouseButtonUp(1));
}

TEST(InputMapping, APressLetGoBeforeTheNextFrameIsStillOnePress) {
  Input input;
  InputMapper mapper(input);
  mapper.Handle(Button(SDL_BUTTON_LEFT, true, 10, 10), {1, 1}, 720);
  mapper.Handle(Button(SDL_BUTTON_LEFT, false, 10, 10), {1, 1}, 720);
  mapper.Handle(Key(SDLK_e, true), {1, 1}, 720);
  mapper.Handle(Key(SDLK_e, false), {1, 1}, 720);
  // Press and release both came before this frame. The press shows now and the release waits for
  // the next frame, otherwise a quick tap would cancel itself out and go unseen.
  input.BeginFrame();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetKeyDown("E"));
  input.BeginFrame();
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_TRUE(input.GetKeyUp("E"));
  EXPECT_FALSE(input.GetMouseButton(0));
  input.BeginFrame();
  EXPECT_FALSE(input.GetKey("E"));
  EXPECT_FALSE(input.GetKeyUp("E"));
}

TEST(InputMapping, MouseMotionAndWheelBecomeThisFramesAxes) {
  Input input;
  InputMapper mapper(input);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.xrel = 30;
  move.motion.yrel = -10;  // the mouse moved up the screen
  mapper.Handle(move, {1, 1}, 720);
  mapper.Handle(move, {1, 1}, 720);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = -1;
  mapper.Handle(wheel, {1, 1}, 720);
  input.BeginFrame();
  // The two motions add up: 2 * 30 = 60. Vertically 2 * -10 becomes +20, because SDL counts y
  // downwards and the axis upwards.
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 60 * InputMapper::kMouseAxisPerPixel);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), 20 * InputMapper::kMouseAxisPerPixel);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), -InputMapper::kScrollPerNotch);
  // No motion came since the last frame, so the axis has to drop back to 0.
  input.BeginFrame();
  EXPECT_EQ(input.GetAxis("Mouse X"), 0);
}

TEST(InputMapping, LosingTheFocusLetsGoOfEverythingHeld) {
  Input input;
  InputMapper mapper(input);
  mapper.Handle(Key(SDLK_LSHIFT, true), {1, 1}, 720);
  mapper.Handle(Button(SDL_BUTTON_LEFT, true, 0, 0), {1, 1}, 720);
  // The key and the button must be held in a frame of their own first, so that losing the focus
  // has something to let go of.
  input.BeginFrame();
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  mapper.Handle(focus, {1, 1}, 720);
  // Releases that arrive later, in another window, find nothing held.
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyUp("LeftShift"));
  EXPECT_FALSE(input.GetMouseButton(0));
}

}  // namespace
