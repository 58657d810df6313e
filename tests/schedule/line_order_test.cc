// The order of schedule lines by their date and time texts.
#include "schedule/line_order.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kYear = 1997;

// Whether line `a` goes strictly before line `b`, by the keys the sort reads of them.
bool LineBefore(std::string_view a, std::string_view b) { return SortsBefore(SortKeyOf(a, kYear), SortKeyOf(b, kYear)); }

TEST(LineOrder, FullDatesFirstBlankLinesLastEqualLinesUnordered) {
  EXPECT_TRUE(LineBefore("1997/03/05,y\n", "wed,x\n"));
  EXPECT_FALSE(LineBefore("wed,x\n", "1997/03/05,y\n"));
  EXPECT_FALSE(LineBefore("mon,b\n", "mon,a\n"));   // equal lines keep their order
  EXPECT_TRUE(LineBefore("zz,blank lines go last\n", "\n"));
  EXPECT_TRUE(LineBefore("mon@9:05,a\n", "mon@09:05,b\n"));   // 4 bytes of time before 5
}

// A start hour of the most negative int is read as that value, below every other one.
TEST(LineOrder, StartTimesAreReadAsTheDateFieldsAre) {
  EXPECT_TRUE(LineBefore("mon@-2:00,b\n", "mon@00:00,a\n"));
  EXPECT_FALSE(LineBefore("mon@00:00,b\n", "mon@-2:00,a\n"));
  EXPECT_TRUE(LineBefore("mon@10:05,b\n", "mon@10:30,a\n"));
  EXPECT_TRUE(LineBefore("mon@-2147483648,b\n", "mon@-2147483647,a\n"));
}

// Date parts near the edges of what packs: lengths, signs, big numbers, odd time texts.
std::string RandomDatePart(std::mt19937& random) {
  auto pick = [&](std::initializer_list<const char*> options) { return std::string(options.begin()[random() % options.size()]); };
  std::string date;
  switch (random() % 5) {
    case 0: date = pick({"1997", "0000", "-001", "9999", "16383", "1638", "abcd", "+199"}) + "/" +
                   pick({"01", "12", "**", "63", "64", "-1", "ab"}) + "/" + pick({"01", "31", "63", "64", "-1", "x"}); break;
    case 1: date = pick({"01", "12", "**", "-1", "99"}) + "/" + pick({"05", "99", "-1", "ab"}); break;
    case 2: date = pick({"sun", "SAT", "xyz", "fri"}); break;
    case 3: date = std::string(random() % 3 == 0 ? 65535 + random() % 3 : random() % 30, 'q'); break;
    default: date = pick({"", "x", "1997/3/5", "1234567890"}); break;
  }
  if (random() % 2 == 0) date += "@" + pick({"09:00", "-1:00", "127:0", "126:1", "0:126", "xx:yy", "10:00-11:00", "9:5",
                                             "10:00-11:0", std::string(256, '1').c_str()});
  return date + (random() % 4 == 0 ? "\n" : ",x\n");
}

TEST(LineOrder, PackedKeysOrderAsTheKeysDoWheneverBothPack) {
  std::mt19937 random(2026);
  std::vector<LineSortKey> keys;
  for (int k = 0; k < 400; ++k) keys.push_back(SortKeyOf(RandomDatePart(random), kYear));
  int packedPairs = 0;
  for (const LineSortKey& a : keys) {
    for (const LineSortKey& b : keys) {
      uint64_t pa = 0, pb = 0;
      if (!PackSortKey(a, &pa) || !PackSortKey(b, &pb)) continue;
      ++packedPairs;
      ASSERT_EQ(SortsBefore(a, b), pa < pb) << a.dateLength << " " << b.dateLength;
    }
  }
  EXPECT_GT(packedPairs, 400 * 400 / 4);
  // What does not fit is refused rather than packed into a wrong place.
  uint64_t packed = 0;
  EXPECT_FALSE(PackSortKey(SortKeyOf("-001/01/01,x\n", kYear), &packed));
  EXPECT_FALSE(PackSortKey(SortKeyOf(std::string(65536, 'q') + ",x\n", kYear), &packed));
  EXPECT_FALSE(PackSortKey(SortKeyOf("mon@127:0,x\n", kYear), &packed));
  EXPECT_TRUE(PackSortKey(SortKeyOf("9999/12/31@23:59-23:59,x\n", kYear), &packed));
}

}  // namespace
