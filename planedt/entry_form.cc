// The entry form's screen and key loop, its save procedure, refusal prompts and chooser.
#include "planedt/entry_form.h"

#include <string_view>

#include "machine/clock.h"
#include "machine/keyboard.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "planedt/date_line.h"
#include "schedule/form_values.h"
#include "planedt/line_forms.h"
#include "planedt/list_screen.h"
#include "schedule/day_table.h"
#include "screen/attributes.h"
#include "screen/cell_target.h"
#include "screen/edit_field.h"
#include "screen/field_text.h"
#include "screen/frame.h"

namespace {

// The value frames of the items 0 to 8; an item's frame has its label's line in the middle.
constexpr Rect kValueFrames[ITEM_TEXT + 1] = {
    {13, 5, 30, 7},   {13, 6, 57, 8},   {13, 7, 24, 9},   {13, 8, 47, 10}, {13, 9, 18, 11},
    {13, 10, 18, 12}, {13, 11, 18, 13}, {13, 12, 18, 14}, {13, 13, 80, 15}};

constexpr Rect kChooserFrame = {13, 5, 60, 15};

// The items' labels, one a line inside their frame.
constexpr Rect kLabelFrame = {1, 5, 12, 17};
constexpr int LABEL_X = 3;
constexpr int LabelY(int item) { return 6 + item; }
// The summary's text line, inside its frame.
constexpr int SUMMARY_TEXT_COLUMNS = 76;

// Indexed by the ITEM_ numbers, so the order here must follow theirs.
const char* const kLabels[FORM_ITEMS] = {"　 年 　", "　 月 　", "　 日 　", "曜　　日", "時(開始)", "分(開始)",
                                         "時(終了)", "分(終了)", "予　　定", "保存終了", "戻　　る"};

// The first two end the form with 1 and 0; SAVE_BACK keeps it open with its values and text as
// they are.
enum SaveOutcome { SAVE_DONE, SAVE_ABANDONED, SAVE_BACK };

void ClearArea(const Rect& r) {
  SetAttribute(ATTR_NORMAL);
  SetWindow(r);
  ClearWindow();
  // The full screen is set again because the GotoXY calls that follow count from the screen's
  // corner.
  FullScreenWindow();
}

void PrintAt(int x, int y, uint16_t attr, const char* text) {
  GotoXY(x, y);
  SetAttribute(attr);
  ConsolePrintf("%s", text);
}

std::string TwoDigits(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return buffer;
}

// The format carries the blank that parts a slot from its neighbour, and must take exactly one
// int.
std::string FourDigits(int value, const char* format) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

void DrawLabels(int item) {
  for (int k = 0; k < FORM_ITEMS; ++k) PrintAt(LABEL_X, LabelY(k), k == item ? ATTR_CHOSEN : ATTR_NORMAL, SJ(kLabels[k]));
  SetAttribute(ATTR_NORMAL);
}

void DrawSummary(const DateSpec& v, const char* text) {
  PrintAt(3, 20, ATTR_NORMAL, DateLineText(v, "%04d/").c_str());
  SetAttribute(ATTR_RED);
  // The four blanks are as wide as the mark, so they erase it when the importance is switched off.
  ConsolePrintf("%s", v.importance == 1 ? SJ("重要") : "    ");
  SetAttribute(ATTR_NORMAL);
  // The whole text as far as the line has room, never half a character.
  std::string_view shown = text;
  shown = shown.substr(0, SjisCutLength(shown, SUMMARY_TEXT_COLUMNS));
  GotoXY(3, 23);
  // The precision is needed because a string_view has no terminator at the cut. The width pads
  // with blanks, so a shortened text leaves nothing of the longer one behind.
  ConsolePrintf("%-*.*s", SUMMARY_TEXT_COLUMNS, static_cast<int>(shown.size()), shown.data());
}

// The year as three slots: the one before, the year itself (highlighted) and the one after.
void DrawYear(const DateSpec& v, int currentYear) {
  // With 1996 as the current year, an unset year shows blanks, ---- and 1996; the year 1996 shows
  // ----, 1996 and 1997; the year 1997 shows 1996, 1997 and 1998. For years of four digits the
  // slots stay 5, 4 and 5 columns wide, so a new value covers the old one.
  int year = v.year;
  std::string before = !v.yearSet ? "     " : year == currentYear ? "---- " : FourDigits(year - 1, "%04d ");
  std::string middle = !v.yearSet ? "----" : FourDigits(year, "%04d");
  std::string after = FourDigits(!v.yearSet ? currentYear : year + 1, " %04d");
  PrintAt(15, 6, ATTR_NORMAL, before.c_str());
  SetAttribute(ATTR_CHOSEN);
  ConsolePrintf("%s", middle.c_str());
  SetAttribute(ATTR_NORMAL);
  ConsolePrintf("%s", after.c_str());
}

void DrawDay(const DateSpec& v) {
  int last = MonthLastDay(v);
  // Day 0 is the unset day and lies between the last day and the first. In a month of 30 days, day
  // 0 shows 30 -- 01, day 1 shows -- 01 02 and day 30 shows 29 30 --.
  std::string before = v.day == 0 ? TwoDigits(last) : v.day == 1 ? "--" : TwoDigits(v.day - 1);
  std::string after = v.day == last ? "--" : TwoDigits(v.day + 1);
  PrintAt(15, 8, ATTR_NORMAL, before.c_str());
  PrintAt(18, 8, ATTR_CHOSEN, v.day == 0 ? "--" : TwoDigits(v.day).c_str());
  PrintAt(21, 8, ATTR_NORMAL, after.c_str());
}

// Unset is -1 because 0 is a real hour and minute. The string from TwoDigits lives until PrintAt
// has returned, so its c_str() stays valid for the call.
void DrawTime(int line, int value) { PrintAt(15, line, ATTR_NORMAL, value == -1 ? "--" : TwoDigits(value).c_str()); }

void DrawValue(int item, const DateSpec& v, int currentYear) {
  switch (item) {
    case ITEM_YEAR:
      DrawYear(v, currentYear);
      break;
    case ITEM_MONTH:
      // All the choices stand side by side, three columns apart: the unset month 0 at column 15,
      // month 12 at column 51.
      for (int k = 0; k <= EVERY_MONTH; ++k) {
        std::string choice = k == 0 ? "--" : k == EVERY_MONTH ? "**" : TwoDigits(k);
        PrintAt(15 + 3 * k, 7, k == v.month ? ATTR_CHOSEN : ATTR_NORMAL, choice.c_str());
      }
      break;
    case ITEM_DAY:
      DrawDay(v);
      break;
    case ITEM_WEEKDAY:
      // The unset weekday is -1, hence the shift by one: -1 stands at column 15, 0 at column 19
      // and 6 at column 43.
      for (int k = -1; k <= 6; ++k) PrintAt(15 + 4 * (k + 1), 9, k == v.weekday ? ATTR_CHOSEN : ATTR_NORMAL, WeekdayName(k));
      break;
    case ITEM_START_HOUR: DrawTime(10, v.startHour); break;
    case ITEM_START_MINUTE: DrawTime(11, v.startMinute); break;
    case ITEM_END_HOUR: DrawTime(12, v.endHour); break;
    case ITEM_END_MINUTE: DrawTime(13, v.endMinute); break;
    default: break;
  }
  SetAttribute(ATTR_NORMAL);
}

// A question on line 25 that only RETURN answers with "leave without saving".
SaveOutcome RefusalPrompt(const char* message) {
  FullScreenWindow();
  GotoXY(2, 25);
  ClearToEndOfLine();
  SetAttribute(ATTR_NORMAL);
  ConsolePrintf("%s", message);
  KeyCode key = ReadKey();
  if (key == KC_RETURN) return SAVE_ABANDONED;
  if (key == KC_ESC) {
    GotoXY(1, 25);
    ClearToEndOfLine();
  } else {
    CommandBar();
  }
  return SAVE_BACK;
}

SaveOutcome ChooseLineForm(const DateSpec& v, const std::string& text, std::string& line) {
  DrawFrame(kChooserFrame, FRAME_GREEN);
  FullScreenWindow();
  // Must not be -1 here; SaveProcedure refuses to save before it gets this far when no form is
  // allowed.
  int choice = FirstAllowedForm(v);
  for (;;) {
    for (int form = 0; form < LINE_FORMS; ++form) {
      uint16_t attr = form == choice ? ATTR_CHOSEN : LineFormAllowed(v, form) ? ATTR_NORMAL : ATTR_UNAVAILABLE;
      PrintAt(15, 6 + form, attr, LineFormName(form));
    }
    SetAttribute(ATTR_NORMAL);
    KeyCode key = ReadKey();
    if (key == KC_UP) choice = NeighbourAllowedForm(v, choice, -1);
    if (key == KC_DOWN) choice = NeighbourAllowedForm(v, choice, 1);
    if (key == KC_RETURN) {
      // The one place where `line` is written, so every other way out of the form leaves the
      // caller's string untouched.
      line = BuildScheduleLine(v, choice, text);
      return SAVE_DONE;
    }
    if (key == KC_ESC) {
      // The chooser opens from the save item, which has no value frame, so blanking the area
      // restores the screen. After RETURN the chooser stays until the caller clears the screen.
      ClearArea(kChooserFrame);
      return SAVE_BACK;
    }
  }
}

// The item whose line in the label frame a click hit, or -1.
int ItemClicked(const MouseEvent& click) {
  if (!IsClick(click)) return -1;
  for (int k = 0; k < FORM_ITEMS; ++k) {
    // The row picks the item, for example row 8 gives item 2; the rectangle test keeps out clicks
    // on the frame's border or on the values beside it.
    if (click.row == LabelY(k) && CellInRect(FrameInside(kLabelFrame), click.column, click.row)) return k;
  }
  return -1;
}

SaveOutcome SaveProcedure(const DateSpec& v, const std::string& text, std::string& line) {
  FullScreenWindow();
  if (text.empty()) return RefusalPrompt(SJ("予定が入力されていません。RET:強制終了 ESC:戻る"));
  if (FirstAllowedForm(v) < 0) return RefusalPrompt(SJ("項目が足りないので書き込めません。RET:強制終了 ESC:戻る"));
  return ChooseLineForm(v, text, line);
}

}  // namespace

