#pragma once
// Pointer events: the UI system finds the topmost graphic under the pointer
// and sends each event to the nearest object, from there up through its
// parents, that has a component answering it. An EventTrigger hands them to
// the component methods a scene binds.

#include <cstdint>

#include "platform/behaviour.h"
#include "platform/event.h"

namespace platform::ui {

struct PointerEventData {
  vec2 position{0, 0};  // screen pixels, origin bottom left
  vec2 delta{0, 0};     // movement since the last event
  vec2 pressPosition{0, 0};
  int button = 0;
  float clickTime = 0;  // unscaled seconds of the click
  int clickCount = 0;
  bool dragging = false;
};

enum PointerEventKind : uint32_t {
  kPointerEnter = 1u << 0,
  kPointerExit = 1u << 1,
  kPointerDown = 1u << 2,
  kPointerUp = 1u << 3,
  kPointerClick = 1u << 4,
  kPointerDrag = 1u << 5,  // begin drag, drag and end drag
};

// Mixed into a component that answers pointer events.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // The PointerEventKind bits this component answers.
  virtual uint32_t pointerEvents() const = 0;
  virtual void OnPointerEnter(const PointerEventData&) {}
  virtual void OnPointerExit(const PointerEventData&) {}
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
};

// Scene-bound events for every pointer event of its object; the click passes its time.
class EventTrigger : public Behaviour, public PointerHandler {
 public:
  Event onPointerEnter, onPointerExit, onPointerDown, onPointerUp, onPointerClick, onBeginDrag, onDrag, onEndDrag;

  static void Describe(TypeInfo<EventTrigger>& t);
  uint32_t pointerEvents() const override;
  void OnPointerEnter(const PointerEventData&) override { onPointerEnter.Invoke(); }
  void OnPointerExit(const PointerEventData&) override { onPointerExit.Invoke(); }
  void OnPointerDown(const PointerEventData&) override { onPointerDown.Invoke(); }
  void OnPointerUp(const PointerEventData&) override { onPointerUp.Invoke(); }
  void OnPointerClick(const PointerEventData& e) override { onPointerClick.Invoke({Value(e.clickTime)}); }
  void OnBeginDrag(const PointerEventData&) override { onBeginDrag.Invoke(); }
  void OnDrag(const PointerEventData&) override { onDrag.Invoke(); }
  void OnEndDrag(const PointerEventData&) override { onEndDrag.Invoke(); }
};

// Whether a component of the object answers `kind`.
bool Answers(const GameObject& object, PointerEventKind kind);
// The object or its nearest parent that answers `kind`.
GameObject* FindAnswering(GameObject* object, PointerEventKind kind);
enum class PointerCall { Enter, Exit, Down, Up, Click, BeginDrag, Drag, EndDrag };
// Calls the method on every enabled component of the object that answers its kind.
void SendPointer(GameObject& object, PointerCall call, const PointerEventData& data);

}  // namespace platform::ui
