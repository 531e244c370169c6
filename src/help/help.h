// The help menu of the form editor (F1) and the review of the open return
// (Alt-K and the editor menu), whose report the help viewer shows.
#pragma once

struct DosFile;
struct PrintQuestions;

constexpr const char* kHelpScreensFile = "NYSCRN3.S93";
constexpr int kHelpMenuPage = 10;  // of NYSCRN3.S93

constexpr const char* kReviewReportFile = "NYAUDIT.RPT";
constexpr const char* kReviewMessageFile = "ZI93.MSG";
constexpr const char* kNothingToReport = "NOTHING TO REPORT";
constexpr const char* kMessageFileMissing = "MESSAGE FILE NOT FOUND. RE-INSTALL ON HARD DRIVE";
constexpr const char* kReviewHeading = "(XXXX)          TAX RETURN REVIEW";
constexpr const char* kReviewTaxYear = "1993";
constexpr int kReviewPageLines = 55;   // report lines on a printed page before a new one

// Shows the help menu over the editor's current page (1-based) and runs
// the one choice made there.
void help_menu(int page);

// Recalculates the return, writes the review report, shows it (F2 prints
// it) and deletes it.
void review_return();

// Writes NYAUDIT.RPT, whole, with a text for every finding; 1 when it was
// written, 0 when it could not be created, -1 when a write failed (a full
// disk), an earlier report then left as it was.
int write_review_report();

// Appends the text of the message with this code from ZI93.MSG.
void write_message(DosFile* report, const char* code);

// Prints NYAUDIT.RPT: the heading on every page of 55 report lines, a form
// feed after each page and at the end.
void print_review_report(const PrintQuestions& questions);
