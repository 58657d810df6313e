// The environment settings form on the headless console, with and without expanded memory.
#include "launcher/settings_form.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "form_screen.h"
#include "launcher/menu_config.h"
#include "machine/ems.h"
#include "machine/headless.h"
#include "machine/key_code.h"
#include "machine/sjis.h"
#include "machine/text_console.h"
#include "screen/attributes.h"

namespace {

// Screen rows of the form opened at (5, 4); labels stand at column 7, the choices at column 17.
constexpr int WALLPAPER_LABEL_ROW = 5;
// The form's top border is row 4 and the label row 5, so the ten wallpaper fields fill rows 6 to
// 15 and this row follows. The saver's time is on 17, its command's label on 18 and the command on
// 19. In steps of the down key from the first wallpaper, the interval is 10, the saver's time 11,
// its command 12, the day 13 and the 30-line choice 14.
constexpr int INTERVAL_ROW = 16;
constexpr int DAY_ROW = 20;
constexpr int THIRTY_LINE_ROW = 21;

// Several settings start out longer than their fields, so a form that stored what it shows instead
// of the whole value would fail these tests.
class SettingsFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartHeadless();
    FillSampleMenu(config);
    config.wallpapers[0] = "wall.sh 1";
    config.wallpapers[3] = std::string(SJ("壁紙")) + " " + std::string(56, 'w');   // longer than 50
    config.wallpaperCount = 2;
    config.wallChangeTime = 12345;   // five digits in a four-column field
    config.saverTime = -5;
    config.saverCommand = std::string(45, 's');
    config.selplan = 1;
    config.thirtyLine = 1;
    DrawMainScreen(config, 0, 0);
    // Taken after the main screen is drawn and before a form opens: this is what has to be back
    // once the form closes.
    before = TakeScreen();
  }
  MenuConfig config;
  ScreenCells before;
};

// Compares what the form can change; titles and entries of the menu are left out.
void ExpectSettingsEqual(const MenuConfig& a, const MenuConfig& b) {
  for (int i = 0; i < WALLPAPER_SLOTS; ++i) EXPECT_EQ(a.wallpapers[i], b.wallpapers[i]) << i;
  EXPECT_EQ(a.wallpaperCount, b.wallpaperCount);
  EXPECT_EQ(a.wallChangeTime, b.wallChangeTime);
  EXPECT_EQ(a.saverTime, b.saverTime);
  EXPECT_EQ(a.saverCommand, b.saverCommand);
  EXPECT_EQ(a.selplan, b.selplan);
  EXPECT_EQ(a.thirtyLine, b.thirtyLine);
}

void PushDown(int times) {
  for (int i = 0; i < times; ++i) PushKey(KC_DOWN);
}

TEST_F(SettingsFormTest, ReturnAtOnceStoresEverySettingUnchanged) {
  // The form returns 1 when it has stored the settings and 0 when it has left them alone. Here
  // 12345 and the 61-byte wallpaper text must come back whole, though their fields show less.
  MenuConfig old = config;
  PushKey(KC_RETURN);
  EXPECT_EQ(EditSettings(config, 5, 4), 1);
  ExpectSettingsEqual(config, old);
  ExpectSameScreen(before);
}

TEST_F(SettingsFormTest, EscAfterChangingFieldsAndChoicesKeepsEverySetting) {
  MenuConfig old = config;
  PushBytes("abc");
  // Ten steps down from the first wallpaper reach the interval, three more the day, and one more
  // the 30-line choice, so Esc has to throw away changes to texts, numbers and choices alike.
  PushDown(10);
  PushKeys({KC_BS, KC_BS});
  PushDown(3);
  PushKey(KC_LEFT);
  PushKeys({KC_DOWN, KC_LEFT, KC_ESC});
  EXPECT_EQ(EditSettings(config, 5, 4), 0);
  ExpectSettingsEqual(config, old);
  ExpectSameScreen(before);
}

