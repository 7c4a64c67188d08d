#pragma once
// The options panel of the menus and maps: quality, shadows, fog, volume and
// look sensitivity, each kept under a plain key of the preferences store and
// applied again when the next scene's panel starts. Quality and volume are
// also written under the game settings' own keys, so the two never disagree.

#include "platform/behaviour.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/selectable.h"

namespace game {

class OptionsPanel : public platform::Behaviour {
 public:
  platform::Ref<platform::ui::Slider> audioslider;
  platform::Ref<platform::ui::Slider> mousesenseslider;
  platform::Ref<platform::ui::Dropdown> dropdownquality;
  platform::Ref<platform::ui::Toggle> shadowstoggle;
  platform::Ref<platform::ui::Toggle> fogtoggle;
  bool fogTrue = false;  // fog on while nothing is stored

  void Start() override;

  // Handlers bound to the panel's controls.
  virtual void FogChangedboolean();
  void mousesenschanged();
  void DropDownChange();
  void ShadowsChangedboolean();
  void ChangeVolume();
  void Load();
  void Save();

 protected:
  template <class T>
  static void DescribePanel(platform::TypeInfo<T>& t);
  // What the panel sets up before the common settings.
  virtual void StartFirst() {}
  // "ShadowsS" while nothing is stored.
  virtual bool shadowsByDefault() const { return false; }
};

}  // namespace game
