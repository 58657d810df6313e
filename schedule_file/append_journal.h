// The journal of an append to the schedule file: the file's length before the append, written
// before the first byte goes on and removed once the append is on the disk; kept on the file
// itself, or in "yotei.add" beside it where the file system keeps no extended attribute.
#pragma once
#include <string>

std::string AppendJournalPath(const std::string& path);

// Writes the journal, flushed; 0 ok, 1 failed (nothing may be appended then).
int BeginAppendJournal(const std::string& path, long lengthBefore);
// Removes it once the append is whole.
void EndAppendJournal(const std::string& path);
// Whether an append was left unfinished: for a reader, which then takes the lock alone.
bool AppendUnfinished(const std::string& path);

// Under the lock: an append that a kill cut short is cut back to the journalled length. 0 when
// nothing is left unfinished, 1 when it could not be put right (the journal stays for the next try).
int TakeBackUnfinishedAppend(const std::string& path);
