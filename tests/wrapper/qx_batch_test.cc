// The wrapper's batch runner: the lines of QX3_TEMP.BAT run as one shell script in a real
// directory, with what they print, the status they end with and the numbers of the restart.
#include "wrapper/qx_batch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <string>
#include <vector>

#include "system/process.h"
#include "machine/shell.h"
#include "machine/visible_text.h"
#include "tests/temp_dir.h"

namespace {

// "@D@" in a line or an expected output stands for the test's directory (without its last "/").
std::string WithDirectory(std::string text, const std::string& directory) {
  for (size_t at; (at = text.find("@D@")) != std::string::npos;) text.replace(at, 3, directory);
  return text;
}

struct BatchRun {
  BatchEnd result = BatchEnd::ENDED;
  int status = -1;
  std::string output;   // standard output and error of the script
  std::vector<std::string> restart;
};

// A directory with a program "game", a batch file GAME.BAT, a text file "notes", a program "ls"
// that must never run instead of the real one, and a subdirectory with awkward characters.
class QxBatch : public ::testing::Test {
 protected:
  TempDir home{"qx-batch"};
  std::string directory = home.path.substr(0, home.path.size() - 1);

  void SetUp() override {
    home.Write("game", "#!/bin/sh\necho \"started $*\"\n");
    chmod(home.File("game").c_str(), 0755);
    home.Write("ls", "#!/bin/sh\necho wrong ls\n");
    chmod(home.File("ls").c_str(), 0755);
    home.Write("GAME.BAT", "echo \"batch $1 $2 in $(pwd)\"\n");
    home.Write("notes", "echo notes ran\n");
    mkdir(home.File("it's a $HOME \"dir\"").c_str(), 0755);
    mkdir(home.File("ゲーム").c_str(), 0755);
    home.Write("ゲーム/開始", "#!/bin/sh\necho \"開始 in $(pwd) $*\"\n");
    chmod(home.File("ゲーム/開始").c_str(), 0755);
  }

