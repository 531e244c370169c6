// The help menu of the form editor (F1): the help of the form on screen,
// the review and the general topics; and the review of the open return
// (Alt-K and the editor menu), which the menu offers too.
#pragma once

// Shows the help menu over the editor's current page (1-based) and runs
// the one choice made there.
void help_menu(int page);

// Recalculates the return, writes the review report, shows it (F2 prints
// it) and deletes it.
void review_return();
