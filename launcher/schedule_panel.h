// The day panel: today's, tomorrow's or the day after's entries from the schedule cache.
#pragma once
#include <string>
#include "machine/clock.h"

// 0 when drawn, 1 when the cache cannot be opened (only the title is drawn).
int DrawSchedulePanel(int x, int y, const std::string& home, const DateTime& time, int selplan);
