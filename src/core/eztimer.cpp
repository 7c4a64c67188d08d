#include "core/eztimer.h"

#include <string>

#include "platform/field_codec.h"

namespace game {

// Runs the countdown as a routine begun on each enabling, with Show() doing the writing.
void eztimer::Describe(platform::TypeInfo<eztimer>& t) { t.field("time", &eztimer::time); }
PLATFORM_COMPONENT(eztimer);

void eztimer::Show(int seconds) {
  if (text) text->text = std::to_string(seconds);
}

platform::Routine eztimer::CountDown() {
  Show(time);
  // Starting at i = 0 repeats the first number, so a `time` of 10 reaches 0 after 11 seconds.
  for (int i = 0; i <= time; ++i) {
    co_await platform::WaitForSeconds(1);
    Show(time - i);
  }
}

}  // namespace game
