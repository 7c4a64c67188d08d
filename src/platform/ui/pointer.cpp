/*
 * Finds which object answers a pointer event and delivers the event to its components.
 * FindAnswering walks up the parents using Answers, and SendPointer then calls the matching method
 * on that one object, without climbing further. Both apply the same test: a component must be a
 * PointerHandler, alive, enabled, and declare the event's bit.
 */
#include "platform/ui/pointer.h"

#include <algorithm>

#include "platform/field_codec.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"

namespace platform::ui {

void EventTrigger::Describe(TypeInfo<EventTrigger>& t) {
  t.field("onPointerEnter", &EventTrigger::onPointerEnter)
      .field("onPointerExit", &EventTrigger::onPointerExit)
      .field("onPointerDown", &EventTrigger::onPointerDown)
      .field("onPointerUp", &EventTrigger::onPointerUp)
      .field("onPointerClick", &EventTrigger::onPointerClick)
      .field("onBeginDrag", &EventTrigger::onBeginDrag)
      .field("onDrag", &EventTrigger::onDrag)
      .field("onEndDrag", &EventTrigger::onEndDrag);
}
PLATFORM_COMPONENT(EventTrigger);

uint32_t EventTrigger::pointerEvents() const {
  return kPointerEnter | kPointerExit | kPointerDown | kPointerUp | kPointerClick | kPointerDrag;
}

bool Answers(const GameObject& object, PointerEventKind kind) {
  for (const auto& c : object.components())
    if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->alive() && c->enabled() && (h->pointerEvents() & kind))
      return true;
  return false;
}

GameObject* FindAnswering(GameObject* object, PointerEventKind kind) {
  // A null object skips the loop and gives null, as does a chain of parents in which nothing
  // answers.
  for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
    if (Answers(t->gameObject(), kind)) return &t->gameObject();
  return nullptr;
}

namespace {
PointerEventKind KindOf(PointerCall call) {
  switch (call) {
    case PointerCall::Enter: return kPointerEnter;
    case PointerCall::Exit: return kPointerExit;
    case PointerCall::Down: return kPointerDown;
    case PointerCall::Up: return kPointerUp;
    case PointerCall::Click: return kPointerClick;
    // BeginDrag, Drag and EndDrag share one bit, so a component that declares dragging receives
    // all three.
    default: return kPointerDrag;
  }
}
}  // namespace

void SendPointer(GameObject& object, PointerCall call, const PointerEventData& data) {
  PointerEventKind kind = KindOf(call);
  // The receivers are gathered before any is called, because a handler may change the object's
  // components, which would upset a loop over them.
  std::vector<Ref<Behaviour>> receivers;
  for (const auto& c : object.components())
    if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->alive() && c->enabled() && (h->pointerEvents() & kind))
      receivers.emplace_back(c.get());
  // A click on something that takes it is heard; a control that is locked takes none.
  if (call == PointerCall::Click && std::any_of(receivers.begin(), receivers.end(), [](const Ref<Behaviour>& r) {
        // One receiver that is not a Selectable, or is an interactable one, is enough for the
        // sound. This decides the sound alone: locked controls still get the call below and must
        // ignore it themselves, as InputField does.
        auto* control = dynamic_cast<Selectable*>(r.get());
        return !control || control->IsInteractable();
      }))
    PlayClickSound(object);
  for (auto& r : receivers) {
    // An earlier handler may have destroyed this receiver, which leaves its reference empty.
    if (!r) continue;
    auto* h = dynamic_cast<PointerHandler*>(r.get());
    switch (call) {
      case PointerCall::Enter: h->OnPointerEnter(data); break;
      case PointerCall::Exit: h->OnPointerExit(data); break;
      case PointerCall::Down: h->OnPointerDown(data); break;
      case PointerCall::Up: h->OnPointerUp(data); break;
      case PointerCall::Click: h->OnPointerClick(data); break;
      case PointerCall::BeginDrag: h->OnBeginDrag(data); break;
      case PointerCall::Drag: h->OnDrag(data); break;
      case PointerCall::EndDrag: h->OnEndDrag(data); break;
    }
  }
}

}  // namespace platform::ui
