// The launcher's fixed screen: title bar and panel frames, the menu list, the clock, the key help,
// the quit question and the messages of a failed launch.
#include "launcher/main_screen.h"

#include <charconv>
#include <cstdint>
#include <string_view>

#include "launcher/main_layout.h"
#include "launcher/menu_config.h"
#include "launcher/question_box.h"
#include "machine/clock.h"
#include "machine/keyboard.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "schedule/day_table.h"
#include "screen/attributes.h"
#include "screen/saved_rect.h"
#include "screen/frame.h"

namespace {

constexpr const char* PROGRAM_NAME = "Quix MENU version 3.31";

// `value` in at least `width` characters, padded on the left with `pad`, as %4d and %02d print
// it; where the text ends.
char* PutNumber(char* at, int value, int width, char pad) {
  char digits[12];
  char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  for (int k = static_cast<int>(end - digits); k < width; ++k) *at++ = pad;
  for (const char* digit = digits; digit != end;) *at++ = *digit++;
  return at;
}
constexpr Rect QUIT_BOX = {20, 11, 37, 14};

constexpr const char* PAGE_LABELS[PAGE_COUNT] = {"１", "２", "３", "４", "５",
                                                 "６", "７", "８", "９", "０"};

constexpr const char* HELP_LINES[] = {
    "[ESC]    確認して終了",         "[Q]      確認しないで終了",
    "[H]      ヘルプの表示",         "[E]      プログラムの修正",
    "[C]      プログラムの複写",     "[M]      プログラムの移動",
    "[D]      プログラムの削除",     "[P]      ページ選択",
    "[P]→[E] ページタイトルの編集", "[P]→[M] ページ単位で移動",
    "[@]      環境設定",             "[/]      今日／明日／明後日の切り替え",
    "[O]      今後の予定を表示",     "[ROLLUP] 次の月へ",
    "[ROLLDN] 前の月へ",             "[HOMECLR]現在の月へ",
};

// The quit box's choices, at this window position of the box.
constexpr int QUIT_CHOICES_X = 3;
constexpr int QUIT_CHOICES_Y = 3;
constexpr const char* QUIT_YES = "Y:終了";
constexpr const char* QUIT_NO = "N:中止";

// The choice a key or a click took: 0 quit, 1 stay; the key RETURN or ESC when it was answered.
void TakeQuitInput(KeyCode& key, int& selection) {
  uint8_t c = KeyChar(key);
  if (key == KC_MOUSE) {
    AnswerByClick(LastMouseEvent(), QUIT_BOX, QUIT_CHOICES_X, QUIT_CHOICES_Y, SJ(QUIT_YES), SJ(QUIT_NO), selection,
                  key);
  } else if (key == KC_LEFT) {
    selection = 0;
  } else if (key == KC_RIGHT) {
    selection = 1;
  } else if (c == 'y' || c == 'Y') {
    selection = 0;
    key = KC_RETURN;
  } else if (c == 'n' || c == 'N') {
    selection = 1;
    key = KC_ESC;
  }
}

}  // namespace

void DrawTitleBar(bool editorPresent) {
  FullScreenWindow();
  ClearWindow();
  DrawFrame(1, 1, 80, 3, FRAME_CYAN);
  SetAttribute(ATTR_NORMAL);
  GotoXY(3, 2);
  ConsolePrintf("%s for %s", PROGRAM_NAME, "PC-98x1");
  DrawFrame(PAGE_FRAME, FRAME_CYAN);
  DrawFrame(MENU_FRAME, FRAME_CYAN);
  DrawFrame(CALENDAR_FRAME, FRAME_CYAN);
  DrawFrame(SCHEDULE_FRAME, FRAME_CYAN);
  FullScreenWindow();
  if (editorPresent) {
    GotoXY(EDITOR_HINT_X, EDITOR_HINT_Y);
    SetAttribute(ATTR_HINT);
    ConsolePrintf("%s", SJ(EDITOR_HINT));
    SetAttribute(ATTR_NORMAL);
  }
}

