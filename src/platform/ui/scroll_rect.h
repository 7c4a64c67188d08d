#pragma once
// A view onto a larger content rectangle. The scroll position is kept in
// normalised form (0 left or bottom, 1 right or top) and the content is moved
// to it whenever the layout is brought up to date, so rebuilt lists keep it.

#include "platform/ui/pointer.h"
#include "platform/ui/rect_transform.h"

namespace platform::ui {

class ScrollRect : public Behaviour, public PointerHandler {
 public:
  Ref<RectTransform> content;
  // The visible area; this object's own rectangle when not set.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  // Called with the normalised position as (x, y, 0).
  Event onValueChanged;

  static void Describe(TypeInfo<ScrollRect>& t);
  void Awake() override;

  vec2 normalizedPosition() const { return normalized_; }
  void SetNormalizedPosition(vec2 position);
  float horizontalNormalizedPosition() const { return normalized_.x; }
  float verticalNormalizedPosition() const { return normalized_.y; }
  void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalized_.y}); }
  void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalized_.x, y}); }

  vec2 contentSize() const;
  vec2 viewportSize() const;
  // Moves the content to the scroll position.
  void Apply();

  uint32_t pointerEvents() const override { return kPointerDrag; }
  void OnDrag(const PointerEventData& e) override;

 private:
  Rect viewRect() const;
  vec2 normalized_{0, 1};
};

}  // namespace platform::ui
