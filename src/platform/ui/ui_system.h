#pragma once
// The retained UI of one world: lays it out at the end of every frame, routes
// the pointer (mouse button 0) to its controls at the start of every frame,
// keeps the input focus, and says what it would draw. Headless, that record
// is what tests read; tests also work the controls by object name as a player
// would, and those calls act at once.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets.h"
#include "platform/ui/pointer.h"
#include "platform/ui/rect.h"
#include "platform/world.h"

namespace platform::ui {

class Canvas;
class ContentSizeFitter;
class InputField;
class LayoutGroup;
class ScrollRect;

struct DrawItem {
  enum class Kind { Text, Image, RawImage, DropdownOption };
  Kind kind = Kind::Image;
  Ref<GameObject> object;
  std::string name;  // the object's
  int canvasOrder = 0;
  Rect rect;  // screen pixels, origin bottom left
  Color color;
  float alpha = 1;  // the colour's alpha faded by the canvas groups
  // Texts: the markup as set, and what a player reads.
  std::string text;
  std::string shownText;
  int fontSize = 0;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = false;
  // Images: the texture and the part of it (pixels for a sprite, fractions for a raw image).
  Ref<Texture> texture;
  Rect textureRect;
  bool raycastTarget = false;
  int option = -1;  // for a dropdown option row
  bool visible() const { return alpha > 0; }
};

class UiSystem : public WorldSystem {
 public:
  explicit UiSystem(World& world) : world_(world) {}

  // Everything the UI would draw now, back to front (faded-out items included; see visible()).
  std::vector<DrawItem> Frame();
  // The texts a player reads, in drawing order.
  std::vector<std::string> TextsOnScreen();
  // The names of the root canvases drawn, back to front.
  std::vector<std::string> CanvasesOnScreen();
  // Whether an active object of that name is on an enabled canvas and not faded out.
  bool IsShown(std::string_view objectName) const;
  // Whether something of that object is drawn and not faded out.
  bool IsDrawn(std::string_view objectName);
  // What the text on that object shows, or "" when it is not shown.
  std::string ShownText(std::string_view objectName) const;

  // Working the controls by name; false (with an error line) when the control is
  // not shown, locked or not interactable.
  bool Press(std::string_view objectName);
  bool DragSlider(std::string_view objectName, float value);
  bool Choose(std::string_view dropdownName, int index);
  bool Type(std::string_view inputFieldName, std::string_view text);

  const Ref<InputField>& focused() const { return focused_; }
  // The control the held pointer press went to; none for a press on no control.
  const Ref<GameObject>& pressTarget() const { return pressed_; }
  void SetFocus(Ref<InputField> field) { focused_ = std::move(field); }

  // Every canvas that woke; the root canvases are found among them.
  void AddCanvas(Canvas& canvas);
  // Every content size fitter, layout group and scroll view that woke.
  void AddLayout(Behaviour& fitterGroupOrScroll);

  // Lays out every canvas and moves scrolled contents.
  void Refresh();

  void FrameStart() override;
  void FrameEnd() override { Refresh(); }

 private:
  struct Hit {
    Ref<GameObject> object;
    int option = -1;
  };
  // What the layout works on under a root canvas, deepest first.
  struct LayoutStep {
    Ref<ContentSizeFitter> fitter;
    Ref<LayoutGroup> group;
    Ref<ScrollRect> scroll;
  };
  struct RootCanvas {
    Ref<Canvas> canvas;
    std::vector<LayoutStep> layout;
  };
  // The root canvases in drawing order, found again only when the hierarchy has changed where they are.
  const std::vector<RootCanvas>& Canvases();
  void CollectCanvases();
  void CollectLayouts();
  void Shape(std::vector<std::uintptr_t>& out);
  std::vector<GameObject*> RootCanvases();
  Hit Raycast(const std::vector<DrawItem>& items, vec2 point) const;
  void UpdateHover(const Ref<GameObject>& hit, const PointerEventData& data);
  void PointerPressed(const Hit& hit, const PointerEventData& data);
  void PointerReleased(const Hit& hit, PointerEventData& data);
  GameObject* Control(std::string_view name, const char* what) const;

  World& world_;
  std::vector<Ref<Canvas>> known_;
  std::vector<Ref<Behaviour>> layouts_;
  std::vector<RootCanvas> canvases_;  // in scene order
  uint64_t canvasesVersion_ = UINT64_MAX;
  // What the lists were found from, and the same now; the tops of the canvases and layouts.
  std::vector<std::uintptr_t> shape_, shapeNow_;
  std::vector<const Transform*> tops_;
  std::vector<LayoutStep> steps_;
  Ref<InputField> focused_;
  std::vector<Ref<GameObject>> hovered_;
  Ref<GameObject> pressed_, clickTarget_, dragTarget_;
  vec2 pressPosition_{0, 0}, lastPosition_{0, 0};
  bool dragging_ = false;
  bool pointerSeen_ = false;
};

}  // namespace platform::ui
