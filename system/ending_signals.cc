// The ending signals (SIGHUP, SIGTERM, SIGINT, SIGQUIT) turned into a request to end that the
// program's loop answers, and SIGXFSZ ignored while the program runs (its children get it back).
#include "system/ending_signals.h"

#include <csignal>

namespace {

volatile sig_atomic_t answering = 0;
volatile sig_atomic_t requested = 0;
struct sigaction fileSizeAction {};
bool fileSizeIgnored = false;

}  // namespace

bool IsEndingSignal(int signal) {
  return signal == SIGHUP || signal == SIGTERM || signal == SIGINT || signal == SIGQUIT;
}

void AnswerEndingSignals() { answering = 1; }

int EndRequested() { return requested; }

// A closing terminal may bring SIGHUP and SIGTERM one after the other; the first one counts.
bool TakeEndRequest(int signal) {
  if (!answering || !IsEndingSignal(signal)) return false;
  if (requested == 0) requested = signal;
  return true;
}

void ForgetEndRequest() {
  answering = 0;
  requested = 0;
}

void IgnoreFileSizeSignal() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  fileSizeIgnored = sigaction(SIGXFSZ, &ignore, &fileSizeAction) == 0;
}

void RestoreFileSizeSignalInChild() {
  if (fileSizeIgnored) sigaction(SIGXFSZ, &fileSizeAction, nullptr);
}
