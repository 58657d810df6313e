// The environment settings form: wallpapers, change interval, saver, panel day and 30-line control.
#include "launcher/settings_form.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "launcher/config_field.h"
#include "screen/field_text.h"
#include "launcher/menu_config.h"
#include "machine/ems.h"
#include "machine/key_code.h"
#include "machine/keyboard.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "screen/attributes.h"
#include "screen/saved_rect.h"
#include "screen/cell_target.h"
#include "screen/edit_field.h"
#include "screen/frame.h"

namespace {

constexpr uint16_t FORM_KEYS = EXIT_ESC | EXIT_RETURN | EXIT_UP | EXIT_DOWN | EXIT_CLICK;

// Rows of the form: 0-9 wallpapers, then these.
constexpr int ROW_INTERVAL = 10;
constexpr int ROW_SAVER_TIME = 11;
constexpr int ROW_SAVER_COMMAND = 12;
constexpr int ROW_DAY = 13;
constexpr int ROW_THIRTY_LINE = 14;
constexpr int ROWS = 15;
constexpr int TEXT_ROWS = 13;

// The form's frame when it opens at (x, y).
constexpr Rect FormFrame(int x, int y) { return {x, y, x + 55, y + 18}; }

// Where each text row's field stands in the form and how wide it is.
struct FieldPlace {
  int x, y, width;
};

FieldPlace PlaceOf(int row) {
  if (row < WALLPAPER_SLOTS) return {3, row + 3, 50};
  if (row == ROW_INTERVAL) return {26, 13, 4};
  if (row == ROW_SAVER_TIME) return {26, 14, 4};
  return {3, 16, 38};
}

struct Settings {
  FieldText texts[TEXT_ROWS];   // wallpapers, interval, saver time, saver command
  int day = 0;
  int thirtyLine = 0;
};

// The screen under the form, in one EMS page when a driver is installed, else on the heap.
struct CoveredScreen {
  bool inEms = false;
  uint16_t handle = 0;
  SavedRect heap;
};

bool SaveCovered(CoveredScreen& covered, int x1, int y1, int x2, int y2) {
  covered.inEms = EmsPresent() == EmsDriver::INSTALLED;
  if (covered.inEms) return SaveRectToEms(x1, y1, x2, y2, &covered.handle) == EmsSave::SAVED;
  return SaveScreenRect(covered.heap, {x1, y1, x2, y2});
}

void RestoreCovered(CoveredScreen& covered, int x1, int y1, int x2, int y2) {
  if (covered.inEms) {
    RestoreRectFromEms(x1, y1, x2, y2, covered.handle);
  } else {
    RestoreScreenRect(covered.heap);
  }
}

void PrintIn(uint16_t attr, const char* text) {
  SetAttribute(attr);
  ConsolePuts(text);
  SetAttribute(ATTR_NORMAL);
}

// The lines of the two choice rows, whose words stand beside their labels.
constexpr int DAY_Y = 17;
constexpr int THIRTY_LINE_Y = 18;

// The labels on the left, each for the rows first to last.
struct Label {
  int y;
  const char* text;
  int first, last;
};
constexpr Label LABELS[] = {
    {2, "壁紙", 0, WALLPAPER_SLOTS - 1},
    {13, "壁紙自動変更間隔(秒)", ROW_INTERVAL, ROW_INTERVAL},
    {14, "ｽｸﾘｰﾝｾｰﾊﾞｰ起動時間(秒)", ROW_SAVER_TIME, ROW_SAVER_TIME},
    {15, "ｽｸﾘｰﾝｾｰﾊﾞｰｺﾏﾝﾄﾞ", ROW_SAVER_COMMAND, ROW_SAVER_COMMAND},
    {DAY_Y, "予    定", ROW_DAY, ROW_DAY},
    {THIRTY_LINE_Y, "30行制御", ROW_THIRTY_LINE, ROW_THIRTY_LINE},
};

void DrawLabel(const Label& label, int row) {
  GotoXY(3, label.y);
  PrintIn(row >= label.first && row <= label.last ? ATTR_CHOSEN : ATTR_NORMAL, SJ(label.text));
}

// The row a line of the form belongs to: a text row's field line, or a label's line (the
// wallpapers' label stands for the first of them). -1 for a line of none.
int RowOfLine(int y) {
  for (int row = 0; row < TEXT_ROWS; ++row) {
    if (PlaceOf(row).y == y) return row;
  }
  for (const Label& label : LABELS) {
    if (label.y == y) return label.first;
  }
  return -1;
}

// The chosen word highlighted among the others; a value with no word shows nothing.
void DrawDayChoice(int day) {
  GotoXY(13, DAY_Y);
  if (day == 0) {
    PrintIn(ATTR_CHOSEN, SJ("今日"));
    PrintIn(ATTR_NORMAL, SJ(" 明日 明後日"));
  } else if (day == 1) {
    PrintIn(ATTR_NORMAL, SJ("今日 "));
    PrintIn(ATTR_CHOSEN, SJ("明日"));
    PrintIn(ATTR_NORMAL, SJ(" 明後日"));
  } else {
    PrintIn(ATTR_NORMAL, SJ("今日 明日 "));
    PrintIn(ATTR_CHOSEN, SJ("明後日"));
  }
}

void DrawThirtyLineChoice(int thirtyLine) {
  GotoXY(13, THIRTY_LINE_Y);
  if (thirtyLine == 0) {
    PrintIn(ATTR_CHOSEN, "OFF");
    PrintIn(ATTR_NORMAL, " ON");
  } else if (thirtyLine == 1) {
    PrintIn(ATTR_NORMAL, "OFF ");
    PrintIn(ATTR_CHOSEN, "ON");
  }
}

void DrawForm(const Settings& s, int row) {
  for (const Label& label : LABELS) DrawLabel(label, row);
  for (int text = 0; text < TEXT_ROWS; ++text) {
    FieldPlace place = PlaceOf(text);
    DrawFieldText(place.x, place.y, s.texts[text]);
  }
  DrawDayChoice(s.day);
  DrawThirtyLineChoice(s.thirtyLine);
}

void LoadSettings(Settings& s, const MenuConfig& config) {
  for (int i = 0; i < WALLPAPER_SLOTS; ++i) LoadFieldText(s.texts[i], config.wallpapers[i], PlaceOf(i).width, WALLPAPER_BYTES);
  // A number of more digits than its field is edited whole, and typing stays within the field.
  LoadFieldText(s.texts[ROW_INTERVAL], std::to_string(config.wallChangeTime), PlaceOf(ROW_INTERVAL).width, 0);
  LoadFieldText(s.texts[ROW_SAVER_TIME], std::to_string(config.saverTime), PlaceOf(ROW_SAVER_TIME).width, 0);
  LoadFieldText(s.texts[ROW_SAVER_COMMAND], config.saverCommand, PlaceOf(ROW_SAVER_COMMAND).width, SAVER_COMMAND_BYTES);
  s.day = config.selplan;
  s.thirtyLine = config.thirtyLine;
}

int16_t DecimalValue(const FieldText& field) {
  return static_cast<int16_t>(std::atoi(StoredText(field).c_str()));
}

void StoreSettings(const Settings& s, MenuConfig& config) {
  config.saverTime = DecimalValue(s.texts[ROW_SAVER_TIME]);
  config.wallChangeTime = DecimalValue(s.texts[ROW_INTERVAL]);
  for (int i = 0; i < WALLPAPER_SLOTS; ++i) config.wallpapers[i] = StoredText(s.texts[i]);
  config.saverCommand = StoredText(s.texts[ROW_SAVER_COMMAND]);
  config.selplan = static_cast<uint8_t>(s.day);
  config.thirtyLine = static_cast<uint8_t>(s.thirtyLine);
}

// One key on the current row: an edit of its field, or a key read for a choice row; a click
// (KC_MOUSE) ends either.
KeyCode KeyOnRow(Settings& s, int row) {
  if (row >= TEXT_ROWS) return ReadKeyOrMouse();
  FieldPlace place = PlaceOf(row);
  return EditConfigField(place.x, place.y, FORM_KEYS, s.texts[row]);
}

}  // namespace

