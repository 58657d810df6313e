// Tests of the decoding of terminal input bytes into the keyboard's key codes.
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

#include "tests/case_names.h"

namespace {

// Feeds terminal bytes to a KeyDecoder and checks the events that come out: keys, dropped
// sequences, repaint requests, pasted text and mouse reports. DecodeInput appends the events of
// one read and keeps an unfinished end in the decoder; DecoderWaitMs tells how long to wait for
// its rest, and DecodeTimeout settles it when nothing came. The rule behind most checks is that
// the bytes of the events plus `pending` equal the bytes read. Time is not measured but played: a
// test calls DecodeTimeout itself, or lets TrackedInput::Gap decide which waits have run out.
struct Typed {
  std::vector<KeyCode> keys;
  // Runs parallel to `keys`: an event of two keys enters its one shift flag twice.
  std::vector<bool> shifts;
  std::vector<InputEvent> events;
  size_t pending = 0;   // bytes left open at the end (an incomplete sequence or character)
};

// Decodes the reads one after the other the way the terminal's reader does, then lets the wait
// for more bytes run out when `timeout` is set. Every byte is accounted for exactly once.
Typed DecodeReads(std::initializer_list<std::string_view> reads, bool timeout = false) {
  // One decoder serves all the reads, so a sequence cut between two of them can go on in the next.
  KeyDecoder decoder;
  Typed typed;
  size_t total = 0;
  for (std::string_view read : reads) {
    DecodeInput(decoder, read, typed.events);
    total += read.size();
  }
  if (timeout) DecodeTimeout(decoder, typed.events);
  // Bytes still pending were read but belong to no event yet, so the sum starts with them. ESC [ 1
  // ; 2 counts as 5 pending bytes before the timeout and as one event of 5 bytes after it.
  size_t used = decoder.pending;
  for (const InputEvent& event : typed.events) {
    EXPECT_GT(event.bytes, 0u);
    used += event.bytes;
    // Events that are no keys have a count of 0 and add nothing here, though their bytes were
    // counted above.
    for (int k = 0; k < event.count; ++k) {
      typed.keys.push_back(event.keys[k]);
      typed.shifts.push_back(event.shift);
    }
  }
  EXPECT_EQ(used, total);
  typed.pending = decoder.pending;
  return typed;
}

// One read and no timeout, so an unfinished end stays in `pending`.
Typed DecodeAll(std::string_view bytes) { return DecodeReads({bytes}); }

struct SequenceCase {
  const char* what;
  std::string bytes;
  KeyCode key;
  bool shift;
};

// In xterm's sequences the number after the semicolon is 1 plus a sum of 1 for shift, 2 for alt
// and 4 for control. So 2 is shift, 6 is control with shift (1 + 4 + 1), and 5 is control alone,
// which must come out without shift. The key codes do not follow the labels of a modern keyboard:
// End is KC_HELP, and page down is KC_ROLL_UP.
const SequenceCase SEQUENCE_CASES[] = {
    {"up, normal cursor mode", "\x1b[A", KC_UP, false},
    {"down, normal cursor mode", "\x1b[B", KC_DOWN, false},
    {"right, normal cursor mode", "\x1b[C", KC_RIGHT, false},
    {"left, normal cursor mode", "\x1b[D", KC_LEFT, false},
    {"up, application cursor mode", "\x1bOA", KC_UP, false},
    {"down, application cursor mode", "\x1bOB", KC_DOWN, false},
    {"right, application cursor mode", "\x1bOC", KC_RIGHT, false},
    {"left, application cursor mode", "\x1bOD", KC_LEFT, false},
    {"shift+left", "\x1b[1;2D", KC_LEFT, true},
    {"shift+right", "\x1b[1;2C", KC_RIGHT, true},
    {"ctrl+shift+left", "\x1b[1;6D", KC_LEFT, true},
    {"ctrl+left is left without shift", "\x1b[1;5D", KC_LEFT, false},
    {"alt+right is right without shift", "\x1b[1;3C", KC_RIGHT, false},
    {"home, xterm", "\x1b[H", KC_HOME_CLR, false},
    {"home, vt220", "\x1b[1~", KC_HOME_CLR, false},
    {"home, rxvt", "\x1b[7~", KC_HOME_CLR, false},
    {"home, application mode", "\x1bOH", KC_HOME_CLR, false},
    {"end, xterm", "\x1b[F", KC_HELP, false},
    {"end, vt220", "\x1b[4~", KC_HELP, false},
    {"end, rxvt", "\x1b[8~", KC_HELP, false},
    {"end, application mode", "\x1bOF", KC_HELP, false},
    {"page down", "\x1b[6~", KC_ROLL_UP, false},
    {"page up", "\x1b[5~", KC_ROLL_DOWN, false},
    {"insert", "\x1b[2~", KC_INS, false},
    {"delete", "\x1b[3~", KC_DEL, false},
    {"shift+delete", "\x1b[3;2~", KC_DEL, true},
    {"F1, xterm", "\x1bOP", KC_F1, false},
    {"F2, xterm", "\x1bOQ", KC_F2, false},
    {"F3, xterm", "\x1bOR", KC_F3, false},
    {"F4, xterm", "\x1bOS", KC_F4, false},
    {"F1, vt220", "\x1b[11~", KC_F1, false},
    {"F2, vt220", "\x1b[12~", KC_F2, false},
    {"F3, vt220", "\x1b[13~", KC_F3, false},
    {"F4, vt220", "\x1b[14~", KC_F4, false},
    {"F5", "\x1b[15~", KC_F5, false},
    {"F6", "\x1b[17~", KC_F6, false},
    {"shift+F1, xterm", "\x1b[1;2P", KC_F1, true},
    {"shift+F1, old xterm", "\x1bO2P", KC_F1, true},
    {"F1, Linux console", "\x1b[[A", KC_F1, false},
    {"F5, Linux console", "\x1b[[E", KC_F5, false},
    {"backtab", "\x1b[Z", KC_TAB, true},
    {"backspace as DEL", "\x7f", KC_BS, false},
    {"backspace as BS", "\x08", KC_BS, false},
    {"tab", "\t", KC_TAB, false},
    {"return as CR", "\r", KC_RETURN, false},
    {"return as LF", "\n", KC_RETURN, false},
    {"space", " ", KC_SPACE, false},
    {"letter", "a", CharKey('a'), false},
    {"capital letter", "Q", CharKey('Q'), false},
    {"digit", "7", CharKey('7'), false},
    {"at sign", "@", CharKey('@'), false},
    {"slash", "/", CharKey('/'), false},
    {"tilde", "~", CharKey('~'), false},
};

// Shown by its description in the list of tests and in a failure, not as bytes.
void PrintTo(const SequenceCase& c, std::ostream* out) { *out << c.what; }

// A row of the table runs as a test of its own, so one broken key does not hide the others.
class KeySequenceTest : public testing::TestWithParam<SequenceCase> {};

TEST_P(KeySequenceTest, DecodesToItsKeyUsingEveryByte) {
  const SequenceCase& c = GetParam();
  Typed typed = DecodeAll(c.bytes);
  // Must stop the test when it fails, because events[0] is read next.
  ASSERT_EQ(typed.events.size(), 1u) << c.what;
  const InputEvent& decoded = typed.events[0];
  ASSERT_EQ(decoded.kind, INPUT_KEY) << c.what;
  EXPECT_EQ(decoded.bytes, c.bytes.size()) << c.what;
  ASSERT_EQ(decoded.count, 1) << c.what;
  EXPECT_EQ(decoded.keys[0], c.key) << c.what;
  EXPECT_EQ(decoded.shift, c.shift) << c.what;
}

INSTANTIATE_TEST_SUITE_P(TerminalKeys, KeySequenceTest, testing::ValuesIn(SEQUENCE_CASES), CaseName());

TEST(KeyDecoderTest, EveryProperPrefixOfAnEscapeSequenceAsksForMore) {
  for (const SequenceCase& c : SEQUENCE_CASES) {
    // Stops one short of the full length: ESC O A is tried as ESC and as ESC O. Rows of a single
    // byte have no proper prefix and are passed over.
    for (size_t n = 1; n < c.bytes.size(); ++n) {
      Typed typed = DecodeAll(std::string_view(c.bytes).substr(0, n));
      EXPECT_TRUE(typed.events.empty()) << c.what << " cut to " << n << " bytes";
      EXPECT_EQ(typed.pending, n) << c.what << " cut to " << n << " bytes";
    }
  }
}

TEST(KeyDecoderTest, LoneEscWaitsAndBecomesEscWhenNothingFollows) {
  // ESC is both a key and the first byte of longer sequences, so without a timeout it cannot be
  // decided.
  EXPECT_TRUE(DecodeAll("\x1b").events.empty());
  Typed typed = DecodeReads({"\x1b"}, true);
  ASSERT_EQ(typed.events.size(), 1u);
  EXPECT_EQ(typed.events[0].kind, INPUT_KEY);
  EXPECT_EQ(typed.events[0].keys[0], KC_ESC);
  EXPECT_EQ(typed.events[0].bytes, 1u);
}

TEST(KeyDecoderTest, EscFollowedByAnotherKeyIsEscThenThatKey) {
  // The second ESC is followed by another ESC, which begins the arrow sequence, so the second is a
  // key by itself and the third is not.
  Typed typed = DecodeAll("\x1bq\x1b\x1b[A");
  EXPECT_EQ(typed.keys, (std::vector<KeyCode>{KC_ESC, CharKey('q'), KC_ESC, KC_UP}));
  EXPECT_EQ(typed.pending, 0u);
}

TEST(KeyDecoderTest, SequenceCutShortIsDroppedWholeAfterTheTimeout) {
  // Five bytes go as one dropped event. Giving them up one by one would type "[1;2" into the
  // program.
  Typed typed = DecodeReads({"\x1b[1;2"}, true);
  ASSERT_EQ(typed.events.size(), 1u);
  EXPECT_EQ(typed.events[0].kind, INPUT_DROPPED);
  EXPECT_EQ(typed.events[0].bytes, 5u);
}

TEST(KeyDecoderTest, UnknownSequencesAreConsumedAndNeverTyped) {
  // F12, a cursor position report, a private mode sequence, focus-in, an unknown SS3 key and an
  // unknown ESC [ n ~ number, each followed by a real key.
  Typed typed = DecodeAll("\x1b[24~x\x1b[12;40Ry\x1b[?1;2cz\x1b[I1\x1bOz2\x1b[99~3");
  // The keys behind the sequences mark where each one ended. A decoder that takes a byte too many
  // loses a marker, and one that stops early types part of the sequence.
  EXPECT_EQ(typed.keys, (std::vector<KeyCode>{CharKey('x'), CharKey('y'), CharKey('z'),
                                              CharKey('1'), CharKey('2'), CharKey('3')}));
}

TEST(KeyDecoderTest, BrokenSequenceEndsBeforeTheByteThatBrokeItAndThatByteIsDecoded) {
  // A control byte cannot stand for the rest of ESC [ 12, so the sequence ends in front of CR, and
  // CR is still the return key.
  Typed typed = DecodeAll("\x1b[12\rA");
  EXPECT_EQ(typed.keys, (std::vector<KeyCode>{KC_RETURN, CharKey('A')}));
}

// Sequences that are no key, as terminals send them, each cut into reads somewhere: every one is
// dropped whole, and the key typed after it comes through alone.
struct DroppedCase {
  const char* what;
  // One element is one read, so the commas show where the sequence is cut.
  std::vector<std::string> reads;
};

// The last piece is whatever remains: ESC [, 600 digits and A are 603 bytes, cut by 512 into reads
// of 512 and 91. `size` must not be 0, or the loop would never move on.
std::vector<std::string> CutEvery(const std::string& bytes, size_t size) {
  std::vector<std::string> reads;
  for (size_t at = 0; at < bytes.size(); at += size) reads.push_back(bytes.substr(at, size));
  return reads;
}

// An old-style mouse report has three raw bytes after ESC [ M, each 32 more than its value: in
// "#1!" they are 3 for a release, column 17 and row 1. They look like typed characters, so the
// decoder has to count them. In the SGR form 32 is added for motion and 4 for shift, so 38 is a
// drag with the right button (2) and shift. BEL or ESC backslash ends the string sequences.
const DroppedCase DROPPED_CASES[] = {
    {"old-style mouse press at (1,1)", {"\x1b[M !!"}},
    {"old-style mouse release at column 17", {"\x1b[M#1!"}},
    {"old-style mouse report cut after its M", {"\x1b[M", " 1", "!"}},
    {"CSI of 40 digits", {"\x1b[" + std::string(20, '1'), std::string(20, '1') + "e"}},
    {"CSI of 600 digits read 512 bytes at a time", CutEvery("\x1b[" + std::string(600, '1') + "A", 512)},
    {"OSC ended by BEL", {"\x1b]0;title\x07"}},
    {"OSC ended by ESC backslash", {"\x1b]11;rgb:0000/", "0000/0000\x1b", "\\"}},
    {"DCS", {"\x1bP1$r", "0m\x1b\\"}},
    {"APC", {"\x1b_Gi=1;OK\x1b\\"}},
    {"PM and SOS", {"\x1b^note\x1b\\\x1bXtext\x07"}},
    {"CSI with an intermediate byte", {"\x1b[2 q"}},
    {"SGR mouse drag with the left button", {"\x1b[<32;12;5M"}},
    {"SGR mouse drag with the right button and SHIFT, cut", {"\x1b[<3", "8;80;2", "5M"}},
    {"SGR mouse motion without a button", {"\x1b[<35;1;1M"}},
    {"SGR wheel tilted sideways", {"\x1b[<66;10;10M"}},
    {"SGR wheel let go", {"\x1b[<64;10;10m"}},
    {"SGR extra button", {"\x1b[<128;10;10M"}},
    {"SGR report with two numbers", {"\x1b[<0;10M"}},
    {"SGR report with four numbers", {"\x1b[<0;10;10;1M"}},
    {"SGR report on column 0", {"\x1b[<0;0;5M"}},
    {"SGR report with another final byte", {"\x1b[<0;10;10~"}},
    {"SGR report with a sub-parameter", {"\x1b[<0:1;10;10M"}},
};

// Shown by its description in the list of tests and in a failure, not as bytes.
void PrintTo(const DroppedCase& c, std::ostream* out) { *out << c.what; }

class DroppedSequenceTest : public testing::TestWithParam<DroppedCase> {};

TEST_P(DroppedSequenceTest, IsDroppedWholeAndTheNextKeyComesAlone) {
  const DroppedCase& c = GetParam();
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  size_t total = 0;
  for (const std::string& read : c.reads) {
    DecodeInput(decoder, read, events);
    total += read.size();
  }
  // Comes without a timeout in between, so a sequence wrongly left open would swallow the 5.
  DecodeInput(decoder, "5", events);
  size_t dropped = 0;
  // Written as k + 1 < size because size() - 1 would wrap round to a huge number when there are no
  // events. The dropped bytes are summed, since a row may hold two sequences, as the one with PM
  // and SOS does.
  for (size_t k = 0; k + 1 < events.size(); ++k) {
    EXPECT_EQ(events[k].kind, INPUT_DROPPED) << c.what;
    dropped += events[k].bytes;
  }
  EXPECT_EQ(dropped, total) << c.what;
  ASSERT_FALSE(events.empty()) << c.what;
  EXPECT_EQ(events.back().kind, INPUT_KEY) << c.what;
  EXPECT_EQ(events.back().keys[0], CharKey('5')) << c.what;
  EXPECT_EQ(decoder.pending, 0u) << c.what;
}

INSTANTIATE_TEST_SUITE_P(TerminalReports, DroppedSequenceTest, testing::ValuesIn(DROPPED_CASES), CaseName());

TEST(KeyDecoderTest, ASequenceBegunWaitsLongerForItsRestThanALoneEsc) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  DecodeInput(decoder, "\x1b", events);
  int escWait = DecoderWaitMs(decoder);
  // With the bracket the bytes are surely a sequence and no longer perhaps a key, so a longer wait
  // holds up no key press.
  DecodeInput(decoder, "[12", events);
  EXPECT_GT(DecoderWaitMs(decoder), escWait);
  DecodeInput(decoder, "3", events);
  DecodeInput(decoder, "4~", events);
  // Four reads of 1, 3, 1 and 2 bytes join into one event of 7.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, INPUT_DROPPED);
  EXPECT_EQ(events[0].bytes, 7u);
  // -1 means that nothing is pending and there is no wait to run out.
  EXPECT_EQ(DecoderWaitMs(decoder), -1);
}

