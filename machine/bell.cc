// The bell handed to the back end.
#include "machine/bell.h"

#include "machine/backend.h"

void RingBell() { ActiveBackend().ringBell(); }
