// The review report of the open return: NYAUDIT.RPT, written whole with a
// text of ZI93.MSG for every finding of the return's tests, and printed
// through the print questions of whoever asks for it.
#pragma once

struct DosFile;
struct PrintQuestions;

constexpr const char* kReviewReportFile = "NYAUDIT.RPT";
constexpr const char* kReviewMessageFile = "ZI93.MSG";
constexpr const char* kNothingToReport = "NOTHING TO REPORT";
constexpr const char* kMessageFileMissing = "MESSAGE FILE NOT FOUND. RE-INSTALL ON HARD DRIVE";
constexpr const char* kReviewHeading = "(XXXX)          TAX RETURN REVIEW";
constexpr const char* kReviewTaxYear = "1993";
constexpr int kReviewPageLines = 55;   // report lines on a printed page before a new one

// Writes NYAUDIT.RPT, whole, with a text for every finding; 1 when it was
// written, 0 when it could not be created, -1 when a write failed (a full
// disk), an earlier report then left as it was.
int write_review_report();

// Appends the text of the message with this code from ZI93.MSG.
void write_message(DosFile* report, const char* code);

// Prints NYAUDIT.RPT: the heading on every page of 55 report lines, a form
// feed after each page and at the end. The printer check and the channel's
// messages go through the questions.
void print_review_report(const PrintQuestions& questions);
