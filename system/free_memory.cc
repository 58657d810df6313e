// The C library keeps freed heap memory for later; trimming hands its unused pages back.
#include "system/free_memory.h"

#include <malloc.h>

void ReturnFreedMemory() { malloc_trim(0); }