void DrawMenuList(const MenuConfig& config, int x, int y, int page, int entry) {
  SetWindow(PageColumnWindow(x, y));
  for (int i = 0; i < PAGE_COUNT; ++i) {
    SetAttribute(i == page ? ATTR_CHOSEN : ATTR_NORMAL);
    GotoXY(PAGE_LABEL_X, PageLabelY(i));
    ConsolePrintf("%s", SJ(PAGE_LABELS[i]));
  }
  SetWindow(EntryListWindow(x, y));
  SetAttribute(ATTR_NORMAL);
  GotoXY(4, 1);
  ConsolePrintf(" %-38s ", config.pageTitles[page].c_str());
  for (int i = 0; i < ENTRIES_PER_PAGE; ++i) {
    SetAttribute(i == entry ? ATTR_CHOSEN : ATTR_NORMAL);
    GotoXY(ENTRY_X, EntryY(i));
    ConsolePrintf("%d. %-39s", i + 1, EntryAt(config, page, i).title.c_str());
  }
  FullScreenWindow();
  SetAttribute(ATTR_NORMAL);
}

void DrawClock(int x, int y) {
  FullScreenWindow();
  DateTime now = ReadDateTime();
  SetAttribute(ATTR_NORMAL);
  GotoXY(x, y);
  // As "%4d/%02d/%02d(%s) %02d:%02d:%02d" prints it; put together without printf, whose
  // formatting was the larger part of the idle launcher's work each second.
  char text[64];
  char* at = PutNumber(text, now.year, 4, ' ');
  *at++ = '/';
  at = PutNumber(at, now.month, 2, '0');
  *at++ = '/';
  at = PutNumber(at, now.day, 2, '0');
  *at++ = '(';
  for (const char* name = WeekdayName(now.weekday); *name != '\0';) *at++ = *name++;
  *at++ = ')';
  *at++ = ' ';
  at = PutNumber(at, now.hour, 2, '0');
  *at++ = ':';
  at = PutNumber(at, now.minute, 2, '0');
  *at++ = ':';
  at = PutNumber(at, now.second, 2, '0');
  ConsolePuts(std::string_view(text, static_cast<size_t>(at - text)));
}

void ShowHelp() {
  DrawFrame(MENU_FRAME, FRAME_GREEN);
  SetAttribute(ATTR_NORMAL);
  GotoXY(4, 1);
  ConsolePrintf(" %s Help [%s]", PROGRAM_NAME, "1997/11/30");
  int row = 2;
  for (const char* line : HELP_LINES) {
    GotoXY(3, row++);
    ConsolePrintf("%s", SJ(line));
  }
  GotoXY(3, 20);
  ConsolePrintf("%s", SJ("何かキーを押して下さい。"));
  FullScreenWindow();
  do {
    DrawClock(55, 2);
  } while (!KeyAvailable());
  ReadKey();
  DrawFrame(MENU_FRAME, FRAME_CYAN);
  FullScreenWindow();
}

int ConfirmQuit() {
  SavedRect saved;
  // Without memory for what the box covers the question is not asked and the launcher stays.
  if (!SaveScreenRect(saved, QUIT_BOX)) return 1;
  DrawFrame(QUIT_BOX, FRAME_CYAN);
  GotoXY(3, 2);
  ConsolePrintf("%s", SJ("終了しますか？"));
  int selection = 0;
  KeyCode key = 0;
  while (key != KC_RETURN && key != KC_ESC) {
    DrawClock(55, 2);
    SetWindow(QUIT_BOX);
    DrawYesNo(QUIT_CHOICES_X, QUIT_CHOICES_Y, SJ(QUIT_YES), SJ(QUIT_NO), selection);
    if (!KeyOrMouseAvailable()) continue;
    key = ReadKeyOrMouse();
    TakeQuitInput(key, selection);
  }
  SetAttribute(ATTR_NORMAL);
  if (key == KC_ESC) selection = 1;
  RestoreScreenRect(saved);
  FullScreenWindow();
  return selection;
}

void ShowMenuMessage(MenuMessage message) {
  switch (message) {
    case MenuMessage::NOT_REGISTERED: return ShowMessage(17, 11, SJ("登録されていません"));
    case MenuMessage::NO_BATCH_FILE: return ShowMessage(8, 11, SJ("ひとまとめバッチファイルがありません"));
    case MenuMessage::BATCH_NOT_WRITTEN: return ShowMessage(11, 11, SJ("バッチファイルが作成できません"));
  }
}
