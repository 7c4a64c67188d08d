/*
 * Shows a notice and closes it when its time runs out. Both public show methods go through Open,
 * which sets the elements, the timer and the first count; Update then counts down and hides
 * everything at zero. A call while a notice is open replaces its message and restarts its time.
 */
#include "core/IngameFeedback.h"

#include <cmath>

#include "platform/field_codec.h"

namespace game {

namespace {
void Show(const platform::Ref<platform::ui::Graphic>& g, bool shown) {
  if (g) g->SetEnabled(shown);
}
}  // namespace

void IngameFeedback::Describe(platform::TypeInfo<IngameFeedback>& t) {
  t.field("IsOpened", &IngameFeedback::IsOpened)
      .field("image", &IngameFeedback::image)
      .field("text", &IngameFeedback::text)
      .field("count", &IngameFeedback::count)
      .field("withCount", &IngameFeedback::withCount)
      .field("lastCountValue", &IngameFeedback::lastCountValue)
      .field("timer", &IngameFeedback::timer);
}
PLATFORM_COMPONENT(IngameFeedback);

void IngameFeedback::Awake() { instance = Self<IngameFeedback>(); }

void IngameFeedback::Update() {
  if (!IsOpened) return;
  timer -= world().time().deltaTime();
  // With the default field values, open and no time left, the first Update lands here and hides
  // the elements.
  if (timer <= 0) {
    Show(image, false);
    Show(text, false);
    Show(count, false);
    timer = 0;
    IsOpened = false;
    return;
  }
  int whole = static_cast<int>(std::floor(timer));
  // The text is rewritten only when the whole second drops: a duration of 3.5 shows 3 at once, and
  // 2 as soon as the timer falls below 3.
  if (withCount && whole < lastCountValue) {
    lastCountValue = whole;
    if (count) count->text = std::to_string(whole);
  }
}

void IngameFeedback::Open(const std::string& msg, float duration, bool counting) {
  Show(image, true);
  Show(text, true);
  Show(count, counting);
  if (text) text->text = msg;
  withCount = counting;
  timer = duration;
  IsOpened = true;
  if (counting) {
    lastCountValue = static_cast<int>(std::floor(duration));
    if (count) count->text = std::to_string(lastCountValue);
  }
}

void IngameFeedback::ShowFeedback(const std::string& msg, float duration) { Open(msg, duration, false); }

void IngameFeedback::ShowFeedbackWithCounting(const std::string& msg, float duration) { Open(msg, duration, true); }

}  // namespace game
