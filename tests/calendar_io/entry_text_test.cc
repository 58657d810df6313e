// The entry text of an imported SUMMARY: one line without controls, Shift-JIS with a stand-in,
// cut whole.
#include "calendar_io/entry_text.h"

#include <gtest/gtest.h>

#include "machine/sjis.h"

namespace {

struct TextCase {
  const char* summary;   // UTF-8
  const char* expected;  // UTF-8 of the Shift-JIS entry text
};

TEST(EntryTextFromSummary, OneLineShiftJisWithStandInCutWhole) {
  const TextCase cases[] = {
      {"会議, 第2会議室", "会議, 第2会議室"},
      {"一行目\n二行目", "一行目 二行目"},
      {"一行目\r\n二行目\r三行目\tタブ", "一行目 二行目 三行目 タブ"},
      {"한국어 식당", "〓〓〓 〓〓"},           // Hangul has no Shift-JIS form
      {"ok \xff\xfe end", "ok 〓〓 end"},       // bytes that are no UTF-8
      // a terminal's commands: ESC and DEL as blanks, the C1 control CSI as a character of no form
      {"\x1b[2J\x1b]0;title\x07x\x7f\xc2\x9b" "31m", " [2J ]0;title x 〓31m"},
      // 33 kanji (66 bytes) keep 32; one ASCII byte in front leaves room for 31 only.
      {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三",
       "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二"},
      {"a一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二",
       "a一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一"},
      {"", ""},
  };
  for (const TextCase& c : cases) {
    std::string text = EntryTextFromSummary(c.summary);
    EXPECT_LE(text.size(), ENTRY_TEXT_BYTES) << c.summary;
    EXPECT_EQ(SjisToUtf8(text), c.expected) << c.summary;
  }
}

// RFC 5545 TEXT takes no control characters: an entry's ESC, BS or DEL go out as blanks, as the
// import would have made them.
TEST(SummaryFromEntryText, ControlCharactersBecomeBlanksAndCharactersStayWhole) {
  EXPECT_EQ(SummaryFromEntryText(std::string(SJ("赤")) + "\x1b[31m\x08\x7f" + SJ("表")), "赤 [31m  表");
  EXPECT_EQ(SummaryFromEntryText(SJ("会議, 第2会議室")), "会議, 第2会議室");
}

TEST(BlankControls, KeepsShiftJisAndUtf8CharactersWhole) {
  EXPECT_EQ(BlankControls(SJ("表\x1b示\t\r\n予定")), SJ("表 示  予定"));
  EXPECT_EQ(BlankControls("表\x1b示\r"), "表 示 ");
}

TEST(SummaryFromEntryText, ShiftJisToUtf8) {
  EXPECT_EQ(SummaryFromEntryText(SJ("練習, 体育館")), "練習, 体育館");
}

}  // namespace
