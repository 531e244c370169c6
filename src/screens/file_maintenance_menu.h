// The file maintenance menu and its commands, and the editor's list for
// deleting forms of the open return.
#pragma once

#include "store/message_codes.h"

void file_maintenance_menu();

void copy_or_move_returns(int move);  // 0 copies, 1 moves
void delete_returns();
void restore_backups();

// The editor's "Delete forms" command: kMsgLeftByUser when the list was
// left without Enter, else 0 (whether or not anything was deleted).
MessageCode delete_forms();
