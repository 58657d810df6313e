// The form that edits one entry's title, directory, command line and force-25 flag.
#include "launcher/entry_editor.h"

#include <cstdint>

#include "launcher/config_field.h"
#include "screen/field_text.h"
#include "launcher/menu_config.h"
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

constexpr Rect FORM_BOX = {5, 8, 63, 13};
constexpr int TEXT_ROWS = 3;
constexpr int ROWS = 4;             // title, directory, command line, force-25 choice
constexpr int FIELD_WIDTH = 39;
// Left and Right are not in the set: they switch the choice on the last row, where ReadKeyOrMouse
// takes the key directly.
constexpr uint16_t FORM_KEYS = EXIT_ESC | EXIT_RETURN | EXIT_UP | EXIT_DOWN | EXIT_CLICK;
// Window positions of a row's label and field in the box.
constexpr int LABEL_X = 3;
constexpr int FIELD_X = 17;
constexpr int RowY(int row) { return row + 2; }

constexpr const char* LABELS[ROWS] = {"タ  イ  ト  ル", "ディレクトリ  ", "コマンドライン", "強制的に25行に"};

void PrintIn(uint16_t attr, const char* text) {
  SetAttribute(attr);
  ConsolePuts(text);
}

void DrawRows(const FieldText (&texts)[TEXT_ROWS], bool choice, int current) {
  for (int row = 0; row < ROWS; ++row) {
    GotoXY(LABEL_X, RowY(row));
    PrintIn(row == current ? ATTR_CHOSEN : ATTR_NORMAL, SJ(LABELS[row]));
    SetAttribute(ATTR_NORMAL);
    if (row < TEXT_ROWS) DrawFieldText(FIELD_X, RowY(row), texts[row]);
  }
  GotoXY(FIELD_X + 1, RowY(TEXT_ROWS));
  // The blank between the words goes with the unchosen one, so the highlight covers just the
  // chosen word and both forms fill the same six cells.
  if (choice) {
    PrintIn(ATTR_NORMAL, "NO ");
    PrintIn(ATTR_CHOSEN, "YES");
  } else {
    PrintIn(ATTR_CHOSEN, "NO");
    PrintIn(ATTR_NORMAL, " YES");
  }
  SetAttribute(ATTR_NORMAL);
}

// The row whose line inside the box a click hit, or -1.
int RowClicked(const MouseEvent& click) {
  if (!IsClick(click)) return -1;
  for (int row = 0; row < ROWS; ++row) {
    if (CellOnFrameLine(FORM_BOX, RowY(row), click.column, click.row)) return row;
  }
  return -1;
}

}  // namespace

// Works on copies of the three texts and the flag, and writes them to the entry only after RETURN,
// so ESC needs no undoing. RETURN gives 1 even when nothing was altered, and AfterForm then marks
// the configuration as changed.
int EditEntry(MenuConfig& config, int page, int slot) {
  SavedRect saved;
  if (!SaveScreenRect(saved, FORM_BOX)) return 0;
  DrawFrame(FORM_BOX, FRAME_GREEN);
  MenuEntry& entry = EntryAt(config, page, slot);
  FieldText texts[TEXT_ROWS];
  LoadFieldText(texts[0], entry.title, FIELD_WIDTH, TITLE_BYTES);
  LoadFieldText(texts[1], entry.directory, FIELD_WIDTH, DIRECTORY_BYTES);
  LoadFieldText(texts[2], entry.commandLine, FIELD_WIDTH, COMMAND_LINE_BYTES);
  bool choice = entry.force25;
  int row = 0;
  KeyCode key = 0;
  while (key != KC_RETURN && key != KC_ESC) {
    DrawRows(texts, choice, row);
    if (row < TEXT_ROWS) {
      // A click also ends the field's editing; the text stays in texts[row], and the next pass
      // enters the row that was clicked.
      key = EditConfigField(FIELD_X, RowY(row), FORM_KEYS, texts[row]);
    } else {
      key = ReadKeyOrMouse();
    }
    int clicked = key == KC_MOUSE ? RowClicked(LastMouseEvent()) : -1;
    if (clicked >= 0) row = clicked;
    // Adding ROWS - 1 keeps the remainder from going negative: Up from row 0 gives 3, and Down
    // from row 3 gives 0.
    if (key == KC_UP) row = (row + ROWS - 1) % ROWS;
    if (key == KC_DOWN) row = (row + 1) % ROWS;
    if (key == KC_LEFT) choice = false;
    if (key == KC_RIGHT) choice = true;
  }
  // Done before the key is judged, so ESC and RETURN both leave the screen as it was found.
  RestoreScreenRect(saved);
  FullScreenWindow();
  if (key == KC_ESC) return 0;
  entry.title = StoredText(texts[0]);
  entry.directory = StoredText(texts[1]);
  entry.commandLine = StoredText(texts[2]);
  entry.force25 = choice;
  return 1;
}
