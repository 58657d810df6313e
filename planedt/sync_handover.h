// planedt --sync runs in planedt-sync beside planedt's file, so that only the sync loads libcurl
// and libxml2.
#pragma once

// Hands the command line `argv` over, as it stands, to planedt-sync in the directory of the
// running planedt; comes back only when that cannot be run, having said why on standard error,
// with exit status 1.
int HandOverToSync(char* const* argv);
