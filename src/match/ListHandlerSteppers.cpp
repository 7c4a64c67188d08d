/*
 * Gives each of six pickers the one thing it does not share with the rest: the match setting its
 * number goes to. WriteField receives the settings and the number and assigns a single field.
 * Registration goes through the common DescribeStepper, while stepping and display are inherited.
 */
#include "match/ListHandlerSteppers.h"

#include "match/ConnectMenu.h"
#include "match/ListHandlerFields.h"

namespace game {

void ListHandlerMaxAi::Describe(platform::TypeInfo<ListHandlerMaxAi>& t) { DescribeStepper(t); }
void ListHandlerMaxKills::Describe(platform::TypeInfo<ListHandlerMaxKills>& t) { DescribeStepper(t); }
void ListHandlerMaxObject::Describe(platform::TypeInfo<ListHandlerMaxObject>& t) { DescribeStepper(t); }
void ListHandlerAiToKill::Describe(platform::TypeInfo<ListHandlerAiToKill>& t) { DescribeStepper(t); }
void ListHandlerFindObjects::Describe(platform::TypeInfo<ListHandlerFindObjects>& t) { DescribeStepper(t); }
void ListHandlerTime::Describe(platform::TypeInfo<ListHandlerTime>& t) { DescribeStepper(t); }
PLATFORM_COMPONENT(ListHandlerMaxAi);
PLATFORM_COMPONENT(ListHandlerMaxKills);
PLATFORM_COMPONENT(ListHandlerMaxObject);
PLATFORM_COMPONENT(ListHandlerAiToKill);
PLATFORM_COMPONENT(ListHandlerFindObjects);
PLATFORM_COMPONENT(ListHandlerTime);

void ListHandlerMaxAi::WriteField(ConnectMenu& settings, int number) { settings.maxAi = number; }
void ListHandlerMaxKills::WriteField(ConnectMenu& settings, int number) { settings.maxKills = number; }
// Goes to objectsToSpawn; objectsToFind belongs to ListHandlerFindObjects, so the two pickers do
// not overwrite each other.
void ListHandlerMaxObject::WriteField(ConnectMenu& settings, int number) { settings.objectsToSpawn = number; }
void ListHandlerAiToKill::WriteField(ConnectMenu& settings, int number) { settings.zombiesToKill = number; }
void ListHandlerFindObjects::WriteField(ConnectMenu& settings, int number) { settings.objectsToFind = number; }
void ListHandlerTime::WriteField(ConnectMenu& settings, int number) { settings.MatchTime = number; }

// Replaces the inherited OnEnable without calling it: shows the entry at the current index, then
// writes the settings again.
void ListHandlerMaxObject::OnEnable() {
  Show(index);
  Write();
}

}  // namespace game