TEST(KeyDecoderTest, EscInsideAStringEndsItAndBeginsTheNextSequence) {
  // ESC ] 0 ; and "cut short" are 4 + 9 = 13 bytes. The ESC behind them is not followed by a
  // backslash, so it is not counted with the string but opens the arrow key.
  Typed typed = DecodeAll("\x1b]0;cut short\x1b[A");
  EXPECT_EQ(typed.keys, (std::vector<KeyCode>{KC_UP}));
  ASSERT_EQ(typed.events.size(), 2u);
  EXPECT_EQ(typed.events[0].kind, INPUT_DROPPED);
  EXPECT_EQ(typed.events[0].bytes, 13u);
}

TEST(KeyDecoderTest, CtrlLAsksForARepaintAndIsNoKey) {
  // The literal is split because b would be read as another digit of \x0c. The second Ctrl-L
  // breaks an unfinished sequence and must still ask for its repaint, which makes two.
  Typed typed = DecodeAll("a\x0c" "b\x1b[1\x0c");
  EXPECT_EQ(typed.keys, (std::vector<KeyCode>{CharKey('a'), CharKey('b')}));
  int repaints = 0;
  for (const InputEvent& event : typed.events) repaints += event.kind == INPUT_REPAINT ? 1 : 0;
  EXPECT_EQ(repaints, 2);
}

