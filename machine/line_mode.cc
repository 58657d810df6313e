// Line-mode services of a system with neither a resident line driver nor the 30-line extension,
// and without a function-key line.
#include "machine/line_mode.h"

namespace {

// The CRT mode byte: standard 25-line text mode, no extension (bit 0x40 clear).
uint8_t crtMode = 0x00;

}  // namespace

uint16_t ProbeLineDriver() { return 0; }
void LineDriverEnter25() {}
void LineDriverRestore() {}
uint8_t ReadCrtMode() { return crtMode; }
void SetCrtStandardMode() { crtMode = ReadCrtMode() & 0x0E; }
uint8_t ExtSaveLineMode() { return 0; }
void ExtRestoreLineMode(uint8_t /*saved*/) {}

void ShowFunctionKeyLine() {}
void HideFunctionKeyLine() {}
int FunctionKeyLineShown() { return 0; }
