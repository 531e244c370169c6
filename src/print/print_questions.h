// What a print job needs from whoever runs it: the progress it shows, the
// pauses it makes, the Esc it polls for, the printer it waits on and the
// messages it must get told. The job calls these and never draws or reads
// keys itself; the screens install one record, a tool without a screen
// another, and a job nobody set up gets the silent one.
#pragma once
#include <cstdint>

#include "store/forms.h"
#include "store/message_codes.h"

// What the screen shows while the job runs.
enum PrintProgressKind : int {
  kProgressPage = 0,        // a page of a form starts
  kProgressStatements = 1,  // the attached statements start
};
struct PrintProgress {
  int kind;                 // kProgressPage, kProgressStatements
  uint8_t page_character;   // the page's number character
  const char* form_title;   // "" when the form has none
  const char* return_name;  // the name of the return in memory
  int to_file;              // "Building" rather than "Printing"
};

struct PrintQuestions {
  void* context;
  // The job starts: the last message is forgotten.
  void (*begin_job)(void* context);
  void (*show_progress)(void* context, const PrintProgress& progress);
  // The pause option: before a page (first_text null) or a paper change
  // (first_text the text to show); returns when the user is ready. The job
  // has flushed its output first.
  void (*wait_for_paper)(void* context, const PrintProgress& progress, const char* first_text);
  // Polled before every print file byte: 1 when the user asked to stop.
  int (*stop_requested)(void* context);
  // The printer is not ready: 1 to try again, 0 to cancel the job.
  int (*printer_not_ready)(void* context);
  // Something the user must be told while the job goes on or stops:
  // kMsgLaserNotInstalled (a laser form missing, the job goes on),
  // kMsgProgramDisk (a form that cannot be loaded), kMsgNoPrintFile or
  // kMsgLaserNotInstalled with path the last place tried (print file
  // missing), kMsgDisketteError / kMsgPrinterNotReady (output lost),
  // kMsgCantCreateTaxFile (the output file not made), or a message of a
  // return that could not be loaded. path is null when there is none. The
  // job has not shown it and its caller does not show it again.
  void (*tell)(void* context, MessageCode message, const char* path);
};

// Asks nothing, shows nothing, and cancels when the printer is not ready.
extern const PrintQuestions kSilentPrintQuestions;

// The copies a job prints and the marks they were chosen with, as the
// check list of the return's copies leaves them: a copy is printed when its
// mark is kChosenMark (the check mark character the list draws).
constexpr uint8_t kChosenMark = 251;
struct PrintCopies {
  unsigned char copy[kMaxCopies];
  char mark[kMaxCopies];
  int count;
};
