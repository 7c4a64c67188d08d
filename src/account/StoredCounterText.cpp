/*
 * Reads one stored number each frame and writes it out, so a change in the preferences appears
 * without any notification.
 */
#include "account/StoredCounterText.h"

#include "core/m_PrefsHandler.h"
#include "platform/field_codec.h"

namespace game {

namespace {
template <class T>
void DescribeCounter(platform::TypeInfo<T>& t) {
  t.field("prefix", &T::prefix).field("sufix", &T::sufix);
}
}  // namespace

void ShowXP::Describe(platform::TypeInfo<ShowXP>& t) { DescribeCounter(t); }
void ShowLevel::Describe(platform::TypeInfo<ShowLevel>& t) { DescribeCounter(t); }
PLATFORM_COMPONENT(ShowXP);
PLATFORM_COMPONENT(ShowLevel);

void StoredCounterText::Update() {
  if (!txt) return;
  // HasKey separates "nothing stored" from a stored 0: ShowLevel falls back to 1 in the first case
  // and shows 0 in the second.
  const int stored = m_PrefsHandler::HasKey(key_) ? m_PrefsHandler::GetInt(key_, m_PrefsHandler::kNoDefault) : absent_;
  txt->text = prefix + std::to_string(stored) + sufix;
}

}  // namespace game
