// The fields of the records kept beside the schedule (what imports made, the last sync): text
// of any bytes on one line of TAB-separated fields, with "%", TAB, CR and LF written as %XX.
#pragma once
#include <string>
#include <string_view>

// Appends `text` to `out` escaped.
void PutRecordField(std::string& out, std::string_view text);

// Appends the text of the escaped field `field` to `out`; false when an escape is broken (the
// record is then not of its form).
bool ReadRecordField(std::string_view field, std::string* out);
