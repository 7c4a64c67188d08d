/*
 * Pins down how rich text markup is read and how user text is kept from acting as markup. Strip
 * gives the text as shown, Parse splits it into styled runs, and EscapeUserText prepares a string
 * that is then placed between real tags and passed to the other two.
 */
#include <gtest/gtest.h>

#include "platform/ui/rich_text.h"

namespace {

namespace rich = platform::ui::rich;

// A tag that is not understood stays visible together with its closing tag, as the misspelt colour
// shows.
TEST(RichText, ReadsColourSizeBoldAndItalicAndLeavesOtherAnglesAsText) {
  struct Case {
    const char* markup;
    const char* shown;
  } cases[] = {
      {"<color=red> HEADSHOT !!!</color>", " HEADSHOT !!!"},
      {"<size=32><color=#00ff00ff>go</color></size>", "go"},
      {"<b>a</b><i>b</i>", "ab"},
      {"<color=yelow>>SPAWN</color>", "<color=yelow>>SPAWN</color>"},
      {"1 < 2 > 0", "1 < 2 > 0"},
      {"</b>x<b", "</b>x<b"},
  };
  for (const auto& c : cases) EXPECT_EQ(rich::Strip(c.markup), c.shown) << c.markup;

  auto runs = rich::Parse("Kill <size=20><color=red>x2</color></size>!");
  // Fatal on failure because the runs are indexed below. The three are the text before, inside and
  // after the tags.
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1].text, "x2");
  EXPECT_EQ(runs[1].size, 20);
  EXPECT_EQ(runs[1].color, platform::Color::Red());
  EXPECT_FALSE(runs[2].color.has_value());
}

TEST(RichText, EscapingUserTextKeepsOrdinaryNamesAndDisarmsMarkup) {
  EXPECT_EQ(rich::EscapeUserText("Ann_99 ö"), "Ann_99 ö");
  // Replacing the opening angle bracket is enough, so the closing one stays as it is.
  std::string bold = rich::EscapeUserText("<b>Bob</b>");
  EXPECT_EQ(rich::Strip("<color=red>" + bold + "</color>"), "\u2039b>Bob\u2039/b>") << "a peer cannot open or close tags";
  EXPECT_EQ(rich::Parse("<color=red>" + bold + "</color>").size(), 1u);
  EXPECT_EQ(rich::EscapeUserText("two\r\nlines\xE2\x80\xA8"), "twolines");
  EXPECT_EQ(rich::EscapeUserText("ééééé", 3), "ééé") << "capped in characters, never inside one";
  EXPECT_EQ(rich::EscapeUserText(std::string(100, 'a')).size(), rich::kMaxUserTextChars);
  // E9 announces a three-byte UTF-8 character, but z cannot continue it, so one byte is replaced
  // and z survives.
  EXPECT_EQ(rich::EscapeUserText("a\xE9z"), "a?z") << "broken encoding is replaced";
}

}  // namespace
