// The export written one event at a time gives the bytes the calendar built whole gave.
#include <gtest/gtest.h>

#include "calendar_files.h"
#include "calendar_io/ics_export.h"
#include "machine/dos_text.h"

namespace {

class StreamedExport : public JapanTime {
 protected:
  // The fixture's lines as the export mode reads them, streamed into `put`.
  IcsStreamed Stream(const ContentPut& put) {
    PieceReader reader;
    EXPECT_TRUE(OpenPieceReader("calendar_io/nine_forms.dat", reader));
    ScheduleLineSource next = [&reader](std::string& line) { return ReadPiece(reader, WHOLE_LINE, line); };
    IcsStreamed result = StreamSchedule(next, "/home/user/yotei.dat", TestToday(), 1797811200, put);
    EXPECT_TRUE(ClosePieceReader(reader));
    return result;
  }
};

// nine_forms.ics is what the export gave for nine_forms.dat (every line form, a repeated line,
// two lines of no form) when it still built the whole VCALENDAR in memory and wrote it at once,
// less the event of its full date with "**", which falls on no day.
TEST_F(StreamedExport, GivesTheBytesOfTheWholeCalendarBuiltAtOnce) {
  std::string before;
  ASSERT_TRUE(ReadFileBytes("calendar_io/nine_forms.ics", before));
  std::string streamed;
  int pieces = 0;
  IcsStreamed result = Stream([&](std::string_view text) {
    streamed += text;
    pieces++;
    return true;
  });
  EXPECT_TRUE(result.written);
  EXPECT_EQ(result.leftOut, 3);
  // "abc" of no weekday and the full date with "**" are of a form but fall on no day.
  EXPECT_EQ(result.dayless, 2);
  EXPECT_EQ(streamed, before);
  // The calendar's head, its events (12 lines that fall on a day) in one run, its end.
  EXPECT_EQ(pieces, 3);
}

TEST_F(StreamedExport, StopsAtTheFirstPieceThatCannotBeWritten) {
  for (int taken : {0, 1, 2}) {
    int offered = 0;
    IcsStreamed result = Stream([&](std::string_view) { return offered++ < taken; });
    EXPECT_FALSE(result.written) << taken;
    EXPECT_EQ(offered, taken + 1) << taken;
  }
}

}  // namespace
