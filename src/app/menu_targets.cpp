// Menu commands whose subsystems this build does not hold yet. Each returns
// to its menu as a user leaving it at once would; a command moves out of
// this file when its subsystem provides it.
#include "app/menu_targets.h"

void file_maintenance_menu() {}
int delete_forms() { return -2; }