TEST_F(SettingsFormTest, LongTextsShowTheirStartAndAMarkThatTheyGoOn) {
  // With no key in the script the form draws itself, asks for one and is left by the exception, so
  // it is still on the screen to be looked at. Other tests here use the same way to look at an
  // open form.
  EXPECT_THROW(EditSettings(config, 5, 4), ScriptExhausted);
  EXPECT_EQ(ScreenText(4, 8, 17), SJ(" 環境設定 "));
  // Row 9 is slot 3. The field is 50 columns wide between its brackets: 49 bytes of text and the
  // mark, which with the brackets makes the 52 cells from 7 to 58. The command's field below works
  // the same way with 38 columns, 37 and the mark.
  EXPECT_EQ(ScreenText(9, 7, 58), "[" + config.wallpapers[3].substr(0, 49) + ">]");
  EXPECT_EQ(ScreenText(INTERVAL_ROW, 30, 35), "[123>]");
  EXPECT_EQ(ScreenText(17, 30, 35), "[-5  ]");
  EXPECT_EQ(ScreenText(19, 7, 46), "[" + std::string(37, 's') + ">]");
}

TEST_F(SettingsFormTest, RowsWrapBetweenTheFirstWallpaperAndThe30LineChoice) {
  config.thirtyLine = 0;
  std::string wall = config.wallpapers[0];
  // Up from the first row lands on the 30-line choice, where right turns 0 into 1, and down comes
  // back to the first wallpaper. The x then goes to the end of the text already there.
  PushKeys({KC_UP, KC_RIGHT, KC_DOWN});
  PushBytes("x");
  PushKey(KC_RETURN);
  EXPECT_EQ(EditSettings(config, 5, 4), 1);
  EXPECT_EQ(config.thirtyLine, 1);
  EXPECT_EQ(config.wallpapers[0], wall + "x");
}

TEST_F(SettingsFormTest, TheDayStaysWithinTodayAndTheDayAfterTomorrow) {
  struct {
    const char* story;
    // Kept as 0 for today, 1 for tomorrow and 2 for the day after; a larger value is brought down
    // to 2 before a key acts on it, so 7 and left gives 1 and not 6.
    uint8_t start;
    std::function<void()> press;   // on the day row
    uint8_t stored;
  } cases[] = {
      {"left on today stays on today", 0, [] { PushKey(KC_LEFT); }, 0},
      {"right on the day after tomorrow stays there", 2, [] { PushKey(KC_RIGHT); }, 2},
      {"right three times from today stops at the day after tomorrow", 0,
       [] { PushKeys({KC_RIGHT, KC_RIGHT, KC_RIGHT}); }, 2},
      {"left from tomorrow is today", 1, [] { PushKey(KC_LEFT); }, 0},
      {"a value of 7 becomes 2 with the first key", 7, [] {}, 2},
      {"a value of 7 and left is tomorrow", 7, [] { PushKey(KC_LEFT); }, 1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.story);
    StartHeadless();
    config.selplan = c.start;
    // The first up wraps to the 30-line choice, the second reaches the day.
    PushKeys({KC_UP, KC_UP});
    c.press();
    PushKey(KC_RETURN);
    EXPECT_EQ(EditSettings(config, 5, 4), 1);
    EXPECT_EQ(config.selplan, c.stored);
  }
}

TEST_F(SettingsFormTest, ADayOf7ShowsTheDayAfterTomorrowAndReturnStores2) {
  config.selplan = 7;
  EXPECT_THROW(EditSettings(config, 5, 4), ScriptExhausted);
  EXPECT_EQ(ScreenText(DAY_ROW, 17, 32), SJ("今日 明日 明後日"));
  EXPECT_EQ(CellAt(17, DAY_ROW).attr, ATTR_NORMAL);
  // The choices start at column 17: two words of four columns, each with a blank after it, put the
  // third at 17 + 5 + 5 = 27.
  EXPECT_EQ(CellAt(27, DAY_ROW).attr, ATTR_CHOSEN);

  StartHeadless();
  // The form before ended by the exception and stored nothing, so the value is still 7 when this
  // one opens.
  PushKey(KC_RETURN);
  EXPECT_EQ(EditSettings(config, 5, 4), 1);
  EXPECT_EQ(config.selplan, 2);
}

