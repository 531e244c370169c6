// What a tool without a screen keeps of what the engine tells it, and the
// answers it gives a print job: the last message, which the tool prints as
// the program's row 24 would show it, and questions that show nothing,
// never wait and cancel a printer that is not ready.
#pragma once
#include <string>

#include "print/print_questions.h"
#include "store/message_codes.h"

struct HeadlessReport {
  MessageCode last;  // the last message told; meaningful when any is set
  int any;           // 1 once a message was told since the report was cleared
};

// The message is the report's last.
void report_message(HeadlessReport* report, MessageCode message);

// Forgets every message told so far, as row 24 cleared.
void clear_report(HeadlessReport* report);

// The last message's text as row 24 shows it (its blanks at either end
// cut); "" when no message was told.
std::string report_text(const HeadlessReport& report);

// Questions for a print job that keep what it tells in report: no
// progress, no pauses, no Esc; a printer that is not ready cancels the job
// with kMsgPrinterNotReady kept; each message told is kept, its path
// aside (the tool names the missing laser forms itself).
PrintQuestions headless_print_questions(HeadlessReport* report);
