// The editor's start-up, command loop and exit, and the position rules of the list.
#include "planedt/editor_loop.h"

#include <cstdio>
#include <vector>

#include "machine/clock.h"
#include "system/file_identity.h"
#include "system/file_replace.h"
#include "machine/keyboard.h"
#include "machine/line_mode.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "planedt/entry_commands.h"
#include "planedt/find_prompt.h"
#include "schedule_file/line_find.h"
#include "schedule_file/line_window.h"
#include "planedt/list_screen.h"
#include "planedt/list_targets.h"
#include "planedt/move_old.h"
#include "schedule_file/rewrite_lock.h"
#include "planedt/sort_schedule.h"
#include "screen/attributes.h"
#include "screen/rect.h"

namespace {

constexpr int LAST_ROW = LIST_ROWS - 1;      // the cursor's lowest row
constexpr int LAST_TOP = BLOCK_LINES - 1;    // the last first row within a block

}  // namespace

EditorCommand CommandForKey(KeyCode key) {
  switch (key) {
    case KC_F1: return COMMAND_ADD;
    case KC_F2: case KC_INS: case KC_RETURN: return COMMAND_EDIT;
    case KC_F3: return COMMAND_COPY;
    case KC_F4: case KC_DEL: return COMMAND_DELETE;
    case KC_F5: return COMMAND_SORT;
    case KC_F6: return COMMAND_MOVE_OLD;
    default: break;
  }
  switch (KeyChar(key)) {
    case 'a': case 'A': return COMMAND_ADD;
    case 'e': case 'E': return COMMAND_EDIT;
    case 'c': case 'C': return COMMAND_COPY;
    case 'd': case 'D': return COMMAND_DELETE;
    case 's': case 'S': return COMMAND_SORT;
    case 'o': case 'O': return COMMAND_MOVE_OLD;
    case '/': return COMMAND_FIND;
    default: return COMMAND_NONE;
  }
}

int MoveListPosition(ListPosition& p, KeyCode key, EditorCommand command, ListChange change, int lineCount) {
  bool changed = change == ListChange::REWRITTEN;
  int reload = changed ? 1 : 0;
  // While the bottom row shows the last line or a row past it, a delete moves the view up one line.
  if (command == COMMAND_DELETE && changed && p.block * BLOCK_LINES + p.top + LIST_ROWS >= lineCount) p.top -= 1;
  int lastBlock = lineCount >= LIST_ROWS ? (lineCount - LIST_ROWS) / BLOCK_LINES : 0;
  int lastTop = lineCount >= LIST_ROWS ? (lineCount - LIST_ROWS) % BLOCK_LINES : 0;
  if (lineCount > 0) {
    if (key == KC_UP) p.cursor -= 1;
    if (key == KC_DOWN) p.cursor += 1;
    if (key == KC_ROLL_DOWN || key == KC_LEFT) {
      if (p.cursor != 0) p.cursor = 0; else p.top -= LIST_ROWS;
    }
    if (key == KC_ROLL_UP || key == KC_RIGHT) {
      if (p.cursor != LAST_ROW) p.cursor = LAST_ROW; else p.top += LIST_ROWS;
    }
    if (key == KC_HOME_CLR) {
      p = ListPosition{};
      reload = 1;
    }
    if (key == KC_HELP) {
      // Past the last block, however long the file: the steps below bring the view to its end.
      p = ListPosition{lastBlock + 1, BLOCK_LINES, LAST_ROW};
      reload = 1;
    }
  }
  if (p.cursor < 0) {
    p.top -= 1;
    p.cursor = 0;
  }
  if (p.cursor > LAST_ROW) {
    p.top += 1;
    p.cursor = LAST_ROW;
  }
  if (p.top < 0) {
    p.block -= 1;
    if (p.block < 0) {
      p.block = 0;
      p.top = 0;
    } else {
      p.top = LAST_TOP;
      reload = 1;
    }
  }
  if (p.top > LAST_TOP) {
    p.block += 1;
    if (p.block <= lastBlock) {
      p.top = 0;
      reload = 1;
    } else {
      p.block = lastBlock;
      p.top = LAST_TOP;
    }
  }
  if (lineCount >= LIST_ROWS && p.block == lastBlock && p.top > lastTop) p.top = lastTop;
  if (lineCount < LIST_ROWS) p.top = 0;
  return reload;
}

