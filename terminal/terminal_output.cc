// Screen output as bytes: cell changes, cursor moves and attributes from the terminfo entry.
#include "terminal/terminal_output.h"

#include <curses.h>
#include <term.h>

#include <climits>
#include <cstring>
#include <cwchar>

#include "terminal/capability_bytes.h"

namespace {

// The console colours 0-7 (black, blue, green, cyan, red, magenta, yellow, white) as the ANSI
// colour numbers of setaf and setab.
constexpr int ANSI_COLOURS[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr uint16_t ATTR_BLINK = 0x100, ATTR_REVERSE = 0x200, ATTR_UNDERLINE = 0x400;
constexpr uint16_t ATTR_MODES = ATTR_BLINK | ATTR_REVERSE | ATTR_UNDERLINE;
// The attribute in force right after the normal one was sent: no modes, the terminal's own colours.
constexpr int ATTR_TERMINAL_NORMAL = 0x10000;
// What a cleared cell counts as: no drawn glyph equals it, so every glyph is sent after a clear.
constexpr Glyph CLEARED{0, 0xFFFF, 1};

// The cheapest way from where the cursor is to (row, column) on the same row: back spaces,
// a relative move, a column address or a carriage return, or a move to the place at all.
std::string CheapestMove(int row, int column, const ShownScreen& shown, const OutputCapabilities& capabilities) {
  if (shown.row != row || shown.column < 0) return FormattedCapability(capabilities.moveTo, row, column);
  int step = column - shown.column;
  // One or two back spaces are shorter than any sequence.
  if (step < 0 && step >= -2 && capabilities.leftOne.size() == 1) return std::string(-step, capabilities.leftOne[0]);
  std::string best = FormattedCapability(capabilities.moveTo, row, column);
  auto consider = [&best](std::string candidate) {
    if (!candidate.empty() && candidate.size() < best.size()) best = std::move(candidate);
  };
  if (step < 0 && !capabilities.leftOne.empty() && -step * capabilities.leftOne.size() < best.size()) {
    std::string backs;
    for (int k = 0; k < -step; ++k) backs += capabilities.leftOne;
    consider(backs);
  }
  if (step < 0 && capabilities.left != nullptr) consider(FormattedCapability(capabilities.left, -step));
  if (step > 0 && capabilities.right != nullptr) consider(FormattedCapability(capabilities.right, step));
  if (column == 0) consider(capabilities.carriageReturn);
  if (capabilities.toColumn != nullptr) consider(FormattedCapability(capabilities.toColumn, column));
  return best;
}

// The glyph as the terminal's characters (the locale's LC_CTYPE is the terminal's).
void AppendCharacter(wchar_t ch, std::string& out) {
  if (ch >= 0x20 && ch < 0x7F) {
    out += static_cast<char>(ch);
    return;
  }
  char bytes[MB_LEN_MAX];
  std::mbstate_t shift {};
  size_t length = std::wcrtomb(bytes, ch, &shift);
  if (length != static_cast<size_t>(-1)) out.append(bytes, length);
}

// The unchanged glyphs between the cursor and `column`, when they can be sent again as they are
// (same attribute, each drawn as wide as counted); empty otherwise.
std::string ResentGap(int row, int column, const ShownScreen& shown) {
  std::string bytes;
  if (shown.row != row || shown.column < 0 || shown.column >= column) return bytes;
  for (int c = shown.column; c < column;) {
    const Glyph& glyph = shown.glyphs[row][c];
    if (glyph.width == 0 || glyph.attr != shown.attr || DrawnWiderThanCounted(glyph)) return {};
    AppendCharacter(glyph.ch, bytes);
    c += glyph.width;
    if (c > column) return {};
  }
  return bytes;
}

void AppendMove(int row, int column, ShownScreen& shown, const OutputCapabilities& capabilities, std::string& out) {
  if (shown.row == row && shown.column == column) return;
  std::string move = CheapestMove(row, column, shown, capabilities);
  std::string gap = move.size() > 1 ? ResentGap(row, column, shown) : std::string();
  out += !gap.empty() && gap.size() <= move.size() ? gap : move;
  shown.row = row;
  shown.column = column;
}

void AppendAttribute(uint16_t attr, ShownScreen& shown, const OutputCapabilities& capabilities, std::string& out) {
  if (shown.attr == attr) return;
  int from = shown.attr;
  // A mode is only switched off by switching every attribute off.
  if (from < 0 || (from & ATTR_MODES & ~attr) != 0) {
    out += capabilities.normal;
    from = ATTR_TERMINAL_NORMAL;
  }
  int added = attr & ATTR_MODES & ~(from == ATTR_TERMINAL_NORMAL ? 0 : from);
  if (added & ATTR_BLINK) out += capabilities.blink;
  if (added & ATTR_REVERSE) out += capabilities.reverse;
  if (added & ATTR_UNDERLINE) out += capabilities.underline;
  if (capabilities.foreground != nullptr) {
    bool fresh = from == ATTR_TERMINAL_NORMAL;
    if (fresh || (from & 0x07) != (attr & 0x07)) out += FormattedCapability(capabilities.foreground, ANSI_COLOURS[attr & 0x07]);
    if (fresh || (from & 0x70) != (attr & 0x70))
      out += FormattedCapability(capabilities.background, ANSI_COLOURS[(attr >> 4) & 0x07]);
  }
  shown.attr = attr;
}

}  // namespace

bool ReadOutputCapabilities(OutputCapabilities* capabilities) {
  OutputCapabilities& c = *capabilities;
  c.clear = CapabilityBytes("clear");
  c.normal = CapabilityBytes("sgr0");
  c.blink = CapabilityBytes("blink");
  c.reverse = CapabilityBytes("rev");
  c.underline = CapabilityBytes("smul");
  c.foreground = TerminalCapability("setaf");
  c.background = TerminalCapability("setab");
  int colours = tigetnum(const_cast<char*>("colors"));
  if (c.foreground == nullptr || c.background == nullptr || colours < 8) c.foreground = c.background = nullptr;
  c.moveTo = TerminalCapability("cup");
  c.toColumn = TerminalCapability("hpa");
  c.left = TerminalCapability("cub");
  c.right = TerminalCapability("cuf");
  c.leftOne = CapabilityBytes("cub1");
  c.carriageReturn = CapabilityBytes("cr");
  c.cursorHidden = CapabilityBytes("civis");
  c.cursorNormal = CapabilityBytes("cnorm");
  c.cursorVisible = CapabilityBytes("cvvis");
  c.cursorStyle = TerminalCapability("Ss");
  c.audibleBell = CapabilityBytes("bel");
  return c.moveTo != nullptr && !c.clear.empty();
}

void ForgetShownScreen(ShownScreen& shown) {
  shown.valid = false;
  shown.row = shown.column = -1;
  shown.attr = -1;
  shown.cursorShape = -1;
}

void AppendClear(ShownScreen& shown, const OutputCapabilities& capabilities, std::string& out) {
  // Normal attributes first, so that the blank takes the terminal's own background.
  out += capabilities.normal;
  out += capabilities.clear;
  shown.attr = ATTR_TERMINAL_NORMAL;
  shown.row = shown.column = 0;
  for (auto& line : shown.glyphs)
    for (Glyph& glyph : line) glyph = CLEARED;
  shown.valid = true;
}

void AppendRowChanges(int row, const Glyph glyphs[SCREEN_COLUMNS], ShownScreen& shown,
                      const OutputCapabilities& capabilities, std::string& out) {
  Glyph* line = shown.glyphs[row];
  for (int column = 0; column < SCREEN_COLUMNS; ++column) {
    const Glyph& glyph = glyphs[column];
    if (glyph == line[column]) continue;
    if (glyph.width != 0) {
      AppendMove(row, column, shown, capabilities, out);
      AppendAttribute(glyph.attr, shown, capabilities, out);
      AppendCharacter(glyph.ch, out);
      shown.column += glyph.width;
      // Past the last column the terminal waits to wrap; where a glyph drawn wider than counted
      // leaves the cursor depends on the terminal really drawing it wide.
      if (shown.column >= SCREEN_COLUMNS || DrawnWiderThanCounted(glyph)) shown.row = shown.column = -1;
    }
    line[column] = glyph;
  }
}

void AppendCursor(int row, int column, CursorShape shape, ShownScreen& shown,
                  const OutputCapabilities& capabilities, std::string& out) {
  AppendMove(row, column, shown, capabilities, out);
  if (shape == shown.cursorShape) return;
  out += shape == CURSOR_HIDDEN ? capabilities.cursorHidden
         : shape == CURSOR_BLOCK ? capabilities.cursorVisible
                                 : capabilities.cursorNormal;
  // Underline and block as the blinking cursor styles of DECSCUSR.
  if (shape != CURSOR_HIDDEN && capabilities.cursorStyle != nullptr)
    out += FormattedCapability(capabilities.cursorStyle, shape == CURSOR_BLOCK ? 1 : 3);
  shown.cursorShape = shape;
}

void AppendNotice(const char* text, int width, ShownScreen& shown, const OutputCapabilities& capabilities,
                  std::string& out) {
  AppendClear(shown, capabilities, out);
  for (int k = 0; k < width && text[k] != '\0'; ++k) out += text[k];
  out += capabilities.cursorHidden;
  ForgetShownScreen(shown);
}
