// Control characters of names repeated in messages, shown as escapes.
#include "machine/visible_text.h"

#include <gtest/gtest.h>

#include "machine/sjis.h"

namespace {

TEST(VisibleControls, ControlBytesAsEscapesAndCharactersAsTheyAre) {
  const struct {
    std::string text, shown;
  } cases[] = {
      {"red\x1b[31mdir", "red\\x1b[31mdir"},
      {"ask\x1b[6n", "ask\\x1b[6n"},
      {std::string("nul\0tab\tcr\rdel\x7f", 15), "nul\\x00tab\\x09cr\\x0ddel\\x7f"},
      {"C:\\GAMES\\ゲーム", "C:\\GAMES\\ゲーム"},   // backslashes and UTF-8 stay
      {SJ("表示\x1b"), std::string(SJ("表示")) + "\\x1b"},   // Shift-JIS trail bytes (0x5C here) stay
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VisibleControls(c.text), c.shown) << c.shown;
    EXPECT_EQ(HasControls(c.text), c.text != c.shown) << c.shown;
  }
}

}  // namespace
