/*
 * Lays out the UI, turns it into a flat list of draw items and routes the pointer to the objects
 * under it. Canvases and layout components register themselves; Canvases() caches which of them
 * count and in what order. Refresh runs the layout steps, Frame then walks the canvases back to
 * front, and Raycast reads that same list from the end, so what is drawn on top is hit first.
 * FrameStart feeds real input through hover, press, drag and release, while Press and DragSlider
 * send made-up events through the same press and release code.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"

namespace platform::ui {

namespace {

// Handlers may look for World::Current(): the world being worked is made current meanwhile.
class CurrentWorld {
 public:
  // The previous world is read before MakeCurrent replaces it. Scopes may nest, since each one
  // restores what it found.
  explicit CurrentWorld(World& w) : previous_(World::CurrentOrNull()) { w.MakeCurrent(); }
  // When no world was current before, the one made current here stays so.
  ~CurrentWorld() {
    if (previous_) previous_->MakeCurrent();
  }

 private:
  World* previous_;
};

// Movement in pixels past which a press becomes a drag.
constexpr float kDragThreshold = 5;
// Applies to graphics on the control's own object, not to those on its children. A graphic at
// alpha 0.5 on such a control comes out at 0.175.
constexpr float kNotInteractableAlpha = 0.35f;

// Where an object comes in the order of RootObjects() and then depth first: the scene (the active one first,
// then the persistent one), and the sibling index at every level down from the top. None when it is in
// neither scene.
std::optional<std::vector<int>> SceneOrderOf(World& world, const GameObject& o) {
  std::vector<int> key;
  const Transform* t = &o.transform();
  // The key is gathered from the object upwards with the scene last, then reversed, so that
  // comparing keys starts at the scene. Child 1 of root 2 in the persistent scene gives {1, 2, 1},
  // which sorts after everything in the active scene.
  for (; t->parent(); t = t->parent()) key.push_back(t->GetSiblingIndex());
  key.push_back(t->GetSiblingIndex());
  const Scene* scene = t->gameObject().scene();
  if (scene == &world.scenes().activeScene()) key.push_back(0);
  else if (scene == &world.persistentScene()) key.push_back(1);
  else return std::nullopt;
  std::reverse(key.begin(), key.end());
  return key;
}

bool UnderACanvas(const GameObject& o) {
  // The walk starts at the parent, so an object's own canvas does not count.
  for (const Transform* t = o.transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return true;
  return false;
}

// The sibling indices from `top` down to `t`.
std::vector<int> PathBelow(const Transform& top, const Transform& t) {
  std::vector<int> path;
  // `top` must be `t` itself or above it, otherwise the walk runs past the last parent. For `t`
  // equal to `top` the path is empty.
  for (const Transform* at = &t; at != &top; at = at->parent()) path.push_back(at->GetSiblingIndex());
  std::reverse(path.begin(), path.end());
  return path;
}

// Children before their parent, and siblings in order: the order a layout is worked in, deepest first.
bool DeepestFirst(const std::vector<int>& a, const std::vector<int>& b) {
  auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  // One path being the start of the other means ancestor and descendant, and the longer goes
  // first. So {0, 2} comes before {0}, while {0} still comes before {1, 3}, because there the
  // sibling order decides.
  if (ia == a.end() || ib == b.end()) return a.size() > b.size();
  return *ia < *ib;
}

// The outermost canvas on the object or above it.
const GameObject* OutermostCanvasOf(const GameObject& o) {
  const GameObject* found = nullptr;
  // The walk goes on to the top instead of stopping at the first canvas, so the last one found is
  // the outermost.
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) found = &t->gameObject();
  return found;
}

// Walks one canvas depth first and appends its draw items. Parents come before their children and
// siblings go in order, so a later item covers an earlier one.
struct Emitter {
  std::vector<DrawItem>& out;
  int canvasOrder;

  void Visit(GameObject& o, float alpha, bool blocks) {
    if (!o.activeSelf()) return;
    // A disabled canvas hides its whole subtree, nested canvases included.
    if (auto c = o.GetComponent<Canvas>(); c && !c->enabled()) return;
    for (auto& g : o.GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      // Groups add up on the way down: two nested groups at 0.5 leave 0.25. Once one group lets
      // the pointer through, nothing below it can block again.
      alpha *= g->alpha;
      blocks = blocks && g->blocksRaycasts;
    }
    for (const auto& c : o.components()) {
      auto* graphic = dynamic_cast<Graphic*>(c.get());
      if (!graphic || !c->alive() || !c->enabled()) continue;
      DrawItem item = Base(o, *graphic, alpha, blocks);
      if (auto* text = dynamic_cast<Text*>(graphic)) {
        item.kind = DrawItem::Kind::Text;
        item.text = text->text;
        item.shownText = text->displayedText();
        // Sizes are rounded to whole pixels, halves upwards: size 15 at scale 1.5 is 22.5 and
        // becomes 23.
        item.fontSize = static_cast<int>(std::lround(static_cast<float>(text->fontSize) * CanvasScaleOf(o)));
        item.alignment = text->alignment;
        item.richText = text->supportRichText;
      } else if (auto* image = dynamic_cast<Image*>(graphic)) {
        item.kind = DrawItem::Kind::Image;
        item.texture = image->sprite.texture;
        item.textureRect = image->sprite.area();
      } else if (auto* raw = dynamic_cast<RawImage*>(graphic)) {
        item.kind = DrawItem::Kind::RawImage;
        item.texture = raw->texture;
        item.textureRect = raw->uvRect;
      }
      out.push_back(std::move(item));
    }
    Transform& t = o.transform();
    for (int i = 0; i < t.childCount(); ++i) Visit(t.GetChild(i).gameObject(), alpha, blocks);
    // Emitted after the children so that the open list lies over the dropdown's own parts.
    if (auto dd = o.GetComponent<Dropdown>(); dd && dd->isExpanded()) Options(o, *dd, alpha, blocks);
  }

  DrawItem Base(GameObject& o, const Graphic& g, float alpha, bool blocks) const {
    DrawItem item;
    item.object = Ref<GameObject>(&o);
    item.name = o.name();
    item.canvasOrder = canvasOrder;
    item.rect = g.screenRect();
    item.color = g.color;
    item.alpha = g.color.a * alpha;
    // A control that cannot be worked is drawn greyed out.
    if (auto control = o.GetComponent<Selectable>(); control && !control->interactable) item.alpha *= kNotInteractableAlpha;
    // Both the graphic and the groups above it must agree, or the pointer passes through to what
    // lies behind.
    item.raycastTarget = g.raycastTarget && blocks;
    return item;
  }

  // The open list hangs below the dropdown, one row per option.
  void Options(GameObject& o, const Dropdown& dd, float alpha, bool blocks) {
    Rect r = ScreenRectOf(o);
    for (size_t i = 0; i < dd.options.size(); ++i) {
      DrawItem item;
      item.kind = DrawItem::Kind::DropdownOption;
      item.object = Ref<GameObject>(&o);
      item.name = o.name();
      item.canvasOrder = canvasOrder;
      // y grows upwards and r.y is the bottom edge. For a dropdown at y 100 with height 30, the
      // first row sits at 70 and the second at 40.
      item.rect = {r.x, r.y - r.height * static_cast<float>(i + 1), r.width, r.height};
      item.color = Color::White();
      item.alpha = alpha;
      item.text = item.shownText = dd.options[i].text;
      item.raycastTarget = blocks;
      // PointerPressed uses this index, together with the dropdown as the item's object, to tell
      // which row was pressed.
      item.option = static_cast<int>(i);
      out.push_back(std::move(item));
    }
  }
};

// The object and its ancestors, innermost first; empty for null.
std::vector<Ref<GameObject>> Chain(GameObject* o) {
  std::vector<Ref<GameObject>> chain;
  for (Transform* t = o ? &o->transform() : nullptr; t; t = t->parent()) chain.emplace_back(&t->gameObject());
  return chain;
}

bool Holds(const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& o) {
  // References whose object has gone never match.
  return std::any_of(list.begin(), list.end(), [&](const Ref<GameObject>& e) { return e && e == o; });
}

}  // namespace

void UiSystem::AddCanvas(Canvas& canvas) {
  known_.emplace_back(canvas);
  // Resetting the version makes the next Canvases() look again. The emptied shape then differs
  // from any fresh one, which holds at least the two scenes, so the lists are rebuilt.
  canvasesVersion_ = UINT64_MAX;
  shape_.clear();
}

void UiSystem::AddLayout(Behaviour& fitterGroupOrScroll) {
  layouts_.emplace_back(fitterGroupOrScroll);
  // Both resets are needed: without the first the shape is not compared, and without the second
  // the comparison could find nothing new.
  canvasesVersion_ = UINT64_MAX;
  shape_.clear();
}

// The lists depend on nothing but where each canvas and layout that woke hangs: every object from it up to its
// top one, whether each is switched on and where it stands among its siblings, the tops' scenes and their order
// there. Objects that come and go elsewhere (shots, effects, characters) leave this as it was.
void UiSystem::Shape(std::vector<std::uintptr_t>& out) {
  out.clear();
  tops_.clear();
  auto word = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p); };
  auto hangs = [&](const GameObject* o) {
    // A dead reference leaves a 0 in its place, so its going shows up as a change of shape.
    if (!o) return out.push_back(0);
    out.push_back(o->activeInHierarchy());
    const Transform* t = &o->transform();
    for (; t->parent(); t = t->parent()) {
      out.push_back(word(t));
      // Index and active flag share one word: sibling 3, switched on, gives 7.
      out.push_back(static_cast<std::uintptr_t>(t->GetSiblingIndex()) << 1 | t->gameObject().activeSelf());
    }
    out.push_back(word(t));
    out.push_back(word(t->gameObject().scene()) << 1 | t->gameObject().activeSelf());
    // Each top object is kept once, however many canvases or layouts hang below it, for the pass
    // over the scene roots.
    if (std::find(tops_.begin(), tops_.end(), t) == tops_.end()) tops_.push_back(t);
  };
  for (const Ref<Canvas>& c : known_) hangs(c ? &c->gameObject() : nullptr);
  for (const Ref<Behaviour>& b : layouts_) hangs(b ? &b->gameObject() : nullptr);
  Scene* scenes[] = {&world_.scenes().activeScene(), &world_.persistentScene()};
  for (Scene* scene : scenes) {
    out.push_back(word(scene));
    // Only roots that carry a canvas or layout are written down, in scene order. Swapping two of
    // them is noticed, while other roots may come and go.
    for (const auto& root : scene->roots())
      if (std::find(tops_.begin(), tops_.end(), &root->transform()) != tops_.end()) out.push_back(word(root.get()));
  }
}

const std::vector<UiSystem::RootCanvas>& UiSystem::Canvases() {
  // Two gates keep this cheap. An unchanged hierarchy version returns the cache at once; a changed
  // one costs a new shape, and only a different shape leads to a rebuild.
  if (canvasesVersion_ != world_.hierarchyVersion()) {
    canvasesVersion_ = world_.hierarchyVersion();
    Shape(shapeNow_);
    if (shapeNow_ != shape_) {
      CollectCanvases();
      Shape(shape_);  // without the canvases and layouts that went
    }
  }
  return canvases_;
}

void UiSystem::CollectCanvases() {
  canvases_.clear();
  // Dead references must go first, since the loop below dereferences each one.
  std::erase_if(known_, [](const Ref<Canvas>& c) { return !c; });
  std::vector<std::pair<std::vector<int>, Ref<Canvas>>> roots;
  for (const Ref<Canvas>& c : known_) {
    // The first canvas on an object is the one that counts.
    const GameObject& o = c->gameObject();
    // Nested canvases are left out here because Emitter reaches them through their root canvas.
    if (!o.activeInHierarchy() || o.GetComponent<Canvas>() != c || UnderACanvas(o)) continue;
    if (auto key = SceneOrderOf(world_, o)) roots.emplace_back(std::move(*key), c);
  }
  // Keys compare element by element, so this gives hierarchy order. Sorting by sortingOrder is
  // left to the callers, as that value can change without a change of shape.
  std::sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [key, canvas] : roots) canvases_.push_back(RootCanvas{canvas, {}});
  // Must come last, as it attaches layouts to the entries of canvases_ just made.
  CollectLayouts();
}

// Every active object under a root canvas with a fitter, a group or a scroll view, deepest first.
void UiSystem::CollectLayouts() {
  std::erase_if(layouts_, [](const Ref<Behaviour>& b) { return !b; });
  std::vector<std::vector<std::pair<std::vector<int>, GameObject*>>> byCanvas(canvases_.size());
  for (const Ref<Behaviour>& b : layouts_) {
    GameObject& o = b->gameObject();
    if (!o.activeInHierarchy()) continue;
    const GameObject* top = OutermostCanvasOf(o);
    auto canvas = std::find_if(canvases_.begin(), canvases_.end(),
                               [&](const RootCanvas& c) { return &c.canvas->gameObject() == top; });
    // Objects under no canvas, or under one that was not collected, get no layout.
    if (canvas == canvases_.end()) continue;
    auto& list = byCanvas[static_cast<size_t>(canvas - canvases_.begin())];
    // One step holds an object's fitter, group and scroll view together, so an object registered
    // by several of them is listed once.
    if (std::any_of(list.begin(), list.end(), [&](const auto& e) { return e.second == &o; })) continue;
    list.emplace_back(PathBelow(top->transform(), o.transform()), &o);
  }
  for (size_t i = 0; i < canvases_.size(); ++i) {
    auto& list = byCanvas[i];
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return DeepestFirst(a.first, b.first); });
    for (auto& [path, o] : list)
      canvases_[i].layout.push_back(
          {o->GetComponent<ContentSizeFitter>(), o->GetComponent<LayoutGroup>(), o->GetComponent<ScrollRect>()});
  }
}

std::vector<GameObject*> UiSystem::RootCanvases() {
  std::vector<Ref<Canvas>> canvases;
  for (const RootCanvas& c : Canvases())
    if (c.canvas) canvases.push_back(c.canvas);
  // The stable sort keeps hierarchy order between canvases of equal sortingOrder.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Ref<Canvas>& a, const Ref<Canvas>& b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<GameObject*> objects;
  for (const auto& c : canvases) objects.push_back(&c->gameObject());
  return objects;
}

void UiSystem::Refresh() {
  CurrentWorld scope(world_);
  // These pointers lead into canvases_ and are used only until the steps are copied, because a
  // rebuild during layout would leave them dangling.
  std::vector<const RootCanvas*> sorted;
  for (const RootCanvas& c : Canvases())
    if (c.canvas) sorted.push_back(&c);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const RootCanvas* a, const RootCanvas* b) { return a->canvas->sortingOrder < b->canvas->sortingOrder; });
  // Copied: a layout step's game code may change the hierarchy, and with it the cache. The copy keeps its room
  // from frame to frame, and is taken while in use in case that code lays out the UI again.
  std::vector<LayoutStep> steps = std::move(steps_);
  steps.clear();
  for (const RootCanvas* c : sorted) steps.insert(steps.end(), c->layout.begin(), c->layout.end());
  // References and enabled flags are tested at each step, since an earlier step may have destroyed
  // or switched off a later one. The scroll view goes last because Apply reads the content's
  // present size.
  for (const LayoutStep& step : steps) {
    if (step.fitter && step.fitter->enabled()) step.fitter->Fit();
    if (step.group && step.group->enabled()) step.group->Arrange();
    if (step.scroll && step.scroll->enabled()) step.scroll->Apply();
  }
  steps_ = std::move(steps);
}

std::vector<DrawItem> UiSystem::Frame() {
  Refresh();
  std::vector<DrawItem> items;
  // The canvases are fetched after Refresh, so changes to the hierarchy made by a layout step are
  // taken into account.
  for (GameObject* c : RootCanvases()) {
    if (!c->activeInHierarchy()) continue;
    Emitter{items, c->GetComponent<Canvas>()->sortingOrder}.Visit(*c, 1, true);
  }
  return items;
}

// Lays out a full frame first. Rows of open dropdowns count too, as their items carry shown text.
std::vector<std::string> UiSystem::TextsOnScreen() {
  std::vector<std::string> texts;
  for (const DrawItem& i : Frame())
    if (i.visible() && !i.shownText.empty()) texts.push_back(i.shownText);
  return texts;
}

std::vector<std::string> UiSystem::CanvasesOnScreen() {
  std::vector<std::string> names;
  for (GameObject* c : RootCanvases())
    if (IsShown(c->name()) && c->activeInHierarchy()) names.push_back(c->name());
  return names;
}

bool UiSystem::IsShown(std::string_view objectName) const {
  Ref<GameObject> o = world_.Find(objectName);
  return o && ui::IsShown(*o);
}

// Stricter than IsShown: the object must have produced a visible item in a freshly laid out frame.
// The rows of an open dropdown bear its name and count for it.
bool UiSystem::IsDrawn(std::string_view objectName) {
  auto items = Frame();
  return std::any_of(items.begin(), items.end(), [&](const DrawItem& i) { return i.visible() && i.name == objectName; });
}

// Reads the component directly without running a layout. A missing or hidden object, and one
// without an enabled text, all give an empty string.
std::string UiSystem::ShownText(std::string_view objectName) const {
  Ref<GameObject> o = world_.Find(objectName);
  if (!o || !ui::IsShown(*o)) return {};
  auto text = o->GetComponent<Text>();
  return text && text->enabled() ? text->displayedText() : std::string();
}

UiSystem::Hit UiSystem::Raycast(const std::vector<DrawItem>& items, vec2 point) const {
  // Backwards from the last item drawn, so the topmost one wins. Items that are no raycast target
  // are passed over and the search goes on behind them.
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (it->raycastTarget && it->object && it->rect.Contains(point)) return Hit{it->object, it->option};
  return {};
}

// Compares the old and new chains of objects under the pointer. Moving from one child to its
// sibling sends Exit to the first and Enter to the second, while their common parent hears
// nothing.
void UiSystem::UpdateHover(const Ref<GameObject>& hit, const PointerEventData& data) {
  std::vector<Ref<GameObject>> before = std::move(hovered_);
  hovered_ = Chain(hit.get());
  // The loops run over local copies, so a handler that leads to another hover update cannot change
  // the lists under them.
  std::vector<Ref<GameObject>> now = hovered_;
  for (auto& o : before)
    if (o && !Holds(now, o)) SendPointer(*o, PointerCall::Exit, data);
  // Enter goes from the outermost object inwards, the reverse of Exit.
  for (auto it = now.rbegin(); it != now.rend(); ++it)
    if (*it && !Holds(before, *it)) SendPointer(**it, PointerCall::Enter, data);
}

void UiSystem::PointerPressed(const Hit& hit, const PointerEventData& data) {
  for (auto& dd : world_.FindObjectsOfType<Dropdown>()) {
    if (!dd->isExpanded()) continue;
    // A press on a row is used up here. The early return sets no press targets, so after a normal
    // release has cleared them no click follows to the dropdown.
    if (hit.option >= 0 && hit.object.get() == &dd->gameObject()) {
      dd->SetValue(hit.option);
      dd->Hide();
      return;
    }
    if (!hit.object || !hit.object->transform().IsChildOf(dd->transform())) dd->Hide();
  }
  // A press anywhere outside the focused input field ends its editing.
  if (focused_ && (!hit.object || !hit.object->transform().IsChildOf(focused_->transform()))) focused_->DeactivateInputField();
  pressPosition_ = data.position;
  dragging_ = false;
  // The three targets are looked up separately because controls answer different events: a Button
  // takes down and click but no drag, a ScrollRect only drag.
  pressed_ = FindAnswering(hit.object.get(), kPointerDown);
  clickTarget_ = FindAnswering(hit.object.get(), kPointerClick);
  dragTarget_ = FindAnswering(hit.object.get(), kPointerDrag);
  // An object that answers clicks alone still gets Down and Up.
  if (!pressed_) pressed_ = clickTarget_;
  if (pressed_) SendPointer(*pressed_, PointerCall::Down, data);
}

void UiSystem::PointerReleased(const Hit& hit, PointerEventData& data) {
  if (pressed_) SendPointer(*pressed_, PointerCall::Up, data);
  GameObject* clickHere = FindAnswering(hit.object.get(), kPointerClick);
  // A click needs the press and the release to find the same target with no drag in between.
  // Pressing a button and letting go elsewhere does nothing.
  if (!dragging_ && clickTarget_ && clickHere == clickTarget_.get()) {
    data.clickTime = world_.time().unscaledTime();
    // Fixed at one, so a double click arrives as two single clicks.
    data.clickCount = 1;
    SendPointer(*clickTarget_, PointerCall::Click, data);
  }
  if (dragging_ && dragTarget_) {
    data.dragging = false;
    SendPointer(*dragTarget_, PointerCall::EndDrag, data);
  }
  // Cleared after the last event, so that nothing of this press reaches the next one.
  pressed_ = clickTarget_ = dragTarget_ = nullptr;
  dragging_ = false;
}

void UiSystem::FrameStart() {
  const Input& in = world_.input();
  vec2 p = in.mousePosition();
  // A pointer that never moved nor pressed is over nothing.
  pointerSeen_ = pointerSeen_ || p != vec2(0) || in.GetMouseButton(0) || in.GetMouseButtonDown(0);
  if (!pointerSeen_) return;
  // One hit test serves the whole frame. Frame() lays out the UI first, so the test uses
  // up-to-date rectangles.
  Hit hit = Raycast(Frame(), p);
  PointerEventData data;
  data.position = p;
  data.delta = p - lastPosition_;
  data.pressPosition = pressPosition_;
  UpdateHover(hit.object, data);
  // Press, drag and release are handled in this order, so a press and release reported in the same
  // frame still make a click.
  if (in.GetMouseButtonDown(0)) {
    data.pressPosition = p;
    PointerPressed(hit, data);
  }
  if (in.GetMouseButton(0) && dragTarget_ && p != lastPosition_) {
    // The distance runs from the press point, so slow movement adds up. An offset of (3, 4) is
    // exactly 5 and not yet a drag; (4, 4) is about 5.7 and starts one. From then on it stays a
    // drag until release, even if the pointer comes back.
    if (!dragging_ && glm::length(p - pressPosition_) > kDragThreshold) {
      dragging_ = true;
      SendPointer(*dragTarget_, PointerCall::BeginDrag, data);
    }
    data.dragging = dragging_;
    if (dragging_) SendPointer(*dragTarget_, PointerCall::Drag, data);
  }
  if (in.GetMouseButtonUp(0)) PointerReleased(hit, data);
  // Updated last, because the delta and the movement test above need the previous frame's
  // position.
  lastPosition_ = p;
}

// Finds an object by name for the calls below and checks that a player could work it. The first
// obstacle found is logged and gives null; an object without a Selectable passes the last check.
GameObject* UiSystem::Control(std::string_view name, const char* what) const {
  Ref<GameObject> o = world_.Find(name);
  const char* why = nullptr;
  if (!o) why = "there is none";
  else if (!ui::IsShown(*o)) why = "it is not shown";
  else if (!GroupsBlockRaycasts(*o)) why = "its canvas group lets the pointer through";
  else if (auto s = o->GetComponent<Selectable>(); s && !s->IsInteractable()) why = "it is not interactable";
  if (!why) return o.get();
  world_.log().Error(std::string("ui: cannot work the ") + what + " '" + std::string(name) + "': " + why);
  return nullptr;
}

bool UiSystem::Press(std::string_view objectName) {
  CurrentWorld scope(world_);
  GameObject* o = Control(objectName, "control");
  if (!o) return false;
  // Asked of the named object itself, so naming a plain label inside a button fails here.
  if (!Answers(*o, kPointerClick) && !Answers(*o, kPointerDown)) {
    world_.log().Error("ui: '" + std::string(objectName) + "' answers no press");
    return false;
  }
  PointerEventData data;
  data.position = data.pressPosition = ScreenRectOf(*o).center();
  // The hit is built from the name instead of a raycast, so something drawn over the object does
  // not stop the press. The -1 stands for no dropdown row.
  Hit hit{Ref<GameObject>(o), -1};
  PointerPressed(hit, data);
  PointerReleased(hit, data);
  return true;
}

bool UiSystem::DragSlider(std::string_view objectName, float value) {
  CurrentWorld scope(world_);
  GameObject* o = Control(objectName, "slider");
  Ref<Slider> slider = o ? o->GetComponent<Slider>() : nullptr;
  if (!slider) return false;
  Rect r = ScreenRectOf(*o);
  float range = slider->maxValue - slider->minValue;
  // A value of 2.5 between 0 and 10 gives 0.25, a quarter of the way along. A reversed range works
  // as well: from 10 to 0 the same value gives 0.75.
  float n = range == 0 ? 0 : math::Clamp01((value - slider->minValue) / range);
  PointerEventData data;
  data.position = data.pressPosition = {r.x + r.width * n, r.center().y};
  Hit hit{Ref<GameObject>(o), -1};
  SendPointer(*o, PointerCall::Enter, data);
  PointerPressed(hit, data);
  // The press has already moved the slider by its pixel position; this sets the exact value and
  // stays silent if they agree. The slider is tested again because a listener may have destroyed
  // it.
  if (slider) slider->SetValue(value);
  PointerReleased(hit, data);
  if (hit.object) SendPointer(*hit.object, PointerCall::Exit, data);
  return true;
}

bool UiSystem::Choose(std::string_view dropdownName, int index) {
  CurrentWorld scope(world_);
  GameObject* o = Control(dropdownName, "dropdown");
  Ref<Dropdown> dd = o ? o->GetComponent<Dropdown>() : nullptr;
  // A bad index is refused before the list opens, so nothing changes.
  if (!dd || index < 0 || index >= static_cast<int>(dd->options.size())) return false;
  dd->Show();
  dd->SetValue(index);
  // Tested again, as a listener called for the new value may have destroyed the dropdown.
  if (dd) dd->Hide();
  return true;
}

bool UiSystem::Type(std::string_view inputFieldName, std::string_view text) {
  CurrentWorld scope(world_);
  GameObject* o = Control(inputFieldName, "input field");
  Ref<InputField> field = o ? o->GetComponent<InputField>() : nullptr;
  if (!field) return false;
  field->ActivateInputField();
  // Activating the field may run code that destroys it, hence the second test. The call still
  // reports true then.
  if (field) field->Append(text);
  return true;
}

}  // namespace platform::ui
