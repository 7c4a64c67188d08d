/*
 * Splits marked-up text into runs of uniform style, and prepares plain text so that it holds no
 * markup. Parse scans for tags, ApplyTag updates a State of open tags, and Append stamps the
 * current state on each piece of text. Whatever is not a valid tag stays in the output as text, so
 * malformed markup shows up instead of failing. Strip reuses Parse and therefore drops exactly the
 * tags Parse accepts.
 */
#include "platform/ui/rich_text.h"

#include <utility>

#include "platform/text_format.h"

namespace platform::ui::rich {

namespace {

std::optional<Color> NamedColor(std::string_view name) {
  static const std::pair<const char*, Color> kNames[] = {
      {"black", {0, 0, 0, 1}},         {"white", {1, 1, 1, 1}},           {"red", {1, 0, 0, 1}},
      {"green", {0, 0.5f, 0, 1}},      {"lime", {0, 1, 0, 1}},            {"blue", {0, 0, 1, 1}},
      {"yellow", {1, 1, 0, 1}},        {"cyan", {0, 1, 1, 1}},            {"aqua", {0, 1, 1, 1}},
      {"magenta", {1, 0, 1, 1}},       {"grey", {0.5f, 0.5f, 0.5f, 1}},   {"gray", {0.5f, 0.5f, 0.5f, 1}},
      {"orange", {1, 0.65f, 0, 1}},    {"purple", {0.5f, 0, 0.5f, 1}},    {"brown", {0.65f, 0.16f, 0.16f, 1}},
      {"silver", {0.75f, 0.75f, 0.75f, 1}}, {"navy", {0, 0, 0.5f, 1}},    {"maroon", {0.5f, 0, 0, 1}},
      {"olive", {0.5f, 0.5f, 0, 1}},   {"teal", {0, 0.5f, 0.5f, 1}},
  };
  for (auto& [n, c] : kNames)
    if (name == n) return c;
  return std::nullopt;
}

std::optional<Color> ParseColor(std::string_view v) {
  // Quotes go only as a matching pair, and the length check keeps a lone quote from counting as
  // both ends.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  if (!v.empty() && v.front() == '#') return text::HexToColor(v);
  return NamedColor(v);
}

// The open tags. The last colour and size win, and closing one brings back the one before; bold
// and italic are counts, so nested bold ends with its outermost closing tag.
struct State {
  std::vector<Color> colors;
  std::vector<int> sizes;
  int bold = 0;
  int italic = 0;
};

// Applies a tag to the state; false when it is not one (then it is text).
bool ApplyTag(std::string_view tag, State& s) {
  bool closing = !tag.empty() && tag.front() == '/';
  if (closing) tag.remove_prefix(1);
  // For "color=red" the name is "color" and the value "red"; without "=" the name is the whole tag
  // and the value stays empty.
  std::string_view name = tag.substr(0, tag.find('='));
  std::string_view value = name.size() < tag.size() ? tag.substr(name.size() + 1) : std::string_view{};
  if (closing) {
    if (!value.empty() || tag.find('=') != std::string_view::npos) return false;
    // Each kind closes on its own, so tags may overlap: closing bold inside an open italic leaves
    // the italic on. A closing tag with nothing open falls through to false and is shown as text.
    if (name == "b" && s.bold > 0) return --s.bold, true;
    if (name == "i" && s.italic > 0) return --s.italic, true;
    if (name == "color" && !s.colors.empty()) return s.colors.pop_back(), true;
    if (name == "size" && !s.sizes.empty()) return s.sizes.pop_back(), true;
    return false;
  }
  if ((name == "b" || name == "i") && tag.size() == 1) {
    ++(name == "b" ? s.bold : s.italic);
    return true;
  }
  if (name == "color") {
    auto c = ParseColor(value);
    if (!c) return false;
    s.colors.push_back(*c);
    return true;
  }
  if (name == "size") {
    // Zero must be refused, since a run's size of 0 means that no size tag is open.
    auto n = text::ParseInt(value);
    if (!n || *n <= 0) return false;
    s.sizes.push_back(*n);
    return true;
  }
  return false;
}

void Append(std::vector<Run>& runs, const State& s, std::string_view text) {
  if (text.empty()) return;
  std::optional<Color> color = s.colors.empty() ? std::nullopt : std::optional<Color>(s.colors.back());
  int size = s.sizes.empty() ? 0 : s.sizes.back();
  bool bold = s.bold > 0, italic = s.italic > 0;
  // Joins text to the last run when the style is the same, so a stray "<" or an empty pair of tags
  // does not split a run.
  if (!runs.empty()) {
    Run& last = runs.back();
    if (last.color == color && last.size == size && last.bold == bold && last.italic == italic) {
      last.text += text;
      return;
    }
  }
  runs.push_back(Run{std::string(text), color, size, bold, italic});
}

}  // namespace

std::vector<Run> Parse(std::string_view markup) {
  std::vector<Run> runs;
  State state;
  size_t i = 0;
  while (i < markup.size()) {
    size_t open = markup.find('<', i);
    if (open == std::string_view::npos) {
      Append(runs, state, markup.substr(i));
      break;
    }
    Append(runs, state, markup.substr(i, open - i));
    size_t close = markup.find('>', open + 1);
    if (close != std::string_view::npos && ApplyTag(markup.substr(open + 1, close - open - 1), state)) {
      i = close + 1;
    } else {
      // Gives out only the "<" and resumes right behind it, so a real tag further on still counts.
      // In "1 < 2 <b>x</b>" the first "<" pairs with the ">" of the bold tag, fails, becomes text,
      // and the bold tag is then found by itself.
      Append(runs, state, "<");
      i = open + 1;
    }
  }
  return runs;
}

std::string Strip(std::string_view markup) {
  std::string out;
  for (const Run& r : Parse(markup)) out += r.text;
  return out;
}

// Copies at most maxChars characters of UTF-8, dropping line breaks and replacing each "<". Parse
// starts tags only at that character, so the result comes out of it as plain text; ">" can stay.
std::string EscapeUserText(std::string_view untrusted, size_t maxChars) {
  // U+2039, a look-alike that no tag starts with.
  static constexpr std::string_view kNeutralLessThan = "\xE2\x80\xB9";
  std::string out;
  size_t chars = 0;
  size_t i = 0;
  while (i < untrusted.size() && chars < maxChars) {
    auto lead = static_cast<unsigned char>(untrusted[i]);
    // The lead byte tells the length: 0xC3 starts two bytes and 0xE2 three. A continuation byte in
    // this place gives 0, which is malformed.
    size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    bool whole = len > 0 && i + len <= untrusted.size();
    for (size_t k = 1; whole && k < len; ++k) whole = (static_cast<unsigned char>(untrusted[i + k]) & 0xC0) == 0x80;
    // Steps over a single byte, so reading picks up again at the next valid character; every bad
    // byte costs one "?" of the limit.
    if (!whole) {
      out += '?';
      ++i;
      ++chars;
      continue;
    }
    std::string_view ch = untrusted.substr(i, len);
    i += len;
    // Line breaks: CR, LF and the Unicode line and paragraph separators.
    if (ch == "\n" || ch == "\r" || ch == "\xE2\x80\xA8" || ch == "\xE2\x80\xA9") continue;
    out += ch == "<" ? kNeutralLessThan : ch;
    ++chars;
  }
  return out;
}

}  // namespace platform::ui::rich
