// A model of a terminal for tests of what the terminal back end sends.
#pragma once
#include <algorithm>
#include <cwchar>
#include <string>

// How a terminal shows what it is sent: enough of ECMA-48 for what the back end sends to an
// xterm, the attributes of every cell, and ambiguous characters one or two columns wide.
class ModelTerminal {
 public:
  explicit ModelTerminal(bool wide) : wide_(wide) { Clear(); }

  void Feed(const std::string& bytes) {
    std::mbstate_t shift {};
    size_t i = 0;
    while (i < bytes.size()) {
      unsigned char c = static_cast<unsigned char>(bytes[i]);
      if (c == 0x1b) {
        i = Escape(bytes, i);
      } else if (c == '\r') {
        column_ = 0, ++i;
      } else if (c == '\n') {
        row_ = row_ < ROWS - 1 ? row_ + 1 : row_, ++i;
      } else if (c == '\b') {
        column_ = column_ > 0 ? column_ - 1 : 0, ++i;
      } else if (c < 0x20) {
        ++i;
      } else {
        wchar_t ch = 0;
        size_t length = std::mbrtowc(&ch, bytes.data() + i, bytes.size() - i, &shift);
        if (length == 0 || length > 4) {
          shift = {};
          ++i;
          continue;
        }
        Put(ch);
        i += length;
      }
    }
  }

  // The characters of a row from a column on (1-based), a covered column as nothing.
  std::wstring Text(int row, int column, int width) const {
    std::wstring text;
    for (int c = column - 1; c < column - 1 + width; ++c) {
      if (screen_[row - 1][c] != COVERED) text += screen_[row - 1][c];
    }
    return text;
  }

  int Columns(wchar_t ch) const {
    bool ambiguous = (ch >= 0x2500 && ch <= 0x257F) || ch == L'●' || ch == L'→' || ch == L'○' || ch == 0xFFFD;
    return ambiguous && wide_ ? 2 : wcwidth(ch);
  }

  // The attributes a cell was drawn in (1-based): ANSI colour numbers, -1 for the terminal's own.
  struct Attributes {
    int foreground = -1, background = -1;
    bool blink = false, reverse = false, underline = false;
    bool operator==(const Attributes&) const = default;
  };

  static constexpr wchar_t COVERED = 0;   // what Character gives for the right half of a wide one

  wchar_t Character(int row, int column) const { return screen_[row - 1][column - 1]; }
  Attributes AttributesAt(int row, int column) const { return attributes_[row - 1][column - 1]; }
  int CursorRow() const { return row_ + 1; }
  int CursorColumn() const { return column_ + 1; }

 private:
  static constexpr int ROWS = 25, COLUMNS = 80;

  void Clear() {
    for (int r = 0; r < ROWS; ++r) Erase(r, 0, COLUMNS);
  }

  void Put(wchar_t ch) {
    int width = Columns(ch);
    if (width <= 0) return;
    if (column_ + width > COLUMNS) {
      column_ = 0;
      row_ = row_ < ROWS - 1 ? row_ + 1 : row_;
    }
    screen_[row_][column_] = ch;
    attributes_[row_][column_] = pen_;
    if (width == 2) {
      screen_[row_][column_ + 1] = COVERED;
      attributes_[row_][column_ + 1] = pen_;
    }
    column_ += width;
    last_ = ch;
  }

  // Erased cells take the background in force, as on a terminal with back colour erase.
  void Erase(int row, int from, int to) {
    Attributes blank;
    blank.background = pen_.background;
    for (int c = from; c < to && c < COLUMNS; ++c) {
      screen_[row][c] = L' ';
      attributes_[row][c] = blank;
    }
  }

  void SelectGraphicRendition(const int* values, int count) {
    for (int k = 0; k < count; ++k) {
      int v = values[k];
      if (v == 0) pen_ = Attributes{};
      if (v == 4) pen_.underline = true;
      if (v == 5) pen_.blink = true;
      if (v == 7) pen_.reverse = true;
      if (v >= 30 && v <= 37) pen_.foreground = v - 30;
      if (v == 39) pen_.foreground = -1;
      if (v >= 40 && v <= 47) pen_.background = v - 40;
      if (v == 49) pen_.background = -1;
    }
  }

  // ESC sequences: CSI with its parameters, charset designations and two-byte ones.
  size_t Escape(const std::string& bytes, size_t i) {
    if (i + 1 >= bytes.size()) return bytes.size();
    char kind = bytes[i + 1];
    if (kind == '(' || kind == ')') return i + 3;
    if (kind != '[') return i + 2;
    size_t j = i + 2;
    int values[8] = {0};
    int count = 0;
    bool isPrivate = false;
    for (; j < bytes.size(); ++j) {
      char c = bytes[j];
      if (c == '?' || c == '>') {
        isPrivate = true;
      } else if (c >= '0' && c <= '9') {
        values[count] = values[count] * 10 + (c - '0');
      } else if (c == ';') {
        if (count < 7) ++count;
      } else {
        break;
      }
    }
    // Intermediate bytes (as in the cursor style ESC [ 3 SP q) make a sequence of no concern here.
    bool intermediate = false;
    for (; j < bytes.size() && bytes[j] >= 0x20 && bytes[j] <= 0x2F; ++j) intermediate = true;
    if (j >= bytes.size()) return bytes.size();
    if (!isPrivate && !intermediate) Csi(bytes[j], values, count + 1);
    return j + 1;
  }

  void Csi(char final, const int* values, int count) {
    int n = values[0] > 0 ? values[0] : 1;
    switch (final) {
      case 'm': SelectGraphicRendition(values, count); break;
      case 'H': case 'f':
        row_ = std::min(n, ROWS) - 1;
        column_ = std::min(values[1] > 0 ? values[1] : 1, COLUMNS) - 1;
        break;
      case 'A': row_ = std::max(row_ - n, 0); break;
      case 'B': row_ = std::min(row_ + n, ROWS - 1); break;
      case 'C': column_ = std::min(column_ + n, COLUMNS - 1); break;
      case 'D': column_ = std::max(column_ - n, 0); break;
      case 'G': column_ = std::min(n, COLUMNS) - 1; break;
      case 'd': row_ = std::min(n, ROWS) - 1; break;
      case 'X': Erase(row_, column_, column_ + n); break;
      case 'K':
        if (values[0] == 0) Erase(row_, column_, COLUMNS);
        if (values[0] == 1) Erase(row_, 0, column_ + 1);
        if (values[0] == 2) Erase(row_, 0, COLUMNS);
        break;
      case 'J':
        if (values[0] == 2) Clear();
        if (values[0] == 0) {
          Erase(row_, column_, COLUMNS);
          for (int r = row_ + 1; r < ROWS; ++r) Erase(r, 0, COLUMNS);
        }
        break;
      case 'b':
        for (int k = 0; k < n; ++k) Put(last_);
        break;
      default:
        break;
    }
  }

  bool wide_;
  wchar_t screen_[ROWS][COLUMNS];
  Attributes attributes_[ROWS][COLUMNS];
  Attributes pen_;
  int row_ = 0, column_ = 0;
  wchar_t last_ = L' ';
};
