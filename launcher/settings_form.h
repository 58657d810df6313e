// The environment settings form: wallpapers, their change time, the saver, the panel day, 30-line.
#pragma once

// 1 when accepted with RETURN (all settings stored), 0 when left with ESC or not opened.
int EditSettings(int x, int y);
