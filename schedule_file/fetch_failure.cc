// The mark as a file of one line, there only while the calendar's last fetch has failed.
#include "schedule_file/fetch_failure.h"

#include <unistd.h>

#include <vector>

#include "machine/dos_text.h"
#include "schedule_file/record_path.h"
#include "system/file_replace.h"

int MarkFetchFailed(const std::string& schedulePath, const std::string& problem) {
  return WriteWholeFile(RecordPath(schedulePath, FETCH_FAILURE_NAME), problem + "\r\n");
}

void ClearFetchFailure(const std::string& schedulePath) { unlink(RecordPath(schedulePath, FETCH_FAILURE_NAME).c_str()); }

std::string FetchFailure(const std::string& schedulePath) {
  std::vector<TextLine> lines;
  if (!ReadTextLines(RecordPath(schedulePath, FETCH_FAILURE_NAME), lines) || lines.empty()) return "";
  return lines[0].text;
}
