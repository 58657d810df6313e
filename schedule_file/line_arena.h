// Many lines in one block of bytes, each known by its number, and sets of them that hold only the
// numbers: a large schedule held without a string, and an allocation, for every line.
#pragma once
#include <absl/container/flat_hash_set.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct LineArena {
  std::string bytes;            // every line's text, one after another, without line ends
  std::vector<uint32_t> ends;   // where the text of line i ends; it starts where line i - 1's ends

  uint32_t Size() const { return static_cast<uint32_t>(ends.size()); }
  std::string_view Line(uint32_t i) const {
    uint32_t start = i == 0 ? 0 : ends[i - 1];
    return std::string_view(bytes).substr(start, ends[i] - start);
  }
  // False, with nothing added, when the arena would pass 4 GB or 4 billion lines.
  bool Add(std::string_view text);
};

// The hash and the equality of lines named by their number in an arena, or given as text.
struct LineHash {
  using is_transparent = void;
  const LineArena* arena = nullptr;
  size_t operator()(std::string_view text) const;
  size_t operator()(uint32_t line) const { return (*this)(arena->Line(line)); }
};
struct LineEqual {
  using is_transparent = void;
  const LineArena* arena = nullptr;
  std::string_view Text(std::string_view text) const { return text; }
  std::string_view Text(uint32_t line) const { return arena->Line(line); }
  template <typename A, typename B>
  bool operator()(const A& a, const B& b) const { return Text(a) == Text(b); }
};

// Lines of `arena` by their text, which find(text) looks up; the arena must stay where it is.
using LineSet = absl::flat_hash_set<uint32_t, LineHash, LineEqual>;
LineSet MakeLineSet(const LineArena& arena);

// The schedule file's lines (as the editor reads them) into `arena`; `lastEnded` tells whether
// its last line has its line end (only the last may lack one); false when it cannot be read.
bool ReadScheduleIntoArena(const std::string& path, LineArena& arena, bool* lastEnded);
