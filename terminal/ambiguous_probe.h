// Finding out at start whether the terminal draws East Asian ambiguous characters one or two
// columns wide: one is drawn and the terminal is asked where the cursor went.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include "terminal/terminal_glyphs.h"

enum CursorReportStatus {
  REPORT_NONE,     // the bytes hold no cursor-position report
  REPORT_PARTIAL,  // they end in the beginning of one, the rest has not come yet
  REPORT_FOUND,    // they hold a whole one
};

// A cursor-position report ESC [ row ; column R among other bytes (keys typed meanwhile).
struct CursorReport {
  CursorReportStatus status = REPORT_NONE;
  size_t start = 0;   // where the report, or its beginning, starts in the bytes
  size_t length = 0;  // the bytes of a whole report
  int row = 0, column = 0;
};

// The first cursor-position report in `bytes`.
CursorReport FindCursorReport(std::string_view bytes);

// The width that the answer to the probe means: the cursor two columns on from where the
// character was drawn is a wide terminal; anything else, or no answer, a narrow one.
AmbiguousWidth WidthOfProbeAnswer(const CursorReport& report);

// QX_AMBIGUOUS=wide or narrow, otherwise the probe on the terminal, which must already be on
// the alternate screen with echo and line mode off; without a terminal on standard input,
// narrow. Bytes read that are not the answer (keys typed meanwhile) are appended to
// `typedAhead`. The probe leaves a character and the cursor on the screen: redraw it whole.
AmbiguousWidth FindAmbiguousWidth(std::string* typedAhead);
