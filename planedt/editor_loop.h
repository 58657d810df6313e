// The editor's command loop: one key at a time, a command on the entry under the cursor or a move
// through the list, and the window re-read when the file or the block changed.
#pragma once
#include <string>

#include "machine/key_code.h"
#include "planedt/list_position.h"
#include "schedule_file/rewrite_result.h"

enum EditorCommand {
  COMMAND_NONE, COMMAND_ADD, COMMAND_EDIT, COMMAND_COPY, COMMAND_DELETE, COMMAND_SORT, COMMAND_MOVE_OLD,
  COMMAND_FIND,   // moves the list to a line, changes nothing
};

// The command a key gives: function keys f1 to f6, the letters a e c d s o in either case, INS,
// RETURN (edit) and DEL (delete), and / (find).
EditorCommand CommandForKey(KeyCode key);

// The position after `key`, given the command it ran and whether that changed the file, with the
// count of lines the list had before the command. Returns 1 when the window must be re-read.
int MoveListPosition(ListPosition& position, KeyCode key, EditorCommand command, ListChange change, int lineCount);

// Runs the editor on the schedule file until ESC; 0 at the end, 1 when the file can neither be
// read nor created (the screen is then untouched).
int RunPlanEditor(const std::string& path);
