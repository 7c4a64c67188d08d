/*
 * Turns key states set by a driver into per-frame answers for the game. Drivers write next_ and
 * tapped_; BeginFrame compares next_ with held_ to find the presses and releases, and the getters
 * then read held_, down_ and up_, which stay fixed until the next BeginFrame. Mouse and on-screen
 * buttons live in the same sets under the prefixes "mouse:" and "touch:", so one path serves them
 * all.
 */
#include "platform/input.h"

namespace platform {

namespace {
std::string MouseKey(int button) { return "mouse:" + std::to_string(button); }
}  // namespace

bool Input::GetKey(std::string_view key) const { return held_.contains(key); }
bool Input::GetKeyDown(std::string_view key) const { return down_.contains(key); }
bool Input::GetKeyUp(std::string_view key) const { return up_.contains(key); }
bool Input::GetMouseButton(int button) const { return GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) const { return GetKeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) const { return GetKeyUp(MouseKey(button)); }
bool Input::GetButton(std::string_view button) const { return GetKey(ButtonKey(button)); }
bool Input::GetButtonDown(std::string_view button) const { return GetKeyDown(ButtonKey(button)); }
bool Input::GetButtonUp(std::string_view button) const { return GetKeyUp(ButtonKey(button)); }

vec2 Input::GetJoystick(std::string_view joystick) const {
  auto it = joysticks_.find(joystick);
  return it == joysticks_.end() ? vec2(0) : it->second;
}

float Input::GetAxis(std::string_view axis) const {
  // A driver's value wins over keys and mouse motion, even when it is 0.
  if (auto it = axisOverride_.find(axis); it != axisOverride_.end()) return it->second;
  auto keys = [this](const char* neg, const char* pos, const char* negAlt, const char* posAlt) {
    float v = 0;
    // A direction counts once however many of its keys are held: D with RightArrow gives 1, A with
    // D gives 0.
    if (GetKey(pos) || GetKey(posAlt)) v += 1;
    if (GetKey(neg) || GetKey(negAlt)) v -= 1;
    return v;
  };
  bool zqsd = movementKeys_ == MovementKeys::ZQSD;
  if (axis == "Horizontal") return keys(zqsd ? "Q" : "A", "D", "LeftArrow", "RightArrow");
  if (axis == "Vertical") return keys("S", zqsd ? "Z" : "W", "DownArrow", "UpArrow");
  if (axis == "Mouse X") return frameMouse_.x;
  if (axis == "Mouse Y") return frameMouse_.y;
  if (axis == "Mouse ScrollWheel") return frameScroll_;
  return 0;
}

void Input::SetKey(std::string_view key, bool held) {
  std::string name(key);
  if (held) next_.insert(name);
  // Pressed and let go between two frames (a quick click on a slow frame): still a press, held for one frame.
  else if (next_.contains(name) && !held_.contains(name)) tapped_.insert(name);
  else next_.erase(name);
}

void Input::Tap(std::string_view key) {
  // next_ makes the key held at the coming BeginFrame, and tapped_ takes it out of next_ there, so
  // the frame after reports it up.
  next_.insert(std::string(key));
  tapped_.insert(std::string(key));
}

void Input::SetMouseButton(int button, bool held) { SetKey(MouseKey(button), held); }
void Input::TapMouseButton(int button) { Tap(MouseKey(button)); }
void Input::SetAxis(std::string_view axis, float value) { axisOverride_[std::string(axis)] = value; }
void Input::ClearAxis(std::string_view axis) { axisOverride_.erase(std::string(axis)); }

void Input::ReleaseAll() {
  // held_ is left alone, so the next BeginFrame still reports the held keys as released.
  next_.clear();
  tapped_.clear();
  axisOverride_.clear();
  joysticks_.clear();
}

void Input::BeginFrame() {
  down_.clear();
  up_.clear();
  // Both comparisons need the previous frame's held_, so they come before it is replaced.
  for (const auto& k : next_)
    if (!held_.contains(k)) down_.insert(k);
  for (const auto& k : held_)
    if (!next_.contains(k)) up_.insert(k);
  held_ = next_;
  // A tap is held for this frame only.
  for (const auto& k : tapped_) next_.erase(k);
  tapped_.clear();
  // Motion adds up between frames and is moved out here, so a movement counts in one frame only.
  frameMouse_ = mouseDelta_;
  mouseDelta_ = vec2(0);
  frameScroll_ = scroll_;
  scroll_ = 0;
}

}  // namespace platform
