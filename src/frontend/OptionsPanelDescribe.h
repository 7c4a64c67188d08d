/*
 * Registers the shared panel members with the type description of the panel class that asks for
 * it.
 */
#pragma once
// The fields and handlers every options panel shares, for the sources that describe one.

#include "frontend/OptionsPanel.h"
#include "platform/field_codec.h"

namespace game {

// OptionsPanel.h only declares this template, so a source that calls it needs this definition to
// instantiate it. Naming members through T picks up a derived panel's own FogChangedboolean.
template <class T>
void OptionsPanel::DescribePanel(platform::TypeInfo<T>& t) {
  t.field("audioslider", &T::audioslider)
      .field("mousesenseslider", &T::mousesenseslider)
      .field("dropdownquality", &T::dropdownquality)
      .field("shadowstoggle", &T::shadowstoggle)
      .field("fogtoggle", &T::fogtoggle)
      .field("fogTrue", &T::fogTrue)
      .message("FogChangedboolean", &T::FogChangedboolean)
      .message("mousesenschanged", &T::mousesenschanged)
      .message("DropDownChange", &T::DropDownChange)
      .message("ShadowsChangedboolean", &T::ShadowsChangedboolean)
      .message("ChangeVolume", &T::ChangeVolume)
      .message("Load", &T::Load)
      .message("Save", &T::Save);
}

}  // namespace game
