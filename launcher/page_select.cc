// The page list: choosing a page, editing the ten page titles and exchanging whole pages.
#include "launcher/page_select.h"

#include <cctype>
#include <cstdint>
#include <string_view>
#include <utility>

#include "launcher/config_field.h"
#include "launcher/clock_wait.h"
#include "screen/field_text.h"
#include "launcher/menu_config.h"
#include "launcher/shared_menu_config.h"
#include "machine/key_code.h"
#include "machine/keyboard.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "screen/attributes.h"
#include "screen/saved_rect.h"
#include "screen/edit_field.h"
#include "screen/cell_target.h"
#include "screen/frame.h"

namespace {

constexpr int TITLE_WIDTH = 39;
// A page's row: "n.[" and the title field, at this window position of the list box.
constexpr int ROW_X = 3;
constexpr int TITLE_X = ROW_X + 2;
constexpr int ROW_WIDTH = 3 + TITLE_WIDTH + 1;
constexpr int RowY(int page) { return page + 2; }
constexpr uint16_t FORM_KEYS = EXIT_ESC | EXIT_RETURN | EXIT_UP | EXIT_DOWN;

// Pages show as 1-9 and page 9 as 0, the digits that choose them.
int PageNumber(int page) { return page == PAGE_COUNT - 1 ? 0 : page + 1; }

int Wrap(int value) { return (value + PAGE_COUNT) % PAGE_COUNT; }

// The list box opened at (x, y).
Rect ListBox(int x, int y) { return {x, y, x + 46, y + 11}; }

// Frames the list box in `attr` and leaves the window set to it.
void DrawListBox(int x, int y, uint16_t attr) {
  DrawFrame(ListBox(x, y), attr);
  GotoXY(4, 1);
  ConsolePuts(SJ(" ページ選択 "));
}

// One row of the list; a title longer than the field shows cut to it.
void DrawPageRow(int page, std::string_view title, uint16_t attr) {
  SetAttribute(attr);
  GotoXY(ROW_X, RowY(page));
  std::string_view shown = title.substr(0, SjisCutLength(title, TITLE_WIDTH));
  ConsolePrintf("%d.[%-39.*s]", PageNumber(page), static_cast<int>(shown.size()), shown.data());
  SetAttribute(ATTR_NORMAL);
}

// One row while the titles are edited: the title's field as it stands.
void DrawTitleField(int page, const FieldText& title) {
  SetAttribute(ATTR_NORMAL);
  GotoXY(ROW_X, RowY(page));
  ConsolePrintf("%d.", PageNumber(page));
  DrawFieldText(TITLE_X, RowY(page), title);
}

void DrawPageList(const MenuConfig& config, int highlighted) {
  for (int page = 0; page < PAGE_COUNT; ++page)
    DrawPageRow(page, config.pageTitles[page], page == highlighted ? ATTR_CHOSEN : ATTR_NORMAL);
}

// The page whose row a cell of the list box at (x, y) shows, or -1.
int PageRowAt(int x, int y, int column, int row) {
  for (int page = 0; page < PAGE_COUNT; ++page) {
    if (CellOnSpan(ListBox(x, y), ROW_X, RowY(page), ROW_WIDTH, column, row)) return page;
  }
  return -1;
}

void ExchangePages(MenuConfig& config, int a, int b) {
  std::swap(config.pageTitles[a], config.pageTitles[b]);
  for (int slot = 0; slot < ENTRIES_PER_PAGE; ++slot) std::swap(EntryAt(config, a, slot), EntryAt(config, b, slot));
}

// The list writes its changes at once; one that could not be written is said here and left
// marked, so the next write tries again and quitting warns.
void WriteChanges(MenuConfig& config, const std::string& home, bool& dirty, MenuConfigSeen& seen) {
  dirty = SaveMenuConfig(config, seen, home) != 0;
  if (dirty) ShowMessage(9, 11, SJ("設定ファイルに書き込めませんでした"));
}

}  // namespace

