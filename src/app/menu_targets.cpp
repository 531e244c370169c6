// Menu commands whose subsystems this build does not hold yet. Each returns
// to its menu as a user leaving it at once would; a command moves out of
// this file when its subsystem provides it.
#include "app/menu_targets.h"

int print_from_disk() { return 1; }
void setup_menu() {}
void file_maintenance_menu() {}
void federal_link_menu() {}
int choose_return_file(char*) { return 0; }
int load_return() { return 0; }
void edit_form_copy(int) {}
