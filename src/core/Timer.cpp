#include "core/Timer.h"

#include <string>

#include "platform/field_codec.h"

namespace game {

// Writes the number, waits a second and repeats; each enabling of the object starts the count
// afresh from `timeToStartAt`.
void Timer::Describe(platform::TypeInfo<Timer>& t) { t.field("timeToStartAt", &Timer::timeToStartAt); }
PLATFORM_COMPONENT(Timer);

platform::Routine Timer::CountDown() {
  // With 3 it shows 3, 2, 1 and hides after three seconds; zero or less hides at once.
  for (int i = 0; i < timeToStartAt; ++i) {
    if (text) text->text = std::to_string(timeToStartAt - i);
    co_await platform::WaitForSeconds(1);
  }
  gameObject().SetActive(false);
}

}  // namespace game
