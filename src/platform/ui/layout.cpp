/*
 * Computes sizes and positions of child rectangles for rows, columns and grids, in layout units.
 * Each group measures its content, shifts it inside the padding by the alignment, and hands every
 * child to Place, which overwrites that child's anchors, size and position. RebuildLayout drives
 * this over a subtree from the leaves up, since a parent's measurements depend on sizes its
 * children's own fitters have set.
 */
#include "platform/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "platform/field_codec.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_system.h"

namespace platform::ui {

// The UI system lays out what woke under its root canvases.
void LayoutGroup::Awake() { world().system<UiSystem>().AddLayout(*this); }

std::vector<RectTransform*> LayoutGroup::Children() const {
  std::vector<RectTransform*> found;
  const Transform& t = transform();
  for (int i = 0; i < t.childCount(); ++i) {
    GameObject& child = t.GetChild(i).gameObject();
    if (!child.activeSelf()) continue;
    if (auto rt = child.GetComponent<RectTransform>()) found.push_back(rt.get());
  }
  return found;
}

std::vector<LayoutGroup::Child> LayoutGroup::Measured(const Placement& self) const {
  // Under a canvas every child shares this rectangle's canvas and scale; a child outside any may be a canvas.
  std::vector<Child> children;
  // Screen sizes are divided by the scale so they can be added to padding and spacing, which are
  // layout units.
  for (RectTransform* c : Children())
    children.push_back(
        {c, (self.underCanvas ? c->ScreenRectIn(self.rect, self.scale) : c->screenRect()).size() / self.scale});
  return children;
}

vec2 LayoutGroup::InnerSize(const Placement& self) const {
  vec2 size = self.rect.size() / self.scale;
  return {size.x - static_cast<float>(padding.left + padding.right), size.y - static_cast<float>(padding.top + padding.bottom)};
}

// Layout counts y downwards while rectangles count it upwards, so both anchors are pinned to the
// parent's top left (0, 1) and y is negated. The pivot is what gets positioned: a 100 by 40 child
// at (10, 20) with a centred pivot gets anchoredPosition (60, -40).
void LayoutGroup::Place(RectTransform& child, vec2 topLeft, vec2 size) {
  child.anchorMin = child.anchorMax = vec2(0, 1);
  child.sizeDelta = size;
  child.anchoredPosition = {topLeft.x + child.pivot.x * size.x, -(topLeft.y + (1 - child.pivot.y) * size.y)};
}

template <class T>
void HorizontalOrVerticalLayoutGroup::DescribeGroup(TypeInfo<T>& t) {
  t.field("padding", &LayoutGroup::padding)
      .field("childAlignment", &LayoutGroup::childAlignment)
      .field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
      .field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
      .field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
}

void HorizontalLayoutGroup::Describe(TypeInfo<HorizontalLayoutGroup>& t) { DescribeGroup(t); }
PLATFORM_COMPONENT(HorizontalLayoutGroup);
void VerticalLayoutGroup::Describe(TypeInfo<VerticalLayoutGroup>& t) { DescribeGroup(t); }
PLATFORM_COMPONENT(VerticalLayoutGroup);

vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() const { return PreferredSizeOf(Measured(PlacementOf(gameObject()))); }

// Sums sizes along the axis and takes the largest across it. In a row with spacing 10 and no
// padding, children of 100 by 30 and 50 by 40 need 160 by 40.
vec2 HorizontalOrVerticalLayoutGroup::PreferredSizeOf(const std::vector<Child>& children) const {
  int along = axis_, across = 1 - axis_;
  vec2 size{0, 0};
  for (const Child& c : children) {
    vec2 s = c.size;
    size[along] += s[along];
    size[across] = std::max(size[across], s[across]);
  }
  // The size is unsigned, so without the empty check subtracting one would wrap round to a huge
  // gap count.
  if (!children.empty()) size[along] += spacing * static_cast<float>(children.size() - 1);
  return size + vec2(padding.left + padding.right, padding.top + padding.bottom);
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
  int along = axis_, across = 1 - axis_;
  Placement self = PlacementOf(gameObject());
  vec2 inner = InnerSize(self);
  vec2 align = AlignmentFactors(childAlignment);
  bool control[2] = {childControlWidth, childControlHeight};
  auto children = Measured(self);
  // Takes off the padding that PreferredSizeOf adds, because the inner size it is compared with
  // excludes padding too.
  vec2 content = PreferredSizeOf(children) - vec2(padding.left + padding.right, padding.top + padding.bottom);
  // Spare room is shared out by the alignment: 300 inside, 160 of content and a factor of 0.5
  // start the first child at 70. When the content is too long this goes negative, and a centred
  // row sticks out at both ends.
  float cursor = (inner[along] - content[along]) * align[along];
  for (const Child& c : children) {
    vec2 size = c.size;
    // Only the cross axis is stretched, heights in a row and widths in a column. It comes before
    // the cross offset, which is then zero.
    if (control[across]) size[across] = inner[across];
    vec2 topLeft;
    topLeft[along] = cursor;
    topLeft[across] = (inner[across] - size[across]) * align[across];
    Place(*c.rect, topLeft + vec2(padding.left, padding.top), size);
    cursor += size[along] + spacing;
  }
}

void GridLayoutGroup::Describe(TypeInfo<GridLayoutGroup>& t) {
  t.field("padding", &GridLayoutGroup::padding)
      .field("childAlignment", &GridLayoutGroup::childAlignment)
      .field("cellSize", &GridLayoutGroup::cellSize)
      .field("spacing", &GridLayoutGroup::spacing)
      .field("constraint", &GridLayoutGroup::constraint)
      .field("constraintCount", &GridLayoutGroup::constraintCount);
}
PLATFORM_COMPONENT(GridLayoutGroup);

// Never returns less than 1, since callers divide by it. A fixed row count rounds up: 7 children
// in 3 rows give (7 + 2) / 3 = 3 columns, filled row by row.
int GridLayoutGroup::Columns(int count) const {
  int n = std::max(1, constraintCount);
  switch (constraint) {
    case GridConstraint::FixedColumnCount: return n;
    case GridConstraint::FixedRowCount: return std::max(1, (count + n - 1) / n);
    case GridConstraint::Flexible: break;
  }
  float width = InnerSize(PlacementOf(gameObject())).x;
  // A row of n cells has n - 1 gaps, so one spacing is added to the width before dividing. Width
  // 320 with cells of 100 and spacing 10 gives 330 / 110 = 3 columns.
  return std::max(1, static_cast<int>(std::floor((width + spacing.x) / (cellSize.x + spacing.x))));
}

vec2 GridLayoutGroup::PreferredSize() const { return PreferredSizeOf(static_cast<int>(Children().size())); }

vec2 GridLayoutGroup::PreferredSizeOf(int count) const {
  // Capped at the child count, so two children in a three-column grid need the width of two cells
  // and are aligned as such. An empty grid still measures one cell wide, but no rows high.
  int cols = std::min(Columns(count), std::max(count, 1));
  int rows = count == 0 ? 0 : (count + cols - 1) / cols;
  vec2 size{cols * cellSize.x + std::max(cols - 1, 0) * spacing.x, rows * cellSize.y + std::max(rows - 1, 0) * spacing.y};
  return size + vec2(padding.left + padding.right, padding.top + padding.bottom);
}

void GridLayoutGroup::Arrange() {
  auto children = Children();
  int count = static_cast<int>(children.size());
  int cols = Columns(count);
  vec2 content = PreferredSizeOf(count) - vec2(padding.left + padding.right, padding.top + padding.bottom);
  // The alignment moves the block as a whole; a last row that is not full still starts at the
  // block's left edge.
  vec2 offset = (InnerSize(PlacementOf(gameObject())) - content) * AlignmentFactors(childAlignment) + vec2(padding.left, padding.top);
  for (int i = 0; i < count; ++i) {
    // Row by row from the top left: with 3 columns, child 4 lands in column 1, row 1, both counted
    // from 0.
    vec2 cell{static_cast<float>(i % cols), static_cast<float>(i / cols)};
    Place(*children[static_cast<size_t>(i)], offset + cell * (cellSize + spacing), cellSize);
  }
}

void ContentSizeFitter::Describe(TypeInfo<ContentSizeFitter>& t) {
  t.field("horizontalFit", &ContentSizeFitter::horizontalFit).field("verticalFit", &ContentSizeFitter::verticalFit);
}
PLATFORM_COMPONENT(ContentSizeFitter);

void ContentSizeFitter::Awake() { world().system<UiSystem>().AddLayout(*this); }

void ContentSizeFitter::Fit() {
  auto rt = GetComponent<RectTransform>();
  auto group = GetComponent<LayoutGroup>();
  if (!rt || !group) return;
  // Measured once, before either axis changes, so the height of a flexible grid follows from the
  // width it had before this fit.
  vec2 preferred = group->PreferredSize();
  if (horizontalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(0, preferred.x);
  if (verticalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(1, preferred.y);
}

// The order matters. Children come first because their sizes feed this object's measurements, then
// the fitter, so that the group aligns its children inside the new size, and the scroll view last,
// once the content is in place. An inactive object ends the descent, leaving its whole subtree
// untouched.
void RebuildLayout(GameObject& root) {
  if (!root.activeInHierarchy()) return;
  Transform& t = root.transform();
  for (int i = 0; i < t.childCount(); ++i) RebuildLayout(t.GetChild(i).gameObject());
  if (auto fitter = root.GetComponent<ContentSizeFitter>(); fitter && fitter->enabled()) fitter->Fit();
  if (auto group = root.GetComponent<LayoutGroup>(); group && group->enabled()) group->Arrange();
  if (auto scroll = root.GetComponent<ScrollRect>(); scroll && scroll->enabled()) scroll->Apply();
}

void ForceRebuildLayoutImmediate(RectTransform& rect) { RebuildLayout(rect.gameObject()); }

}  // namespace platform::ui
