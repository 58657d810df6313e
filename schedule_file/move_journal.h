// The journal of a move of old entries, "yotei.jnl" beside the schedule file: written before the
// archive grows and removed once the schedule file has been replaced, so that a move a kill cut
// short is taken back or finished by the next editor that takes the lock.
#pragma once
#include <string>

#include "system/file_identity.h"

// "yotei.old" beside the schedule file, where old entries are moved.
std::string ArchivePath(const std::string& path);

struct MoveJournal {
  long archiveLength = 0;   // "yotei.old"'s length before the append
  FileIdentity schedule;    // the schedule file that was read, before it was replaced
};

// Writes the journal, flushed, where none is; 0 ok, 1 failed (nothing may move then).
int WriteMoveJournal(const std::string& path, const MoveJournal& journal);
// Removes it once the move is complete or taken back; 0 ok, 1 failed.
int RemoveMoveJournal(const std::string& path);

// Under the lock: when a journal is left, a move was cut short. While the schedule file is still
// the one it names, the archive is cut back to its old length (the lines are all still in the
// schedule file); once replaced, the move only lacks the journal's removal. A journal cut short
// itself was written before anything else moved and is only removed. 0 when nothing is left
// unfinished, 1 when it could not be put right (the journal then stays for the next try).
int FinishUnfinishedMove(const std::string& path);
