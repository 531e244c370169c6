// The help menu of the form editor (F1) and the review of the open return
// (Alt-K and the editor menu), whose report the help viewer shows.
#pragma once

constexpr const char* kHelpScreensFile = "NYSCRN3.S93";
constexpr int kHelpMenuPage = 10;  // of NYSCRN3.S93

// Shows the help menu over the editor's current page (1-based) and runs
// the one choice made there.
void help_menu(int page);

// Recalculates the return, writes the review report, shows it (F2 prints
// it) and deletes it.
void review_return();

