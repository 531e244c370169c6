// The file maintenance menu and its commands, and the editor's list for
// deleting forms of the open return.
#pragma once

void file_maintenance_menu();

void copy_or_move_returns(int move);  // 0 copies, 1 moves
void delete_returns();
void restore_backups();

// The editor's "Delete forms" command: -2 when the list was left without
// Enter, else -1.
int delete_forms();