  BatchRun Run(const std::vector<std::string>& lines) {
    std::vector<std::string> batch;
    for (const std::string& line : lines) batch.push_back(WithDirectory(line, directory));
    BatchRun run;
    std::string script;
    run.result = BuildBatchScript(batch, script, run.restart);
    std::string capture = "exec >" + ShellQuote(home.File(".output")) + " 2>&1 </dev/null\n";
    run.status = RunProcess("/bin/sh", {"/bin/sh", "-c", capture + script});
    run.output = home.Read(".output");
    return run;
  }
};

struct BatchCase {
  const char* story;
  std::vector<std::string> lines;
  std::string output;
  int status;
  std::vector<std::string> restart;   // empty: the batch ends without a "qx" line
};

TEST_F(QxBatch, RunsTheLinesAsOneScript) {
  const BatchCase cases[] = {
      {"the launcher's own batch: echo off, drive, cd, program, qx",
       {"echo off", "B:", "cd @D@", "pwd", "qx 2 4"}, "@D@\n", 0, {"2", "4"}},
      {"echo off in any case and with @ prints nothing",
       {"@ECHO OFF", "Echo Off", "@echo off", "cd @D@"}, "", 0, {}},
      {"an export on one line is seen by the program on the next",
       {"cd @D@", "export GREETING=hello", "sh -c 'echo $GREETING'", "qx 1 1"}, "hello\n", 0, {"1", "1"}},
      {"an if spread over lines",
       {"cd @D@", "if [ -f GAME.BAT ]; then", "  echo found", "else", "  echo missing", "fi"}, "found\n", 0, {}},
      {"a cd line changes the directory of the lines after it",
       {"cd @D@", "mkdir sub", "cd sub", "pwd"}, "@D@/sub\n", 0, {}},
      {"a directory with blanks, quotes and $ is entered as written",
       {"cd @D@/it's a $HOME \"dir\"", "pwd"}, "@D@/it's a $HOME \"dir\"\n", 0, {}},
      {"words that only start like a command are shell lines, functions carry over",
       {"cd @D@", "cdplay() { echo \"played $1\"; }", "cdplay track1", "echo offline"},
       "played track1\noffline\n", 0, {}},
      {"a forced-25 restart carries three numbers, lines after qx never run",
       {"cd @D@", "echo before", "qx 3 5 82", "echo after"}, "before\n", 0, {"3", "5", "82"}},
      {"command /c runs a .BAT of the directory as a shell script with its arguments",
       {"echo off", "cd @D@", "command /c GAME.BAT -x 'two words'", "qx 1 1"},
       "batch -x two words in @D@\n", 0, {"1", "1"}},
      {"command /c of a line that only mentions .bat runs that line",
       {"cd @D@", "command /c game --config=x.bat"}, "started --config=x.bat\n", 0, {}},
      {"a bare program name found in the entry's directory runs that file",
       {"echo off", "B:", "cd @D@", "game --fast", "qx 1 2"},
       "started --fast\n", 0, {"1", "2"}},
      {"a Japanese directory is entered and the bare Japanese name of a file in it runs",
       {"echo off", "cd @D@/ゲーム", "開始 --fast", "qx 1 3"}, "開始 in @D@/ゲーム --fast\n", 0, {"1", "3"}},
      {"a program on the path comes before the directory's file of that name",
       {"cd @D@", "ls -d /"}, "/\n", 0, {}},
      {"Ctrl-C ends the program it reaches, not the script",
       {"cd @D@", "sh -c 'kill -INT $PPID; kill -INT $$; echo not here'", "echo next"}, "next\n", 0, {}},
      {"the script ends with the status of its program",
       {"cd @D@", "sh -c 'exit 5'"}, "", 5, {}},
  };
  for (const BatchCase& c : cases) {
    BatchRun run = Run(c.lines);
    EXPECT_EQ(run.output, WithDirectory(c.output, directory)) << c.story;
    EXPECT_EQ(run.status, c.status) << c.story;
    EXPECT_EQ(run.result, c.restart.empty() ? BatchEnd::ENDED : BatchEnd::RESTART) << c.story;
    if (!c.restart.empty()) {
      EXPECT_EQ(run.restart, c.restart) << c.story;
    }
  }
}

TEST_F(QxBatch, ADirectoryThatCannotBeEnteredStopsTheScriptWithAMessage) {
  BatchRun run = Run({"echo off", "cd @D@", "cd missing dir", "touch ran", "qx 2 4"});
  EXPECT_EQ(run.status, BATCH_NOT_STARTED);
  EXPECT_NE(run.output.find("qx: cannot change the directory to missing dir\n"), std::string::npos)
      << run.output;
  EXPECT_FALSE(home.Exists("ran"));
  EXPECT_EQ(run.result, BatchEnd::RESTART);
  EXPECT_EQ(run.restart, (std::vector<std::string>{"2", "4"}));
}

// A name holding a terminal's commands is repeated with them as visible escapes, and the shell's
// own message, which would repeat it raw, is not let through.
TEST_F(QxBatch, ADirectoryWithControlCharactersIsNamedWithVisibleEscapes) {
  for (const char* name : {"red\x1b[31mdir", "ask\x1b[6nme", "bell\x07\x7f"}) {
    BatchRun run = Run({"cd @D@", std::string("cd ") + name, "touch ran"});
    EXPECT_EQ(run.status, BATCH_NOT_STARTED) << name;
    EXPECT_EQ(run.output, "qx: cannot change the directory to " + VisibleControls(name) + "\n");
    EXPECT_EQ(run.output.find_first_of("\x1b\x07\x7f"), std::string::npos) << run.output;
    EXPECT_FALSE(home.Exists("ran"));
  }
}

// A command line holding a terminal's commands is not run: what the shell would say of it would
// carry them out on the screen. The message shows the line with visible escapes; a tab is a blank.
TEST_F(QxBatch, ACommandLineWithControlCharactersIsRefusedWithVisibleEscapes) {
  for (const char* line : {"nosuchprog\x1b[42mGREEN\x1b[2J", "touch ran; echo \x1b]0;title\x07",
                           "command /c GAME.BAT \x1b[2J", "touch ran\r", "touch ran \x7f"}) {
    BatchRun run = Run({"cd @D@", line, "qx 1 2"});
    EXPECT_EQ(run.status, BATCH_NOT_STARTED) << VisibleControls(line);
    EXPECT_EQ(run.output, "qx: a control character, not run: " + VisibleControls(line) + "\n");
    EXPECT_EQ(run.output.find_first_of("\x1b\x07\x7f\r"), std::string::npos) << VisibleControls(run.output);
    EXPECT_FALSE(home.Exists("ran")) << VisibleControls(line);
    EXPECT_FALSE(home.Exists("ran\r")) << VisibleControls(line);
    EXPECT_EQ(run.restart, (std::vector<std::string>{"1", "2"}));
  }
  BatchRun tabbed = Run({"cd @D@", "echo\tone\ttwo"});
  EXPECT_EQ(tabbed.status, 0);
  EXPECT_EQ(tabbed.output, "one two\n");
}

// What the shell says about these stays on the screen, so the wrapper waits on these statuses.
TEST_F(QxBatch, AProgramThatCannotBeStartedEndsTheScriptWith126Or127) {
  const struct {
    const char* line;
    int status;
  } cases[] = {
      {"no-such-program --help", BATCH_NOT_STARTED},
      {"notes", BATCH_NOT_STARTED},   // a file of the directory, but not executable
      {"command /c MISSING.BAT", BATCH_NOT_STARTED},
      {"./notes", BATCH_CANNOT_EXECUTE},
  };
  for (const auto& c : cases) {
    BatchRun run = Run({"cd @D@", c.line, "qx 0 0"});
    EXPECT_EQ(run.status, c.status) << c.line;
    EXPECT_NE(run.output, "") << c.line << ": the shell says nothing";
    EXPECT_EQ(run.output.find("ran"), std::string::npos) << c.line;
  }
}

}  // namespace
