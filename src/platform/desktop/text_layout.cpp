/*
 * Cuts styled spans into words, packs these into lines, then turns the lines into absolute
 * positions. Pieces first keep an x relative to their line, because alignment needs the final line
 * widths and the total height, which are known only after the last word.
 */
#include "platform/desktop/text_layout.h"

#include <algorithm>

namespace platform::desktop {

namespace {

struct Piece {
  TextSpan span;
  float x = 0, width = 0;
};

struct Line {
  std::vector<Piece> pieces;
  float width = 0, height = 0;
};

}  // namespace

std::vector<PlacedSpan> LayOutText(const std::vector<TextSpan>& spans, const TextBox& box, const MeasureText& measure) {
  std::vector<Line> lines(1);
  // A token is a word with the spaces before it; a token that does not fit starts the next line, without its spaces.
  auto place = [&](const TextSpan& style, std::string_view token) {
    float width = measure(token, style.size, style.bold);
    Line* line = &lines.back();
    // The half pixel of slack absorbs small measuring differences: in a 100 px box a line of 100.4
    // stays and one of 100.6 wraps. The first piece of a line is placed even when it is wider than
    // the box, so an overlong word overflows and is not split.
    if (box.wrap && !line->pieces.empty() && line->width + width > box.width + 0.5f) {
      std::string_view word = token.substr(std::min(token.find_first_not_of(' '), token.size()));
      if (!word.empty()) {
        line = &lines.emplace_back();
        token = word;
        width = measure(token, style.size, style.bold);
      }
    }
    TextSpan piece = style;
    piece.text = std::string(token);
    line->pieces.push_back({piece, line->width, width});
    line->width += width;
    line->height = std::max(line->height, style.size);
  };
  for (const TextSpan& span : spans) {
    std::string_view rest = span.text;
    while (!rest.empty()) {
      if (rest.front() == '\n') {
        // A line without pieces has no height yet, so the span holding the break supplies it and
        // blank lines still take up room.
        if (lines.back().height == 0) lines.back().height = span.size;
        lines.emplace_back();
        rest.remove_prefix(1);
        continue;
      }
      // A word with the spaces before it.
      size_t start = rest.find_first_not_of(' ');
      size_t end = start == std::string_view::npos ? rest.size() : rest.find_first_of(" \n", start);
      if (end == std::string_view::npos) end = rest.size();
      place(span, rest.substr(0, end));
      rest.remove_prefix(end);
    }
    if (lines.back().pieces.empty()) lines.back().height = std::max(lines.back().height, span.size);
  }
  float total = 0;
  for (const Line& l : lines) total += l.height;
  std::vector<PlacedSpan> placed;
  float y = box.y + (box.height - total) * box.alignY;
  for (const Line& l : lines) {
    float x = box.x + (box.width - l.width) * box.alignX;
    // Pieces share the line's bottom edge: a 10 px piece in a 16 px line starts 6 px lower.
    for (const Piece& p : l.pieces)
      if (!p.span.text.empty()) placed.push_back({p.span, {x + p.x, y + l.height - p.span.size}});
    y += l.height;
  }
  return placed;
}

}  // namespace platform::desktop
