// Delete, move and copy of launcher entries.
#pragma once

// 1 when the slot was emptied.
int DeleteEntry(int page, int slot);
// 1 when slots changed; page and slot name the target shown last whenever the selection ended.
int MoveEntry(int& page, int& slot);
int CopyEntry(int& page, int& slot);
