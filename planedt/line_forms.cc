// The line forms of the entry form: their names and which of them the values allow.
#include "planedt/line_forms.h"

#include "machine/sjis.h"

namespace {

// A time counts as set only when hour and minute both are; an hour alone gives no start.
bool StartSet(const DateSpec& v) { return v.startHour != -1 && v.startMinute != -1; }
bool EndSet(const DateSpec& v) { return v.endHour != -1 && v.endMinute != -1; }

}  // namespace

const char* LineFormName(int form) {
  // Indexed by the form number unchecked, so `form` must be 0 to 8; the -1 of FirstAllowedForm
  // must not come here.
  static const char* const kNames[LINE_FORMS] = {
      "年月日形式　　　　　　　　　　", "年月日形式（開始時間付き）　　", "年月日形式（開始終了時間付き）",
      "月日形式　　　　　　　　　　　", "月日形式　（開始時間付き）　　", "月日形式　（開始終了時間付き）",
      "曜日形式　　　　　　　　　　　", "曜日形式　（開始時間付き）　　", "曜日形式　（開始終了時間付き）"};
  return SJ(kNames[form]);
}

bool LineFormAllowed(const DateSpec& values, int form) {
  bool dateSet;
  switch (FormGroup(form)) {
    case FULL_DATE_FORMS:
      dateSet = values.yearSet && values.month != 0 && values.day != 0;
      break;
    case MONTH_DAY_FORMS:
      dateSet = values.month != 0 && values.day != 0;
      break;
    default:
      dateSet = values.weekday != -1;
      break;
  }
  int times = FormTimeCount(form);
  // The end time is asked for on top of the start, never instead of it.
  return dateSet && (times < 1 || StartSet(values)) && (times < 2 || EndSet(values));
}

int FirstAllowedForm(const DateSpec& values) {
  // With month 5, day 3, start 10:00 and neither year nor end set, 2, 1 and 0 fail on the year, 5
  // on the end, and 4 is returned.
  static const int kOrder[LINE_FORMS] = {2, 1, 0, 5, 4, 3, 8, 7, 6};
  for (int form : kOrder) {
    if (LineFormAllowed(values, form)) return form;
  }
  return -1;
}

int NeighbourAllowedForm(const DateSpec& values, int form, int step) {
  int candidate = form;
  for (int k = 0; k < LINE_FORMS; ++k) {
    // LINE_FORMS is added so that the remainder is never negative: from 0 with step -1, (0 - 1 +
    // 9) % 9 is 8. The ninth step is `form` itself.
    candidate = (candidate + step + LINE_FORMS) % LINE_FORMS;
    if (LineFormAllowed(values, candidate)) return candidate;
  }
  return form;
}