namespace {

// The window as read, and the identity of the file it was read from: the same file before and
// after the reading, so that a rewrite under way then cannot mix two files into one list.
struct ListedWindow {
  LineWindow window;
  FileIdentity file;
};

bool LoadListedWindow(const std::string& path, int block, ListedWindow& listed) {
  constexpr int TRIES = 3;
  bool result = false;
  for (int k = 0; k < TRIES; ++k) {
    FileIdentity before = IdentityOfPath(path);
    result = LoadLineWindow(path, block, listed.window);
    listed.file = before;
    if (SameFileState(before, IdentityOfPath(path))) return result;
  }
  // Changing all along: no line may be named by this list, so the next command reads it again.
  listed.file = FileIdentity{};
  return result;
}

// Another block of the file the list was read from, through its index; a file that another
// program changed since is read anew.
bool MoveListedWindow(const std::string& path, int block, ListedWindow& listed) {
  if (!SameFileState(listed.file, IdentityOfPath(path))) return LoadListedWindow(path, block, listed);
  return MoveLineWindow(path, block, listed.window);
}

ListChange RunCommand(EditorCommand command, const std::string& path, const ListPosition& p, const ListedWindow& listed) {
  int index = EntryIndex(p);
  switch (command) {
    case COMMAND_ADD: return AddScheduleEntry(path, index, listed.file);
    case COMMAND_EDIT: return EditScheduleEntry(path, index, listed.window.slots[p.top + p.cursor], listed.file);
    case COMMAND_COPY: return CopyScheduleEntry(path, index, listed.file);
    case COMMAND_DELETE: return DeleteScheduleEntry(path, index, listed.file);
    case COMMAND_SORT: return SortSchedule(path);
    case COMMAND_MOVE_OLD: return MoveOldEntries(path);
    default: return ListChange::KEPT;
  }
}

// The next key, or the key a mouse report stands for (0 for none). A click on a row moves the
// cursor there as the arrow keys would, so only over a list that has lines; a double click edits
// only the row the cursor is on.
KeyCode ReadListKey(ListPosition& p, int lineCount) {
  KeyCode key = ReadKeyOrMouse();
  if (key != KC_MOUSE) return key;
  int clickedRow = -1;
  key = ListKeyOfMouse(LastMouseEvent(), clickedRow);
  if (clickedRow >= 0 && lineCount > 0) p.cursor = clickedRow;
  return clickedRow >= 0 && clickedRow != p.cursor ? 0 : key;
}

// Opens the file, or creates it empty with a word on the screen; 0 when it can be read. Only
// where nothing stands: a link that leads nowhere is a failed write, not a file made at its end.
int EnsureScheduleFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    StdoutPrintf("%s\n", SJ("ファイルがありません。新規作成します。"));
    if (WriteNewFile(path, "") != 0) {
      StdoutPrintf("%s\n", SJ("ファイルを作成できませんでした。"));
      return 1;
    }
    file = std::fopen(path.c_str(), "rb");
    if (!file) return 1;
  }
  std::fclose(file);
  return 0;
}

}  // namespace

// After a command found the file changed behind the list: the list read again where it stood
// (from the top when the file no longer reaches that block), shown, and the user told.
void RereadChangedList(const std::string& path, ListPosition& position, ListedWindow& listed) {
  LoadListedWindow(path, position.block, listed);
  if (position.block > 0 && position.block * BLOCK_LINES >= listed.window.lineCount) {
    position = ListPosition{};
    LoadListedWindow(path, 0, listed);
  }
  DrawListRows(listed.window, position.top, position.cursor, ReadDateTime().year);
  ReportListReread();
}

// "/": the text asked for, and the cursor on the next line after it whose text holds it, the list
// moved to show it. A file changed behind the list is read again first, so that the line found is
// the line shown.
void FindFromCursor(const std::string& path, ListPosition& position, ListedWindow& listed, std::string& text) {
  if (!AskFindText(text)) return;
  if (!SameFileState(listed.file, IdentityOfPath(path))) LoadListedWindow(path, position.block, listed);
  int line = FindLineAfter(path, listed.window.lineStarts, EntryIndex(position), text);
  if (line == NOT_FOUND) return ReportNotFound(text);
  ListPosition found = PositionShowing(position, line, listed.window.lineCount);
  if (found.block != position.block) MoveListedWindow(path, found.block, listed);
  position = found;
}

int RunPlanEditor(const std::string& path) {
  RecoverScheduleFiles(path);
  ListedWindow listed;
  const LineWindow& window = listed.window;
  if (EnsureScheduleFile(path) != 0 || !LoadListedWindow(path, 0, listed)) return 1;
  int functionKeysShown = FunctionKeyLineShown();
  HideFunctionKeyLine();
  SetCursorShape(CURSOR_HIDDEN);
  FullScreenWindow();
  SetAttribute(ATTR_NORMAL);
  ClearWindow();
  ListScreen();
  ListPosition position;
  std::string findText;
  for (;;) {
    DrawListRows(window, position.top, position.cursor, ReadDateTime().year);
    KeyCode key = ReadListKey(position, window.lineCount);
    if (key == KC_ESC) break;
    EditorCommand command = CommandForKey(key);
    // A find moves the list itself and changes no line.
    if (command == COMMAND_FIND) {
      FindFromCursor(path, position, listed, findText);
      continue;
    }
    // The sort and the move of old entries hold the whole file in memory: the index is let go
    // while they run and taken anew after them.
    bool wholeFile = command == COMMAND_SORT || command == COMMAND_MOVE_OLD;
    if (wholeFile) std::vector<uint64_t>().swap(listed.window.lineStarts);
    ListChange change = RunCommand(command, path, position, listed);
    if (change == ListChange::OUT_OF_DATE) {
      RereadChangedList(path, position, listed);
      continue;
    }
    // Left alone, the file is indexed again, if it is still the one listed; one changed meanwhile
    // is read again by the next move or command.
    if (wholeFile && change == ListChange::KEPT && SameFileState(listed.file, IdentityOfPath(path))) {
      LoadListedWindow(path, position.block, listed);
    }
    // Only a rewrite makes the index out of date; moving to another block reads that block alone.
    if (MoveListPosition(position, key, command, change, window.lineCount)) {
      if (change == ListChange::REWRITTEN) LoadListedWindow(path, position.block, listed);
      else MoveListedWindow(path, position.block, listed);
    }
  }
  FullScreenWindow();
  if (functionKeysShown) ShowFunctionKeyLine();
  SetCursorShape(CURSOR_BLOCK);
  ClearWindow();
  return 0;
}
