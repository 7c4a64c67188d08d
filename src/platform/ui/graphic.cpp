/*
 * Registers the fields of the drawable components under their names, and works out which part of a
 * texture a sprite covers and what a text shows without its markup.
 */
#include "platform/ui/graphic.h"

#include "platform/field_codec.h"
#include "platform/ui/rich_text.h"

namespace platform::ui {

namespace {
// Templated on the concrete type so that the chain goes on with that type's own fields after the
// two shared ones.
template <class T>
TypeInfo<T>& DescribeGraphic(TypeInfo<T>& t) {
  return t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}
}  // namespace

Rect Sprite::area() const {
  // Both sides must be positive, so a rectangle of 32 by 0 also means the whole texture.
  if (rect.width > 0 && rect.height > 0) return rect;
  if (!texture) return {};
  return {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
}

void Sprite::Describe(TypeInfo<Sprite>& t) { t.field("texture", &Sprite::texture).field("rect", &Sprite::rect); }

void Text::Describe(TypeInfo<Text>& t) {
  DescribeGraphic(t)
      .field("text", &Text::text)
      .field("font", &Text::font)
      .field("fontSize", &Text::fontSize)
      .field("alignment", &Text::alignment)
      .field("supportRichText", &Text::supportRichText);
}
PLATFORM_COMPONENT(Text);

std::string Text::displayedText() const { return supportRichText ? rich::Strip(text) : text; }

void Image::Describe(TypeInfo<Image>& t) { DescribeGraphic(t).field("sprite", &Image::sprite); }
PLATFORM_COMPONENT(Image);

void RawImage::Describe(TypeInfo<RawImage>& t) {
  DescribeGraphic(t).field("texture", &RawImage::texture).field("uvRect", &RawImage::uvRect);
}
PLATFORM_COMPONENT(RawImage);

}  // namespace platform::ui
