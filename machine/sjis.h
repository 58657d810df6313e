// Shift-JIS: byte classes, display cutting, and the one place where the programs' UTF-8 source
// texts and the terminal's UTF-8 are converted to and from Shift-JIS (CP932).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// First byte of a double-byte character: 0x81-0x9F and 0xE0-0xFC.
constexpr bool IsSjisLead(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
// Bytes that may stand second in a double-byte character: 0x40-0x7E and 0x80-0xFC.
constexpr bool IsSjisTrail(uint8_t c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

// Whether offset `pos` of `text` is the second byte of a double-byte character, found by
// scanning from the start.
bool IsSecondByteAt(std::string_view text, size_t pos);

// The length a text keeps when cut to n bytes for display: n - 1 when the byte at n is the
// second byte of a double-byte character, else n (the whole text when it is not longer than n).
size_t SjisCutLength(std::string_view text, size_t n);

// A program text written in UTF-8 in the source, as Shift-JIS bytes. Converted once and kept, so
// the pointer stays valid for the whole run.
const char* SJ(const char* utf8);

// Conversions for the terminal. Characters without a Shift-JIS form are dropped; bytes that are
// no valid Shift-JIS become U+FFFD.
std::string Utf8ToSjis(std::string_view utf8);
std::string SjisToUtf8(std::string_view sjis);
// As Utf8ToSjis, with `standIn` (Shift-JIS bytes) for each character that has no Shift-JIS form
// and for each byte that is no valid UTF-8, so the reader sees that something stood there.
std::string Utf8ToSjisMarked(std::string_view utf8, const char* standIn);

// The offset of the first character of `utf8` that has no Shift-JIS form or is no valid UTF-8, and
// of the first byte of `sjis` that is no valid Shift-JIS; npos when there is none.
size_t Utf8WithoutSjisAt(std::string_view utf8);
size_t InvalidSjisAt(std::string_view sjis);

// Shift-JIS text of a file (a batch line, a configured command) as the shell and the file system
// of this machine take it: in the environment's locale's encoding, which is UTF-8 unless its
// codeset is Shift-JIS. A text that is no valid Shift-JIS is left as its bytes are.
std::string SjisToLocaleText(std::string_view sjis);

// Whether the environment's locale (LC_ALL, LC_CTYPE, LANG) encodes text in Shift-JIS or CP932:
// only then does text for a terminal go out in Shift-JIS; any other locale, C and none included,
// gets UTF-8.
bool LocaleIsShiftJis();