// Unlike the day, a 30-line value outside its choices is not brought into range: neither choice is
// shown, and Return alone keeps it. The left key in the second part makes it OFF only within that
// form, which never stores, so the third part starts from 2 again.
TEST_F(SettingsFormTest, A30LineValueOf2ShowsNothingUntilLeftOrRightOnItsRow) {
  config.thirtyLine = 2;
  PushKey(KC_UP);
  EXPECT_THROW(EditSettings(config, 5, 4), ScriptExhausted);
  EXPECT_EQ(ScreenText(THIRTY_LINE_ROW, 7, 14), SJ("30行制御"));
  EXPECT_EQ(ScreenText(THIRTY_LINE_ROW, 15, 59), std::string(45, ' '));

  StartHeadless();
  PushKeys({KC_UP, KC_LEFT});
  EXPECT_THROW(EditSettings(config, 5, 4), ScriptExhausted);
  EXPECT_EQ(ScreenText(THIRTY_LINE_ROW, 17, 22), "OFF ON");
  EXPECT_EQ(CellAt(17, THIRTY_LINE_ROW).attr, ATTR_CHOSEN);
  EXPECT_EQ(CellAt(21, THIRTY_LINE_ROW).attr, ATTR_NORMAL);

  StartHeadless();
  PushKey(KC_RETURN);
  EXPECT_EQ(EditSettings(config, 5, 4), 1);
  EXPECT_EQ(config.thirtyLine, 2) << "an untouched value goes back as it was";
}

TEST_F(SettingsFormTest, TheWallpaperLabelIsHighlightedOnEveryWallpaperRow) {
  // Counts steps of the down key, not rows of the screen: 0 to 9 are the wallpapers, which share
  // one label, and 10 is the interval.
  for (int row = 0; row <= 10; ++row) {
    SCOPED_TRACE(row);
    StartHeadless();
    PushDown(row);
    EXPECT_THROW(EditSettings(config, 5, 4), ScriptExhausted);
    EXPECT_EQ(CellAt(7, WALLPAPER_LABEL_ROW).attr, row < 10 ? ATTR_CHOSEN : ATTR_NORMAL);
    EXPECT_EQ(CellAt(7, INTERVAL_ROW).attr, row == 10 ? ATTR_CHOSEN : ATTR_NORMAL);
  }
}

TEST_F(SettingsFormTest, NumberFieldsStoreTheDecimalValueOfWhatWasTyped) {
  struct {
    const char* typed;
    // Reading skips leading blanks, takes a sign and stops at the first character that is no
    // digit, so "12a" is 12; an empty field is 0.
    int16_t stored;
  } cases[] = {{"0", 0}, {"12a", 12}, {"", 0}, {"-5", -5}, {" 7", 7}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.typed);
    StartHeadless();
    // Two digits each, so that the two backspaces below empty the field before the typing.
    config.wallChangeTime = 30;
    config.saverTime = 40;
    PushDown(10);
    PushKeys({KC_BS, KC_BS});
    PushBytes(c.typed);
    PushKey(KC_DOWN);
    PushKeys({KC_BS, KC_BS});
    PushBytes(c.typed);
    PushKey(KC_RETURN);
    EXPECT_EQ(EditSettings(config, 5, 4), 1);
    EXPECT_EQ(config.wallChangeTime, c.stored);
    EXPECT_EQ(config.saverTime, c.stored);
  }
}

TEST_F(SettingsFormTest, EditedLongTextsAreStoredAsEdited) {
  PushDown(3);
  PushKey(KC_BS);
  PushDown(9);
  PushKey(KC_BS);
  PushBytes("!");
  PushKey(KC_RETURN);
  // The keys above are only queued, so this is still the text from before the edit.
  std::string wall = config.wallpapers[3];
  EXPECT_EQ(EditSettings(config, 5, 4), 1);
  // The backspace takes the last character of the whole text, which lies beyond the part the field
  // shows.
  EXPECT_EQ(config.wallpapers[3], wall.substr(0, wall.size() - 1));
  EXPECT_EQ(config.saverCommand, std::string(44, 's') + "!");
}

TEST_F(SettingsFormTest, ANumberLongerThanItsFieldLosesOneDigitToOneBackspaceAndTakesNoMore) {
  PushDown(10);
  // The backspace works on the stored 12345 and not on the "123>" shown; the 1234 left fills the
  // four columns, so the 9 is refused.
  PushKey(KC_BS);
  PushBytes("9");
  PushKey(KC_RETURN);
  EXPECT_EQ(EditSettings(config, 5, 4), 1);
  EXPECT_EQ(config.wallChangeTime, 1234) << "12345 less its last digit; the four-column field is full";
}

