#include "core/Feedback.h"

#include "platform/field_codec.h"
#include "platform/ui/canvas.h"

namespace game {

void Feedback::Describe(platform::TypeInfo<Feedback>& t) {
  t.field("FeedbackObj", &Feedback::FeedbackObj)
      .field("m_loadingObject", &Feedback::m_loadingObject)
      .field("FeedbackText", &Feedback::FeedbackText)
      .field("timer", &Feedback::timer)
      .field("hideAt", &Feedback::hideAt);
}
PLATFORM_COMPONENT(Feedback);

void Feedback::Awake() {
  // The login scene loads again after a log-out; the popup already on screen is the one to close.
  if (const auto& first = instance.get(); first && first.get() != this) {
    world().Destroy(gameObject());
    return;
  }
  instance = Self<Feedback>();
  world().DontDestroyOnLoad(gameObject());
}

void Feedback::Update() {
  // Above the scenes' own canvases.
  if (auto canvas = GetComponent<platform::ui::Canvas>()) canvas->sortingOrder = 2;
  if (!FeedbackObj || !FeedbackObj->activeSelf()) return;
  if (world().time().frameCount() <= firstShownFrame_) return;
  timer += world().time().deltaTime();
  if (timer >= hideAt) FeedbackObj->SetActive(false);
}

void Feedback::ShowPopup(const std::string& msg, float duration) {
  platform::Ref<Feedback> f = instance.get();
  if (!f) return;
  if (f->FeedbackObj) f->FeedbackObj->SetActive(true);
  if (f->FeedbackText) f->FeedbackText->text = msg;
  f->timer = 0;
  f->hideAt = duration;
  // Shown from inside a frame, this frame draws it; from outside, the next one.
  const auto& time = f->world().time();
  f->firstShownFrame_ = time.frameCount() + (f->world().inFrame() ? 0 : 1);
}

void Feedback::ClosePopup() {
  platform::Ref<Feedback> f = instance.get();
  if (!f) return;
  if (f->FeedbackObj) f->FeedbackObj->SetActive(false);
  if (f->m_loadingObject) f->m_loadingObject->SetActive(false);
}

}  // namespace game
