// The terminal back end: the console grid shown through ncursesw, keys read raw from standard
// input and decoded, commands run with the terminal handed over, and the terminal put back as it
// was on every way out (stop, exit, the ending signals and crashes).
#include "machine/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <ctime>
#include <string>
#include <vector>

#include "machine/ambiguous_probe.h"
#include "machine/backend.h"
#include "machine/ending_signals.h"
#include "machine/input_queue.h"
#include "machine/key_decoder.h"
#include "machine/process.h"
#include "machine/terminal_reset.h"
#include "machine/terminal_glyphs.h"
#include "machine/text_console.h"

namespace {

// While keys typed ahead (a paste) are waiting, the screen is sent at most this often.
constexpr int TYPED_AHEAD_FRAME_MS = 50;
// How long a button pressed when the terminal is given up may take to be let go (see
// TakeReleaseOfHeldButton).
constexpr int RELEASE_WAIT_MS = 250;
constexpr const char* TOO_SMALL_NOTICE = "Please enlarge the terminal to 80 x 25.";
// What curses is given for a glyph that it would count narrower than the terminal draws it: a
// blank just as wide (U+3000), which the glyph itself replaces right after.
constexpr wchar_t WIDE_PLACEHOLDER = 0x3000;

// Curses colour numbers of the console colours 0-7 (black, blue, green, cyan, red, magenta,
// yellow, white).
constexpr short CURSES_COLOURS[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                     COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

constexpr int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE};
// Every signal whose action is changed while the terminal is taken over.
constexpr int HANDLED_SIGNALS[] = {SIGINT,  SIGTERM,  SIGHUP,  SIGSEGV, SIGABRT,
                                   SIGBUS,  SIGFPE,   SIGWINCH, SIGTSTP, SIGCONT};
constexpr int SIGNAL_COUNT = sizeof HANDLED_SIGNALS / sizeof HANDLED_SIGNALS[0];

struct TerminalState {
  bool active = false;
  SCREEN* screen = nullptr;
  bool colours = false;
  AmbiguousWidth ambiguous = AMBIGUOUS_NARROW;
  const char* cursorStyle = nullptr;     // DECSCUSR (terminfo Ss), when the terminal has it
  const char* cursorStyleReset = nullptr;  // and its reset to the terminal's own style (Se)
  KeyDecoder decoder;                    // holds a sequence or character the reads left open
  int64_t inputSinceMs = 0;              // when the last bytes came
  uint64_t bytesRead = 0;
  InputQueue keys;                       // keys and mouse reports decoded, not taken yet
  bool mouse = false;                    // mouse tracking is wanted and the terminal has it
  ClickHistory clicks;
  unsigned buttonsHeld = 0;              // a bit per button pressed and not let go, by MouseButton
  Glyph shown[SCREEN_ROWS][SCREEN_COLUMNS];
  bool shownValid = false;               // false: the next present sends every cell
  bool tooSmall = false;
  int cursorColumn = 0, cursorRow = 0;
  int cursorShape = -1;                  // -1: not sent yet
  int64_t presentedMs = 0;               // when the screen was last brought up to date
};

TerminalState state;

// Shared with the signal handlers, which may only touch these.
struct sigaction savedActions[SIGNAL_COUNT];   // as they were before the terminal was taken over
struct termios savedTermios;
char resetSequence[256];
size_t resetLength = 0;
char enterSequence[64];   // what takes the terminal back after a stop
size_t enterLength = 0;
int wakePipe[2] = {-1, -1};
volatile sig_atomic_t pendingSignal = 0;
volatile sig_atomic_t repaintPending = 0;  // the next present sends the whole screen (size taken anew)
volatile sig_atomic_t resumePending = 0;   // continued after a stop: the terminal is to be taken back
volatile sig_atomic_t waitingForKeys = 0;   // the waiting code handles an ending signal itself
volatile sig_atomic_t commandRunning = 0;   // the terminal is handed over to a command

// Async-signal-safe: the bytes that leave the full-screen state, and the modes of the start.
// SIGTTOU is held off, so that the modes are set even when the shell has taken the terminal
// back already (a stop of the whole job).
void WriteResetSequence() {
  ssize_t ignored = write(STDOUT_FILENO, resetSequence, resetLength);
  (void)ignored;
  sigset_t ttou, saved;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &saved);
  tcsetattr(STDIN_FILENO, TCSANOW, &savedTermios);
  sigprocmask(SIG_SETMASK, &saved, nullptr);
}

