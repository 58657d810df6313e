// Pieces of schedule lines from a file opened in binary mode, with the DOS text-mode line end.
#include "schedule/line_reader.h"

int ReadLinePiece(std::FILE* file, size_t limit, std::string* piece) {
  piece->clear();
  while (piece->size() < limit) {
    int c = getc_unlocked(file);
    if (c == EOF) break;
    if (c == '\r') {
      int next = getc_unlocked(file);
      if (next == '\n') {
        c = '\n';
      } else if (next != EOF) {
        ungetc(next, file);
      }
    }
    piece->push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  return piece->empty() ? 1 : 0;
}
