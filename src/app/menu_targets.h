// The commands that the main and return menus and the form editor start,
// each from the subsystem that owns it: one header for the menus to
// include.
#pragma once

#include "files/return_directory_screen.h"  // choose_return_file
#include "files/return_dialogs.h"    // load_return
#include "editor/form_editor.h"      // edit_form_copy
#include "app/federal_link.h"        // federal_link_menu
#include "settings/setup_menu.h"     // setup_menu
#include "print/print_jobs.h"        // print_from_disk, print_from_editor
#include "help/help.h"               // help_menu, review_return

void file_maintenance_menu();

// The commands that the form editor starts.
// 0 after a complete transfer; kMsgLeftByUser when no file was chosen or
// the transfer failed (its message shown).
MessageCode import_prime_data();
// kMsgLeftByUser when the list was left without Enter, else 0 (whether or
// not anything was deleted).
MessageCode delete_forms();
