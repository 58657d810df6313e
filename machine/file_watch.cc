// The file watch through the back end.
#include "machine/file_watch.h"

#include "machine/backend.h"

void WatchFile(const std::string& path) { ActiveBackend().watchFile(path); }

bool FileMayHaveChanged() { return ActiveBackend().fileChanged(); }
