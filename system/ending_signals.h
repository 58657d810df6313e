// The signals a program answers itself instead of being ended by them where they strike: SIGHUP,
// SIGTERM, SIGINT (Ctrl-C) and SIGQUIT (Ctrl-\) become a request to end that the program's loop
// carries out in order, and SIGXFSZ is ignored so that a write past the file-size limit fails
// (EFBIG) as on a full disk.
#pragma once

// From now on the ending signals do not end the program: every key wait answers ESC at once, so
// open boxes and forms close as ESC closes them, and EndRequested() tells the program's loop to
// keep its work and end. Ctrl-C and Ctrl-\ are no less an end than a closed terminal: what the
// user accepted is kept for them too.
void AnswerEndingSignals();
// SIGHUP, SIGTERM, SIGINT or SIGQUIT: the signals that ask a program to end, from a closed
// terminal, a kill or the keyboard.
bool IsEndingSignal(int signal);
// The ending signal that asked the program to end, 0 while none did.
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
