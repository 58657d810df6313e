// Delete, move and copy of launcher entries.
#pragma once

struct MenuConfig;

// 1 when the slot was emptied.
int DeleteEntry(MenuConfig& config, int page, int slot);
// 1 when slots changed; page and slot name the target shown last whenever the selection ended.
int MoveEntry(MenuConfig& config, int& page, int& slot);
int CopyEntry(MenuConfig& config, int& page, int& slot);
