/*
 * Checks the text in a nickname panel when its button message arrives and, if it passes, stores it
 * and switches the panel off. A refused name leaves the panel open for another try.
 */
#include "account/EnterNicknameUI2.h"

#include <algorithm>
#include <cctype>

#include "platform/field_codec.h"

namespace game::NewMenu {

void EnterNicknameUI2::Describe(platform::TypeInfo<EnterNicknameUI2>& t) {
  t.field("inputField", &EnterNicknameUI2::inputField).message("EnterBtn", &EnterNicknameUI2::EnterBtn);
}
PLATFORM_COMPONENT(EnterNicknameUI2);

void EnterNicknameUI2::EnterBtn() {
  if (!inputField) return;
  const std::string& name = inputField->text();
  const bool blank = std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); });
  // Characters, not bytes: UTF-8 continuation bytes do not count.
  const auto length = std::count_if(name.begin(), name.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; });
  // "Zoë" takes 4 bytes but counts as 3 characters, so it is accepted.
  if (blank || length < 3 || length > 12) return;
  world().prefs().SetString("Nickname", name);
  gameObject().SetActive(false);
}

}  // namespace game::NewMenu
