#pragma once
// The immediate-mode GUI: components draw from OnGUI with the calls below, at
// rectangles in pixels from the top left of the screen (y down). The world's
// GuiSystem keeps what each frame drew, back to front: higher depth first,
// windows above the rest (the front one last), then call order. The skin,
// colour and depth return to their defaults at the start of every frame and
// apply to what is drawn after they are set. Buttons answer the mouse (button
// 0 pressed and released inside them) and, in tests, Press by their text.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/gui_style.h"
#include "platform/world.h"

namespace platform::gui {

struct GuiItem {
  enum class Kind { Label, Box, Button, Texture, Window };
  Kind kind = Kind::Label;
  Rect rect;  // screen pixels from the top left
  std::string text;
  std::string shownText;  // without markup when the style reads it
  std::string style;
  Color color;  // the GUI colour when it was drawn
  Color textColor;
  int fontSize = 0;
  TextAnchor alignment = TextAnchor::UpperLeft;
  Ref<Texture> texture;  // a drawn texture, or the style's background
  int depth = 0;
  int window = -1;  // the id of the window it is in
  Rect clip;        // the part of the screen it may show in
  bool visible() const { return color.a > 0 && rect.Overlaps(clip); }
};

class GuiSystem : public WorldSystem {
 public:
  explicit GuiSystem(World& world) : world_(world) { Reset(); }

  GUISkin skin;
  Color color = Color::White();
  int depth = 0;

  // What the last frame drew, back to front.
  const std::vector<GuiItem>& drawn() const { return drawn_; }
  // The texts a player reads on it, back to front.
  std::vector<std::string> TextsOnScreen() const;
  // The first visible item showing exactly this text, or none.
  const GuiItem* Find(std::string_view shownText) const;
  // Presses the button with this text in the next frame; false when the last frame showed none.
  bool Press(std::string_view buttonText);

  // The drawing calls below land here; `rect`s are relative to the current area or window.
  void Draw(GuiItem::Kind kind, Rect rect, std::string_view text, const GUIStyle& style, const Ref<Texture>& texture = {});
  bool DrawButton(Rect rect, std::string_view text, const GUIStyle& style);
  void DrawTexture(Rect rect, const Ref<Texture>& texture);
  Rect DrawWindow(int id, Rect rect, const std::function<void(int)>& body, std::string_view title, const GUIStyle& style);
  void BringWindowToFront(int id);
  void BeginArea(Rect rect);
  void EndArea();
  void BeginHorizontal();
  void EndHorizontal();
  void Space(float pixels);
  // The next element's absolute rectangle in the current layout group.
  Rect LayoutRect(std::string_view text, const GUIStyle& style, float width, float height);
  vec2 BeginScrollView(vec2 scrollPosition, float width, float height);
  void EndScrollView();
  void DrawAbsolute(GuiItem::Kind kind, Rect absolute, std::string_view text, const GUIStyle& style,
                    const Ref<Texture>& texture = {});
  bool ButtonAbsolute(Rect absolute, std::string_view text, const GUIStyle& style);

  void FrameStart() override;
  void FrameEnd() override;

 private:
  struct Group {
    Rect area;    // absolute
    vec2 cursor;  // where the next element goes, absolute
    bool horizontal = false;
    float extent = 0;  // the widest row of a column, the tallest element of a row
    int scrollView = -1;
  };
  enum class Scope { Area, Window, Row, ScrollView };
  Group& group() { return groups_.back(); }
  Rect Screen() const;
  void Reset();

  World& world_;
  // Where an item of the frame goes: deepest first, then by window back to front, then in call order.
  struct DrawOrder {
    int depth;
    int rank;
    size_t index;
  };
  // A drawn texture's style: plain, named for what it is.
  static GUIStyle TextureStyle() {
    GUIStyle plain;
    plain.name = "texture";
    return plain;
  }

  std::vector<GuiItem> frame_, drawn_;
  std::vector<DrawOrder> order_;  // kept between frames for its room
  const GUIStyle textureStyle_ = TextureStyle();
  size_t frameSize_ = 0;  // the items of frame_ drawn so far this frame; the rest wait to be written over
  std::vector<Group> groups_;
  std::vector<Scope> scopes_;
  std::vector<vec2> origins_;
  std::vector<Rect> clips_;
  int window_ = -1;
  std::vector<int> windowOrder_;  // back to front
  int scrollViews_ = 0;
  std::map<int, float> contentHeights_, nextContentHeights_;  // by order in the frame
  std::vector<std::string> queued_, pressing_;
  vec2 mouse_{0, 0}, downAt_{0, 0}, upAt_{0, 0};
  bool down_ = false;
  bool clicked_ = false;
  float wheel_ = 0;
};

GuiSystem& System();

// The screen, in pixels; tests set World::screen().
int ScreenWidth();
int ScreenHeight();

void SetSkin(const GUISkin& skin);
const GUISkin& skin();
void SetColor(Color color);
Color color();
void SetDepth(int depth);
int depth();

void Label(Rect rect, std::string_view text);
void Label(Rect rect, std::string_view text, const GUIStyle& style);
void Box(Rect rect, std::string_view text);
void Box(Rect rect, std::string_view text, const GUIStyle& style);
bool Button(Rect rect, std::string_view text);
bool Button(Rect rect, std::string_view text, const GUIStyle& style);
// Stretched over the rectangle.
void DrawTexture(Rect rect, const Ref<Texture>& texture);
// Draws a window and, inside it, its body (coordinates relative to the window); returns its rectangle.
Rect Window(int id, Rect rect, const std::function<void(int)>& body, std::string_view title);
Rect Window(int id, Rect rect, const std::function<void(int)>& body, std::string_view title, const GUIStyle& style);
void BringWindowToFront(int id);

// Automatic layout: elements go top to bottom in an area or window, left to
// right in a horizontal row; width and height default to the style's fixed
// size, else the row's text or the group's width, and a line of the font.
namespace layout {

struct Options {
  float width = 0;
  float height = 0;
};

void BeginArea(Rect rect);
void EndArea();
void BeginHorizontal();
void EndHorizontal();
void Space(float pixels);
void Label(std::string_view text, Options options = {});
void Label(std::string_view text, const GUIStyle& style, Options options = {});
void Box(std::string_view text, Options options = {});
void Box(std::string_view text, const GUIStyle& style, Options options = {});
bool Button(std::string_view text, Options options = {});
bool Button(std::string_view text, const GUIStyle& style, Options options = {});
// A view of the rest of the group (or `options.height`), scrolled by the mouse wheel; returns the new position.
vec2 BeginScrollView(vec2 scrollPosition, Options options = {});
void EndScrollView();

}  // namespace layout

}  // namespace platform::gui
