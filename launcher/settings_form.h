// The environment settings form: wallpapers, their change time, the saver, the panel day, 30-line.
#pragma once

struct MenuConfig;

// 1 when accepted with RETURN (all settings stored), 0 when left with ESC or not opened.
int EditSettings(MenuConfig& config, int x, int y);
