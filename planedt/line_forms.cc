// The line forms of the entry form and the lines they write.
#include "planedt/line_forms.h"

#include <cstdio>

#include "machine/sjis.h"
#include "planedt/date_line.h"
#include "planedt/form_values.h"

namespace {

bool StartSet(const DateSpec& v) { return v.startHour != -1 && v.startMinute != -1; }
bool EndSet(const DateSpec& v) { return v.endHour != -1 && v.endMinute != -1; }

// "01" to "12", or "**" for every month.
std::string MonthText(int month) {
  if (month == 13) return "**";
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", month);
  return buffer;
}

}  // namespace

const char* LineFormName(int form) {
  static const char* const kNames[LINE_FORMS] = {
      "年月日形式　　　　　　　　　　", "年月日形式（開始時間付き）　　", "年月日形式（開始終了時間付き）",
      "月日形式　　　　　　　　　　　", "月日形式　（開始時間付き）　　", "月日形式　（開始終了時間付き）",
      "曜日形式　　　　　　　　　　　", "曜日形式　（開始時間付き）　　", "曜日形式　（開始終了時間付き）"};
  return SJ(kNames[form]);
}

bool LineFormAllowed(const DateSpec& values, int form, int currentYear) {
  bool dateSet;
  switch (FormGroup(form)) {
    case FULL_DATE_FORMS:
      dateSet = !YearUnset(values.year, currentYear) && values.month != 0 && values.day != 0;
      break;
    case MONTH_DAY_FORMS:
      dateSet = values.month != 0 && values.day != 0;
      break;
    default:
      dateSet = values.weekday != -1;
      break;
  }
  int times = FormTimeCount(form);
  return dateSet && (times < 1 || StartSet(values)) && (times < 2 || EndSet(values));
}

int FirstAllowedForm(const DateSpec& values, int currentYear) {
  static const int kOrder[LINE_FORMS] = {2, 1, 0, 5, 4, 3, 8, 7, 6};
  for (int form : kOrder) {
    if (LineFormAllowed(values, form, currentYear)) return form;
  }
  return -1;
}

int NeighbourAllowedForm(const DateSpec& values, int form, int step, int currentYear) {
  int candidate = form;
  for (int k = 0; k < LINE_FORMS; ++k) {
    candidate = (candidate + step + LINE_FORMS) % LINE_FORMS;
    if (LineFormAllowed(values, candidate, currentYear)) return candidate;
  }
  return form;
}

std::string BuildScheduleLine(const DateSpec& values, int form, std::string_view text) {
  char buffer[160];
  std::string month = MonthText(values.month);
  const char* weekday = WeekdayName(values.weekday);
  int y = values.year, d = values.day;
  int sh = values.startHour, sm = values.startMinute, eh = values.endHour, em = values.endMinute;
  switch (form) {
    case 0: std::snprintf(buffer, sizeof buffer, "%04d/%s/%02d,", y, month.c_str(), d); break;
    case 1: std::snprintf(buffer, sizeof buffer, "%04d/%s/%02d@%02d:%02d,", y, month.c_str(), d, sh, sm); break;
    case 2: std::snprintf(buffer, sizeof buffer, "%04d/%s/%02d@%02d:%02d-%02d:%02d,", y, month.c_str(), d, sh, sm, eh, em); break;
    case 3: std::snprintf(buffer, sizeof buffer, "%s/%02d,", month.c_str(), d); break;
    case 4: std::snprintf(buffer, sizeof buffer, "%s/%02d@%02d:%02d,", month.c_str(), d, sh, sm); break;
    case 5: std::snprintf(buffer, sizeof buffer, "%s/%02d@%02d:%02d-%02d:%02d,", month.c_str(), d, sh, sm, eh, em); break;
    case 6: std::snprintf(buffer, sizeof buffer, "%s,", weekday); break;
    case 7: std::snprintf(buffer, sizeof buffer, "%s@%02d:%02d,", weekday, sh, sm); break;
    default: std::snprintf(buffer, sizeof buffer, "%s@%02d:%02d-%02d:%02d,", weekday, sh, sm, eh, em); break;
  }
  std::string line = values.importance == 1 ? "#" : "";
  return line + buffer + std::string(text) + "\n";
}
