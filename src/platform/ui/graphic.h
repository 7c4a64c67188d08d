#pragma once
// What the retained UI draws: texts, images of sprites and raw textures.
// A graphic draws while its component is enabled and its object is shown.

#include <string>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/ui/rect.h"
#include "platform/ui/rect_transform.h"

namespace platform::ui {

class Graphic : public Behaviour {
 public:
  Color color = Color::White();
  // Takes pointer hits (an invisible graphic still does).
  bool raycastTarget = true;

  Rect screenRect() const { return ScreenRectOf(gameObject()); }
};

// A part of a texture; an empty rectangle means the whole texture.
struct Sprite {
  Ref<Texture> texture;
  Rect rect;

  static Sprite Of(Ref<Texture> texture) { return Sprite{std::move(texture), {}}; }
  static Sprite Cut(Ref<Texture> texture, Rect rect) { return Sprite{std::move(texture), rect}; }
  explicit operator bool() const { return static_cast<bool>(texture); }
  // The part in pixels of the texture.
  Rect area() const;
  friend bool operator==(const Sprite& a, const Sprite& b) { return a.texture == b.texture && a.rect == b.rect; }

  static void Describe(TypeInfo<Sprite>& t);
};

class Text : public Graphic {
 public:
  std::string text;
  std::string font;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  // Reads colour, size, bold and italic markup.
  bool supportRichText = true;

  static void Describe(TypeInfo<Text>& t);
  // What a player reads: the markup taken out when it is read.
  std::string displayedText() const;
};

class Image : public Graphic {
 public:
  Sprite sprite;
  static void Describe(TypeInfo<Image>& t);
};

class RawImage : public Graphic {
 public:
  Ref<Texture> texture;
  Rect uvRect{0, 0, 1, 1};
  static void Describe(TypeInfo<RawImage>& t);
};

}  // namespace platform::ui
