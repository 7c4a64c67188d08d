// A log line stays one printable line whatever text it is given.

#include <gtest/gtest.h>

#include "platform/log.h"

namespace platform {
namespace {

TEST(Log, ControlCharactersAreEscapedAndLongTextIsCut) {
  Log log;
  log.SetEcho(false);
  struct Case {
    std::string text, line;
  };
  for (const Case& c : {Case{"bob\nerror: forged", "bob\\nerror: forged"}, Case{"a\r\tb\x1b[2Jc\x7f", "a\\r\\tb\\x1B[2Jc\\x7F"},
                        Case{"Zoë 日本", "Zoë 日本"}}) {
    log.Info(c.text);
    EXPECT_EQ(log.lines().back().text, c.line);
  }
  log.Error(std::string(Log::kMaxLineBytes - 1, 'x') + "éé" + std::string(1000, 'y'));
  const std::string& cut = log.lines().back().text;
  EXPECT_EQ(cut, std::string(Log::kMaxLineBytes - 1, 'x') + "é... (1002 more bytes)");
}

}  // namespace
}  // namespace platform
