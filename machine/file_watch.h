// Another program's write to a file, learnt of while the program waits for keys: the back end
// watches the file with its input, so that an idle program looks at the file only after a change.
#pragma once
#include <string>

// From now on the back end watches the file at `path` (one file at a time).
void WatchFile(const std::string& path);
// True when the file may have changed since the last call: a change was seen, or no watch can be
// had (then always, and the caller looks each time).
bool FileMayHaveChanged();
