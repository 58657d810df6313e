// The wrapper's batch runner: which lines change the directory, run through the shell or restart.
#include "wrapper/qx_batch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What a run of the batch did, in order: "cd X", "sh X", "report X".
struct Recorder {
  std::vector<std::string> done;
  int failingDirectory = 0;   // 1: every directory change fails

  BatchActions Actions() {
    return BatchActions{
        [this](const std::string& directory) {
          done.push_back("cd " + directory);
          return failingDirectory;
        },
        [this](const std::string& line) {
          done.push_back("sh " + line);
          return 0;
        },
        [this](const std::string& message) { done.push_back("report " + message); },
    };
  }
};

struct BatchCase {
  const char* story;
  std::vector<std::string> lines;
  std::vector<std::string> done;
  std::vector<std::string> restart;
};

TEST(QxBatch, RunsEachLineAsADosBatchWould) {
  const BatchCase cases[] = {
      {"the launcher's own batch: echo off, drive, cd, program, qx",
       {"echo off", "B:", "cd /home/user/tools", "./run --Fast", "qx 2 4"},
       {"cd /home/user/tools", "sh ./run --Fast"},
       {"2", "4"}},
      {"echo off in any case and with @ means nothing",
       {"@ECHO OFF", "Echo Off", "@echo off"},
       {},
       {}},
      {"command /c runs the rest through the shell",
       {"command /c GAME.BAT -x", "qx 1 1"},
       {"sh GAME.BAT -x"},
       {"1", "1"}},
      {"a forced-25 restart carries three numbers",
       {"game", "qx 3 5 82"},
       {"sh game"},
       {"3", "5", "82"}},
      {"a block body runs line by line, blank lines are skipped",
       {"cd src", "", "make all", "echo done > log"},
       {"cd src", "sh make all", "sh echo done > log"},
       {}},
      {"lines after the qx line are never run",
       {"qx 0 0", "rm -rf stuff"},
       {},
       {"0", "0"}},
      {"words that only start like a command are programs",
       {"cdplay track1", "qxmenu-tool", "echo offline"},
       {"sh cdplay track1", "sh qxmenu-tool", "sh echo offline"},
       {}},
  };
  for (const BatchCase& c : cases) {
    Recorder recorder;
    std::vector<std::string> restart = {"untouched"};
    int result = RunBatchLines(c.lines, recorder.Actions(), restart);
    EXPECT_EQ(recorder.done, c.done) << c.story;
    if (c.restart.empty()) {
      EXPECT_EQ(result, BATCH_ENDED) << c.story;
    } else {
      EXPECT_EQ(result, BATCH_RESTART) << c.story;
      EXPECT_EQ(restart, c.restart) << c.story;
    }
  }
}

TEST(QxBatch, FailedDirectoryChangeIsReportedAndTheBatchGoesOn) {
  Recorder recorder;
  recorder.failingDirectory = 1;
  std::vector<std::string> restart;
  int result = RunBatchLines({"echo off", "cd B:\\TOOLS\\ED", "ed notes.txt", "qx 2 4"},
                             recorder.Actions(), restart);
  EXPECT_EQ(result, BATCH_RESTART);
  EXPECT_EQ(recorder.done, (std::vector<std::string>{"cd B:\\TOOLS\\ED",
                                                     "report cannot change the directory to B:\\TOOLS\\ED",
                                                     "sh ed notes.txt"}));
  EXPECT_EQ(restart, (std::vector<std::string>{"2", "4"}));
}

}  // namespace