TEST(KeyDecoderTest, ModifierWithManyDigitsIsReadWithoutOverflow) {
  // Found by fuzzing: the digits of a modifier were summed past the range of an int.
  std::string bytes = "\x1bO1234567890123P";
  // Thirteen digits make a number far above 2147483647, the top of a 32-bit int, and signed
  // overflow is undefined in C++. What counts is that the 16 bytes still end up in one event.
  Typed typed = DecodeAll(bytes);
  ASSERT_EQ(typed.events.size(), 1u);
  EXPECT_EQ(typed.events[0].bytes, bytes.size());
}

TEST(KeyDecoderTest, OtherControlBytesAreNoKeys) {
  for (char c : std::string("\x01\x03\x07\x1a\x1f")) {
    Typed typed = DecodeAll(std::string(1, c));
    ASSERT_EQ(typed.events.size(), 1u) << int(c);
    // An unused control byte still gives an event, because its byte has to be accounted for.
    EXPECT_EQ(typed.events[0].kind, INPUT_DROPPED) << int(c);
    EXPECT_EQ(typed.events[0].bytes, 1u);
  }
}

TEST(KeyDecoderTest, JapaneseTextArrivesAsItsShiftJisBytesOneKeyEach) {
  Typed typed = DecodeAll("日本");
  EXPECT_EQ(typed.keys, (std::vector<KeyCode>{0x93, 0xFA, 0x96, 0x7B}));
  EXPECT_EQ(typed.pending, 0u);
}

