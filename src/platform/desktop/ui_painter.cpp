/*
 * Translates the items of both UI systems into overlay calls between one Begin and one End. Each
 * pass reduces an item to a rectangle measured from the top left, a colour and a clip, then shares
 * DrawText and DrawTexture with the other. The retained pass clips to the whole screen, while the
 * immediate pass uses the clip that each item carries.
 */
#include "platform/desktop/ui_painter.h"

#include "platform/desktop/text_layout.h"
#include "platform/ui/gui.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"

namespace platform::desktop {

namespace {

// The look of panels whose style has no background picture.
constexpr Color kBoxFill{0.08f, 0.08f, 0.1f, 0.6f};
constexpr Color kButtonFill{0.22f, 0.24f, 0.28f, 0.85f};
constexpr Color kOptionFill{0.95f, 0.95f, 0.95f, 1};
constexpr Color kOptionText{0.1f, 0.1f, 0.1f, 1};
constexpr int kDefaultFontSize = 14;

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color Faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }
ScreenRect FromGui(const ui::Rect& r) { return {r.x, r.y, r.width, r.height}; }

}  // namespace

void UiPainter::Draw(World& world, int width, int height) {
  ScreenRect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
  overlay_.Begin(width, height, world.time().unscaledDeltaTime());
  DrawRetained(world, height, screen);
  DrawImmediate(world);
  overlay_.End();
}

// Builds spans, lets LayOutText place them in the rectangle and draws each placed piece. Plain
// text becomes a single span; markup becomes one span per run, where a run without a colour or
// size of its own takes the caller's.
void UiPainter::DrawText(ScreenRect rect, std::string_view text, bool rich, int fontSize, Color color,
                         ui::TextAnchor alignment, ScreenRect clip) {
  float size = static_cast<float>(fontSize > 0 ? fontSize : kDefaultFontSize);
  std::vector<TextSpan> spans;
  if (rich) {
    for (const ui::rich::Run& run : ui::rich::Parse(text)) {
      // A run's own colour replaces the caller's, but the alphas multiply, so fading an item fades
      // its coloured runs too: 0.5 under 0.5 gives 0.25.
      Color c = run.color ? Color{run.color->r, run.color->g, run.color->b, run.color->a * color.a} : color;
      spans.push_back({run.text, c, run.size > 0 ? static_cast<float>(run.size) : size, run.bold});
    }
  } else {
    spans.push_back({std::string(text), color, size, false});
  }
  vec2 align = ui::AlignmentFactors(alignment);
  TextBox box{rect.x, rect.y, rect.width, rect.height, align.x, align.y, true};
  // Widths come from the same overlay that draws the text, so line breaks follow what it reports.
  auto measure = [this](std::string_view t, float s, bool bold) { return overlay_.Width(t, s, bold); };
  for (const PlacedSpan& p : LayOutText(spans, box, measure))
    overlay_.Text(p.at, p.span.text, {p.span.size, p.span.color, p.span.bold}, clip);
}

void UiPainter::DrawTexture(ScreenRect rect, Texture& texture, ui::Rect part, bool pixels, Color tint, ScreenRect clip) {
  // This has to come before the scaling below, since reading a texture from its file is what fills
  // in its width and height.
  GLuint id = textures_.Get(texture);
  if (!id) return;
  // A part without area stands for the whole picture. With pixels set, the part is scaled to
  // fractions: x 32 in a 128 px wide texture becomes 0.25. Otherwise it is taken as fractions
  // already.
  if (part.width <= 0 || part.height <= 0) part = {0, 0, 1, 1};
  else if (pixels && texture.width > 0 && texture.height > 0) {
    auto w = static_cast<float>(texture.width), h = static_cast<float>(texture.height);
    part = {part.x / w, part.y / h, part.width / w, part.height / h};
  }
  // Parts are measured from the bottom left of the picture, as the texture is stored.
  overlay_.Image(rect, id, tint, clip, {part.x, part.y + part.height}, {part.x + part.width, part.y});
}

// Flips each rectangle vertically before drawing: on a 720 px high screen, an item at y 20 that is
// 30 high gets its top at 720 - 20 - 30 = 670.
void UiPainter::DrawRetained(World& world, int height, ScreenRect screen) {
  auto* ui = world.findSystem<ui::UiSystem>();
  if (!ui) return;
  for (const ui::DrawItem& item : ui->Frame()) {
    if (!item.visible()) continue;
    // The UI measures from the bottom left of the screen.
    ScreenRect r{item.rect.x, static_cast<float>(height) - item.rect.y - item.rect.height, item.rect.width, item.rect.height};
    Color color{item.color.r, item.color.g, item.color.b, item.alpha};  // the alpha has the colour's own in it
    switch (item.kind) {
      case ui::DrawItem::Kind::Text:
        DrawText(r, item.text, item.richText, item.fontSize, color, item.alignment, screen);
        break;
      case ui::DrawItem::Kind::Image:
        // An image without a texture still shows, as a flat rectangle in its colour. Here
        // textureRect is in pixels, whereas RawImage below passes it as fractions.
        if (item.texture) DrawTexture(r, *item.texture, item.textureRect, true, color, screen);
        else overlay_.Fill(r, color, screen);
        break;
      case ui::DrawItem::Kind::RawImage:
        if (item.texture) DrawTexture(r, *item.texture, item.textureRect, false, color, screen);
        else overlay_.Fill(r, color, screen);
        break;
      case ui::DrawItem::Kind::DropdownOption:
        // Options use fixed colours and take only the alpha from the item. The text is inset by 6
        // px on both sides, hence the 12 taken off the width.
        overlay_.Fill(r, Faded(kOptionFill, item.alpha), screen);
        DrawText({r.x + 6, r.y, r.width - 12, r.height}, item.shownText, false, item.fontSize, Faded(kOptionText, item.alpha),
                 ui::TextAnchor::MiddleLeft, screen);
        break;
    }
  }
}

void UiPainter::DrawImmediate(World& world) {
  auto* gui = world.findSystem<gui::GuiSystem>();
  if (!gui) return;
  for (const gui::GuiItem& item : gui->drawn()) {
    if (!item.visible()) continue;
    ScreenRect r = FromGui(item.rect);
    ScreenRect clip = FromGui(item.clip);
    // The style read markup when what shows differs from what was written.
    bool rich = item.text != item.shownText;
    // The item's tint applies to the text as well as the background, so a half-transparent item
    // also gets half-transparent text.
    Color text = Times(item.textColor, item.color);
    using Kind = gui::GuiItem::Kind;
    if (item.kind == Kind::Texture) {
      if (item.texture) DrawTexture(r, *item.texture, {}, false, item.color, clip);
      continue;
    }
    // Everything but a label gets a background, either its texture or a flat fill. A label gets
    // one only when it has a texture.
    if (item.kind != Kind::Label) {
      if (item.texture) DrawTexture(r, *item.texture, {}, false, item.color, clip);
      else overlay_.Fill(r, Times(item.kind == Kind::Button ? kButtonFill : kBoxFill, item.color), clip);
    } else if (item.texture) {
      DrawTexture(r, *item.texture, {}, false, item.color, clip);
    }
    // A window's title sits in its top bar.
    ui::TextAnchor alignment = item.kind == Kind::Window ? ui::TextAnchor::UpperCenter : item.alignment;
    // The text goes in as written, not as shown, because DrawText parses the markup itself. When
    // rich is false the two are equal.
    DrawText(r, item.text, rich, item.fontSize, text, alignment, clip);
  }
}

}  // namespace platform::desktop
