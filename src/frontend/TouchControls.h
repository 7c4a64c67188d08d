#pragma once
// Whether the on-screen controls show: on a touch screen, or wherever the player switched them on in
// the options. The copy on the controls shows or hides them; the copy on the options' switch keeps the
// choice under the plain key "TouchControls" and tells every copy of the scene. Like the HUD, they go while
// an end screen is up.

#include "platform/behaviour.h"
#include "platform/ui/selectable.h"

namespace game {

class TouchControls : public platform::Behaviour {
 public:
  static constexpr const char* kKey = "TouchControls";

  platform::Ref<platform::GameObject> controls;  // the on-screen buttons, shown or hidden by the choice
  platform::Ref<platform::ui::Toggle> toggle;    // the options' switch
  bool followChoice = true;                      // off where only the layout editor shows the controls

  static void Describe(platform::TypeInfo<TouchControls>& t);
  void Start() override;
  void Update() override;
  // The switch's handler.
  void Switched();

  // The player's choice, else whether this is a touch screen.
  static bool Chosen(platform::World& world);
  // Switched on in a window played with a mouse: the cursor stays free to reach the buttons, a click on one
  // works that button alone, and the view turns while the mouse is dragged over it, as a finger turns it.
  static bool OnDesktop(platform::World& world);
  // In that mode, whether the held mouse press went to the view rather than to a control.
  static bool DraggingTheView(platform::World& world);
  // In that mode, whether the held mouse press holds an on-screen button that fires.
  static bool HoldingTheTrigger(platform::World& world);

 private:
  void Apply();
};

}  // namespace game
