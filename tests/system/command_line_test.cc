// Reading a command line: operands, "--", options with and without values, --help, --version
// and the usage errors, with what each writes and the exit code it asks for.
#include "system/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds ReadCommandLine argument lists and checks its result, the operands and options it fills
// in, and what it writes to each stream. RUN_PROGRAM means the line can be used and the program
// goes on; 0 and 2 are exit codes, given after the help, version or error text has been written.
// This function supplies the help text and shows which program path it was called with.
std::string Help(const std::string& programPath) { return "help of " + programPath + "\n"; }

// An option with a value name needs a value; the empty name of agenda means it takes none. --help
// and --version are not listed here, yet the reader knows them.
const ProgramSpec PROGRAM{"prog", {{"export-ics", "FILE"}, {"agenda", ""}}, Help};

struct Case {
  std::vector<const char*> arguments;   // after the program path
  int result;
  std::vector<std::string> operands;
  std::string exportValue;               // "-" when --export-ics is not given
  bool agenda;
  std::string out;                       // standard output
  std::string errFirstLine;              // the message on standard error, without the hint line
};

// An error wins over --help: the unknown option after it still gives 2 and no help text. With
// --help and --version both given, the first is answered. A value begins after the first =, so
// --export-ics=a=b gives a=b. -3 is read as an option, but behind -- such a word is an operand.
const Case CASES[] = {
    {{}, RUN_PROGRAM, {}, "-", false, "", ""},
    {{"3", "5", "82"}, RUN_PROGRAM, {"3", "5", "82"}, "-", false, "", ""},
    {{"--", "-odd-name"}, RUN_PROGRAM, {"-odd-name"}, "-", false, "", ""},
    {{"-", "--", "--help"}, RUN_PROGRAM, {"-", "--help"}, "-", false, "", ""},
    {{"--export-ics", "out.ics", "f"}, RUN_PROGRAM, {"f"}, "out.ics", false, "", ""},
    {{"--export-ics=a=b", "--agenda"}, RUN_PROGRAM, {}, "a=b", true, "", ""},
    {{"--export-ics=", "x"}, RUN_PROGRAM, {"x"}, "", false, "", ""},
    {{"--help"}, 0, {}, "-", false, "help of /bin/prog\n", ""},
    {{"file", "--help", "--version"}, 0, {}, "-", false, "help of /bin/prog\n", ""},
    {{"--version"}, 0, {}, "-", false, "prog " QX_TEST_VERSION "\n", ""},
    {{"--bogus"}, 2, {}, "-", false, "", "prog: unknown option '--bogus'"},
    {{"--help", "--bogus=1"}, 2, {}, "-", false, "", "prog: unknown option '--bogus'"},
    {{"-h"}, 2, {}, "-", false, "", "prog: unknown option '-h'"},
    {{"-3"}, 2, {}, "-", false, "", "prog: unknown option '-3'"},
    {{"--agenda=7"}, 2, {}, "-", false, "", "prog: option '--agenda' takes no value"},
    {{"--version=2"}, 2, {}, "-", false, "", "prog: option '--version' takes no value"},
    {{"--export-ics"}, 2, {}, "-", false, "", "prog: option '--export-ics' needs a value FILE"},
};

TEST(CommandLine, EachCaseGivesItsResultOperandsOptionsAndMessages) {
  for (const Case& c : CASES) {
    std::vector<const char*> argv = {"/bin/prog"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    std::string words;
    for (const char* word : c.arguments) words += std::string(" ") + word;
    SCOPED_TRACE("prog" + words);
    CommandLine line;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int result = ReadCommandLine(PROGRAM, static_cast<int>(argv.size()), argv.data(), line);
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(out, c.out);
    if (c.errFirstLine.empty()) {
      EXPECT_EQ(err, "");
    } else {
      EXPECT_EQ(err, c.errFirstLine + "\nTry 'prog --help' for more information.\n");
    }
    if (result != RUN_PROGRAM) continue;
    EXPECT_EQ(line.programPath, "/bin/prog");
    EXPECT_EQ(line.operands, c.operands);
    const std::string* exported = line.Option("export-ics");
    // A null pointer means not given; --export-ics= gives an empty value instead, and the two must
    // stay apart.
    EXPECT_EQ(exported != nullptr ? *exported : std::string("-"), c.exportValue);
    EXPECT_EQ(line.Option("agenda") != nullptr, c.agenda);
  }
}

TEST(CommandLine, AnOptionGivenTwiceCountsWithItsLastValue) {
  const char* argv[] = {"prog", "--export-ics", "a", "--export-ics=b"};
  CommandLine line;
  ASSERT_EQ(ReadCommandLine(PROGRAM, 4, argv, line), RUN_PROGRAM);
  EXPECT_EQ(*line.Option("export-ics"), "b");
}

TEST(CommandLine, ProgramAndOperandsIsAnArgvWithoutTheOptions) {
  const char* argv[] = {"./qxmenu", "--agenda", "3", "--", "-5"};
  CommandLine line;
  ASSERT_EQ(ReadCommandLine(PROGRAM, 5, argv, line), RUN_PROGRAM);
  std::vector<const char*> rebuilt = line.ProgramAndOperands();
  // Of the five words, --agenda and the -- are left out; -5 stays, because it was an operand.
  ASSERT_EQ(rebuilt.size(), 3u);
  EXPECT_STREQ(rebuilt[0], "./qxmenu");
  EXPECT_STREQ(rebuilt[1], "3");
  EXPECT_STREQ(rebuilt[2], "-5");
}

}  // namespace
