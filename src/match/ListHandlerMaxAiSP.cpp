#include "match/ListHandlerMaxAiSP.h"

#include "core/m_PrefsHandler.h"
#include "match/ConnectMenu.h"
#include "match/ListHandlerFields.h"

namespace game {

void ListHandlerMaxAiSP::Describe(platform::TypeInfo<ListHandlerMaxAiSP>& t) { DescribeStepper(t); }
PLATFORM_COMPONENT(ListHandlerMaxAiSP);

void ListHandlerMaxAiSP::WriteField(ConnectMenu& settings, int number) { settings.maxAi = number; }

// A stored position the list no longer has (a shorter list shipped) starts over as a first run does.
void ListHandlerMaxAiSP::Init() {
  if (numbers.empty()) return ShowText({});
  bool stored = m_PrefsHandler::HasKey(kIndexKey);
  int storedIndex = stored ? m_PrefsHandler::GetInt(kIndexKey, m_PrefsHandler::kNoDefault) : 0;
  if (stored && Holds(storedIndex)) {
    index = storedIndex;
    Show(index);
  } else {
    StartAt();
  }
  Remember();
}

void ListHandlerMaxAiSP::Remember() {
  if (!Holds(index)) return;
  Write();
  m_PrefsHandler::SetInt(kIndexKey, index);
  m_PrefsHandler::SetInt(kValueKey, numbers[static_cast<size_t>(index)]);
}

}  // namespace game