void WakeWaiter() {
  int savedErrno = errno;
  char byte = 0;
  ssize_t ignored = write(wakePipe[1], &byte, 1);
  (void)ignored;
  errno = savedErrno;
}

void OnResize(int) {
  repaintPending = 1;
  WakeWaiter();
}

// Ctrl-Z: the terminal is given back before the stop; a command that has it keeps it, and only
// the stop itself happens here, so that the shell sees the whole job stopped.
void OnSuspend(int) {
  int savedErrno = errno;
  if (!commandRunning) WriteResetSequence();
  struct sigaction stop {}, mine {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &mine);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  raise(SIGTSTP);   // stopped here until SIGCONT
  sigaction(SIGTSTP, &mine, nullptr);
  errno = savedErrno;
}

// After `fg` the waiting code takes the terminal back and repaints; while a command runs the
// screen is the command's, so nothing is drawn until it has ended.
void OnContinue(int) {
  if (commandRunning) return;
  resumePending = 1;
  repaintPending = 1;
  WakeWaiter();
}

// While keys are awaited (or a command runs) the waiting code ends the program in order; a
// process busy elsewhere is ended here, with the terminal put back first.
void OnEndingSignal(int signal) {
  // A program that answers the signal itself is only woken; its loop ends it.
  if (TakeEndRequest(signal)) {
    WakeWaiter();
    return;
  }
  pendingSignal = signal;
  if (waitingForKeys || commandRunning) {
    WakeWaiter();
    return;
  }
  WriteResetSequence();
  _exit(128 + signal);
}

int SignalIndex(int signal) {
  for (int i = 0; i < SIGNAL_COUNT; ++i) {
    if (HANDLED_SIGNALS[i] == signal) return i;
  }
  return 0;
}

// The terminal is put back, then the signal goes on to what handled it before (the default
// action, or a sanitizer's report).
void OnFatalSignal(int signal) {
  if (!commandRunning) WriteResetSequence();
  sigaction(signal, &savedActions[SignalIndex(signal)], nullptr);
  raise(signal);
}

// Taken before curses starts, so that its own handlers are not what is given back.
void SaveSignalActions() {
  for (int i = 0; i < SIGNAL_COUNT; ++i) sigaction(HANDLED_SIGNALS[i], nullptr, &savedActions[i]);
}

