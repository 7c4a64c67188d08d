#include "core/Weapon.h"

#include "platform/field_codec.h"

namespace game {

// Ties each data name to a member of a catalogue entry; data written under a name stops matching
// if its string changes here.
void Weapon::Describe(platform::TypeInfo<Weapon>& t) {
  t.field("Name", &Weapon::Name)
      .field("LevelRequired", &Weapon::LevelRequired)
      .field("IsUnlocked", &Weapon::IsUnlocked)
      .field("Icon", &Weapon::Icon)
      .field("Template", &Weapon::Template)
      .field("OffsetFromCamera", &Weapon::OffsetFromCamera)
      .field("AddOnStart", &Weapon::AddOnStart);
}

}  // namespace game
