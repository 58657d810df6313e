// The list of the coming dated schedule entries, day by day, over the menu area.
#pragma once
#include <string>

// 0 after the user closed it, 1 when the cache cannot be opened (nothing drawn).
int ShowUpcoming(int x, int y, const std::string& home);