TEST(KeyDecoderTest, DoubleByteCharacterIsOneDecodeOfTwoKeys) {
  Typed typed = DecodeAll("予定");
  ASSERT_EQ(typed.events.size(), 2u);
  const InputEvent& decoded = typed.events[0];
  ASSERT_EQ(decoded.kind, INPUT_KEY);
  // Three bytes of UTF-8 go in and two keys come out. Both halves travel in one event, so a reader
  // of events cannot get one without the other.
  EXPECT_EQ(decoded.bytes, 3u);
  ASSERT_EQ(decoded.count, 2);
  EXPECT_EQ(decoded.keys[0], 0x97);
  EXPECT_EQ(decoded.keys[1], 0x5C);   // a second byte in the ASCII range stays a second byte
}

TEST(KeyDecoderTest, HalfWidthKatakanaIsOneByteEach) {
  // The voiced sound mark is a character of its own here, so four characters give four keys.
  Typed typed = DecodeAll("ｱｲｳﾞ");
  EXPECT_EQ(typed.keys, (std::vector<KeyCode>{0xB1, 0xB2, 0xB3, 0xDE}));
}

TEST(KeyDecoderTest, CharacterWithoutShiftJisFormIsDroppedWhole) {
  // Nothing is typed in place of the emoji or the euro sign, not even a substitute.
  Typed typed = DecodeAll("a😀b€c");
  EXPECT_EQ(typed.keys, (std::vector<KeyCode>{CharKey('a'), CharKey('b'), CharKey('c')}));
  Typed emoji = DecodeAll("😀");
  ASSERT_EQ(emoji.events.size(), 1u);
  EXPECT_EQ(emoji.events[0].kind, INPUT_DROPPED);
  EXPECT_EQ(emoji.events[0].bytes, 4u);
}

