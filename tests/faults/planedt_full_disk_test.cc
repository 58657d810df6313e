// The schedule editor on a full disk (a file-size limit): add, copy, delete, sort and the move of
// old entries leave the schedule file and the archive byte for byte, and line 25 says so.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "machine/headless.h"
#include "machine/key_code.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "planedt/editor_loop.h"
#include "tests/faults/fault_env.h"
#include "tests/temp_dir.h"

namespace {

// Two hundred lines out of order, every tenth one dated in the past: each command has work to do
// and a rewrite of several kilobytes.
std::string Schedule() {
  std::string lines;
  for (int k = 0; k < 200; ++k) {
    if (k % 10 == 0) lines += "1996/01/" + std::to_string(10 + k / 10) + ",past " + std::to_string(k) + "\r\n";
    else lines += (k % 2 == 0 ? "mon" : "12/24") + std::string(",line ") + std::to_string(k) + "\r\n";
  }
  return lines;
}

struct CommandCase {
  const char* story;
  std::vector<KeyCode> keys;
  std::string archiveBefore;   // what yotei.old holds before the command
};

std::vector<KeyCode> Typed(std::initializer_list<KeyCode> before, const char* text, std::initializer_list<KeyCode> after) {
  std::vector<KeyCode> keys(before);
  for (const char* c = text; *c != '\0'; ++c) keys.push_back(CharKey(static_cast<uint8_t>(*c)));
  keys.insert(keys.end(), after);
  return keys;
}

TEST(PlanedtFullDisk, EveryRewriteThatMeetsAFullDiskLeavesTheFilesAndSaysSo) {
  const std::string bigArchive(4096, 'a');
  const CommandCase cases[] = {
      {"add through the form",
       Typed({'a', KC_DOWN, KC_DOWN, KC_DOWN, KC_RIGHT, KC_RIGHT, KC_DOWN, KC_DOWN, KC_DOWN, KC_DOWN, KC_DOWN}, "gym",
             {KC_DOWN, KC_RETURN, KC_RETURN}),
       ""},
      {"copy", {'c', KC_RETURN}, ""},
      {"delete", {'d', KC_RETURN}, ""},
      {"sort", {'s', KC_RETURN}, ""},
      {"move old entries, the archive taken back after the schedule failed", {'o', KC_RETURN}, "1995/01/01,kept\r\n"},
      {"move old entries, the archive itself full", {'o', KC_RETURN}, bigArchive},
  };
  for (const CommandCase& c : cases) {
    TempDir dir;
    std::string path = dir.File("yotei.dat");
    WriteBytes(path, Schedule());
    if (!c.archiveBefore.empty()) WriteBytes(dir.File("yotei.old"), c.archiveBefore);
    StartHeadless();
    SetFakeTime(1997, 3, 10, 9, 0, 0);
    for (KeyCode key : c.keys) PushKey(key);
    {
      FullDisk disk(1024);
      EXPECT_THROW(RunPlanEditor(path), ScriptExhausted) << c.story;
    }
    EXPECT_EQ(ReadBytes(path), Schedule()) << c.story;
    EXPECT_FALSE(dir.HasFileStartingWith("yotei.tmp")) << c.story;
    if (c.archiveBefore.empty()) EXPECT_EQ(ReadBytes(dir.File("yotei.old")), "") << c.story;
    else EXPECT_EQ(ReadBytes(dir.File("yotei.old")), c.archiveBefore) << c.story;
    EXPECT_NE(ScreenRowUtf8(25).find("ファイルに書き込めませんでした。"), std::string::npos) << c.story;
  }
}

}  // namespace
