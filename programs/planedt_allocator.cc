// planedt's allocator set before main: pages mimalloc frees go back to the system at once.
#include <mimalloc.h>

namespace {

// The export's threads each free what another made; mimalloc keeps such pages 25 ms by default,
// which on a 100,000-line schedule held 10 MB more at the peak than the export needs.
const bool kDecommitAtOnce = (mi_option_set(mi_option_decommit_delay, 0), true);

}  // namespace
