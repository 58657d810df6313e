// The length of a file in bytes, for tests that check a file kept or grown; -1 when it cannot be
// opened.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

inline int32_t FileLength(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return -1;
  std::fseek(file, 0, SEEK_END);
  long length = std::ftell(file);
  std::fclose(file);
  return static_cast<int32_t>(length);
}