TEST(KeyDecoderTest, InvalidUtf8IsSkippedAndTheTextAroundItStays) {
  // A stray continuation byte, an overlong slash, a surrogate, a lead cut by an ASCII byte,
  // and bytes that never occur in UTF-8.
  Typed typed = DecodeAll("\x80" "a" "\xC0\xAF" "b" "\xED\xA0\x80" "c" "\xE6\x97" "d" "\xFE\xFF" "e");
  // The lead byte 0xE6 announces three bytes, but d arrives after two. Only the two are skipped,
  // as taking a third unseen would swallow the d.
  EXPECT_EQ(typed.keys, (std::vector<KeyCode>{CharKey('a'), CharKey('b'), CharKey('c'),
                                              CharKey('d'), CharKey('e')}));
}

TEST(KeyDecoderTest, Utf8CharacterCutShortAsksForMoreAndIsDroppedAfterTheTimeout) {
  // 0xE6 begins a character of three bytes, so one or two of them leave the decoder waiting.
  EXPECT_EQ(DecodeAll("\xE6").pending, 1u);
  EXPECT_EQ(DecodeAll("\xE6\x97").pending, 2u);
  Typed typed = DecodeReads({"\xE6", "\x97"}, true);
  ASSERT_EQ(typed.events.size(), 1u);
  EXPECT_EQ(typed.events[0].kind, INPUT_DROPPED);
  EXPECT_EQ(typed.events[0].bytes, 2u);
}

TEST(KeyDecoderTest, PasteOfMixedTextArrivesInOrder) {
  Typed typed = DecodeAll("予定 10:00,会議ｶﾞ\r");
  // This text comes without paste markers, so the final CR is the return key and not a blank as in
  // a marked paste.
  std::vector<KeyCode> expected = {0x97, 0x5C, 0x92, 0xE8, KC_SPACE, CharKey('1'), CharKey('0'),
                                   CharKey(':'), CharKey('0'), CharKey('0'), CharKey(','),
                                   0x89, 0xEF, 0x8B, 0x63, 0xB6, 0xDE, KC_RETURN};
  EXPECT_EQ(typed.keys, expected);
}

TEST(KeyDecoderTest, LongPasteDecodesEveryCharacter) {
  std::string paste;
  for (int i = 0; i < 500; ++i) paste += "日";
  Typed typed = DecodeAll(paste);
  // 500 characters of three bytes arrive in one read of 1500 bytes and give two keys each.
  ASSERT_EQ(typed.keys.size(), 1000u);
  for (size_t i = 0; i < typed.keys.size(); i += 2) {
    EXPECT_EQ(typed.keys[i], 0x93);
    EXPECT_EQ(typed.keys[i + 1], 0xFA);
  }
}

TEST(KeyDecoderTest, PasteEndingInTheMiddleOfACharacterKeepsItsStartPending) {
  std::string paste = "ab日";
  // Takes away one byte and not one character, which leaves the first two of the three bytes of 日.
  paste.pop_back();
  Typed typed = DecodeAll(paste);
  EXPECT_EQ(typed.keys, (std::vector<KeyCode>{CharKey('a'), CharKey('b')}));
  EXPECT_EQ(typed.pending, 2u);
}

}  // namespace

