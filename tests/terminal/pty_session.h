// A program under test on an 80 x 25 pseudo-terminal: starting it there, and reading what it
// sends and typing to it from the other side.
#pragma once
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <string>

// Forks; the child runs `child`, which must not return, with the pseudo-terminal as its terminal.
// The child's pid (or -1) and, in `master`, the parent's side of the terminal.
template <typename Child>
pid_t ForkOnPty(int* master, Child child) {
  struct winsize size {};
  size.ws_row = 25;
  size.ws_col = 80;
  pid_t pid = forkpty(master, nullptr, nullptr, &size);
  if (pid == 0) child();
  return pid;
}

// Reads what the program sends until `text` (or `orText`) is among it; false when neither came
// in time.
inline bool ReadUntil(int master, std::string* out, const std::string& text, int timeoutMs,
                      const std::string& orText = "") {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (out->find(text) == std::string::npos && (orText.empty() || out->find(orText) == std::string::npos)) {
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    deadline - std::chrono::steady_clock::now()).count());
    if (left <= 0) return false;
    struct pollfd fd = {master, POLLIN, 0};
    if (poll(&fd, 1, left) <= 0) continue;
    char buffer[4096];
    ssize_t count = read(master, buffer, sizeof buffer);
    if (count <= 0) return false;
    out->append(buffer, static_cast<size_t>(count));
  }
  return true;
}

inline void Send(int master, const std::string& bytes) {
  ssize_t ignored = write(master, bytes.data(), bytes.size());
  (void)ignored;
}
