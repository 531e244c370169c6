// The review of the open return (Alt-K and the editor menu), whose report
// the help viewer shows, and the files of the help menu.
#pragma once

constexpr const char* kHelpScreensFile = "NYSCRN3.S93";
constexpr int kHelpMenuPage = 10;  // of NYSCRN3.S93


// Recalculates the return, writes the review report, shows it (F2 prints
// it) and deletes it.
void review_return();

