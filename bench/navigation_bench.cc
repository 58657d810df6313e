// The editor's list on a schedule of 1,000,000 lines: one key that moves the window across a block
// edge (the most a key does: new slots read and the rows drawn), near the start, in the middle and
// at the end of the file; and the indexing that a load or a rewrite costs once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bench/generated_schedule.h"
#include "machine/headless.h"
#include "machine/key_code.h"
#include "planedt/editor_loop.h"
#include "schedule_file/line_window.h"
#include "planedt/list_screen.h"
#include "tests/temp_dir.h"

namespace {

constexpr int kLines = 1000000;

struct MillionLineFile {
  TempDir directory{"planedt-navigation"};
  std::string path = directory.File("yotei.dat");
  MillionLineFile() { WriteBytes(path, GeneratedSchedule(kLines)); }
};

MillionLineFile& File() {
  static MillionLineFile file;
  return file;
}

// A key as the editor's loop handles it: the position moved, the window read when it moved to
// another block, the rows drawn.
void AnswerKey(ListPosition& position, KeyCode key, LineWindow& window) {
  if (MoveListPosition(position, key, COMMAND_NONE, ListChange::KEPT, window.lineCount)) {
    MoveLineWindow(File().path, position.block, window);
  }
  DrawListRows(window, position.top, position.cursor, 1997);
}

struct EdgeKey {
  KeyCode key;
  ListPosition before;   // the block is set by the benchmark's position
};

// Keys that leave the block: PageDown (ROLL UP) and → on the bottom row, ← on the top row, ↓ and ↑
// on the last and first slot of the block.
const EdgeKey kEdgeKeys[] = {
    {KC_ROLL_UP, {0, 47, 4}}, {KC_RIGHT, {0, 47, 4}}, {KC_LEFT, {0, 2, 0}}, {KC_DOWN, {0, 49, 4}}, {KC_UP, {0, 0, 0}}};

// Argument 0: the key (index in kEdgeKeys); argument 1: where in the file, in percent.
void BM_KeyAcrossABlockEdge(benchmark::State& state) {
  StartHeadless();
  ListScreen();
  LineWindow window;
  if (!LoadLineWindow(File().path, 0, window) || window.lineCount != kLines) {
    state.SkipWithError("the file was not indexed");
    return;
  }
  const EdgeKey& edge = kEdgeKeys[state.range(0)];
  int lastBlock = (kLines - 5) / BLOCK_LINES;
  int block = std::max(1, std::min(lastBlock - 1, static_cast<int>(static_cast<long>(lastBlock) * state.range(1) / 100)));
  for (auto _ : state) {
    ListPosition position = edge.before;
    position.block = block;
    AnswerKey(position, edge.key, window);
    benchmark::DoNotOptimize(window.slots[0].text.data());
  }
  state.SetLabel(std::string("block ") + std::to_string(block));
}
BENCHMARK(BM_KeyAcrossABlockEdge)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 50, 100}})
    ->ArgNames({"key", "percent"})
    ->Unit(benchmark::kMicrosecond);

// The one pass over the file that a load or a rewrite costs.
void BM_IndexMillionLines(benchmark::State& state) {
  LineWindow window;
  for (auto _ : state) {
    LoadLineWindow(File().path, 0, window);
    benchmark::DoNotOptimize(window.lineCount);
  }
  if (window.lineCount != kLines) state.SkipWithError("the window did not count every line");
}
BENCHMARK(BM_IndexMillionLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
