// The editor's side of a recalculation: the calculations draw nothing, so
// the notice, the result line and the message of a copy that could not be
// swapped in are put on the message row here.
#include "editor/result_line.h"

#include "calc/form_calcs.h"
#include "calc/recalc.h"
#include "money/money.h"
#include "platform/console.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace {

constexpr int kNoticeRow = 24;
constexpr int kNoticeColumn = 3;
constexpr int kNoticeEnd = 54;
constexpr int kSummaryEnd = 53;
constexpr uint8_t kIntensityBit = 0x08;

void clear_notice_row() { clear_window(0, kNoticeRow, 1, kNoticeRow, kNoticeEnd); }

void show_trouble(MessageCode trouble) {
  if (trouble != 0) show_message(trouble);
}

}  // namespace

MessageCode recalculate_with_notice() {
  // The notice is work in progress, like a status text: a message still
  // waiting to be read (one that refused what was asked) keeps the row.
  bool notice = !g_ui.message_pending;
  if (notice) {
    g_ui.current_attr = static_cast<uint8_t>(g_attrs.message | kIntensityBit);
    clear_notice_row();
    put_text(kNoticeRow, kNoticeColumn, kRecalculatingNotice);
    console_present();
  }
  MessageCode trouble = recalculate_all();
  if (notice) {
    g_ui.current_attr = g_attrs.clear;
    clear_notice_row();
  }
  show_trouble(trouble);
  return 0;
}

void recalculate_copy(int copy_index) { show_trouble(recalculate(copy_index)); }

void show_return_summary() {
  const ReturnResult result = return_result();
  clear_window(0, kNoticeRow, 1, kNoticeRow, kSummaryEnd);
  g_ui.current_attr = g_attrs.message;
  char number[16];
  put_text(kNoticeRow, 4, "TAX = ");
  format_number(result.total_tax, number, 10, 2);
  put_text(kNoticeRow, 15, number);
  if (result.overpayment > 0) {
    put_text(kNoticeRow, 25, "  OVERPAID = ");
    format_number(result.overpayment, number, 10, 2);
    put_text(kNoticeRow, 38, number);
  } else {
    put_text(kNoticeRow, 25, "  BALANCE DUE = ");
    format_number(result.balance_due, number, 10, 2);
    put_text(kNoticeRow, 41, number);
  }
}
