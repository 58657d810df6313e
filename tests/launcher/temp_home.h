// A fresh launcher home directory for one test, and text in the form the launcher's files hold it.
#pragma once

#include <string>

#include "tests/temp_dir.h"

using TempHome = TempDir;

// Text as a DOS text file holds it: every "\n" becomes CR LF.
inline std::string Dos(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}
