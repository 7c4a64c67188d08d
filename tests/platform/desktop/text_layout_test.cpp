#include <gtest/gtest.h>

#include "platform/desktop/text_layout.h"

using namespace platform;
using namespace platform::desktop;

namespace {

// Every character is half as wide as the text is tall.
float Measure(std::string_view text, float size, bool) { return static_cast<float>(text.size()) * size * 0.5f; }

std::vector<std::pair<std::string, vec2>> Placed(const std::vector<TextSpan>& spans, TextBox box) {
  std::vector<std::pair<std::string, vec2>> out;
  for (const auto& p : LayOutText(spans, box, Measure)) out.emplace_back(p.span.text, p.at);
  return out;
}

using Pieces = std::vector<std::pair<std::string, vec2>>;

TEST(TextLayout, WrapsWordsAtTheBoxWidthAndBreaksAtNewLines) {
  TextBox box{10, 20, 25, 100};
  // Size 10: five characters per line.
  EXPECT_EQ(Placed({{"ab cd efgh\nij", Color::White(), 10}}, box),
            (Pieces{{"ab", {10, 20}}, {" cd", {20, 20}}, {"efgh", {10, 30}}, {"ij", {10, 40}}}));
  box.wrap = false;
  EXPECT_EQ(Placed({{"ab cd efgh", Color::White(), 10}}, box), (Pieces{{"ab", {10, 20}}, {" cd", {20, 20}}, {" efgh", {35, 20}}}));
}

TEST(TextLayout, AlignsEachLineAndTheBlockAndSitsMixedSizesOnOneBaseline) {
  TextBox box{0, 0, 100, 100, 0.5f, 1};
  auto placed = Placed({{"ab", Color::White(), 10}, {"cd", Color::Red(), 20}, {"\nxyz", Color::White(), 10}}, box);
  // Lines 20 and 10 high at the bottom; the first 30 wide, the second 15.
  EXPECT_EQ(placed, (Pieces{{"ab", {35, 80}}, {"cd", {45, 70}}, {"xyz", {42.5f, 90}}}));
}

}  // namespace