namespace {

// The markers of bracketed paste, which a terminal sends before and after pasted text so that it
// can be told from typing.
constexpr const char* PASTE_START = "\x1b[200~";
constexpr const char* PASTE_END = "\x1b[201~";

// One flag for a key, in the order of Typed::keys. Events without keys leave no entry, so the two
// lists can be compared by position.
std::vector<bool> PastedFlags(const Typed& typed) {
  std::vector<bool> flags;
  for (const InputEvent& event : typed.events) {
    for (int k = 0; k < event.count; ++k) flags.push_back(event.pasted);
  }
  return flags;
}

TEST(PasteDecoderTest, PasteCutIntoReadsIsItsCharactersWithLineEndsAndTabsAsBlanks) {
  // The cuts fall inside the start marker, inside a character and inside the end marker. CR LF
  // together become one blank, while the two LF near the end become two.
  Typed typed = DecodeReads({"x\x1b[20", "0~ab", "\r\n", "c\r1q\t日", "\xe6\x9c", "\xac\n\n\x1b[2", "01~", "q"});
  std::vector<KeyCode> expected = {CharKey('x'), CharKey('a'), CharKey('b'), KC_SPACE, CharKey('c'),
                                   KC_SPACE, CharKey('1'), CharKey('q'), KC_SPACE, 0x93, 0xFA,
                                   0x96, 0x7B, KC_SPACE, KC_SPACE, CharKey('q')};
  EXPECT_EQ(typed.keys, expected);
  std::vector<bool> pasted(expected.size(), true);
  // Only x and q stand outside the markers.
  pasted.front() = false;
  pasted.back() = false;
  EXPECT_EQ(PastedFlags(typed), pasted);
}

TEST(PasteDecoderTest, EscapeSequencesAndControlBytesInAPasteAreNoKeys) {
  // Inside the paste the arrow, F1, the lone ESC, backspace and Ctrl-L must give neither keys nor
  // a repaint. The same ESC [ A behind the end marker is the up key again, which shows that the
  // paste has ended.
  std::string paste = std::string(PASTE_START) + "a\x1b[Ab\x1bOPc\x1b]0;t\x07" "d\x1b[M !!e\x1b" "f\x0c\x08\x7f\x03" "g" +
                      PASTE_END + "\x1b[A";
  Typed typed = DecodeAll(paste);
  std::vector<KeyCode> expected = {CharKey('a'), CharKey('b'), CharKey('c'), CharKey('d'),
                                   CharKey('e'), CharKey('f'), CharKey('g'), KC_UP};
  EXPECT_EQ(typed.keys, expected);
  std::vector<bool> pasted(expected.size(), true);
  pasted.back() = false;
  EXPECT_EQ(PastedFlags(typed), pasted);
  for (const InputEvent& event : typed.events) EXPECT_NE(event.kind, INPUT_REPAINT);
}

TEST(PasteDecoderTest, APasteWithoutItsEndMarkerEndsAfterASecondWithoutBytes) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  // ESC [ 20 could be the beginning of the end marker, so these 4 bytes are held back.
  DecodeInput(decoder, std::string(PASTE_START) + "ab\x1b[20", events);
  EXPECT_EQ(DecoderWaitMs(decoder), 1000);
  // Ends the paste itself as well as the cut sequence; otherwise the q typed later would still
  // count as pasted.
  DecodeTimeout(decoder, events);
  EXPECT_EQ(DecoderWaitMs(decoder), -1);
  DecodeInput(decoder, "q", events);
  ASSERT_EQ(events.size(), 5u);   // the marker, a, b, the cut sequence, q
  EXPECT_TRUE(events[1].pasted && events[2].pasted);
  EXPECT_EQ(events[3].kind, INPUT_DROPPED);
  EXPECT_EQ(events[3].bytes, 4u);
  EXPECT_EQ(events[4].keys[0], CharKey('q'));
  EXPECT_FALSE(events[4].pasted);
}

struct MouseCase {
  const char* what;
  std::vector<std::string> reads;
  MouseButton button;
  bool pressed;
  // Cells are counted from 1, and the column comes first, as in the report.
  int column, row;
  bool shift;
};

// The first number holds the button in its low bits, plus 4 for shift, 8 for meta, 16 for control
// and 64 for the wheel. So 6 is the right button (2) with shift, 24 is the left button (0) with
// meta and control, and 69 is the wheel down (64 + 1) with shift. A final M is a press, a final m
// a release.
const MouseCase MOUSE_CASES[] = {
    {"left press", {"\x1b[<0;12;5M"}, MOUSE_LEFT, true, 12, 5, false},
    {"left release", {"\x1b[<0;12;5m"}, MOUSE_LEFT, false, 12, 5, false},
    {"middle press at the first cell", {"\x1b[<1;1;1M"}, MOUSE_MIDDLE, true, 1, 1, false},
    {"right press with SHIFT at the last cell", {"\x1b[<6;80;25M"}, MOUSE_RIGHT, true, 80, 25, true},
    {"left press with Control and Meta is a left press", {"\x1b[<24;3;4M"}, MOUSE_LEFT, true, 3, 4, false},
    {"wheel up", {"\x1b[<64;40;10M"}, MOUSE_WHEEL_UP, true, 40, 10, false},
    {"wheel down with SHIFT", {"\x1b[<69;40;10M"}, MOUSE_WHEEL_DOWN, true, 40, 10, true},
    {"press cut into three reads", {"\x1b", "[<0;1", "23;45M"}, MOUSE_LEFT, true, 123, 45, false},
    {"a cell past the grid is still reported", {"\x1b[<0;200;100M"}, MOUSE_LEFT, true, 200, 100, false},
};

// Shown by its description in the list of tests and in a failure, not as bytes.
void PrintTo(const MouseCase& c, std::ostream* out) { *out << c.what; }

class MouseReportTest : public testing::TestWithParam<MouseCase> {};

TEST_P(MouseReportTest, IsOneReportOfAllItsBytesAndTheNextKeyComesAlone) {
  const MouseCase& c = GetParam();
  // The views point into the strings of the test's parameter, which must outlive them.
  std::vector<std::string_view> reads(c.reads.begin(), c.reads.end());
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  size_t total = 0;
  for (std::string_view read : reads) {
    DecodeInput(decoder, read, events);
    total += read.size();
  }
  DecodeInput(decoder, "q", events);
  // Exactly two events: a report cut into three reads may not leave one event for each piece.
  ASSERT_EQ(events.size(), 2u) << c.what;
  const InputEvent& report = events[0];
  EXPECT_EQ(report.kind, INPUT_MOUSE) << c.what;
  EXPECT_EQ(report.bytes, total) << c.what;
  EXPECT_EQ(report.count, 0) << c.what;
  EXPECT_EQ(report.mouse.button, c.button) << c.what;
  EXPECT_EQ(report.mouse.pressed, c.pressed) << c.what;
  EXPECT_EQ(report.mouse.column, c.column) << c.what;
  EXPECT_EQ(report.mouse.row, c.row) << c.what;
  EXPECT_EQ(report.mouse.shift, c.shift) << c.what;
  EXPECT_EQ(events[1].kind, INPUT_KEY) << c.what;
  EXPECT_EQ(events[1].keys[0], CharKey('q')) << c.what;
}

