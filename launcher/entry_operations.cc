// Deleting an entry after a question, and moving or copying it to a target picked on any page.
#include "launcher/entry_operations.h"

#include <cctype>
#include <utility>

#include "launcher/clock_wait.h"
#include "launcher/main_layout.h"
#include "launcher/main_screen.h"
#include "launcher/menu_config.h"
#include "launcher/question_box.h"
#include "machine/key_code.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "screen/attributes.h"
#include "screen/saved_rect.h"
#include "screen/frame.h"

namespace {


constexpr Rect OVERWRITE_BOX = {20, 11, 46, 15};
constexpr Rect DELETE_BOX = {20, 11, 37, 14};

void MenuFrameWindow() { SetWindow(MENU_FRAME); }

// Pages show as 1-9 and page 9 as 0, the digits that choose them.
int PageNumber(int page) { return page == PAGE_COUNT - 1 ? 0 : page + 1; }

int Wrap(int value, int count) { return (value + count) % count; }

bool InUse(const MenuEntry& entry) {
  return !entry.title.empty() || !entry.directory.empty() || !entry.commandLine.empty();
}

// " 移動 P:1 N:1 -> P:0 N:1 " on the menu frame's bottom line.
void DrawStatusLine(const char* verb, int page, int slot, int targetPage, int targetSlot) {
  MenuFrameWindow();
  SetAttribute(ATTR_STATUS);
  GotoXY(4, 21);
  ConsolePrintf("%sP:%d N:%d -> P:%d N:%d ", verb, PageNumber(page), slot + 1, PageNumber(targetPage),
                targetSlot + 1);
  SetAttribute(ATTR_NORMAL);
}

// Asks before a copy replaces an entry in use: 1 yes, 0 no, -1 when the box could not open.
int AskOverwrite() {
  SavedRect saved;
  if (!SaveScreenRect(saved, OVERWRITE_BOX)) return -1;
  DrawFrame(OVERWRITE_BOX, FRAME_CYAN);
  GotoXY(3, 2);
  ConsolePuts(SJ("そこは登録されています"));
  GotoXY(6, 3);
  ConsolePuts(SJ("上書きしますか？"));
  int yes = AskYesNo(5, 4, SJ("上書"), 0);
  SetAttribute(ATTR_NORMAL);
  RestoreScreenRect(saved);
  FullScreenWindow();
  return yes;
}

// Walks the target over slots and pages until RETURN, ESC or the closing letter, with the menu
// list showing the target. With `askOverwrite` a RETURN onto an entry in use stands only when
// the user agrees. The key that ended the walk, or 0 when the question could not be asked.
KeyCode PickTarget(const MenuConfig& config, const char* verb, uint8_t closingLetter, bool askOverwrite, int page, int slot,
                   int& targetPage, int& targetSlot) {
  targetPage = page;
  targetSlot = slot;
  DrawStatusLine(verb, page, slot, targetPage, targetSlot);
  KeyCode key = 0;
  while (key != KC_RETURN && key != KC_ESC && std::tolower(KeyChar(key)) != closingLetter) {
    key = ReadKeyWithClock();
    if (key == KC_RETURN && askOverwrite && InUse(EntryAt(config, targetPage, targetSlot))) {
      int answer = AskOverwrite();
      if (answer < 0) return 0;
      if (answer == 0) key = 0;
    }
    if (key == KC_UP) targetSlot = Wrap(targetSlot - 1, ENTRIES_PER_PAGE);
    if (key == KC_DOWN) targetSlot = Wrap(targetSlot + 1, ENTRIES_PER_PAGE);
    if (key == KC_LEFT) targetPage = Wrap(targetPage - 1, PAGE_COUNT);
    if (key == KC_RIGHT) targetPage = Wrap(targetPage + 1, PAGE_COUNT);
    DrawMenuList(config, MENU_LIST_X, MENU_LIST_Y, targetPage, targetSlot);
    DrawStatusLine(verb, page, slot, targetPage, targetSlot);
  }
  return key;
}

// Gives the menu frame its plain bottom line back.
void CloseSelection() {
  DrawFrame(MENU_FRAME, FRAME_CYAN);
  FullScreenWindow();
}

}  // namespace

int DeleteEntry(MenuConfig& config, int page, int slot) {
  SavedRect saved;
  if (!SaveScreenRect(saved, DELETE_BOX)) return 0;
  DrawFrame(DELETE_BOX, FRAME_CYAN);
  GotoXY(3, 2);
  ConsolePuts(SJ("削除しますか？"));
  int yes = AskYesNo(3, 3, SJ("削除"), 'd');
  SetAttribute(ATTR_NORMAL);
  RestoreScreenRect(saved);
  FullScreenWindow();
  if (!yes) return 0;
  EntryAt(config, page, slot) = MenuEntry{};
  return 1;
}

int MoveEntry(MenuConfig& config, int& page, int& slot) {
  int targetPage = 0, targetSlot = 0;
  KeyCode key = PickTarget(config, SJ(" 移動 "), 'm', false, page, slot, targetPage, targetSlot);
  CloseSelection();
  if (key == KC_RETURN) std::swap(EntryAt(config, page, slot), EntryAt(config, targetPage, targetSlot));
  page = targetPage;
  slot = targetSlot;
  return key == KC_RETURN ? 1 : 0;
}

int CopyEntry(MenuConfig& config, int& page, int& slot) {
  int targetPage = 0, targetSlot = 0;
  KeyCode key = PickTarget(config, SJ(" 複写 "), 'c', true, page, slot, targetPage, targetSlot);
  CloseSelection();
  if (key == 0) return 0;
  if (key == KC_RETURN) EntryAt(config, targetPage, targetSlot) = EntryAt(config, page, slot);
  page = targetPage;
  slot = targetSlot;
  return key == KC_RETURN ? 1 : 0;
}
