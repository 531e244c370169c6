// The commands that the main and return menus start. Each belongs to its own
// subsystem; those not yet part of the program are answered in
// menu_targets.cpp by returning to the menu at once.
#pragma once

int print_from_disk();          // 1 = the menu must be redrawn
void setup_menu();
void file_maintenance_menu();
void federal_link_menu();
// The list of saved returns with a single choice: 1 with name set (8.3
// file name), 27 after Esc or F10, 0 when the data directory holds none.
int choose_return_file(char* name);
int load_return();              // 1 when the return named in memory loaded
void edit_form_copy(int copy_index);
