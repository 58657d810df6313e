// Files made from the schedule hold its texts: the archive of old entries and the launcher's cache
// take the schedule's permission bits, never wider than the umask allows.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "launcher/schedule_cache.h"
#include "machine/headless.h"
#include "planedt/move_old.h"
#include "schedule_file/temp_rewrite.h"
#include "tests/faults/fault_env.h"
#include "tests/launcher/temp_home.h"

namespace {

struct Umask {
  explicit Umask(mode_t mask) : saved(umask(mask)) {}
  ~Umask() { umask(saved); }
  mode_t saved;
};

TEST(FileModes, TheArchiveAndTheCacheTakeTheSchedulesBitsLessTheUmask) {
  const struct {
    mode_t schedule, mask, made;
  } kCases[] = {
      {0600, 022, 0600},
      {0640, 022, 0640},
      {0644, 077, 0600},
      {0666, 002, 0664},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.schedule) + " under " + std::to_string(c.mask));
    Umask mask(c.mask);
    TempHome home;
    home.Write("QX3YOTEI.CFG", Dos("1997/03/01,old\nmon,kept\n"));
    chmod(home.File("QX3YOTEI.CFG").c_str(), c.schedule);
    // A cache from before, open to all, is replaced by one as closed as the schedule.
    home.Write("QX3YOTEI.TMP", "");
    chmod(home.File("QX3YOTEI.TMP").c_str(), 0666);
    StartHeadless();
    SetFakeTime(1997, 3, 10, 9, 0, 0);
    ASSERT_EQ(BuildScheduleCache(home.path), 0);
    EXPECT_EQ(FileMode(home.File("QX3YOTEI.TMP")), c.made);
    ASSERT_EQ(MoveOldEntriesFile(home.File("QX3YOTEI.CFG"), 1997, 3, 10), RewriteResult::OK);
    EXPECT_EQ(FileMode(home.File("yotei.old")), c.made);
    // The schedule itself keeps its own bits through the rewrite.
    EXPECT_EQ(FileMode(home.File("QX3YOTEI.CFG")), c.schedule);
  }
}

}  // namespace
