// Escaping by percent and two upper-case hex digits, as URLs do, for the four bytes that would
// break a record's line or field.
#include "schedule_file/record_field.h"

#include <cstdio>

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void PutRecordField(std::string& out, std::string_view text) {
  for (char c : text) {
    if (c == '%' || c == '\t' || c == '\r' || c == '\n') {
      char code[4];
      std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned char>(c));
      out += code;
    } else {
      out.push_back(c);
    }
  }
}

bool ReadRecordField(std::string_view field, std::string* out) {
  if (field.find('%') == std::string_view::npos) {
    out->append(field);
    return true;
  }
  for (size_t i = 0; i < field.size(); i++) {
    if (field[i] != '%') {
      out->push_back(field[i]);
      continue;
    }
    int high = i + 2 < field.size() ? HexDigit(field[i + 1]) : -1;
    int low = i + 2 < field.size() ? HexDigit(field[i + 2]) : -1;
    if (high < 0 || low < 0) return false;
    out->push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return true;
}
