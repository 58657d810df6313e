// A record's name from its schedule's: the folder of calendars names them after each calendar.
#include "schedule_file/record_path.h"

#include "home/home_files.h"
#include "system/sibling_path.h"

std::string RecordPath(std::string_view schedulePath, std::string_view name) {
  std::string directory = DirectoryPart(schedulePath);
  std::string_view file = schedulePath.substr(directory.size());
  // The last folder's name with its "/", as the home's folder of calendars is spelled.
  std::string_view folder = std::string_view(directory).substr(0, directory.empty() ? 0 : directory.size() - 1);
  folder = std::string_view(directory).substr(folder.rfind('/') == std::string_view::npos ? 0 : folder.rfind('/') + 1);
  size_t stem = file.rfind('.');
  size_t extension = name.rfind('.');
  if (folder != CALENDAR_COPIES_DIRECTORY || stem == std::string_view::npos || stem == 0 || extension == std::string_view::npos) {
    return SiblingPath(schedulePath, name);
  }
  return directory + std::string(file.substr(0, stem)) + std::string(name.substr(extension));
}
