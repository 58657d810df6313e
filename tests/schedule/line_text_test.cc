// The line built for each of the nine forms of the date part.
#include "schedule/line_text.h"

#include <gtest/gtest.h>

#include "tests/schedule/date_spec_values.h"

namespace {

TEST(LineText, EveryFormWritesItsFixedWidthLine) {
  DateSpec v = SpecOf(1998, 13, 7, 0, 8, 5, 9, 30);
  const char* const kLines[LINE_FORMS] = {
      "1998/**/07,t\n", "1998/**/07@08:05,t\n", "1998/**/07@08:05-09:30,t\n", "**/07,t\n", "**/07@08:05,t\n",
      "**/07@08:05-09:30,t\n", "sun,t\n", "sun@08:05,t\n", "sun@08:05-09:30,t\n"};
  for (int form = 0; form < LINE_FORMS; ++form) EXPECT_EQ(BuildScheduleLine(v, form, "t"), kLines[form]) << form;
}

}  // namespace
