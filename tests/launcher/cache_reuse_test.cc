// A start on the same day on the same schedule keeps QX3YOTEI.TMP as it is; what it keeps is what a
// fresh build gives, and any doubt about the day, the schedule, the cache or the stamp builds anew.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include "launcher/schedule_cache.h"
#include "machine/headless.h"
#include "tests/launcher/temp_home.h"
#include "tests/other_process.h"

namespace {

ino_t Inode(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

mode_t CurrentUmask() {
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// The file's modification time set `seconds` into the past, as for a schedule edited earlier.
void AgeFile(const std::string& path, int seconds) {
  struct timespec times[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class CacheReuseTest : public ::testing::Test {
 public:
  void SetUp() override {
    StartHeadless();
    SetFakeTime(2026, 9, 21, 8, 0, 0);
    WriteSchedule("mon,weekly\n**/22@09:00,monthly\n2026/09/23@10:00-11:00,dentist\n09/25,once a year\n");
    ASSERT_EQ(BuildScheduleCache(home.path, CACHE_KEEP_TODAYS), 0);
    ASSERT_TRUE(home.Exists("QX3YOTEI.STP"));
    built = home.Read("QX3YOTEI.TMP");
    ASSERT_NE(built, "");
  }

  // A schedule changed a minute ago.
  void WriteSchedule(const std::string& lines) {
    home.Write("QX3YOTEI.CFG", Dos(lines));
    AgeFile(home.File("QX3YOTEI.CFG"), 60);
  }

  // What a build from nothing gives now, in a home of its own with the same schedule.
  std::string FreshBuild() {
    TempHome other;
    std::filesystem::copy_file(home.File("QX3YOTEI.CFG"), other.File("QX3YOTEI.CFG"));
    EXPECT_EQ(BuildScheduleCache(other.path), 0);
    return other.Read("QX3YOTEI.TMP");
  }

  TempHome home;
  std::string built;
};

TEST_F(CacheReuseTest, TheKeptCacheIsTheOneAFreshBuildGives) {
  ino_t before = Inode(home.File("QX3YOTEI.TMP"));
  EXPECT_EQ(BuildScheduleCache(home.path, CACHE_KEEP_TODAYS), 0);
  EXPECT_EQ(Inode(home.File("QX3YOTEI.TMP")), before) << "the cache was made again";
  EXPECT_EQ(home.Read("QX3YOTEI.TMP"), FreshBuild());
  // Later the same day, too.
  SetFakeTime(2026, 9, 21, 23, 59, 0);
  EXPECT_EQ(BuildScheduleCache(home.path, CACHE_KEEP_TODAYS), 0);
  EXPECT_EQ(Inode(home.File("QX3YOTEI.TMP")), before);
  // Built anew on request, it is the same.
  EXPECT_EQ(BuildScheduleCache(home.path), 0);
  EXPECT_NE(Inode(home.File("QX3YOTEI.TMP")), before);
  EXPECT_EQ(home.Read("QX3YOTEI.TMP"), built);
}

TEST_F(CacheReuseTest, AnyDoubtBuildsTheCacheAnew) {
  struct Case {
    const char* doubt;
    std::function<void(CacheReuseTest&)> cause;
  };
  const Case cases[] = {
      {"the next day", [](CacheReuseTest&) { SetFakeTime(2026, 9, 22, 0, 0, 0); }},
      {"the same day a year later", [](CacheReuseTest&) { SetFakeTime(2027, 9, 21, 8, 0, 0); }},
      {"a line added", [](CacheReuseTest& t) { t.WriteSchedule("mon,weekly\nwed,added\n"); }},
      {"the same length, another time",
       [](CacheReuseTest& t) {
         t.home.Write("QX3YOTEI.CFG", Dos("mon,weekly\n**/22@09:00,monthly\n2026/09/24@10:00-11:00,dentist\n09/25,once a year\n"));
         AgeFile(t.home.File("QX3YOTEI.CFG"), 30);
       }},
      {"another file with the same bytes and time",
       [](CacheReuseTest& t) {
         struct stat info {};
         stat(t.home.File("QX3YOTEI.CFG").c_str(), &info);
         std::filesystem::copy_file(t.home.File("QX3YOTEI.CFG"), t.home.File("copy"));
         struct timespec times[2] = {info.st_atim, info.st_mtim};
         utimensat(AT_FDCWD, t.home.File("copy").c_str(), times, 0);
         std::rename(t.home.File("copy").c_str(), t.home.File("QX3YOTEI.CFG").c_str());
       }},
      {"the schedule closed to others", [](CacheReuseTest& t) { chmod(t.home.File("QX3YOTEI.CFG").c_str(), 0600); }},
      {"the stamp gone", [](CacheReuseTest& t) { std::remove(t.home.File("QX3YOTEI.STP").c_str()); }},
      {"the stamp cut short",
       [](CacheReuseTest& t) {
         std::string stamp = t.home.Read("QX3YOTEI.STP");
         t.home.Write("QX3YOTEI.STP", stamp.substr(0, stamp.size() / 2));
       }},
      {"the stamp not of its form", [](CacheReuseTest& t) { t.home.Write("QX3YOTEI.STP", "2026/09/21\nx\ny\n"); }},
      {"the stamp a directory",
       [](CacheReuseTest& t) {
         std::remove(t.home.File("QX3YOTEI.STP").c_str());
         std::filesystem::create_directory(t.home.File("QX3YOTEI.STP"));
       }},
      {"the cache gone", [](CacheReuseTest& t) { std::remove(t.home.File("QX3YOTEI.TMP").c_str()); }},
      {"the cache changed", [](CacheReuseTest& t) { t.home.Write("QX3YOTEI.TMP", t.built.substr(94)); }},
  };
  for (const Case& c : cases) {
    SetUp();
    ino_t before = Inode(home.File("QX3YOTEI.TMP"));
    c.cause(*this);
    // A cache that is gone may leave its inode to the new one; there the new bytes tell.
    bool cacheStands = home.Exists("QX3YOTEI.TMP");
    EXPECT_EQ(BuildScheduleCache(home.path, CACHE_KEEP_TODAYS), 0) << c.doubt;
    if (cacheStands) {
      EXPECT_NE(Inode(home.File("QX3YOTEI.TMP")), before) << c.doubt;
    }
    EXPECT_EQ(home.Read("QX3YOTEI.TMP"), FreshBuild()) << c.doubt;
    struct stat cache {}, schedule {};
    stat(home.File("QX3YOTEI.TMP").c_str(), &cache);
    stat(home.File("QX3YOTEI.CFG").c_str(), &schedule);
    EXPECT_EQ(cache.st_mode & 0777, schedule.st_mode & 0777 & ~CurrentUmask()) << c.doubt;
    std::filesystem::remove_all(home.File("QX3YOTEI.STP"));
    chmod(home.File("QX3YOTEI.CFG").c_str(), 0644);
  }
}

// A change within the file system's step of time could leave the modification time as it was.
TEST_F(CacheReuseTest, AScheduleChangedJustNowGetsNoStamp) {
  home.Write("QX3YOTEI.CFG", Dos("mon,weekly\ntue,just now\n"));
  EXPECT_EQ(BuildScheduleCache(home.path, CACHE_KEEP_TODAYS), 0);
  EXPECT_FALSE(home.Exists("QX3YOTEI.STP"));
  EXPECT_NE(home.Read("QX3YOTEI.TMP").find("just now"), std::string::npos);
  ino_t before = Inode(home.File("QX3YOTEI.TMP"));
  EXPECT_EQ(BuildScheduleCache(home.path, CACHE_KEEP_TODAYS), 0);
  EXPECT_NE(Inode(home.File("QX3YOTEI.TMP")), before);
}

TEST_F(CacheReuseTest, WhileTheEditorRewritesTheScheduleNeitherCacheNorStampStays) {
  LockHolder editor(home.File("QX3YOTEI.CFG"), LOCK_EXCLUSIVE);
  ASSERT_TRUE(editor.taken);
  EXPECT_EQ(BuildScheduleCache(home.path, CACHE_KEEP_TODAYS), 1);
  EXPECT_FALSE(home.Exists("QX3YOTEI.TMP"));
  EXPECT_FALSE(home.Exists("QX3YOTEI.STP"));
}

TEST_F(CacheReuseTest, AScheduleThatCannotBeReadLeavesNeitherCacheNorStamp) {
  std::remove(home.File("QX3YOTEI.CFG").c_str());
  EXPECT_EQ(BuildScheduleCache(home.path, CACHE_KEEP_TODAYS), 1);
  EXPECT_FALSE(home.Exists("QX3YOTEI.TMP"));
  EXPECT_FALSE(home.Exists("QX3YOTEI.STP"));
}

}  // namespace
