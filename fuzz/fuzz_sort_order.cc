// Fuzzes the schedule editor's sort order on random triples of lines: no line comes before
// itself, and the order is transitive, so sorting by it is well defined; keys that pack into one
// number order as the keys do.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "schedule/line_order.h"

namespace {

// x must stand before y.
bool Before(std::string_view x, std::string_view y) { return SortsBefore(SortKeyOf(x, 2026), SortKeyOf(y, 2026)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  std::string line[3];
  size_t start = 0;
  for (int k = 0; k < 3; ++k) {
    size_t end = input.find('\n', start);
    line[k] = input.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
    start = end == std::string::npos ? input.size() : end + 1;
  }
  const std::string &a = line[0], &b = line[1], &c = line[2];
  if (Before(a, a) || Before(b, b)) std::abort();
  if (Before(a, b) && Before(b, a)) std::abort();
  if (Before(a, b) && Before(b, c) && !Before(a, c)) std::abort();
  if (Before(c, b) && Before(b, a) && !Before(c, a)) std::abort();
  LineSortKey keyA = SortKeyOf(a, 2026), keyB = SortKeyOf(b, 2026);
  uint64_t packedA = 0, packedB = 0;
  if (PackSortKey(keyA, &packedA) && PackSortKey(keyB, &packedB) && SortsBefore(keyA, keyB) != (packedA < packedB)) std::abort();
  return 0;
}
