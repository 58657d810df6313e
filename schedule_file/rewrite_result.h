// What a change of the schedule file gives back: to the file layer how the rewrite went, and to
// the list whether it must be read again.
#pragma once

// The schedule file could not be read, the new file not put in its place, another editor kept
// the lock through the whole wait, the file is no longer the one the list was read from, or the
// lock's name "yotei.lck" holds something other than a plain file (in all five cases the schedule
// file is as it was).
enum class RewriteResult { OK, NOT_READ, NOT_WRITTEN, BUSY, STALE, LOCK_NOT_PLAIN };

// A command on the list: the file left alone, rewritten, or found changed behind the list (then
// no line changed, since the cursor's index may name another line now, and the list must be
// read again).
enum class ListChange { KEPT, REWRITTEN, OUT_OF_DATE };
