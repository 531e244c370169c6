// The headless report and print questions: what a tool without a screen
// prints as row 24 is the last message a job told, in the row's words; a
// job's start forgets what came before; a printer that is not ready
// cancels the job with its message kept, and nothing asks or waits.
#include <gtest/gtest.h>

#include "headless_questions.h"

namespace {

TEST(HeadlessQuestions, TheReportIsTheLastMessageToldInRow24sWords) {
  HeadlessReport report = {};
  EXPECT_EQ(report_text(report), "");
  const PrintQuestions questions = headless_print_questions(&report);
  questions.tell(questions.context, kMsgNoPrintFile, "C:\\NY200.P93");
  questions.tell(questions.context, kMsgLaserNotInstalled, nullptr);
  EXPECT_EQ(report.last, kMsgLaserNotInstalled);
  EXPECT_EQ(report_text(report), std::string(message_entry(kMsgLaserNotInstalled) + 1));
  // Message 0 is a message like any other once told.
  questions.tell(questions.context, kMsgProgramDisk, nullptr);
  EXPECT_EQ(report_text(report), "Program disk not in B: or not installed");
  questions.begin_job(questions.context);
  EXPECT_EQ(report.any, 0);
  EXPECT_EQ(report_text(report), "");
  // Outside the table there is no text, as row 24 would show none.
  report_message(&report, kMsgLeftByUser);
  EXPECT_EQ(report_text(report), "");
}

TEST(HeadlessQuestions, NothingWaitsAndANotReadyPrinterCancels) {
  HeadlessReport report = {};
  const PrintQuestions questions = headless_print_questions(&report);
  const PrintProgress progress = {kProgressPage, '1', "IT-200", "SMITH   ", 0};
  questions.show_progress(questions.context, progress);
  questions.wait_for_paper(questions.context, progress, nullptr);
  EXPECT_EQ(questions.stop_requested(questions.context), 0);
  EXPECT_EQ(report.any, 0);
  EXPECT_EQ(questions.printer_not_ready(questions.context), 0);
  EXPECT_EQ(report.last, kMsgPrinterNotReady);
  EXPECT_EQ(report_text(report), "Printer not ready. Correct and press any key.");
}

}  // namespace
