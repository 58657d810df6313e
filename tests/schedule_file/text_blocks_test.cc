// The schedule's text as the rewrites write it: CR LF for a line that has an end, one added to a
// line without its end once another follows, large texts in several puts and none of it lost.
#include "schedule_file/text_blocks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Line {
  std::string text;
  bool ended;
};

// The bytes put for `lines`, and how many puts it took.
std::pair<std::string, int> Written(const std::vector<Line>& lines) {
  std::string out;
  int puts = 0;
  TextBlocks blocks([&](std::string_view bytes) {
    out.append(bytes);
    puts++;
    return true;
  });
  for (const Line& line : lines) EXPECT_TRUE(PutTextLine(blocks, line.text, line.ended));
  EXPECT_TRUE(PutLastBlock(blocks));
  return {out, puts};
}

TEST(TextBlocks, EachLineWithItsEndAndNoTwoLinesRunTogether) {
  const struct { const char* what; std::vector<Line> lines; std::string bytes; } kCases[] = {
      {"lines with their ends", {{"mon,a", true}, {"tue,b", true}}, "mon,a\r\ntue,b\r\n"},
      {"the last without its end stays so", {{"mon,a", true}, {"tue,b", false}}, "mon,a\r\ntue,b"},
      {"one without its end gets one when a line follows", {{"tue,b", false}, {"mon,a", true}}, "tue,b\r\nmon,a\r\n"},
      {"an empty line is a line", {{"", true}, {"", false}}, "\r\n"},
      {"nothing", {}, ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(Written(c.lines).first, c.bytes) << c.what;
}

TEST(TextBlocks, ALargeTextGoesOutInSeveralPutsWhole) {
  std::vector<Line> lines(40000, Line{std::string(60, 'x'), true});
  auto [bytes, puts] = Written(lines);
  EXPECT_EQ(bytes.size(), 40000u * 62);
  EXPECT_GT(puts, 2);
  EXPECT_EQ(bytes.substr(bytes.size() - 3), "x\r\n");
}

TEST(TextBlocks, AFailedPutIsToldAndEndsTheWrite) {
  TextBlocks blocks([](std::string_view) { return false; });
  bool all = true;
  for (int k = 0; k < 40000 && all; k++) all = PutTextLine(blocks, std::string(60, 'x'), true);
  EXPECT_FALSE(all);
  EXPECT_FALSE(PutLastBlock(blocks));
}

}  // namespace