TEST_F(SettingsFormTest, TheCoveredScreenComesBackWithAndWithoutExpandedMemory) {
  for (bool ems : {true, false}) {
    SCOPED_TRACE(ems ? "EMS driver installed" : "no EMS driver");
    StartHeadless();
    SetEmsStore(ems, ems ? 8 : 0);
    DrawMainScreen(config, 0, 0);
    ScreenCells shown = TakeScreen();
    EXPECT_THROW(EditSettings(config, 5, 4), ScriptExhausted);
    EXPECT_EQ(EmsFreePages(), ems ? 7 : 0) << "the screen under the form is held in one page";

    // The form above was left by the exception while still holding its page, so the console and
    // the store of pages are set up afresh before the closing of the form is tried.
    StartHeadless();
    SetEmsStore(ems, ems ? 8 : 0);
    DrawMainScreen(config, 0, 0);
    PushBytes("typed");
    PushKeys({KC_UP, KC_UP, KC_RIGHT, KC_ESC});
    EXPECT_EQ(EditSettings(config, 5, 4), 0);
    ExpectSameScreen(shown);
    EXPECT_EQ(EmsFreePages(), ems ? 8 : 0) << "its page is given back";

    // Opened once more on the same screen, because Return and Esc each have to restore the screen
    // and give the page back.
    PushKey(KC_RETURN);
    EXPECT_EQ(EditSettings(config, 5, 4), 1);
    ExpectSameScreen(shown);
    EXPECT_EQ(EmsFreePages(), ems ? 8 : 0) << "its page is given back";
  }
}

TEST_F(SettingsFormTest, WithoutAFreeEmsPageTheFormDoesNotOpen) {
  // A driver with no page left is a different case from no driver, where the form does open. It
  // returns 0, as Esc does, and the Return key is still in the queue because no key was read.
  SetEmsStore(true, 0);
  MenuConfig old = config;
  PushKey(KC_RETURN);
  EXPECT_EQ(EditSettings(config, 5, 4), 0);
  EXPECT_EQ(KeysLeft(), 1);
  ExpectSameScreen(before);
  ExpectSettingsEqual(config, old);
}

}  // namespace

namespace {

TEST_F(SettingsFormTest, AClickOnAFieldOrALabelMovesToItsRowAndClicksOffTheRowsDoNothing) {
  MenuConfig old = config;
  // The fields begin on row 6, so row 8 is slot 2, which is empty: the Z becomes its whole text.
  PushClick(30, 8);                 // the field of the third wallpaper
  PushBytes("Z");
  // A click on the label moves to the row without changing the choice; the right key then takes
  // the day from 1 to 2.
  PushClick(8, DAY_ROW);
  PushKey(KC_RIGHT);
  PushClick(10, 18);                // the label of the saver command, whose field is below it
  PushKey(KC_BS);
  PushClick(7, WALLPAPER_LABEL_ROW);
  // None of these clicks, nor the two on the top and bottom borders, may move away from the first
  // wallpaper; the Q typed after them shows where the form still stands.
  for (int column : {5, 60, 61}) PushClick(column, INTERVAL_ROW);   // the frame and outside
  PushClick(30, 4);
  PushClick(30, 22);
  PushBytes("Q");
  PushKey(KC_RETURN);
  EXPECT_EQ(EditSettings(config, 5, 4), 1);
  EXPECT_EQ(config.wallpapers[2], "Z");
  EXPECT_EQ(config.wallpapers[0], old.wallpapers[0] + "Q");
  EXPECT_EQ(config.selplan, 2);
  EXPECT_EQ(config.saverCommand, std::string(44, 's')) << "the long command less one character";
  EXPECT_EQ(config.wallChangeTime, old.wallChangeTime);
  EXPECT_EQ(config.thirtyLine, 1);
  // The clicks were taken from the queue too, including those that had no effect.
  EXPECT_EQ(KeysLeft(), 0);
}

}  // namespace