int SelectPage(MenuConfig& config, int x, int y, int currentPage, const std::string& home, bool& dirty,
               MenuConfigSeen& seen) {
  SavedRect saved;
  if (!SaveScreenRect(saved, ListBox(x, y))) return currentPage;
  DrawListBox(x, y, FRAME_CYAN);
  int highlighted = currentPage;
  int chosen = currentPage;
  for (;;) {
    DrawPageList(config, highlighted);
    KeyCode key = ReadKeyOrMouseWithClock();
    if (key == KC_MOUSE) {
      // A click moves the highlight to its row; a double click chooses the page as RETURN does.
      const MouseEvent& click = LastMouseEvent();
      int page = IsClick(click) ? PageRowAt(x, y, click.column, click.row) : -1;
      if (page >= 0) highlighted = page;
      if (page >= 0 && click.doubleClick) {
        chosen = page;
        break;
      }
      continue;
    }
    uint8_t c = KeyChar(key);
    if (key == KC_UP) --highlighted;
    if (key == KC_DOWN) ++highlighted;
    if (c >= '0' && c <= '9') {
      chosen = c == '0' ? PAGE_COUNT - 1 : c - '1';
      break;
    }
    if (std::tolower(c) == 'e' && EditPageTitles(config, x, y, highlighted) == 1) WriteChanges(config, home, dirty, seen);
    if (std::tolower(c) == 'm' && MovePage(config, x, y, highlighted) == 1) WriteChanges(config, home, dirty, seen);
    highlighted = Wrap(highlighted);
    if (key == KC_RETURN) chosen = highlighted;
    if (key == KC_RETURN || key == KC_ESC || key == KC_SPACE) break;
  }
  SetAttribute(ATTR_NORMAL);
  RestoreScreenRect(saved);
  FullScreenWindow();
  return chosen;
}

int EditPageTitles(MenuConfig& config, int x, int y, int& highlighted) {
  FieldText titles[PAGE_COUNT];
  for (int page = 0; page < PAGE_COUNT; ++page)
    LoadFieldText(titles[page], config.pageTitles[page], TITLE_WIDTH, PAGE_TITLE_BYTES);
  int row = highlighted;
  DrawListBox(x, y, FRAME_GREEN);
  KeyCode key = 0;
  while (key != KC_RETURN && key != KC_ESC) {
    for (int page = 0; page < PAGE_COUNT; ++page) DrawTitleField(page, titles[page]);
    key = EditConfigField(TITLE_X, RowY(row), FORM_KEYS, titles[row]);
    if (key == KC_UP) row = Wrap(row - 1);
    if (key == KC_DOWN) row = Wrap(row + 1);
  }
  highlighted = row;
  DrawListBox(x, y, FRAME_CYAN);
  if (key == KC_ESC) return 0;
  for (int page = 0; page < PAGE_COUNT; ++page) config.pageTitles[page] = StoredText(titles[page]);
  return 1;
}

int MovePage(MenuConfig& config, int x, int y, int& highlighted) {
  SetWindow(ListBox(x, y));
  int source = highlighted;
  int target = highlighted;
  KeyCode key = 0;
  while (key != KC_RETURN && key != KC_ESC) {
    DrawPageList(config, target);
    SetAttribute(ATTR_STATUS);
    GotoXY(4, 12);
    ConsolePrintf("%sP:%d -> P:%d ", SJ(" 移動 "), PageNumber(source), PageNumber(target));
    SetAttribute(ATTR_NORMAL);
    key = ReadKey();
    if (key == KC_UP) target = Wrap(target - 1);
    if (key == KC_DOWN) target = Wrap(target + 1);
  }
  DrawListBox(x, y, FRAME_CYAN);
  highlighted = target;
  if (key != KC_RETURN || target == source) return 0;
  ExchangePages(config, source, target);
  return 1;
}
