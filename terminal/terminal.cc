// The terminal back end: the console grid shown with the terminfo entry's own sequences (only the
// changes, in one write a frame), keys read raw from standard input and decoded, commands run
// with the terminal handed over, and the terminal put back as it was on every way out (stop,
// exit, the ending signals and crashes).
#include "terminal/terminal.h"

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

#include "terminal/ambiguous_probe.h"
#include "terminal/capability_bytes.h"
#include "machine/backend.h"
#include "system/ending_signals.h"
#include "terminal/input_queue.h"
#include "terminal/key_decoder.h"
#include "system/file_watch.h"
#include "system/process.h"
#include "terminal/terminal_glyphs.h"
#include "terminal/terminal_output.h"
#include "terminal/terminal_reset.h"
#include "machine/text_console.h"

namespace {

// While keys typed ahead (a paste) are waiting, the screen is sent at most this often.
constexpr int TYPED_AHEAD_FRAME_MS = 50;
// How long a button pressed when the terminal is given up may take to be let go (see
// TakeReleaseOfHeldButton).
constexpr int RELEASE_WAIT_MS = 250;
constexpr const char* TOO_SMALL_NOTICE = "Please enlarge the terminal to 80 x 25.";

constexpr int ENDING_SIGNALS[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
// The faults, and the other signals whose default action ends a program: each gets the terminal
// back before its default action (or the handler before ours) takes place.
constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGABRT, SIGBUS,  SIGFPE,  SIGILL,  SIGTRAP, SIGSYS,
                                 SIGXCPU, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM};
// Every signal whose action is changed while the terminal is taken over.
constexpr int HANDLED_SIGNALS[] = {SIGINT,  SIGQUIT, SIGTERM, SIGHUP,  SIGSEGV,  SIGABRT, SIGBUS,
                                   SIGFPE,  SIGILL,  SIGTRAP, SIGSYS,  SIGXCPU,  SIGPIPE, SIGALRM,
                                   SIGUSR1, SIGUSR2, SIGVTALRM, SIGWINCH, SIGTSTP, SIGCONT};
constexpr int SIGNAL_COUNT = sizeof HANDLED_SIGNALS / sizeof HANDLED_SIGNALS[0];

struct TerminalState {
  bool active = false;
  bool programMode = false;              // the terminal is in the program's modes, on its screen
  OutputCapabilities capabilities;
  struct termios programTermios;         // the modes the program runs with
  AmbiguousWidth ambiguous = AMBIGUOUS_NARROW;
  KeyDecoder decoder;                    // holds a sequence or character the reads left open
  int64_t inputSinceMs = 0;              // when the last bytes came
  uint64_t bytesRead = 0;
  InputQueue keys;                       // keys and mouse reports decoded, not taken yet
  bool mouse = false;                    // mouse tracking is wanted and the terminal has it
  ClickHistory clicks;
  unsigned buttonsHeld = 0;              // a bit per button pressed and not let go, by MouseButton
  ShownScreen shown;
  // The console rows as the last present saw them: a row that is still the same needs no look.
  Cell presentedCells[SCREEN_ROWS][SCREEN_COLUMNS];
  uint64_t presentedWrites[SCREEN_ROWS] = {};  // and the console's counts of writes to them then
  std::string output;                    // the frame being put together, sent in one write
  int height = SCREEN_ROWS, width = SCREEN_COLUMNS;  // the terminal's size
  bool tooSmall = false;
  int64_t presentedMs = 0;               // when the screen was last brought up to date
};

TerminalState state;

// Shared with the signal handlers, which may only touch these.
struct sigaction savedActions[SIGNAL_COUNT];   // as they were before the terminal was taken over
struct termios savedTermios;
char resetSequence[256];
size_t resetLength = 0;
char enterSequence[64];   // what takes the terminal over: at the start, after a command or a stop
size_t enterLength = 0;
int wakePipe[2] = {-1, -1};
// The file another program may write (the launcher's configuration), watched with the input.
FileWatch fileWatch;
bool fileChangeSeen = false;
bool watchUnavailable = true;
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

// Taken before the handlers are installed, so that the ones before are what is given back.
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
// way in (the program's own screen and input modes) at the start, after a command or a stop.
template <size_t N>
void Keep(const std::string& bytes, char (&sequence)[N], size_t& length) {
  length = std::min(bytes.size(), N);
  std::memcpy(sequence, bytes.data(), length);
}

void BuildModeSequences() {
  Keep(TerminalResetBytes(), resetSequence, resetLength);
  Keep(CapabilityBytes("smcup") + InputModesOn(), enterSequence, enterLength);
}

// The input modes off ahead of the rest of the way out, so that a button held can still be let go
// of as a report the program takes (see TakeReleaseOfHeldButton).
void WriteInputModesOff() {
  ssize_t ignored = write(STDOUT_FILENO, INPUT_MODES_OFF, std::strlen(INPUT_MODES_OFF));
  (void)ignored;
}

// Everything, even when the terminal takes it in parts; a terminal gone is found by the next read.
void WriteAll(const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t written = write(STDOUT_FILENO, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    length -= static_cast<size_t>(written);
  }
}

// Character at a time, no echo, no carriage return taken for a new line, SIGINT and the like
// still signals (and no flush of what is typed ahead when one comes), no line feed made CR LF.
struct termios ProgramTermios(const struct termios& shell) {
  struct termios modes = shell;
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
  modes.c_lflag |= ISIG | NOFLSH;
  modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
  modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

// The program's modes and screen; what the terminal showed is unknown from here on.
void EnterProgramMode() {
  tcsetattr(STDIN_FILENO, TCSANOW, &state.programTermios);
  WriteAll(enterSequence, enterLength);
  state.programMode = true;
  ForgetShownScreen(state.shown);
}

// The terminal as it was before the start; on a terminal without an alternate screen the shell
// goes on at the bottom row.
void LeaveProgramMode() {
  std::string bottom;
  if (const char* moveTo = state.capabilities.moveTo) bottom = FormattedCapability(moveTo, state.height - 1, 0);
  WriteAll(bottom.data(), bottom.size());
  WriteResetSequence();
  state.programMode = false;
}

// Back from a stop: the program's terminal modes and its screen again; every cell follows.
void TakeTerminalBack() {
  resumePending = 0;
  EnterProgramMode();
  repaintPending = 1;
}

// Takes the size anew and sends every cell at the next present; too small a terminal shows a
// notice instead of the grid until it grows.
void RepaintWhole() {
  repaintPending = 0;
  struct winsize size {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    state.height = size.ws_row;
    state.width = size.ws_col;
  }
  state.tooSmall = state.height < SCREEN_ROWS || state.width < SCREEN_COLUMNS;
  ForgetShownScreen(state.shown);
  if (state.tooSmall) {
    state.output.clear();
    AppendNotice(TOO_SMALL_NOTICE, state.width, state.shown, state.capabilities, state.output);
    WriteAll(state.output.data(), state.output.size());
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
  std::string& out = state.output;
  out.clear();
  bool everyRow = !state.shown.valid;
  if (everyRow) AppendClear(state.shown, state.capabilities, out);
  for (int row = 0; row < SCREEN_ROWS; ++row) {
    uint64_t writes = RowWrites(row + 1);
    if (!everyRow && writes == state.presentedWrites[row]) continue;
    state.presentedWrites[row] = writes;
    const Cell* cells = ConsoleRow(row + 1);
    Cell (&presented)[SCREEN_COLUMNS] = state.presentedCells[row];
    if (!everyRow && std::memcmp(cells, presented, sizeof presented) == 0) continue;
    std::memcpy(presented, cells, sizeof presented);
    Glyph glyphs[SCREEN_COLUMNS];
    RowGlyphs(cells, glyphs, state.ambiguous);
    AppendRowChanges(row, glyphs, state.shown, state.capabilities, out);
  }
  int column = 0, row = 0;
  CursorPosition(&column, &row);
  AppendCursor(std::clamp(row, 1, SCREEN_ROWS) - 1, column - 1, GetCursorShape(), state.shown,
               state.capabilities, out);
  WriteAll(out.data(), out.size());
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

// Polls standard input, the wake pipe and the watched file for at most `timeoutMs` (-1: no limit).
void WaitForInput(int timeoutMs) {
  struct pollfd fds[3] = {{STDIN_FILENO, POLLIN, 0}, {wakePipe[0], POLLIN, 0}, {fileWatch.fd, POLLIN, 0}};
  waitingForKeys = 1;
  int ready = poll(fds, fileWatch.fd >= 0 ? 3 : 2, timeoutMs);
  waitingForKeys = 0;
  if (pendingSignal) EndProgram(pendingSignal);
  if (ready <= 0) return;
  if (fds[1].revents) DrainWakePipe();
  if (fileWatch.fd >= 0 && fds[2].revents && TakeFileWatchEvents(fileWatch)) fileChangeSeen = true;
  if (fds[0].revents) ReadInput();
}

void TerminalWatchFile(const std::string& path) {
  watchUnavailable = !StartFileWatch(fileWatch, path);
  fileChangeSeen = false;
}

bool TerminalFileChanged() {
  bool changed = fileChangeSeen || watchUnavailable;
  fileChangeSeen = false;
  return changed;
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
  WriteInputModesOff();
  TakeReleaseOfHeldButton();
  LeaveProgramMode();
  int status = RunThroughShell(commandLine);
  commandRunning = 0;
  if (pendingSignal) EndProgram(pendingSignal);
  EnterProgramMode();
  repaintPending = 1;
  TerminalPresent();
  return status;
}

void TerminalSleepMs(int milliseconds) {
  struct timespec left {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  while (nanosleep(&left, &left) < 0 && errno == EINTR) {
  }
}

// Only over the program's own screen: a command that has the terminal is not rung at.
void TerminalRingBell() {
  if (state.active && !commandRunning) WriteAll(state.capabilities.audibleBell.data(), state.capabilities.audibleBell.size());
}

BackgroundCommandId TerminalStartCommand(const std::string& commandLine, const EnvironmentAdditions& added) {
  int group = StartProcessGroup("/bin/sh", {"sh", "-c", commandLine}, added);
  return group == PROCESS_NOT_STARTED ? NO_BACKGROUND_COMMAND : group;
}

void TerminalStopCommand(BackgroundCommandId command, StopRequest request) {
  SignalProcessGroup(command, request == StopRequest::ASK ? SIGTERM : SIGKILL);
}

const Backend terminalBackend{TerminalWaitKey,     TerminalPeekKey,     TerminalTakeKey, TerminalPresent,
                              TerminalRunCommand,   SystemClockMs,       SystemLocalTime, TerminalSleepMs,
                              TerminalRingBell,    TerminalStartCommand, ProcessGroupRunning,
                              TerminalStopCommand, TerminalWatchFile,    TerminalFileChanged};

void StopAtExit() { StopTerminal(); }

// QX_MOUSE=0 keeps the terminal's own text selection for those whom tracking gets in the way of.
bool MouseTurnedOffInEnvironment() {
  const char* value = std::getenv("QX_MOUSE");
  return value != nullptr && std::strcmp(value, "0") == 0;
}

}  // namespace

TerminalStart StartTerminal(MouseUse mouse) {
  if (state.active) return TerminalStart::STARTED;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return TerminalStart::NOT_A_TERMINAL;
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') return TerminalStart::TYPE_NOT_SET;
  // Characters go out and come in as UTF-8 whatever the environment's locale says.
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  if (tcgetattr(STDIN_FILENO, &savedTermios) != 0) return TerminalStart::NOT_A_TERMINAL;
  int error = 0;
  // A printing terminal (error 1) has an entry, but no screen to address.
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
    return error == 1 ? TerminalStart::NO_CURSOR_ADDRESSING : TerminalStart::UNKNOWN_TYPE;
  }
  if (!ReadOutputCapabilities(&state.capabilities)) {
    del_curterm(cur_term);
    return TerminalStart::NO_CURSOR_ADDRESSING;
  }
  if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    del_curterm(cur_term);
    return TerminalStart::NOT_A_TERMINAL;
  }
  state.mouse = mouse == USE_MOUSE && !MouseTurnedOffInEnvironment() && TerminalHasMouse();
  state.programTermios = ProgramTermios(savedTermios);
  SaveSignalActions();
  BuildModeSequences();
  InstallSignalHandlers();
  static bool exitHandlerSet = false;
  if (!exitHandlerSet) exitHandlerSet = std::atexit(StopAtExit) == 0;
  state.active = true;
  state.decoder = KeyDecoder{};
  state.decoder.mouseTracking = state.mouse;
  state.keys.clear();
  // The probe draws on the program's screen.
  EnterProgramMode();
  std::string typedAhead;
  state.ambiguous = FindAmbiguousWidth(&typedAhead);
  std::vector<InputEvent> events;
  DecodeInput(state.decoder, typedAhead, events);
  TakeEvents(events);
  state.inputSinceMs = SystemClockMs();
  repaintPending = 1;
  SetBackend(terminalBackend);
  TerminalPresent();
  return TerminalStart::STARTED;
}

void StopTerminal() {
  if (!state.active) return;
  state.active = false;
  if (state.programMode) {
    WriteInputModesOff();
    TakeReleaseOfHeldButton();
    LeaveProgramMode();
  }
  del_curterm(cur_term);
  RestoreSignalHandlers();
  close(wakePipe[0]);
  close(wakePipe[1]);
  wakePipe[0] = wakePipe[1] = -1;
}
