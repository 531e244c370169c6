// The print questions of the screen: what a print job shows and asks while
// it runs, drawn in the work area (rows 3-22) and on row 24.
#include "screens/print_questions_screen.h"

#include "platform/console.h"
#include "platform/keys.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace {

constexpr const char* kStrikeAnyKey = "Strike any key when ready...";

// Ends with the message attribute in force, so callers can write their texts straight after it.
void clear_work_area() {
  g_ui.current_attr = g_attrs.clear;
  clear_window(0, 3, 1, 22, 80);
  g_ui.current_attr = g_attrs.message;
}

void screen_begin_job(void*) {
  g_ui.message_pending = 0;
  clear_status();
}

void screen_show_progress(void*, const PrintProgress& progress) {
  clear_work_area();
  // Attaching statements have no page line, so neither the return's name nor the form title is
  // drawn for them.
  if (progress.kind == kProgressStatements) {
    put_text(11, 26, "Printing Attaching Statements");
    return;
  }
  put_text(9, 26, "Working on tax return:");
  put_text(9, 49, progress.return_name);
  // Both texts are 14 characters long, so from column 26 either one ends just before the page
  // character at column 40. A text of another length would need the columns after it moved.
  put_text(11, 26, progress.to_file ? "Building page " : "Printing page ");
  put_char(11, 40, progress.page_character);
  put_text(11, 42, "of ");
  put_text(11, 45, progress.form_title);
}

// Two forms of pause: before a page the work area is cleared and the page named; otherwise the
// prompt is written over what is there, with first_text above it if it is not null.
void screen_wait_for_paper(void*, const PrintProgress& progress, const char* first_text) {
  if (progress.kind == kProgressPage) {
    clear_work_area();
    put_text(11, 26, "Ready to print PAGE ");
    put_char(11, 46, progress.page_character);
    put_text(11, 48, "of ");
    put_text(11, 51, progress.form_title);
    put_text(13, 26, kStrikeAnyKey);
    wait_key();
    // The key is read and dropped, so it does not stay behind for screen_stop_requested. Esc here
    // just ends the pause like another key.
    read_key();
    g_ui.current_attr = g_attrs.clear;
    clear_window(0, 11, 1, 13, 80);
    g_ui.current_attr = g_attrs.message;
    return;
  }
  g_ui.current_attr = g_attrs.message;
  if (first_text) put_text(11, 26, first_text);
  put_text(13, 26, kStrikeAnyKey);
  wait_key();
  read_key();
  g_ui.current_attr = g_attrs.clear;
  // Row 11 is cleared only if first_text was written there; otherwise just the prompt's row 13
  // goes.
  clear_window(0, first_text ? 11 : 13, 1, 13, 80);
}

// The test for a waiting key comes first, so that a running job does not block on the keyboard. A
// waiting key other than Esc is used up and the job goes on.
int screen_stop_requested(void*) { return console_key_pressed() && read_key() == kKeyEsc; }

int screen_printer_not_ready(void*) {
  show_message(kMsgPrinterNotReady);
  // Esc answers 0; another key answers 1.
  return read_key() != kKeyEsc;
}

void screen_tell(void*, MessageCode message, const char* path) {
  if (path) {
    g_ui.current_attr = g_attrs.message;
    put_text(13, 26, "Error with    ");
    put_text(13, 40, path);
  }
  show_message(message);
}

// The functions are matched by position, so their order must follow the members of PrintQuestions.
const PrintQuestions kScreenPrintQuestions = {
    nullptr,
    screen_begin_job,
    screen_show_progress,
    screen_wait_for_paper,
    screen_stop_requested,
    screen_printer_not_ready,
    screen_tell,
};

}  // namespace

const PrintQuestions& screen_print_questions() { return kScreenPrintQuestions; }