void Install(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

void InstallSignalHandlers() {
  for (int signal : ENDING_SIGNALS) Install(signal, OnEndingSignal);
  for (int signal : FATAL_SIGNALS) Install(signal, OnFatalSignal);
  Install(SIGWINCH, OnResize);
  Install(SIGTSTP, OnSuspend);
  Install(SIGCONT, OnContinue);
}

void RestoreSignalHandlers() {
  for (int i = 0; i < SIGNAL_COUNT; ++i) sigaction(HANDLED_SIGNALS[i], &savedActions[i], nullptr);
}

// Bracketed paste always, mouse tracking where it is wanted.
std::string InputModesOn() { return std::string(INPUT_MODES_ON) + (state.mouse ? MOUSE_MODES_ON : ""); }

// Kept in static storage for the signal handlers, which may not build them: the way out, and the
// way back in after a stop (the program's own screen, which curses sends at the start).
template <size_t N>
void Keep(const std::string& bytes, char (&sequence)[N], size_t& length) {
  length = std::min(bytes.size(), N);
  std::memcpy(sequence, bytes.data(), length);
}

void BuildModeSequences() {
  Keep(TerminalResetBytes(), resetSequence, resetLength);
  const char* enterScreen = TerminalCapability("smcup");
  Keep(std::string(enterScreen != nullptr ? enterScreen : "") + InputModesOn(), enterSequence, enterLength);
}

// The input modes where curses puts the terminal into the program's state and takes it out.
void WriteInputModes(bool on) {
  std::string modes = on ? InputModesOn() : INPUT_MODES_OFF;
  ssize_t ignored = write(STDOUT_FILENO, modes.data(), modes.size());
  (void)ignored;
}

void SetUpColours() {
  state.colours = has_colors() && start_color() == OK && COLOR_PAIRS > 64;
  if (!state.colours) return;
  for (int background = 0; background < 8; ++background)
    for (int foreground = 0; foreground < 8; ++foreground)
      init_pair(static_cast<short>(1 + foreground + 8 * background), CURSES_COLOURS[foreground],
                CURSES_COLOURS[background]);
}

attr_t CursesAttributes(uint16_t attr) {
  attr_t result = A_NORMAL;
  if (attr & 0x100) result |= A_BLINK;
  if (attr & 0x200) result |= A_REVERSE;
  if (attr & 0x400) result |= A_UNDERLINE;
  return result;
}

short CursesPair(uint16_t attr) {
  if (!state.colours) return 0;
  return static_cast<short>(1 + (attr & 0x07) + 8 * ((attr >> 4) & 0x07));
}

void DrawGlyph(int row, int column, const Glyph& glyph) {
  wchar_t text[2] = {DrawnWiderThanCounted(glyph) ? WIDE_PLACEHOLDER : glyph.ch, 0};
  cchar_t cell;
  setcchar(&cell, text, CursesAttributes(glyph.attr), CursesPair(glyph.attr), nullptr);
  mvwadd_wch(stdscr, row, column, &cell);
}

std::string collectedOutput;

int CollectOutput(int c) {
  collectedOutput += static_cast<char>(c);
  return c;
}

// The glyphs that curses holds as placeholders, sent over them in every row that curses may have
// written (it rewrites short unchanged runs between changes); through curses's own movement and
// attribute calls, so that it keeps track of the cursor and the attributes. Where the cursor is
// after such a glyph depends on the terminal really drawing it wide, so every move is made from
// an unknown place (-1), which curses makes with absolute addressing.
void SendWiderGlyphs(const bool rowsDrawn[SCREEN_ROWS]) {
  bool sent = false;
  for (int row = 0; row < SCREEN_ROWS; ++row) {
    if (!rowsDrawn[row]) continue;
    for (int column = 0; column < SCREEN_COLUMNS; ++column) {
      const Glyph& glyph = state.shown[row][column];
      if (!DrawnWiderThanCounted(glyph)) continue;
      mvcur(-1, -1, row, column);
      collectedOutput.clear();
      vid_puts(CursesAttributes(glyph.attr), CursesPair(glyph.attr), nullptr, CollectOutput);
      char character[MB_LEN_MAX + 1] = {};
      std::mbstate_t shift {};
      size_t length = std::wcrtomb(character, glyph.ch, &shift);
      if (length != static_cast<size_t>(-1)) collectedOutput.append(character, length);
      putp(collectedOutput.c_str());
      sent = true;
    }
  }
  if (!sent) return;
  mvcur(-1, -1, state.cursorRow - 1, state.cursorColumn - 1);
  // mvcur and putp write through stdio, after what the refresh has written itself.
  std::fflush(stdout);
}

// Underline and block as the blinking cursor styles of DECSCUSR, where the terminal has them.
void SendCursorShape(int shape) {
  curs_set(shape == CURSOR_HIDDEN ? 0 : shape == CURSOR_BLOCK ? 2 : 1);
  if (shape != CURSOR_HIDDEN && state.cursorStyle != nullptr)
    putp(tiparm(state.cursorStyle, shape == CURSOR_BLOCK ? 1 : 3));
  // putp goes through stdio while the refresh writes directly: without this the shape waits.
  std::fflush(stdout);
  state.cursorShape = shape;
}

// Back from a stop: the program's terminal modes and its screen again; every cell follows.
void TakeTerminalBack() {
  resumePending = 0;
  reset_prog_mode();
  ssize_t ignored = write(STDOUT_FILENO, enterSequence, enterLength);
  (void)ignored;
  state.cursorShape = -1;
  repaintPending = 1;
}

// Takes the size anew and sends every cell at the next present; too small a terminal shows a
// notice instead of the grid until it grows.
void RepaintWhole() {
  repaintPending = 0;
  struct winsize size {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resize_term(size.ws_row, size.ws_col);
  state.tooSmall = LINES < SCREEN_ROWS || COLS < SCREEN_COLUMNS;
  state.shownValid = false;
  werase(stdscr);
  clearok(curscr, TRUE);
  if (state.tooSmall) {
    attrset(A_NORMAL);
    mvaddnstr(0, 0, TOO_SMALL_NOTICE, COLS);
    curs_set(0);
    state.cursorShape = -1;
    wrefresh(stdscr);
  }
}

void TerminalPresent() {
  if (!state.active || commandRunning) return;
  // A picture for every pasted byte would take longer than the keys themselves; the screen
  // catches up when the keys run out, before any wait.
  int64_t now = SystemClockMs();
  if (!state.keys.empty() && now - state.presentedMs < TYPED_AHEAD_FRAME_MS) return;
  state.presentedMs = now;
  if (resumePending) TakeTerminalBack();
  if (repaintPending) RepaintWhole();
  if (state.tooSmall) return;
  bool changed = !state.shownValid;
  bool rowsDrawn[SCREEN_ROWS] = {};
  for (int row = 0; row < SCREEN_ROWS; ++row) {
    Cell cells[SCREEN_COLUMNS];
    for (int column = 0; column < SCREEN_COLUMNS; ++column) cells[column] = CellAt(column + 1, row + 1);
    Glyph glyphs[SCREEN_COLUMNS];
    RowGlyphs(cells, glyphs, state.ambiguous);
    for (int column = 0; column < SCREEN_COLUMNS; ++column) {
      if (state.shownValid && glyphs[column] == state.shown[row][column]) continue;
      if (glyphs[column].width != 0) DrawGlyph(row, column, glyphs[column]);
      state.shown[row][column] = glyphs[column];
      changed = true;
      rowsDrawn[row] = true;
    }
  }
  state.shownValid = true;
  int column = 0, row = 0;
  CursorPosition(&column, &row);
  int shape = GetCursorShape();
  if (shape != state.cursorShape) {
    SendCursorShape(shape);
    changed = true;
  }
  if (column != state.cursorColumn || row != state.cursorRow) {
    state.cursorColumn = column;
    state.cursorRow = row;
    changed = true;
  }
  if (!changed) return;
  wmove(stdscr, row - 1, column - 1);
  wrefresh(stdscr);
  SendWiderGlyphs(rowsDrawn);
}

// A mouse report is queued only while tracking is on and the grid is shown, and only on a cell of
// it; it is stamped with its arrival, which is what tells a double click.
void TakeMouseReport(MouseEvent report) {
  if (!state.mouse) return;
  if (!IsWheel(report)) {
    unsigned bit = 1u << report.button;
    state.buttonsHeld = report.pressed ? state.buttonsHeld | bit : state.buttonsHeld & ~bit;
  }
  if (state.tooSmall || report.column > SCREEN_COLUMNS || report.row > SCREEN_ROWS) return;
  report.timeMs = SystemClockMs();
  MarkDoubleClick(state.clicks, report);
  QueueInput(state.keys, TypedKey{KC_MOUSE, report.shift, false, report});
}

// Keys are queued; Ctrl-L is the terminal's own and repaints wherever the program waits.
void TakeEvents(const std::vector<InputEvent>& events) {
  for (const InputEvent& event : events) {
    if (event.kind == INPUT_REPAINT) repaintPending = 1;
    if (event.kind == INPUT_MOUSE) TakeMouseReport(event.mouse);
    if (event.kind != INPUT_KEY) continue;
    for (int k = 0; k < event.count; ++k) QueueInput(state.keys, TypedKey{event.keys[k], event.shift, event.pasted, {}});
  }
}

// An ending signal that arrived while waiting, or the terminal gone: end in order, so that the
// program's exit handlers run after the terminal is put back.
void EndProgram(int signal) {
  StopTerminal();
  std::exit(128 + signal);
}

void ReadInput() {
  char buffer[512];
  ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
  if (count > 0) {
    std::vector<InputEvent> events;
    DecodeInput(state.decoder, std::string_view(buffer, static_cast<size_t>(count)), events);
    TakeEvents(events);
    state.bytesRead += static_cast<uint64_t>(count);
    state.inputSinceMs = SystemClockMs();
  } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
    // The terminal is gone: a hangup, whether or not its signal has come yet.
    if (!TakeEndRequest(SIGHUP)) EndProgram(SIGHUP);
  }
}

// A click that ends the program or starts a command leaves its release on the way, and the
// program that reads the terminal next would take it as typed text. With tracking off no
// release comes any more once the button is let go; one already sent is waited for a short while
// and decoded here. Keys among it stay queued for afterwards.
void TakeReleaseOfHeldButton() {
  int64_t until = SystemClockMs() + RELEASE_WAIT_MS;
  while (state.buttonsHeld != 0) {
    int64_t left = until - SystemClockMs();
    struct pollfd input = {STDIN_FILENO, POLLIN, 0};
    if (left <= 0 || poll(&input, 1, static_cast<int>(left)) <= 0) break;
    char buffer[512];
    ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
    if (count <= 0) break;
    std::vector<InputEvent> events;
    DecodeInput(state.decoder, std::string_view(buffer, static_cast<size_t>(count)), events);
    TakeEvents(events);
  }
  state.buttonsHeld = 0;
}

void DrainWakePipe() {
  char buffer[64];
  while (read(wakePipe[0], buffer, sizeof buffer) > 0) {
  }
}

// Polls standard input and the wake pipe for at most `timeoutMs` (-1: no limit).
void WaitForInput(int timeoutMs) {
  struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
  waitingForKeys = 1;
  int ready = poll(fds, 2, timeoutMs);
  waitingForKeys = 0;
  if (pendingSignal) EndProgram(pendingSignal);
  if (ready <= 0) return;
  if (fds[1].revents) DrainWakePipe();
  if (fds[0].revents) ReadInput();
}

bool TerminalWaitKey(int64_t deadlineMs) {
  bool looked = false;
  while (true) {
    if (!state.keys.empty()) return true;
    int64_t now = SystemClockMs();
    int decoderWait = DecoderWaitMs(state.decoder);
    int64_t decoderDeadline = state.inputSinceMs + decoderWait;
    if (decoderWait >= 0 && now >= decoderDeadline) {
      // Bytes that came while the program was busy are taken in before the rest counts as cut.
      uint64_t before = state.bytesRead;
      WaitForInput(0);
      if (state.bytesRead == before) {
        std::vector<InputEvent> events;
        DecodeTimeout(state.decoder, events);
        TakeEvents(events);
      }
      continue;
    }
    // Past the deadline the input is still looked at once, so a key already typed is found.
    if (looked && deadlineMs >= 0 && now >= deadlineMs) return false;
    TerminalPresent();
    int64_t wait = deadlineMs < 0 ? -1 : deadlineMs > now ? deadlineMs - now : 0;
    if (decoderWait >= 0 && (wait < 0 || wait > decoderDeadline - now)) wait = decoderDeadline - now;
    WaitForInput(static_cast<int>(wait));
    if (EndRequested()) return false;
    looked = true;
  }
}

TypedKey TerminalPeekKey() {
  while (state.keys.empty()) TerminalWaitKey(-1);
  return state.keys.front();
}

TypedKey TerminalTakeKey() {
  TypedKey key = TerminalPeekKey();
  state.keys.pop_front();
  return key;
}

int RunThroughShell(const std::string& commandLine) {
  return RunProcess("/bin/sh", {"sh", "-c", commandLine});
}

// The command gets the terminal as it was before the program started; afterwards the whole grid
// is sent again, since the command has drawn over it.
int TerminalRunCommand(const std::string& commandLine) {
  if (!state.active) return RunThroughShell(commandLine);
  commandRunning = 1;
  if (state.cursorStyleReset != nullptr) putp(state.cursorStyleReset);
  WriteInputModes(false);
  TakeReleaseOfHeldButton();
  def_prog_mode();
  endwin();
  int status = RunThroughShell(commandLine);
  commandRunning = 0;
  if (pendingSignal) EndProgram(pendingSignal);
  reset_prog_mode();
  WriteInputModes(true);
  state.cursorShape = -1;
  state.cursorColumn = 0;
  repaintPending = 1;
  TerminalPresent();
  return status;
}

void TerminalSleepMs(int milliseconds) {
  struct timespec left {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  while (nanosleep(&left, &left) < 0 && errno == EINTR) {
  }
}

const Backend terminalBackend{TerminalWaitKey, TerminalPeekKey,   TerminalTakeKey, TerminalPresent,
                              TerminalRunCommand, SystemClockMs, SystemLocalTime, TerminalSleepMs};

void StopAtExit() { StopTerminal(); }

// QX_MOUSE=0 keeps the terminal's own text selection for those whom tracking gets in the way of.
bool MouseTurnedOffInEnvironment() {
  const char* value = std::getenv("QX_MOUSE");
  return value != nullptr && std::strcmp(value, "0") == 0;
}

}  // namespace

bool StartTerminal(MouseUse mouse) {
  if (state.active) return true;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return false;
  // Characters go out and come in as UTF-8 whatever the environment's locale says.
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  if (tcgetattr(STDIN_FILENO, &savedTermios) != 0) return false;
  if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  SaveSignalActions();
  state.screen = newterm(nullptr, stdout, stdin);
  if (state.screen == nullptr) {
    close(wakePipe[0]);
    close(wakePipe[1]);
    return false;
  }
  set_term(state.screen);
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  SetUpColours();
  state.cursorStyle = TerminalCapability("Ss");
  state.cursorStyleReset = state.cursorStyle != nullptr ? TerminalCapability("Se") : nullptr;
  state.mouse = mouse == USE_MOUSE && !MouseTurnedOffInEnvironment() && TerminalHasMouse();
  BuildModeSequences();
  InstallSignalHandlers();
  static bool exitHandlerSet = false;
  if (!exitHandlerSet) exitHandlerSet = std::atexit(StopAtExit) == 0;
  state.active = true;
  WriteInputModes(true);
  state.decoder = KeyDecoder{};
  state.keys.clear();
  // The probe draws on the alternate screen, which the first refresh puts up.
  wrefresh(stdscr);
  std::string typedAhead;
  state.ambiguous = FindAmbiguousWidth(&typedAhead);
  std::vector<InputEvent> events;
  DecodeInput(state.decoder, typedAhead, events);
  TakeEvents(events);
  state.inputSinceMs = SystemClockMs();
  state.cursorShape = -1;
  state.cursorColumn = 0;
  repaintPending = 1;
  SetBackend(terminalBackend);
  TerminalPresent();
  return true;
}

void StopTerminal() {
  if (!state.active) return;
  state.active = false;
  WriteInputModes(false);
  TakeReleaseOfHeldButton();
  if (!isendwin()) {
    if (state.cursorStyleReset != nullptr) putp(state.cursorStyleReset);
    curs_set(1);
    endwin();
  }
  delscreen(state.screen);
  state.screen = nullptr;
  tcsetattr(STDIN_FILENO, TCSANOW, &savedTermios);
  RestoreSignalHandlers();
  close(wakePipe[0]);
  close(wakePipe[1]);
  wakePipe[0] = wakePipe[1] = -1;
}
