// The yes/no question of the delete and overwrite boxes.
#include "launcher/question_box.h"

#include <cctype>
#include <string>

#include "launcher/choice_targets.h"
#include "launcher/clock_wait.h"
#include "machine/key_code.h"
#include "machine/keyboard.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "screen/attributes.h"

namespace {

void PrintIn(uint16_t attr, std::string_view text) {
  SetAttribute(attr);
  ConsolePuts(text);
}

}  // namespace

void DrawYesNo(int x, int y, std::string_view yes, std::string_view no, int choice) {
  GotoXY(x, y);
  PrintIn(choice == 0 ? ATTR_CHOSEN : ATTR_NORMAL, yes);
  // The gap is printed in the normal attribute so that the highlight covers only the chosen text.
  PrintIn(ATTR_NORMAL, CHOICE_GAP);
  PrintIn(choice == 0 ? ATTR_NORMAL : ATTR_CHOSEN, no);
  SetAttribute(ATTR_NORMAL);
}

void AnswerByClick(const MouseEvent& click, const Rect& window, int x, int y, std::string_view yes,
                   std::string_view no, int& choice, KeyCode& key) {
  ChoiceTarget hit = IsClick(click) ? ChoiceAt(window, x, y, yes, no, click.column, click.row) : CHOICE_NONE;
  if (hit == CHOICE_NONE) return;
  // The enum value goes into `choice` unchanged, so CHOICE_YES has to be 0, the number DrawYesNo
  // and AskYesNo test for yes.
  choice = hit;
  key = hit == CHOICE_YES ? KC_RETURN : KC_ESC;
}

int AskYesNo(int x, int y, const char* verb, uint8_t closingLetter) {
  std::string yes = std::string("Y:") + verb;
  std::string no = std::string("N:") + SJ("中止");
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // The caller must have made the box the current window before this call, since clicks are
  // matched against it.
  GetWindow(&x1, &y1, &x2, &y2);
  const Rect box = {x1, y1, x2, y2};
  int choice = 1;
  KeyCode key = 0;
  while (key != KC_RETURN && key != KC_ESC) {
    DrawYesNo(x, y, yes, no, choice);
    key = ReadKeyOrMouseWithClock();
    uint8_t c = static_cast<uint8_t>(std::tolower(KeyChar(key)));
    if (key == KC_MOUSE) {
      // A hit sets `key` to RETURN or ESC and so ends the loop; any other report leaves KC_MOUSE,
      // and the question is drawn again.
      AnswerByClick(LastMouseEvent(), box, x, y, yes, no, choice, key);
    } else if (key == KC_LEFT) {
      choice = 0;
    } else if (key == KC_RIGHT) {
      choice = 1;
    } else if (c == 'y') {
      choice = 0;
      key = KC_RETURN;
    } else if (c == 'n') {
      choice = 1;
      // Tested after 'y' and 'n', so neither of those can serve as a closing letter.
      key = KC_ESC;
    } else if (closingLetter != 0 && c == closingLetter) {
      key = KC_ESC;
    }
  }
  // Both tests are needed: ESC while yes is highlighted still answers no, as does RETURN on no.
  return key == KC_RETURN && choice == 0 ? 1 : 0;
}
