// The order of schedule lines by their date and time texts.
#include "schedule/line_order.h"

#include <gtest/gtest.h>

namespace {

constexpr int kYear = 1997;

TEST(LineOrder, TheOrderComparesTheNextLineWithThePendingOne) {
  EXPECT_TRUE(ScheduleLineBefore("wed,x\n", "1997/03/05,y\n", kYear));
  EXPECT_FALSE(ScheduleLineBefore("1997/03/05,y\n", "wed,x\n", kYear));
  EXPECT_FALSE(ScheduleLineBefore("mon,a\n", "mon,b\n", kYear));   // equal lines keep their order
  EXPECT_TRUE(ScheduleLineBefore("\n", "zz,blank lines go last\n", kYear));
  EXPECT_TRUE(ScheduleLineBefore("mon@09:05,b\n", "mon@9:05,a\n", kYear));   // 4 bytes of time before 5
}

// A start hour of the most negative int is read as that value, below every other one.
TEST(LineOrder, StartTimesAreReadAsTheDateFieldsAre) {
  EXPECT_TRUE(ScheduleLineBefore("mon@00:00,a\n", "mon@-2:00,b\n", kYear));
  EXPECT_FALSE(ScheduleLineBefore("mon@-2:00,a\n", "mon@00:00,b\n", kYear));
  EXPECT_TRUE(ScheduleLineBefore("mon@10:30,a\n", "mon@10:05,b\n", kYear));
  EXPECT_TRUE(ScheduleLineBefore("mon@-2147483647,a\n", "mon@-2147483648,b\n", kYear));
}

}  // namespace