int EntryForm(const DateSpec& values, std::string& text, std::string& line) {
  // Changes go to a copy, so the caller's values stay as they were even when the form is saved.
  DateSpec v = values;
  // A longer text made by other means is edited whole, and saved unchanged unless changed here.
  FieldText field;
  LoadFieldText(field, text, FORM_TEXT_BYTES, SCHEDULE_TEXT_BYTES);
  int item = ITEM_YEAR;
  int framed = ITEM_YEAR;   // the item whose value frame is on the screen, -1 for none
  int shownItem = ITEM_YEAR;   // the item the frames were last arranged for

  SetAttribute(ATTR_NORMAL);
  SetWindow(1, 5, SCREEN_COLUMNS, SCREEN_ROWS);
  ClearWindow();
  DrawFrame(kLabelFrame, FRAME_GREEN);
  DrawFrame(1, 19, 40, 21, FRAME_GREEN);
  DrawFrame(1, 22, 80, 24, FRAME_GREEN);
  DrawFrame(kValueFrames[0], FRAME_CYAN);
  // Stays -1 while the form is open, then becomes the return value: 1 saved, 0 left without
  // saving.
  int outcome = -1;
  while (outcome < 0) {
    // Read again on every pass, so a form left open over the turn of the year goes on with the new
    // one.
    int currentYear = ReadDateTime().year;
    FullScreenWindow();
    DrawLabels(item);
    DrawSummary(v, FieldBytes(field));
    // The text item redraws its frame on every pass; the others when the item has just changed.
    if (item != shownItem || item >= ITEM_TEXT) {
      shownItem = item;
      if (framed >= 0) ClearArea(kValueFrames[framed]);
      // The save and back items lie past the end of kValueFrames, so they get -1 and no frame.
      framed = item <= ITEM_TEXT ? item : -1;
      if (framed >= 0) DrawFrame(kValueFrames[item], FRAME_CYAN);
    }
    KeyCode key;
    if (item == ITEM_TEXT) {
      // The position 2, 2 counts from the window in force after the text frame is drawn, not from
      // the screen's corner, so the full screen is set only after the edit.
      key = EditFieldText(2, 2, EXIT_ESC | EXIT_UP | EXIT_DOWN | EXIT_CLICK, field);
      FullScreenWindow();
    } else {
      FullScreenWindow();
      DrawValue(item, v, currentYear);
      key = ReadKeyOrMouse();
    }
    int clicked = key == KC_MOUSE ? ItemClicked(LastMouseEvent()) : -1;
    // A click only moves to the item; saving or leaving still takes RETURN.
    if (clicked >= 0) item = clicked;

    if (key == KC_UP) item--;
    if (key == KC_DOWN) item++;
    // ESC does not close the form but goes to the back item, where RETURN leaves.
    if (key == KC_ESC) item = ITEM_BACK;
    if (KeyChar(key) == 'i' || KeyChar(key) == 'I') v.importance = 1 - v.importance;
    // The items go round: up from the year gives -1 and lands on the back item, down from the back
    // item lands on the year.
    if (item < 0) item = ITEM_BACK;
    if (item > ITEM_BACK) item = ITEM_YEAR;
    if (key == KC_LEFT) StepFormValue(v, item, -1, currentYear);
    if (key == KC_RIGHT) StepFormValue(v, item, 1, currentYear);
    if (key == KC_RETURN && item == ITEM_SAVE) {
      SaveOutcome saved = SaveProcedure(v, StoredText(field), line);
      // SAVE_BACK matches neither test, so the outcome stays -1 and the loop goes on.
      if (saved == SAVE_DONE) outcome = 1;
      if (saved == SAVE_ABANDONED) outcome = 0;
    } else if (key == KC_RETURN && item == ITEM_BACK) {
      outcome = 0;
    }
  }
  // Handed back after an abandoned form too, so the return value alone tells whether to use it.
  text = StoredText(field);
  return outcome;
}
