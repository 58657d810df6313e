// A fresh directory for one test, fuzz run or benchmark, removed with everything in it at the end,
// and whole-file reads and writes of the bytes in it.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

inline bool Exists(const std::string& path) { return std::filesystem::exists(path); }

struct TempDir {
  std::string path;   // ends with "/", as the launcher's home does

  explicit TempDir(const std::string& prefix = "qx-test") {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    path = std::string(mkdtemp(pattern.data())) + "/";
  }
  ~TempDir() {
    // A test may have taken away the directory's own permissions.
    std::error_code ignored;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string File(const std::string& name) const { return path + name; }
  void Write(const std::string& name, const std::string& bytes) const { WriteBytes(File(name), bytes); }
  std::string Read(const std::string& name) const { return ReadBytes(File(name)); }
  bool Exists(const std::string& name) const { return ::Exists(File(name)); }
  // Whether a file or link (not a directory) whose name starts with `prefix` is in the directory:
  // a temporary file left behind, whatever its unique ending.
  bool HasFileStartingWith(const std::string& prefix) const {
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
      if (entry.path().filename().string().rfind(prefix, 0) == 0 && !entry.is_directory()) return true;
    }
    return false;
  }
};
