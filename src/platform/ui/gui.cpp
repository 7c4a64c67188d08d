/*
 * Records immediate-mode drawing calls as items and puts them in drawing order when the frame
 * ends. FrameStart resets the drawing state and takes in the mouse and the queued presses; the
 * calls that follow write into frame_, and FrameEnd turns that into drawn_, which the text lookups
 * and Press read. Stacks of groups, scopes, origins and clips carry the layout, so Begin and End
 * calls must nest. A button gives its answer from the same call that draws it. The free functions
 * at the end forward to the GuiSystem of the current world.
 */
#include "platform/ui/gui.h"

#include <algorithm>

#include "platform/ui/rich_text.h"

namespace platform::gui {

namespace {
constexpr float kSpacing = 4;
constexpr float kTitleHeight = 20;
constexpr float kWindowPadding = 6;
constexpr float kWheelStep = 20;

float LineHeight(const GUIStyle& style) { return static_cast<float>(style.fontSize) + 8; }

// An estimate, not a measurement: half the font size per character plus 12. UTF-8 continuation
// bytes (10xxxxxx) are skipped, so an accented letter of two bytes counts once. "Play" at size 14
// gives 4 * 14 * 0.5 + 12 = 40.
float TextWidth(std::string_view shown, const GUIStyle& style) {
  size_t chars = 0;
  for (char c : shown) chars += (static_cast<unsigned char>(c) & 0xC0) == 0x80 ? 0 : 1;
  return static_cast<float>(chars) * static_cast<float>(style.fontSize) * 0.5f + 12;
}

// Into the string an item already holds, so a frame like the last one allocates nothing.
void ShowInto(std::string& shown, std::string_view text, const GUIStyle& style) {
  // Markup needs a '<', so text without one skips the cost of stripping.
  if (style.richText && text.find('<') != std::string_view::npos) shown = ui::rich::Strip(text);
  else shown.assign(text);
}

std::string Shown(std::string_view text, const GUIStyle& style) {
  std::string shown;
  ShowInto(shown, text, style);
  return shown;
}

// Rectangles that don't meet give a width or height of 0, not a negative one.
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

Rect GuiSystem::Screen() const {
  return {0, 0, static_cast<float>(world_.screen().width), static_cast<float>(world_.screen().height)};
}

// Leaves one screen-sized entry in groups_, origins_ and clips_, so the back() calls elsewhere
// have something to read even outside areas and windows. The items in frame_ stay for reuse, with
// just their count set to 0. Window order, content heights and queued presses survive too.
void GuiSystem::Reset() {
  skin = GUISkin();
  color = Color::White();
  depth = 0;
  frameSize_ = 0;
  Rect screen = Screen();
  groups_.assign(1, Group{screen, screen.min()});
  scopes_.clear();
  origins_.assign(1, vec2(0));
  clips_.assign(1, screen);
  window_ = -1;
  scrollViews_ = 0;
}

void GuiSystem::FrameStart() {
  Reset();
  // Presses queued from here on wait for the next frame. The clear gives the moved-from vector a
  // known state.
  pressing_ = std::move(queued_);
  queued_.clear();
  const Input& in = world_.input();
  // Input measures y from the bottom and the GUI from the top: on a screen 720 high, a mouse y of
  // 700 becomes 20.
  mouse_ = {in.mousePosition().x, static_cast<float>(world_.screen().height) - in.mousePosition().y};
  wheel_ = in.GetAxis("Mouse ScrollWheel");
  clicked_ = false;
  if (in.GetMouseButtonDown(0)) {
    down_ = true;
    downAt_ = mouse_;
  }
  // A release counts as a click if its press was seen, in this frame or an earlier one. The press
  // is handled first, so both can fall in one frame.
  if (in.GetMouseButtonUp(0) && down_) {
    down_ = false;
    clicked_ = true;
    upAt_ = mouse_;
  }
}

void GuiSystem::FrameEnd() {
  // Items outside windows rank -1, behind those in windows at the same depth. Within windows the
  // rank is the place in windowOrder_, so the front window ranks highest.
  auto rank = [&](const GuiItem& i) {
    auto it = std::find(windowOrder_.begin(), windowOrder_.end(), i.window);
    return i.window < 0 || it == windowOrder_.end() ? -1 : static_cast<int>(it - windowOrder_.begin());
  };
  // Drops leftover items when this frame drew fewer than the slots held.
  frame_.resize(frameSize_);
  // The items are sorted by small keys, the call order breaking ties, and each is then put in its place once:
  // sorting the items themselves moved every one of them many times.
  order_.clear();
  // The index makes the keys unique, which keeps call order among equals although std::sort is not
  // stable.
  for (size_t i = 0; i < frame_.size(); ++i) order_.push_back({frame_[i].depth, rank(frame_[i]), i});
  auto before = [](const DrawOrder& a, const DrawOrder& b) {
    if (a.depth != b.depth) return a.depth > b.depth;
    if (a.rank != b.rank) return a.rank < b.rank;
    return a.index < b.index;
  };
  // Most frames draw at one depth and in no window: already in order.
  if (std::is_sorted(order_.begin(), order_.end(), before)) {
    // The last frame's items take this frame's drawing, written over in place.
    std::swap(drawn_, frame_);
  } else {
    std::sort(order_.begin(), order_.end(), before);
    // Copied into the last frame's items: this frame's stay in call order, where the next frame's same calls
    // find their texts.
    drawn_.resize(frame_.size());
    for (size_t i = 0; i < order_.size(); ++i) drawn_[i] = frame_[order_[i].index];
  }
  // What is left here found no matching button during the frame; it is logged and dropped, not
  // retried.
  for (const auto& text : pressing_) world_.log().Error("gui: no button \"" + text + "\" was drawn to press");
  pressing_.clear();
  // Heights measured in this frame limit the scrolling in the next one. A view that wasn't drawn
  // loses its entry.
  contentHeights_ = std::move(nextContentHeights_);
  nextContentHeights_.clear();
  Reset();
}

std::vector<std::string> GuiSystem::TextsOnScreen() const {
  std::vector<std::string> texts;
  for (const GuiItem& i : drawn_)
    if (i.visible() && !i.shownText.empty()) texts.push_back(i.shownText);
  return texts;
}

// The pointer leads into drawn_, whose items FrameEnd swaps or overwrites, so don't keep it past
// the frame. Among equal texts the one furthest back is found.
const GuiItem* GuiSystem::Find(std::string_view shownText) const {
  for (const GuiItem& i : drawn_)
    if (i.visible() && i.shownText == shownText) return &i;
  return nullptr;
}

// Checks the last finished frame but acts in the next: the text is queued, FrameStart moves it to
// pressing_, and the button's own call then returns true. If that button is not drawn again,
// FrameEnd logs the error.
bool GuiSystem::Press(std::string_view buttonText) {
  for (const GuiItem& i : drawn_) {
    if (i.kind == GuiItem::Kind::Button && i.visible() && i.shownText == buttonText) {
      queued_.emplace_back(buttonText);
      return true;
    }
  }
  world_.log().Error("gui: no button \"" + std::string(buttonText) + "\" on screen");
  return false;
}

void GuiSystem::DrawAbsolute(GuiItem::Kind kind, Rect absolute, std::string_view text, const GUIStyle& style,
                             const Ref<Texture>& texture) {
  // Grows when the existing slots are used up; otherwise an old item is overwritten, so every
  // field has to be set below.
  if (frameSize_ == frame_.size()) frame_.emplace_back();
  GuiItem& item = frame_[frameSize_++];
  item.kind = kind;
  item.rect = absolute;
  // The item still holds what was drawn in its place a frame or two before, most often this very text: shown
  // without its markup, it differs from the text, and stands as it was.
  const bool stripped = item.text == text && item.shownText != item.text;
  // A style that doesn't read markup must show it, so a stripped leftover can't be kept for it.
  if (!stripped || !style.richText) {
    item.text.assign(text);
    ShowInto(item.shownText, text, style);
  }
  item.style = style.name;
  item.color = color;
  item.textColor = style.textColor;
  item.fontSize = style.fontSize;
  item.alignment = style.alignment;
  // A texture passed in wins over the style's background.
  item.texture = texture ? texture : style.background;
  item.depth = depth;
  item.window = window_;
  // Copied now, because the clip is popped when its scroll view ends, long before the item is
  // used.
  item.clip = clips_.back();
}

void GuiSystem::Draw(GuiItem::Kind kind, Rect rect, std::string_view text, const GUIStyle& style, const Ref<Texture>& texture) {
  rect.x += origins_.back().x;
  rect.y += origins_.back().y;
  DrawAbsolute(kind, rect, text, style, texture);
}

void GuiSystem::DrawTexture(Rect rect, const Ref<Texture>& texture) {
  Draw(GuiItem::Kind::Texture, rect, {}, textureStyle_, texture);
}

// Draws first because the press is matched against the shown text, without markup. A queued press
// is erased by the first button that takes it, so two buttons named "OK" need two presses.
bool GuiSystem::ButtonAbsolute(Rect absolute, std::string_view text, const GUIStyle& style) {
  DrawAbsolute(GuiItem::Kind::Button, absolute, text, style);
  const std::string& shown = frame_[frameSize_ - 1].shownText;
  if (auto it = std::find(pressing_.begin(), pressing_.end(), shown); it != pressing_.end()) {
    pressing_.erase(it);
    return true;
  }
  // Press and release must both fall inside the button, and the release inside the clip as well,
  // so a part scrolled out of view doesn't answer. Clearing clicked_ lets one button at most take
  // the click, the first in call order.
  if (clicked_ && absolute.Contains(downAt_) && absolute.Contains(upAt_) && clips_.back().Contains(upAt_)) {
    clicked_ = false;
    return true;
  }
  return false;
}

bool GuiSystem::DrawButton(Rect rect, std::string_view text, const GUIStyle& style) {
  rect.x += origins_.back().x;
  rect.y += origins_.back().y;
  return ButtonAbsolute(rect, text, style);
}

// A new id joins at the front of the window order. The body's explicit rectangles count from the
// window's corner, while automatic layout starts inside the padding and below the title: a window
// of 200 by 100 leaves 188 by 74, starting at (6, 20).
Rect GuiSystem::DrawWindow(int id, Rect rect, const std::function<void(int)>& body, std::string_view title,
                           const GUIStyle& style) {
  if (std::find(windowOrder_.begin(), windowOrder_.end(), id) == windowOrder_.end()) windowOrder_.push_back(id);
  int outer = window_;
  window_ = id;
  Draw(GuiItem::Kind::Window, rect, title, style);
  // Read back from the item because Draw has added the outer origin to its own copy.
  Rect absolute = frame_[frameSize_ - 1].rect;
  origins_.push_back(absolute.min());
  Rect inner{absolute.x + kWindowPadding, absolute.y + kTitleHeight, absolute.width - 2 * kWindowPadding,
             absolute.height - kTitleHeight - kWindowPadding};
  groups_.push_back(Group{inner, inner.min()});
  size_t depthOfScopes = scopes_.size();
  scopes_.push_back(Scope::Window);
  if (body) body(id);
  // A body that left rows or areas open closes with its window.
  while (scopes_.size() > depthOfScopes + 1) {
    // Each End call matches the scope on top, so it pops one and the loop stops at the window's
    // own scope. An unmatched End in the body pops nothing, so that scope is still there to
    // remove.
    if (scopes_.back() == Scope::ScrollView) EndScrollView();
    else if (scopes_.back() == Scope::Row) EndHorizontal();
    else EndArea();
  }
  scopes_.pop_back();
  groups_.pop_back();
  origins_.pop_back();
  window_ = outer;
  // The rectangle goes back as it came in, relative to the outer origin.
  return rect;
}

void GuiSystem::BringWindowToFront(int id) {
  // Erased before it is added, so an id stands in the order once.
  std::erase(windowOrder_, id);
  windowOrder_.push_back(id);
}

// Pushes an origin, a group and a scope, and EndArea pops the same three; they must stay in step.
// The clip is not touched.
void GuiSystem::BeginArea(Rect rect) {
  rect.x += origins_.back().x;
  rect.y += origins_.back().y;
  origins_.push_back(rect.min());
  groups_.push_back(Group{rect, rect.min()});
  scopes_.push_back(Scope::Area);
}

void GuiSystem::EndArea() {
  if (scopes_.empty() || scopes_.back() != Scope::Area) {
    world_.log().Error("gui: EndArea without BeginArea");
    return;
  }
  scopes_.pop_back();
  groups_.pop_back();
  origins_.pop_back();
}

// Takes the size from the arguments, then the style's fixed size, then a default, and moves the
// group's cursor past the element. In a column at font size 14 with no fixed height, an element is
// 22 high and the next starts 26 lower. Calling it reserves the space, so call it once per
// element.
Rect GuiSystem::LayoutRect(std::string_view text, const GUIStyle& style, float width, float height) {
  Group& g = group();
  if (width <= 0) width = style.fixedWidth;
  if (height <= 0) height = style.fixedHeight > 0 ? style.fixedHeight : LineHeight(style);
  // A row fits the width to the shown text; a column fills up to the group's right edge.
  if (width <= 0) width = g.horizontal ? TextWidth(Shown(text, style), style) : g.area.xMax() - g.cursor.x;
  Rect r{g.cursor.x, g.cursor.y, width, height};
  if (g.horizontal) {
    g.cursor.x += width + kSpacing;
    g.extent = std::max(g.extent, height);
  } else {
    g.cursor.y += height + kSpacing;
    g.extent = std::max(g.extent, width);
  }
  return r;
}

// The row starts at the parent's cursor without moving it, as its height isn't known until
// EndHorizontal.
void GuiSystem::BeginHorizontal() {
  Group& parent = group();
  Group row{{parent.cursor.x, parent.cursor.y, parent.area.xMax() - parent.cursor.x, 0}, parent.cursor};
  row.horizontal = true;
  groups_.push_back(row);
  scopes_.push_back(Scope::Row);
}

void GuiSystem::EndHorizontal() {
  if (scopes_.empty() || scopes_.back() != Scope::Row) {
    world_.log().Error("gui: EndHorizontal without BeginHorizontal");
    return;
  }
  scopes_.pop_back();
  // Copied, since the pop destroys the group a reference would point to.
  Group row = group();
  groups_.pop_back();
  // Takes off the gap after the last element: two elements 40 wide move the cursor by 88, and the
  // row is 84 wide. An empty row passes 0 by 0, so LayoutRect falls back to the label's size.
  float width = std::max(0.0f, row.cursor.x - row.area.x - kSpacing);
  LayoutRect({}, skin.label, width, row.extent);
}

void GuiSystem::Space(float pixels) {
  Group& g = group();
  if (g.horizontal) g.cursor.x += pixels;
  else g.cursor.y += pixels;
}

vec2 GuiSystem::BeginScrollView(vec2 scrollPosition, float width, float height) {
  Group& parent = group();
  // Must be read before LayoutRect moves the parent's cursor.
  if (height <= 0) height = std::max(0.0f, parent.area.yMax() - parent.cursor.y);
  Rect view = LayoutRect({}, skin.box, width, height);
  // Views are told apart by call order alone, so leaving out an earlier view shifts the ids, and
  // with them the remembered heights, of those after it.
  int id = scrollViews_++;
  // A positive wheel value moves towards the top, 20 pixels per unit.
  if (view.Contains(mouse_)) scrollPosition.y -= wheel_ * kWheelStep;
  // Until a height has been measured, the limit is one view height. After that, content of 300 in
  // a view of 100 scrolls to 200 at most, and content that fits doesn't scroll.
  float maxScroll = height;
  if (auto it = contentHeights_.find(id); it != contentHeights_.end()) maxScroll = std::max(0.0f, it->second - height);
  scrollPosition.y = math::Clamp(scrollPosition.y, 0.0f, maxScroll);
  scrollPosition.x = std::max(0.0f, scrollPosition.x);
  // Scrolling shifts the content's origin up and left: at scroll 50, content 50 pixels down sits
  // at the top of the view.
  vec2 origin = view.min() - scrollPosition;
  // Cut by the outer clip too, so a nested view can't show outside its parent.
  clips_.push_back(Intersect(clips_.back(), view));
  origins_.push_back(origin);
  Group content{{origin.x, origin.y, view.width, 0}, origin};
  content.scrollView = id;
  groups_.push_back(content);
  scopes_.push_back(Scope::ScrollView);
  return scrollPosition;
}

void GuiSystem::EndScrollView() {
  if (scopes_.empty() || scopes_.back() != Scope::ScrollView) {
    world_.log().Error("gui: EndScrollView without BeginScrollView");
    return;
  }
  scopes_.pop_back();
  // Cursor and area both began at the scrolled origin, so the scroll cancels out. The result
  // includes the gap after the last element.
  nextContentHeights_[group().scrollView] = group().cursor.y - group().area.y;
  groups_.pop_back();
  origins_.pop_back();
  clips_.pop_back();
}

// Looked up on each call, so the functions below follow a change of the current world.
GuiSystem& System() { return World::Current().system<GuiSystem>(); }

int ScreenWidth() { return World::Current().screen().width; }
int ScreenHeight() { return World::Current().screen().height; }

void SetSkin(const GUISkin& skin) { System().skin = skin; }
const GUISkin& skin() { return System().skin; }
void SetColor(Color color) { System().color = color; }
Color color() { return System().color; }
void SetDepth(int depth) { System().depth = depth; }
int depth() { return System().depth; }

void Label(Rect rect, std::string_view text) { Label(rect, text, skin().label); }
void Label(Rect rect, std::string_view text, const GUIStyle& style) { System().Draw(GuiItem::Kind::Label, rect, text, style); }
void Box(Rect rect, std::string_view text) { Box(rect, text, skin().box); }
void Box(Rect rect, std::string_view text, const GUIStyle& style) { System().Draw(GuiItem::Kind::Box, rect, text, style); }
bool Button(Rect rect, std::string_view text) { return Button(rect, text, skin().button); }
bool Button(Rect rect, std::string_view text, const GUIStyle& style) { return System().DrawButton(rect, text, style); }
void DrawTexture(Rect rect, const Ref<Texture>& texture) { System().DrawTexture(rect, texture); }
Rect Window(int id, Rect rect, const std::function<void(int)>& body, std::string_view title) {
  return Window(id, rect, body, title, skin().window);
}
Rect Window(int id, Rect rect, const std::function<void(int)>& body, std::string_view title, const GUIStyle& style) {
  return System().DrawWindow(id, rect, body, title, style);
}
void BringWindowToFront(int id) { System().BringWindowToFront(id); }

namespace layout {

// In this namespace LayoutRect picks the place and returns it in absolute pixels. The elements
// therefore go to DrawAbsolute and ButtonAbsolute; Draw or DrawButton would add the origin a
// second time.
void BeginArea(Rect rect) { System().BeginArea(rect); }
void EndArea() { System().EndArea(); }
void BeginHorizontal() { System().BeginHorizontal(); }
void EndHorizontal() { System().EndHorizontal(); }
void Space(float pixels) { System().Space(pixels); }

void Label(std::string_view text, Options options) { Label(text, skin().label, options); }
void Label(std::string_view text, const GUIStyle& style, Options options) {
  GuiSystem& g = System();
  g.DrawAbsolute(GuiItem::Kind::Label, g.LayoutRect(text, style, options.width, options.height), text, style);
}
void Box(std::string_view text, Options options) { Box(text, skin().box, options); }
void Box(std::string_view text, const GUIStyle& style, Options options) {
  GuiSystem& g = System();
  g.DrawAbsolute(GuiItem::Kind::Box, g.LayoutRect(text, style, options.width, options.height), text, style);
}
bool Button(std::string_view text, Options options) { return Button(text, skin().button, options); }
bool Button(std::string_view text, const GUIStyle& style, Options options) {
  GuiSystem& g = System();
  return g.ButtonAbsolute(g.LayoutRect(text, style, options.width, options.height), text, style);
}
vec2 BeginScrollView(vec2 scrollPosition, Options options) {
  return System().BeginScrollView(scrollPosition, options.width, options.height);
}
void EndScrollView() { System().EndScrollView(); }

}  // namespace layout

}  // namespace platform::gui
