#pragma once
// Keys, mouse, axes, on-screen buttons and joysticks, and the cursor, as the
// game reads them; a driver (the window, or a test's script) sets the state.
//
// Keys are named as "W", "Space", "LeftShift", "Escape", "Tab", "Return",
// "Alpha1".."Alpha9", "UpArrow"...; an unknown name is simply never pressed.
// "Horizontal" and "Vertical" follow A/D and W/S (Q/D and Z/S with the ZQSD
// layout) and the arrows, unless the driver sets them; "Mouse X", "Mouse Y" and "Mouse ScrollWheel" are this
// frame's motion. Axes are raw: no smoothing.

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace platform {

enum class CursorLockMode { None, Locked, Confined };

// Which letter keys drive "Horizontal" and "Vertical": W A S D, or Z Q S D on French keyboards.
enum class MovementKeys { WASD, ZQSD };

class Input {
 public:
  // What the game reads; the same for every fixed step of a frame.
  bool GetKey(std::string_view key) const;
  bool GetKeyDown(std::string_view key) const;
  bool GetKeyUp(std::string_view key) const;
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  float GetAxis(std::string_view axis) const;
  float GetAxisRaw(std::string_view axis) const { return GetAxis(axis); }
  vec2 mousePosition() const { return mousePosition_; }
  // On-screen touch controls by name.
  bool GetButton(std::string_view button) const;
  bool GetButtonDown(std::string_view button) const;
  bool GetButtonUp(std::string_view button) const;
  vec2 GetJoystick(std::string_view joystick) const;
  bool anyKeyDown() const { return !down_.empty(); }

  CursorLockMode cursorLock() const { return lock_; }
  void SetCursorLock(CursorLockMode mode) { lock_ = mode; }
  bool cursorVisible() const { return cursorVisible_; }
  MovementKeys movementKeys() const { return movementKeys_; }
  void SetMovementKeys(MovementKeys keys) { movementKeys_ = keys; }
  void SetCursorVisible(bool visible) { cursorVisible_ = visible; }

  // Driving: state set now is what the next frame sees.
  void SetKey(std::string_view key, bool held);
  void Hold(std::string_view key) { SetKey(key, true); }
  void Release(std::string_view key) { SetKey(key, false); }
  // Down for exactly one frame.
  void Tap(std::string_view key);
  void SetMouseButton(int button, bool held);
  void TapMouseButton(int button);
  void SetAxis(std::string_view axis, float value);  // overrides the keys until cleared
  void ClearAxis(std::string_view axis);
  void MoveMouse(float dx, float dy) { mouseDelta_ += vec2(dx, dy); }
  void Scroll(float amount) { scroll_ += amount; }
  void SetMousePosition(vec2 p) { mousePosition_ = p; }
  void SetButton(std::string_view button, bool held) { SetKey(ButtonKey(button), held); }
  void TapButton(std::string_view button) { Tap(ButtonKey(button)); }
  void SetJoystick(std::string_view joystick, vec2 value) { joysticks_[std::string(joystick)] = value; }
  void ReleaseAll();

  // Called by the world at the start of each frame.
  void BeginFrame();

 private:
  static std::string ButtonKey(std::string_view button) { return "touch:" + std::string(button); }

  std::set<std::string, std::less<>> next_, held_, down_, up_, tapped_;
  std::map<std::string, float, std::less<>> axisOverride_;
  std::map<std::string, vec2, std::less<>> joysticks_;
  vec2 mouseDelta_{0}, frameMouse_{0};
  float scroll_ = 0, frameScroll_ = 0;
  vec2 mousePosition_{0};
  CursorLockMode lock_ = CursorLockMode::None;
  bool cursorVisible_ = true;
  MovementKeys movementKeys_ = MovementKeys::WASD;
};

}  // namespace platform
