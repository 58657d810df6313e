// The whole-file replacement of a record beside the schedule.
#include "schedule_file/record_beside.h"

#include <filesystem>

#include "schedule_file/temp_rewrite.h"
#include "system/sibling_path.h"

// Takes the bare name from a schedule's path and replaces a record file whole, creating it empty
// first when it is missing.
std::string ScheduleFileName(const std::string& schedulePath) {
  size_t slash = schedulePath.rfind('/');
  return slash == std::string::npos ? schedulePath : schedulePath.substr(slash + 1);
}

bool ReplaceRecordBeside(const std::string& schedulePath, const std::string& recordPath, const ContentWriter& write) {
  std::error_code missing;
  // With an error code passed, a failed check does not throw but counts as missing, so
  // WriteNewFile is then tried.
  if (!std::filesystem::exists(recordPath, missing) && WriteNewFile(recordPath, "", PermissionBitsOf(schedulePath)) != 0)
    return false;
  return ReplaceThroughUniqueTemporaryWith(recordPath, SiblingPath(schedulePath, SCHEDULE_TEMPORARY_PREFIX), write) == 0;
}
