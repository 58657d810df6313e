// The terminal's bell, to draw the user's eye to what the screen has just told.
#pragma once

// Rings the bell of the back end in use (the terminal's own, or a count in the headless one).
void RingBell();
