// Finding a SUMMARY's value in its content line: after the first colon outside a quoted parameter.
#include "calendar_io/summary_blanks.h"

#include <strings.h>

#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view NAME = "SUMMARY";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool Begins(const char* line) { return strncasecmp(line, "BEGIN:", 6) == 0; }
bool Ends(const char* line) { return strncasecmp(line, "END:", 4) == 0; }

// The value of `line` when it is a SUMMARY; false for another property.
bool SummaryValue(std::string_view line, std::string_view* value) {
  if (line.size() <= NAME.size() || strncasecmp(line.data(), NAME.data(), NAME.size()) != 0) return false;
  if (line[NAME.size()] != ':' && line[NAME.size()] != ';') return false;
  bool quoted = false;
  for (size_t i = NAME.size(); i < line.size(); i++) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == ':' && !quoted) {
      *value = line.substr(i + 1);
      return true;
    }
  }
  return false;
}

}  // namespace

std::string ReadSummaryBlanks(const std::vector<char*>& lines) {
  int depth = 0;   // 1 on the component's own lines
  for (const char* line : lines) {
    if (Begins(line)) depth++;
    std::string_view value;
    if (depth == 1 && SummaryValue(line, &value)) {
      size_t lead = 0;
      while (lead < value.size() && IsBlank(value[lead])) lead++;
      return std::string(value.substr(0, lead));
    }
    if (Ends(line)) depth--;
  }
  return "";
}

void RestoreSummaryBlanks(icalcomponent* event, const std::string& blanks) {
  const char* summary = icalcomponent_get_summary(event);
  // A value of blanks alone is no value to libical's line reader: nothing to put back.
  if (blanks.empty() || summary == nullptr) return;
  icalcomponent_set_summary(event, (blanks + summary).c_str());
}
