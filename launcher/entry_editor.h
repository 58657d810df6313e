// The form that edits one launcher entry: title, directory, command line, force-25 flag.
#pragma once

struct MenuConfig;

// 1 when accepted with RETURN (the entry rewritten), 0 when left with ESC or not opened.
int EditEntry(MenuConfig& config, int page, int slot);
