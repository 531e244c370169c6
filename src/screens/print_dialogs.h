// The print dialogs: the print menu and the printer check before a job, the
// check list of the copies to print, the menu of blank forms, and the
// printing of marked saved returns. The jobs themselves are the engine's.
#pragma once
#include "print/print_questions.h"

// The return in memory: the print menu, the printer check, the job.
void print_from_editor();
// Marked saved returns of the data directory, or blank forms. 1 (the main
// menu redraws), or 0 when the directory held no return at all.
int print_from_disk();
// The return in memory printed under the print choice in force: for
// choice '2' the check list of its copies is asked for after the job has
// begun. 0, kMsgLeftByUser (the list left by Esc or F10), or the message
// that stopped the job. The output is left open for the caller to close.
MessageCode print_return_with_choice(const PrintQuestions& questions);
// Blank forms chosen from the menu of forms; opens and closes its own
// output. 0, kMsgLeftByUser (the menu left), or the message that stopped
// the job.
MessageCode print_blank_forms_from_menu(const PrintQuestions& questions);
