// Line-mode and function-key-line services. This system has no resident line driver, no 30-line
// extension and no function-key line; the console's text mode is stored and given back.
#pragma once
#include <cstdint>

uint16_t ProbeLineDriver();   // never 0x5454 here
void LineDriverEnter25();
void LineDriverRestore();
uint8_t ReadCrtMode();         // never has bit 0x40 here
void SetCrtStandardMode();
uint8_t ExtSaveLineMode();
void ExtRestoreLineMode(uint8_t saved);

void ShowFunctionKeyLine();
void HideFunctionKeyLine();
int FunctionKeyLineShown();    // 1 when the line was shown; always 0 here
