// The calendar modes' messages on standard error: what they repeat of a schedule line or of a
// server's answer cannot send the terminal a command.
#include "calendar_io/calendar_modes.h"

#include <gtest/gtest.h>

namespace {

TEST(ForTerminal, ControlCharactersOfARepeatedTextAreVisibleEscapes) {
  EXPECT_EQ(ForTerminal("conflict: \"\x1b[31mred\x1b[6n\" was changed"), "conflict: \"\\x1b[31mred\\x1b[6n\" was changed");
  EXPECT_EQ(ForTerminal("bell\x07 and del\x7f"), "bell\\x07 and del\\x7f");
  EXPECT_EQ(ForTerminal("plain text"), "plain text");
}

}  // namespace