INSTANTIATE_TEST_SUITE_P(SgrReports, MouseReportTest, testing::ValuesIn(MOUSE_CASES), CaseName());

TEST(MouseReportTest, AReportCutShortIsDroppedWholeAfterTheTimeout) {
  // The 12 might be the start of 120, and the row is not there yet, so no cell can be reported
  // from these bytes.
  Typed typed = DecodeReads({"\x1b[<0;12"}, true);
  ASSERT_EQ(typed.events.size(), 1u);
  EXPECT_EQ(typed.events[0].kind, INPUT_DROPPED);
  EXPECT_TRUE(typed.keys.empty());
}

TEST(MouseReportTest, AReportInsideAPasteIsNoReport) {
  // The same kind of sequence stands inside and behind the paste. In the paste it is dropped like
  // other sequences, and its digits are not typed either.
  Typed typed = DecodeAll(std::string(PASTE_START) + "a\x1b[<0;12;5Mb" + PASTE_END + "\x1b[<0;3;4M");
  std::vector<KeyCode> expected = {CharKey('a'), CharKey('b')};
  EXPECT_EQ(typed.keys, expected);
  int reports = 0;
  for (const InputEvent& event : typed.events) reports += event.kind == INPUT_MOUSE ? 1 : 0;
  EXPECT_EQ(reports, 1) << "only the one after the paste";
  EXPECT_EQ(typed.events.back().kind, INPUT_MOUSE);
  EXPECT_EQ(typed.events.back().mouse.column, 3);
}

// Reads with gaps between them on a terminal that sends mouse reports: in each gap the waits that
// run out within it end as the terminal's loop ends them, each counted from the last byte.
struct TrackedInput {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  // Tracking is on from the start; a test that wants it off has to change it before the first
  // read.
  TrackedInput() { decoder.mouseTracking = true; }
  void Read(std::string_view bytes) { DecodeInput(decoder, bytes, events); }
  // Lets `milliseconds` pass without bytes. A wait is compared with the whole gap and not with
  // what is left of it, because the waits count from the last byte. After a lone ESC a gap of 100
  // ends the 35 ms wait and gives the key, but a gap of 600 also ends the longer wait for the rest
  // of a report that may follow.
  void Gap(int milliseconds) {
    DecoderState before = IN_GROUND;
    do {
      int wait = DecoderWaitMs(decoder);
      // A negative wait means nothing is open, and a longer one than the gap has not run out yet.
      if (wait < 0 || wait > milliseconds) return;
      before = decoder.state;
      // One timeout may lead into another state that waits, so the loop asks again. It stops in
      // the ground state, and also when the state did not change, as it could otherwise go round
      // for ever.
      DecodeTimeout(decoder, events);
    } while (decoder.state != before && decoder.state != IN_GROUND);
  }
  std::vector<KeyCode> Keys() const {
    std::vector<KeyCode> keys;
    for (const InputEvent& event : events) {
      for (int k = 0; k < event.count; ++k) keys.push_back(event.keys[k]);
    }
    return keys;
  }
  std::vector<MouseEvent> Reports() const {
    std::vector<MouseEvent> reports;
    for (const InputEvent& event : events) {
      if (event.kind == INPUT_MOUSE) reports.push_back(event.mouse);
    }
    return reports;
  }
  // The same account as in DecodeReads: bytes in events plus bytes still pending, to be compared
  // with what was read.
  size_t BytesUsed() const {
    size_t used = decoder.pending;
    for (const InputEvent& event : events) used += event.bytes;
    return used;
  }
};

// Press and release differ only in their last letter and are 10 bytes each, so the loops below try
// the cuts from 1 to 9.
constexpr std::string_view PRESS = "\x1b[<0;12;5M";
constexpr std::string_view RELEASE = "\x1b[<0;12;5m";

// A flood of reports that the reads cut anywhere, with a 100 ms gap at the cut: every report
// arrives, and none of its bytes is a key, the ESC right behind a report included.
TEST(SplitMouseReportTest, AReportInAFloodCutAnywhereWithAGapIsStillTheReport) {
  for (size_t cut = 1; cut < RELEASE.size(); ++cut) {
    SCOPED_TRACE("cut after byte " + std::to_string(cut));
    TrackedInput input;
    // The whole press and the first bytes of the release share one read. With a cut after byte 1
    // the read ends in an ESC right behind a report, whose wait is longer than the gap of 100 ms.
    input.Read(std::string(PRESS) + std::string(RELEASE.substr(0, cut)));
    input.Gap(100);
    input.Read(RELEASE.substr(cut));
    // Long enough for the waits to run out, so a key still held back would come out and be seen.
    input.Gap(1000);
    EXPECT_TRUE(input.Keys().empty());
    ASSERT_EQ(input.Reports().size(), 2u);
    EXPECT_TRUE(input.Reports()[0].pressed);
    EXPECT_FALSE(input.Reports()[1].pressed);
    EXPECT_EQ(input.Reports()[1].column, 12);
    EXPECT_EQ(input.BytesUsed(), PRESS.size() + RELEASE.size());
  }
}

