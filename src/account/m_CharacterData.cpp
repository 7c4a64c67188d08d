/*
 * Registers the icon field and the component that m_CharacterSlots looks for in each character
 * template.
 */
#include "account/m_CharacterData.h"

#include "platform/field_codec.h"

namespace game {

void m_CharacterData::Describe(platform::TypeInfo<m_CharacterData>& t) { t.field("Icon", &m_CharacterData::Icon); }
PLATFORM_COMPONENT(m_CharacterData);

}  // namespace game
