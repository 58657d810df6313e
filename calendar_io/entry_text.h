// The entry text between the schedule file (Shift-JIS, one line, at most 64 bytes), an iCalendar
// SUMMARY (UTF-8, any length, newlines allowed) and the terminal.
#pragma once
#include <string>
#include <string_view>

// The most bytes of text the editor's form takes, and so the most an imported entry gets.
constexpr size_t ENTRY_TEXT_BYTES = 64;

// The text with each control character (a newline among them, a CR LF as one) as a blank, so that
// it can neither break a line nor send a terminal a command. No byte of a Shift-JIS or UTF-8
// character is one, so characters stay whole.
std::string BlankControls(std::string_view text);

// The SUMMARY of an entry's text: controls blanked, as iCalendar text takes none (and as the
// import blanks them); bytes that are no Shift-JIS become U+FFFD.
std::string SummaryFromEntryText(std::string_view sjis);

// The entry text of a SUMMARY: controls blanked, a character without a Shift-JIS form as "〓",
// cut after whole characters to ENTRY_TEXT_BYTES.
std::string EntryTextFromSummary(std::string_view utf8);

// A text given on the command line in the locale's encoding (Shift-JIS in a Shift-JIS locale,
// else UTF-8) as Shift-JIS in `sjis`. Empty when it converts whole; else what stands in the way, in UTF-8: the character
// that has no Shift-JIS form, by itself and its code point, or the byte that is no character.
std::string CommandTextToSjis(std::string_view text, std::string* sjis);
