#pragma once
// Layout groups place the active children of their object (those with a
// rectangle) in a column, a row or a grid, from the top left inside the
// padding; a content size fitter sizes its object to its group's content.
// The UI system lays out every frame; ForceRebuildLayoutImmediate does it now.

#include <vector>

#include "platform/ui/rect_transform.h"

namespace platform::ui {

class LayoutGroup : public Behaviour {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  void Awake() override;
  // The size the children need, padding included.
  virtual vec2 PreferredSize() const = 0;
  virtual void Arrange() = 0;

 protected:
  std::vector<RectTransform*> Children() const;
  struct Child {
    RectTransform* rect;
    vec2 size;  // layout units
  };
  // The children with their sizes, this rectangle's placement worked out once for them all rather than once each.
  std::vector<Child> Measured(const Placement& self) const;
  vec2 InnerSize(const Placement& self) const;
  // Places a child by its top-left corner, measured from the top left of this rectangle.
  static void Place(RectTransform& child, vec2 topLeft, vec2 size);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  // Stretches the children across the group.
  bool childControlWidth = false;
  bool childControlHeight = false;

  vec2 PreferredSize() const override;
  void Arrange() override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(int axis) : axis_(axis) {}
  template <class T>
  static void DescribeGroup(TypeInfo<T>& t);

 private:
  vec2 PreferredSizeOf(const std::vector<Child>& children) const;

  int axis_;  // 0 a row, 1 a column
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
  static void Describe(TypeInfo<HorizontalLayoutGroup>& t);
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
  static void Describe(TypeInfo<VerticalLayoutGroup>& t);
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public LayoutGroup {
 public:
  vec2 cellSize{100, 100};
  vec2 spacing{0, 0};
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  static void Describe(TypeInfo<GridLayoutGroup>& t);
  vec2 PreferredSize() const override;
  void Arrange() override;

 private:
  int Columns(int count) const;
  vec2 PreferredSizeOf(int count) const;
};

enum class FitMode { Unconstrained, PreferredSize };

class ContentSizeFitter : public Behaviour {
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  static void Describe(TypeInfo<ContentSizeFitter>& t);
  void Awake() override;
  void Fit();
};

// Lays out the rectangle's subtree now, deepest first.
void ForceRebuildLayoutImmediate(RectTransform& rect);
void RebuildLayout(GameObject& root);

}  // namespace platform::ui
