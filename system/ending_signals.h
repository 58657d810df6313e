// The signals a program answers itself instead of being ended by them where they strike: SIGHUP
// and SIGTERM become a request to end that the program's loop carries out in order, and SIGXFSZ
// is ignored so that a write past the file-size limit fails (EFBIG) as on a full disk.
#pragma once

// From now on SIGHUP and SIGTERM do not end the program: every key wait answers ESC at once, so
// open boxes and forms close as ESC closes them, and EndRequested() tells the program's loop to
// keep its work and end. SIGINT (Ctrl-C) still ends it at once.
void AnswerEndingSignals();
// The signal that asked the program to end (SIGHUP or SIGTERM), 0 while none did.
int EndRequested();
// For the terminal's signal handler (async-signal-safe): true when `signal` was taken as the
// request to end, false when it is to end the program as usual.
bool TakeEndRequest(int signal);
// Forgets a request and the answering, as at a program's start (the headless back end's start).
void ForgetEndRequest();

// Ignores SIGXFSZ, so that a file that may not grow fails the write instead of ending the
// program with the terminal in full-screen use.
void IgnoreFileSizeSignal();
// In a child between fork and exec (async-signal-safe): SIGXFSZ as it was before it was ignored.
void RestoreFileSizeSignalInChild();
