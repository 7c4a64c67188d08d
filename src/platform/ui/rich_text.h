#pragma once
// Rich-text markup: <b>, <i>, <size=N> and <color=name|#RRGGBB[AA]>, with
// their closing tags. Anything else between '<' and '>' is plain text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace platform::ui::rich {

// A stretch of text drawn one way.
struct Run {
  std::string text;
  std::optional<Color> color;  // none: the text component's own colour
  int size = 0;                // 0: the text component's own size
  bool bold = false;
  bool italic = false;
};

std::vector<Run> Parse(std::string_view markup);
// What a reader sees: the text without its markup.
std::string Strip(std::string_view markup);

// Longest text a peer or user may put into a composed rich text.
constexpr size_t kMaxUserTextChars = 64;

// A piece of text from a peer or a user, made safe to compose into rich text:
// '<' cannot open a tag, line breaks go, and at most `maxChars` characters stay.
// Text without either is returned unchanged.
std::string EscapeUserText(std::string_view untrusted, size_t maxChars = kMaxUserTextChars);

}  // namespace platform::ui::rich
