// Blocks of CR LF text.
#include "schedule_file/text_blocks.h"

namespace {

// A threshold, not a cap: the line that reaches 1,048,576 bytes stays whole in its block.
constexpr size_t BLOCK_BYTES = 1 << 20;

}  // namespace

// The block is cleared even when its put fails, so false means that text is gone.
bool PutTextLine(TextBlocks& blocks, std::string_view text, bool ended) {
  if (blocks.unended) blocks.block += "\r\n";
  blocks.block.append(text);
  if (ended) blocks.block += "\r\n";
  blocks.unended = !ended;
  if (blocks.block.size() < BLOCK_BYTES) return true;
  bool written = blocks.put(blocks.block);
  blocks.block.clear();
  return written;
}

// Does not clear the block, so call it once, after the last line.
bool PutLastBlock(TextBlocks& blocks) { return blocks.put(blocks.block); }
