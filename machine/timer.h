// The interval timer: one wait of 10 ms units.
#pragma once

using TimerCallback = void (*)();

// Without a callback waits one 10 ms interval, whatever the count. Returns the callback stored
// before (none here).
TimerCallback TimerWait(int count, TimerCallback callback);
