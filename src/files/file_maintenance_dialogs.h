// The commands of the file maintenance menu. The menu itself and deleting
// forms are started through app/menu_targets.h.
#pragma once

void copy_or_move_returns(int move);  // 0 copies, 1 moves
void delete_returns();
void restore_backups();
