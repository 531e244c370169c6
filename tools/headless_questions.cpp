// The headless report and the print questions of the tools without a
// screen.
#include "headless_questions.h"

namespace {

// Print callbacks get the HeadlessReport back as an untyped context pointer, so the report must
// outlive the PrintQuestions built on it. A later message replaces the earlier one, and
// report_text turns the last code into text only when asked.
HeadlessReport* report_of(void* context) { return static_cast<HeadlessReport*>(context); }

void forget_messages(void* context) { clear_report(report_of(context)); }

void show_nothing(void*, const PrintProgress&) {}

void wait_for_nothing(void*, const PrintProgress&, const char*) {}

int never_stop(void*) { return 0; }

int cancel_not_ready(void* context) {
  report_message(report_of(context), kMsgPrinterNotReady);
  return 0;
}

void keep_told(void* context, MessageCode message, const char*) { report_message(report_of(context), message); }

}  // namespace

void report_message(HeadlessReport* report, MessageCode message) {
  report->last = message;
  report->any = 1;
}

void clear_report(HeadlessReport* report) {
  report->last = 0;
  report->any = 0;
}

std::string report_text(const HeadlessReport& report) {
  if (!report.any) return "";
  const char* entry = message_entry(report.last);
  std::string text = entry[0] != 0 ? entry + 1 : "";
  text.erase(0, text.find_first_not_of(' '));
  // If the text was all blanks, the first erase has emptied it; npos + 1 then wraps to 0 and this
  // erase is valid on the empty string.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

PrintQuestions headless_print_questions(HeadlessReport* report) {
  return PrintQuestions{report,        forget_messages,  show_nothing, wait_for_nothing,
                        never_stop,    cancel_not_ready, keep_told};
}
