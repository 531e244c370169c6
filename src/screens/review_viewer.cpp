// The review of the open return on the screen: the return recomputed, its
// report written and shown in the help viewer, F2 printing it.
#include "editor/result_line.h"
#include "help/help.h"
#include "help/review_report.h"
#include "platform/dosfs.h"
#include "platform/keys.h"
#include "screens/help_menu.h"
#include "screens/help_viewer.h"
#include "screens/print_questions_screen.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "ui/screen.h"

void review_return() {
  use_screens_file(kHelpScreensFile);
  reset_key_bar();
  set_key_label(kKeyF2, kLabelPrint);
  set_key_label(kKeyF10, kLabelReturn);
  g_ui.page_keys_move = 0;
  draw_key_bar();
  recalculate_with_notice();
  const int written = write_review_report();
  if (written < 0) show_message(kMsgDisketteError);
  if (written > 0) {
    const MessageCode trouble = load_help_text(0, kReviewReportFile);
    if (trouble) show_message(trouble);
    else if (view_help_text(1) == kKeyF2) print_review_report(screen_print_questions());
  }
  use_screens_file(kMainScreensFile);
  dos_delete(kReviewReportFile);
}
