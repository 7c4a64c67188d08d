#pragma once
// Marks a character template for the character screen: its object's name is
// the character's name, and `Icon` is shown on its button.

#include "platform/behaviour.h"
#include "platform/ui/graphic.h"

namespace game {

class m_CharacterData : public platform::Behaviour {
 public:
  platform::ui::Sprite Icon;

  static void Describe(platform::TypeInfo<m_CharacterData>& t);
};

}  // namespace game
