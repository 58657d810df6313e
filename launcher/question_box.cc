// The yes/no question of the delete and overwrite boxes.
#include "launcher/question_box.h"

#include <cctype>
#include <string>

#include "launcher/clock_wait.h"
#include "machine/key_code.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "screen/attributes.h"

namespace {


void PrintIn(uint16_t attr, const std::string& text) {
  SetAttribute(attr);
  ConsolePuts(text);
}

void DrawChoices(int x, int y, const char* verb, int choice) {
  std::string yes = std::string("Y:") + verb;
  std::string no = std::string("N:") + SJ("中止");
  GotoXY(x, y);
  if (choice == 0) {
    PrintIn(ATTR_CHOSEN, yes);
    PrintIn(ATTR_NORMAL, "  " + no);
  } else {
    PrintIn(ATTR_NORMAL, yes + "  ");
    PrintIn(ATTR_CHOSEN, no);
  }
  SetAttribute(ATTR_NORMAL);
}

}  // namespace

int AskYesNo(int x, int y, const char* verb, uint8_t closingLetter) {
  int choice = 1;
  KeyCode key = 0;
  while (key != KC_RETURN && key != KC_ESC) {
    DrawChoices(x, y, verb, choice);
    key = ReadKeyWithClock();
    uint8_t c = static_cast<uint8_t>(std::tolower(KeyChar(key)));
    if (key == KC_LEFT) {
      choice = 0;
    } else if (key == KC_RIGHT) {
      choice = 1;
    } else if (c == 'y') {
      choice = 0;
      key = KC_RETURN;
    } else if (c == 'n') {
      choice = 1;
      key = KC_ESC;
    } else if (closingLetter != 0 && c == closingLetter) {
      key = KC_ESC;
    }
  }
  return key == KC_RETURN && choice == 0 ? 1 : 0;
}
