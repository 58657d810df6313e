// The parse of the terminal's answer to the ambiguous-width probe, and the probe's way around a
// standard input that is no terminal.
#include "terminal/ambiguous_probe.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// Tests the way from the terminal's bytes to a width in two halves: FindCursorReport looks for ESC
// [ row ; column R among other bytes, and WidthOfProbeAnswer turns its result into wide or narrow.
// The fixture then puts pipes in place of standard input and output and clears QX_AMBIGUOUS, so
// that FindAmbiguousWidth must decide from the setting or fall back to narrow. In that state it
// may neither write a question nor take bytes from the input.
TEST(AmbiguousProbeTest, ACursorReportIsFoundAmongTypedKeysOrSeenBegun) {
  struct Case {
    const char* what;
    std::string bytes;
    CursorReportStatus status;
    // Bytes before the report: "ab" gives 2, the arrow key ESC [ A gives 3. For a partial report
    // it is where the unfinished part begins.
    size_t start;
    size_t length;
    int row, column;
  };
  const Case cases[] = {
      {"the report alone", "\x1b[2;3R", REPORT_FOUND, 0, 6, 2, 3},
      {"typed keys around it", "ab\x1b[2;2Rcd", REPORT_FOUND, 2, 6, 2, 2},
      {"an arrow key before it", "\x1b[A\x1b[12;345R", REPORT_FOUND, 3, 9, 12, 345},
      {"cut after the row", "x\x1b[2;", REPORT_PARTIAL, 1, 0, 0, 0},
      {"cut after the first digit", "\x1b[2", REPORT_PARTIAL, 0, 0, 0, 0},
      {"a lone ESC is a key", "\x1b", REPORT_NONE, 0, 0, 0, 0},
      {"ESC [ may begin any key", "q\x1b[", REPORT_NONE, 0, 0, 0, 0},
      {"a key with a number is no report", "\x1b[2;3~", REPORT_NONE, 0, 0, 0, 0},
      {"no row", "\x1b[;3R", REPORT_NONE, 0, 0, 0, 0},
      {"no column", "\x1b[2;R", REPORT_NONE, 0, 0, 0, 0},
      {"a row too long to be one", "\x1b[123456;3R", REPORT_NONE, 0, 0, 0, 0},
      {"plain text", "2;3R", REPORT_NONE, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    CursorReport report = FindCursorReport(c.bytes);
    EXPECT_EQ(report.status, c.status) << c.what;
    // A report that is absent has no position, and a partial one has only a start, so the zeros in
    // those rows are not compared.
    if (c.status == REPORT_NONE) continue;
    EXPECT_EQ(report.start, c.start) << c.what;
    if (c.status != REPORT_FOUND) continue;
    EXPECT_EQ(report.length, c.length) << c.what;
    EXPECT_EQ(report.row, c.row) << c.what;
    EXPECT_EQ(report.column, c.column) << c.what;
  }
}

TEST(AmbiguousProbeTest, OnlyTheCursorTwoColumnsOnFromTheProbeMeansWide) {
  struct Case {
    const char* bytes;
    AmbiguousWidth width;
  };
  // Only row 2, column 3 means wide. Column 4, row 1, a cut report and no bytes at all fall back
  // to narrow.
  const Case cases[] = {
      {"\x1b[2;3R", AMBIGUOUS_WIDE},   {"\x1b[2;2R", AMBIGUOUS_NARROW}, {"\x1b[2;4R", AMBIGUOUS_NARROW},
      {"\x1b[1;3R", AMBIGUOUS_NARROW}, {"\x1b[2;3", AMBIGUOUS_NARROW},  {"", AMBIGUOUS_NARROW},
  };
  for (const Case& c : cases) EXPECT_EQ(WidthOfProbeAnswer(FindCursorReport(c.bytes)), c.width) << c.bytes;
}

// Standard input and output on pipes for the time of a test.
class NoTerminalTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(input_), 0);
    // Non-blocking, so that Written() on an empty pipe returns at once instead of waiting for
    // bytes that are not coming.
    ASSERT_EQ(pipe2(output_, O_NONBLOCK), 0);
    // The copies must be taken before dup2 closes the original descriptors 0 and 1, or TearDown
    // would have nothing to go back to.
    savedInput_ = dup(STDIN_FILENO);
    savedOutput_ = dup(STDOUT_FILENO);
    dup2(input_[0], STDIN_FILENO);
    dup2(output_[1], STDOUT_FILENO);
    const char* setting = std::getenv("QX_AMBIGUOUS");
    savedSetting_ = setting != nullptr ? setting : "";
    // Tells a variable that was set to nothing from one that was not set.
    hadSetting_ = setting != nullptr;
    unsetenv("QX_AMBIGUOUS");
  }
  void TearDown() override {
    dup2(savedInput_, STDIN_FILENO);
    dup2(savedOutput_, STDOUT_FILENO);
    for (int fd : {input_[0], input_[1], output_[0], output_[1], savedInput_, savedOutput_}) close(fd);
    if (hadSetting_) setenv("QX_AMBIGUOUS", savedSetting_.c_str(), 1);
  }
  std::string Written() {
    char buffer[256];
    ssize_t count = read(output_[0], buffer, sizeof buffer);
    return count > 0 ? std::string(buffer, static_cast<size_t>(count)) : "";
  }
  int input_[2] = {-1, -1};
  int output_[2] = {-1, -1};

 private:
  int savedInput_ = -1, savedOutput_ = -1;
  std::string savedSetting_;
  bool hadSetting_ = false;
};

TEST_F(NoTerminalTest, WithoutATerminalOnStandardInputNothingIsAskedOrRead) {
  // Bytes that would answer "wide", were they read.
  ASSERT_EQ(write(input_[1], "\x1b[2;3R", 6), 6);
  // A key already typed is put in first, to show that the probe neither drops it nor adds to it.
  std::string typed = "k";
  EXPECT_EQ(FindAmbiguousWidth(&typed), AMBIGUOUS_NARROW);
  EXPECT_EQ(Written(), "");
  EXPECT_EQ(typed, "k");
}

TEST_F(NoTerminalTest, TheSettingDecidesWithoutAProbe) {
  std::string typed;
  setenv("QX_AMBIGUOUS", "wide", 1);
  EXPECT_EQ(FindAmbiguousWidth(&typed), AMBIGUOUS_WIDE);
  setenv("QX_AMBIGUOUS", "narrow", 1);
  EXPECT_EQ(FindAmbiguousWidth(&typed), AMBIGUOUS_NARROW);
  // A word that is no setting decides nothing, so the answer is the narrow of an input that is no
  // terminal.
  setenv("QX_AMBIGUOUS", "sideways", 1);
  EXPECT_EQ(FindAmbiguousWidth(&typed), AMBIGUOUS_NARROW);
  EXPECT_EQ(Written(), "");
  EXPECT_EQ(typed, "");
}

}  // namespace
