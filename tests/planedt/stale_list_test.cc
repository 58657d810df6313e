// A list read before another program changed the file: a command that names a line by its index
// changes no line then, the list is read again and shown, and line 25 says so; the next command
// acts on the line the new list shows.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "system/file_identity.h"
#include "machine/headless.h"
#include "machine/key_code.h"
#include "machine/sjis.h"
#include "planedt/editor_loop.h"
#include "schedule_file/temp_rewrite.h"
#include "tests/temp_dir.h"

namespace {

const std::string kBefore = "mon,a\r\nmon,b\r\nmon,c\r\n";

// What another program does to the file while the editor waits for a key.
struct Change {
  const char* story;
  std::function<void(const std::string& path)> apply;
  std::string after;         // the file it leaves
  std::string shownOnRow1;   // the text the list read again shows on the cursor's row
};

const Change kChanges[] = {
    {"another editor adds a line on top",
     [](const std::string& path) { TempRewrite(path, RewriteRule{REWRITE_ADD, 0, "mon,x\n"}); },
     "mon,x\r\nmon,a\r\nmon,b\r\nmon,c\r\n", "a"},
    {"another editor deletes the line under the cursor",
     [](const std::string& path) { TempRewrite(path, RewriteRule{REWRITE_DELETE, 1, ""}); }, "mon,a\r\nmon,c\r\n", "c"},
    {"a text editor writes the file in place, a line shorter",
     [](const std::string& path) { WriteBytes(path, "mon,b\r\nmon,c\r\n"); }, "mon,b\r\nmon,c\r\n", "c"},
};

// The keys of a command with the change done before it starts, or after its first keys (while
// its question or form is on the screen).
struct Command {
  const char* story;
  std::vector<KeyCode> before, after;
};

const Command kCommands[] = {
    // No question then: the word on line 25 waits for the next key.
    {"delete, the file changed before it", {}, {'d'}},
    {"delete, the file changed while it asks", {'d'}, {KC_RETURN}},
    {"copy, the file changed while it asks", {'c'}, {KC_RETURN}},
    {"edit, the file changed while the form is open", {'e'}, {KC_UP, KC_UP, KC_RETURN, KC_RETURN}},
};

class StaleListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartHeadless();
    SetFakeTime(1997, 3, 10, 9, 0, 0);
    path = dir.File("yotei.dat");
    dir.Write("yotei.dat", kBefore);
  }
  std::string Row(int row) { return ScreenText(7 + 4 * row, 10, 75).substr(0, 1); }
  bool ToldReread() { return ScreenRowUtf8(25).find("一覧を読み直しました。") != std::string::npos; }

  TempDir dir;
  std::string path;
};

TEST_F(StaleListTest, NoLineChangesAndTheNewListIsShownWithAWord) {
  for (const Change& change : kChanges) {
    for (const Command& command : kCommands) {
      SetUp();
      std::string at = std::string(change.story) + "; " + command.story;
      PushKey(KC_DOWN);
      for (KeyCode key : command.before) PushKey(key);
      PushAction([&] { change.apply(path); });
      for (KeyCode key : command.after) PushKey(key);
      EXPECT_THROW(RunPlanEditor(path), ScriptExhausted) << at;
      EXPECT_EQ(dir.Read("yotei.dat"), change.after) << at;
      EXPECT_TRUE(ToldReread()) << at;
      EXPECT_EQ(Row(1), change.shownOnRow1) << at;
    }
  }
}

TEST_F(StaleListTest, AfterTheWordTheCommandActsOnTheLineTheNewListShows) {
  PushKey(KC_DOWN);
  PushAction([&] { TempRewrite(path, RewriteRule{REWRITE_ADD, 0, "mon,x\n"}); });
  PushKeys({'d', KC_RETURN, KC_SPACE, 'd', KC_RETURN});
  EXPECT_THROW(RunPlanEditor(path), ScriptExhausted);
  // Row 1 showed "a" after the reading: that is the line deleted, not "b" from the old list.
  EXPECT_EQ(dir.Read("yotei.dat"), "mon,x\r\nmon,b\r\nmon,c\r\n");
  EXPECT_FALSE(ToldReread());
  EXPECT_EQ(Row(1), "b");
}

TEST_F(StaleListTest, AListOnAFileThatNoLongerReachesItsBlockStartsAgainAtTheTop) {
  std::string many;
  for (int k = 0; k < 120; ++k) many += "mon,line" + std::to_string(k) + "\r\n";
  dir.Write("yotei.dat", many);
  // Two pages on, into the third block of fifty lines.
  for (int k = 0; k < 22; ++k) PushKey(KC_ROLL_UP);
  PushAction([&] { WriteBytes(path, "mon,only\r\n"); });
  PushKey('d');
  EXPECT_THROW(RunPlanEditor(path), ScriptExhausted);
  EXPECT_EQ(dir.Read("yotei.dat"), "mon,only\r\n");
  EXPECT_TRUE(ToldReread());
  EXPECT_EQ(Row(0), "o");
}

TEST(StaleRewrite, TheRewriteChecksTheFileUnderTheLock) {
  TempDir dir;
  std::string path = dir.File("yotei.dat");
  dir.Write("yotei.dat", kBefore);
  FileIdentity listed = IdentityOfPath(path);
  ASSERT_EQ(TempRewrite(path, RewriteRule{REWRITE_ADD, 0, "mon,x\n"}), RewriteResult::OK);
  EXPECT_EQ(TempRewrite(path, RewriteRule{REWRITE_DELETE, 1, ""}, listed), RewriteResult::STALE);
  EXPECT_EQ(dir.Read("yotei.dat"), "mon,x\r\n" + kBefore);
  EXPECT_EQ(TempRewrite(path, RewriteRule{REWRITE_DELETE, 1, ""}, IdentityOfPath(path)), RewriteResult::OK);
  EXPECT_EQ(dir.Read("yotei.dat"), "mon,x\r\nmon,b\r\nmon,c\r\n");
}

}  // namespace