// A report alone, cut with a 100 ms gap: behind a lone ESC nothing tells a report from the key,
// so the ESC answers as the key after its short wait, and the rest is still the report.
TEST(SplitMouseReportTest, AReportAloneCutAnywhereWithAGapGivesNoKeyButAnAnsweredEsc) {
  for (size_t cut = 1; cut < PRESS.size(); ++cut) {
    SCOPED_TRACE("cut after byte " + std::to_string(cut));
    TrackedInput input;
    input.Read(PRESS.substr(0, cut));
    input.Gap(100);
    input.Read(PRESS.substr(cut));
    input.Read("q");
    std::vector<KeyCode> expected = {CharKey('q')};
    // Only the cut after byte 1 leaves a lone ESC, and its 35 ms end within the gap of 100. The
    // nine bytes that follow are still taken as the report, not typed.
    if (cut == 1) expected.insert(expected.begin(), KC_ESC);
    EXPECT_EQ(input.Keys(), expected);
    ASSERT_EQ(input.Reports().size(), 1u);
    EXPECT_EQ(input.Reports()[0].row, 5);
    EXPECT_EQ(input.BytesUsed(), PRESS.size() + 1);
  }
}

struct AfterEscCase {
  const char* what;
  // Without tracking no reports are expected, so "[<" after an answered ESC is plain typing.
  bool tracking;
  std::vector<std::string> reads;   // a gap of `gapMs` after each
  int gapMs;
  std::vector<KeyCode> keys;
  size_t reports;
};

// The gaps are chosen around the two waits: 40 is just past the 35 ms of a lone ESC, 100 lies
// between the two, and 600 is past the 500 ms for the rest of a report. So "[<0;1;1M" is still a
// report after 100 ms, but after 600 ms it is eight typed keys.
const AfterEscCase AFTER_ESC_CASES[] = {
    {"ESC alone answers after its short wait", true, {"\x1b"}, 40, {KC_ESC}, 0},
    {"ESC ESC are two keys", true, {"\x1b\x1b"}, 40, {KC_ESC, KC_ESC}, 0},
    {"a key after the ESC is that key", true, {"\x1b", "a"}, 100, {KC_ESC, CharKey('a')}, 0},
    {"'[' without '<' after the ESC is typed", true, {"\x1b", "[x"}, 100, {KC_ESC, CharKey('['), CharKey('x')}, 0},
    {"'[' alone after the ESC is typed after a short wait", true, {"\x1b", "["}, 40, {KC_ESC, CharKey('[')}, 0},
    {"'[' and then ESC", true, {"\x1b", "[\x1b"}, 40, {KC_ESC, CharKey('['), KC_ESC}, 0},
    {"a malformed rest is dropped whole as a sequence would be", true, {"\x1b", "[<0;1x", "q"}, 100,
     {KC_ESC, CharKey('q')}, 0},
    {"the rest of a report after more than the 500 ms is typed", true, {"\x1b", "[<0;1;1M"}, 600,
     {KC_ESC, CharKey('['), CharKey('<'), CharKey('0'), CharKey(';'), CharKey('1'), CharKey(';'), CharKey('1'),
      CharKey('M')},
     0},
    {"without tracking the rest of a report is typed", false, {"\x1b", "[<0;1;1M"}, 100,
     {KC_ESC, CharKey('['), CharKey('<'), CharKey('0'), CharKey(';'), CharKey('1'), CharKey(';'), CharKey('1'),
      CharKey('M')},
     0},
    {"an ESC right behind a report waits longer, then is the key", true, {std::string(PRESS) + "\x1b"}, 600,
     {KC_ESC}, 1},
};

void PrintTo(const AfterEscCase& c, std::ostream* out) { *out << c.what; }

class AfterEscTest : public testing::TestWithParam<AfterEscCase> {};

TEST_P(AfterEscTest, KeysAndReportsAfterAnEscAnsweredAsTheKey) {
  const AfterEscCase& c = GetParam();
  TrackedInput input;
  input.decoder.mouseTracking = c.tracking;
  size_t total = 0;
  for (const std::string& read : c.reads) {
    input.Read(read);
    // A gap follows the last read too, so that bytes held back at the end are settled before the
    // keys are compared.
    input.Gap(c.gapMs);
    total += read.size();
  }
  EXPECT_EQ(input.Keys(), c.keys) << c.what;
  EXPECT_EQ(input.Reports().size(), c.reports) << c.what;
  EXPECT_EQ(input.BytesUsed(), total) << c.what;
}

INSTANTIATE_TEST_SUITE_P(LoneEsc, AfterEscTest, testing::ValuesIn(AFTER_ESC_CASES), CaseName());

TEST(SplitMouseReportTest, ALoneEscWaitsBrieflyAndOneBehindAReportAsLongAsASequence) {
  TrackedInput lone;
  lone.Read("\x1b");
  EXPECT_EQ(DecoderWaitMs(lone.decoder), 35);
  TrackedInput behind;
  // An ESC in the same read as a report is most likely the start of the next one, so it gets the
  // long wait. The third case below sends the same bytes in two reads and gets the short one.
  behind.Read(std::string(PRESS) + "\x1b");
  EXPECT_EQ(DecoderWaitMs(behind.decoder), 500);
  TrackedInput later;
  later.Read(PRESS);
  later.Read("\x1b");
  EXPECT_EQ(DecoderWaitMs(later.decoder), 35) << "an ESC of a read of its own is a key pressed";
}

}  // namespace