int EditSettings(MenuConfig& config, int x, int y) {
  Settings s;
  LoadSettings(s, config);
  CoveredScreen covered;
  const Rect frame = FormFrame(x, y);
  if (!SaveCovered(covered, frame.x1, frame.y1, frame.x2, frame.y2)) return 0;
  DrawFrame(frame, FRAME_GREEN);
  GotoXY(4, 1);
  ConsolePuts(SJ(" 環境設定 "));
  const Rect inside = FrameInside(frame);
  int row = 0;
  KeyCode key = 0;
  while (key != KC_RETURN && key != KC_ESC) {
    DrawForm(s, row);
    key = KeyOnRow(s, row);
    const MouseEvent& click = LastMouseEvent();
    if (key == KC_MOUSE && IsClick(click) && CellInRect(inside, click.column, click.row)) {
      int clicked = RowOfLine(click.row - frame.y1 + 1);
      if (clicked >= 0) row = clicked;
    }
    if (key == KC_UP) row = (row + ROWS - 1) % ROWS;
    if (key == KC_DOWN) row = (row + 1) % ROWS;
    if (row == ROW_DAY && key == KC_LEFT) --s.day;
    if (row == ROW_DAY && key == KC_RIGHT) ++s.day;
    if (row == ROW_THIRTY_LINE && key == KC_LEFT) s.thirtyLine = 0;
    if (row == ROW_THIRTY_LINE && key == KC_RIGHT) s.thirtyLine = 1;
    if (s.day < 0) s.day = 0;
    if (s.day > 2) s.day = 2;
  }
  RestoreCovered(covered, frame.x1, frame.y1, frame.x2, frame.y2);
  SetAttribute(ATTR_NORMAL);
  FullScreenWindow();
  if (key == KC_ESC) return 0;
  StoreSettings(s, config);
  return 1;
}
