// A fresh launcher home directory for one test, with helpers to put files in it and read them back.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

struct TempHome {
  std::string path;   // ends with "/", as the launcher's home does

  TempHome() {
    char pattern[] = "/tmp/qxmenu-test-XXXXXX";
    path = std::string(mkdtemp(pattern)) + "/";
  }
  ~TempHome() { std::filesystem::remove_all(path); }
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  std::string File(const std::string& name) const { return path + name; }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(File(name), std::ios::binary) << bytes;
  }

  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }
};

// Text as a DOS text file holds it: every "\n" becomes CR LF.
inline std::string Dos(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}
