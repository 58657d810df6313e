// Giving the memory that a large job freed back to the system, so that the program's resident size
// goes back to what it holds.
#pragma once

void ReturnFreedMemory();
