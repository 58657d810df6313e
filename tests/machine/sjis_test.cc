// Shift-JIS byte classes, second-byte scanning, display cutting and the UTF-8 conversions.
#include <gtest/gtest.h>

#include "machine/sjis.h"

namespace {

TEST(SjisTest, SecondBytesAreFoundByScanningFromTheStart) {
  // 0x95 0x5C is one character whose second byte is the ASCII backslash.
  std::string text = "a\x95\x5C\x81\x81x";
  EXPECT_FALSE(IsSecondByteAt(text, 1));
  EXPECT_TRUE(IsSecondByteAt(text, 2));
  EXPECT_FALSE(IsSecondByteAt(text, 3));
  EXPECT_TRUE(IsSecondByteAt(text, 4));   // 0x81 after a lead byte is a second byte
  EXPECT_FALSE(IsSecondByteAt(text, 5));
}

TEST(SjisTest, CuttingNeverKeepsHalfACharacter) {
  struct Case {
    std::string text;
    size_t n;
    size_t kept;
  } cases[] = {
      {"abc", 5, 3},
      {"abcdef", 3, 3},
      {std::string("ab") + "\x93\xfa" + "c", 3, 2},   // byte 3 is a second byte
      {std::string("ab") + "\x93\xfa" + "c", 4, 4},
      {std::string("ab") + "\xb1\xb2", 3, 3},          // half-width katakana are single bytes
  };
  for (const Case& c : cases) EXPECT_EQ(SjisCutLength(c.text, c.n), c.kept) << c.text << " " << c.n;
}

TEST(SjisTest, ProgramTextsConvertToCp932) {
  EXPECT_STREQ(SJ("日本"), "\x93\xfa\x96\x7b");
  EXPECT_STREQ(SJ("～"), "\x81\x60");
  EXPECT_STREQ(SJ("F･1"), "F\xa5" "1");
  EXPECT_EQ(SJ("日本"), SJ("日本"));   // converted once, same storage
}

TEST(SjisTest, CharactersWithoutAShiftJisFormAreDroppedWhole) {
  EXPECT_EQ(Utf8ToSjis("a\xF0\x9F\x98\x80" "b"), "ab");
  EXPECT_EQ(Utf8ToSjis("\xEF\xBD\xB1"), "\xb1");   // half-width katakana A
}

TEST(SjisTest, InvalidShiftJisShowsAsReplacementCharacters) {
  EXPECT_EQ(SjisToUtf8("a\x81 b"), "a\xEF\xBF\xBD b");   // a lead byte before a blank
  EXPECT_EQ(SjisToUtf8("a\x81"), "a\xEF\xBF\xBD");
  EXPECT_EQ(SjisToUtf8("\x93\xfa"), "日");
}

// A text of ASCII alone is taken as it stands; each of its characters must be what iconv makes of
// it beside a character that needs converting (the backslash and the tilde stay themselves).
TEST(SjisTest, AsciiAloneIsWhatTheConverterMakesOfIt) {
  const std::string kanji = SJ("日");
  for (int c = 1; c < 0x80; c++) {
    std::string ascii(1, static_cast<char>(c));
    EXPECT_EQ(Utf8ToSjis(ascii + "日"), Utf8ToSjis(ascii) + kanji) << c;
    EXPECT_EQ(SjisToUtf8(ascii + kanji), SjisToUtf8(ascii) + "日") << c;
    EXPECT_EQ(Utf8ToSjis(ascii), ascii) << c;
  }
}

// Outside a Shift-JIS locale the names of a batch line reach the shell in UTF-8; a line that is
// no Shift-JIS at all is left as its bytes are rather than turned into replacement characters.
TEST(SjisTest, ALargeTextConvertsAsItsLinesDoOneByOne) {
  // Half-width katakana (one byte to three), kanji, ASCII and a broken pair, over many lines.
  const std::string line = "\xB6\xC0\xB6\xC5 " + std::string(SJ("漢字")) + " ascii \x81\x0A";
  std::string text, lineByLine;
  for (int k = 0; k < 20000; ++k) {
    text += line;
    lineByLine += SjisToUtf8(line);
  }
  EXPECT_EQ(SjisToUtf8(text), lineByLine);
  // And back, a text that is all valid, whole.
  std::string valid;
  for (int k = 0; k < 20000; ++k) valid += "\xB6\xC0\xB6\xC5 " + std::string(SJ("漢字")) + " ascii\n";
  EXPECT_EQ(Utf8ToSjis(SjisToUtf8(valid)), valid);
}

TEST(SjisTest, FileTextForTheShellIsInTheLocalesEncoding) {
  EXPECT_EQ(SjisToLocaleText(std::string("cd ") + SJ("/home/ゲーム/表示")), "cd /home/ゲーム/表示");
  EXPECT_EQ(SjisToLocaleText("touch C:\\x ~/y"), "touch C:\\x ~/y");
  EXPECT_EQ(SjisToLocaleText("a\x81"), "a\x81");
  EXPECT_EQ(SjisToLocaleText(""), "");
}

}  // namespace
