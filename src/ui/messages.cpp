// The numbered message table and its display on row 24, the status texts of
// work in progress, and the yes/no question box.
#include "ui/messages.h"

#include <cstring>

#include "money/money.h"
#include "store/catalog.h"
#include "store/forms.h"
#include "ui/menus.h"
#include "ui/screen.h"

namespace {

constexpr int kMessageRow = 24;
constexpr int kMessageColumn = 3;
constexpr int kMessageAreaEnd = 53;
constexpr int kStatusLineEnd = 79;
constexpr uint8_t kBlinkBit = 0x80;

constexpr int kQuestionPage = 6;
constexpr int kQuestionMax = 80;
constexpr int kBoxTop = 9;
constexpr int kBoxBottom = 13;

// First character: the beep digit ("0" = no beep). The rest is shown.
const char* const kMessages[kMessageCount] = {
    "2Program disk not in B: or not installed",
    "1Invalid drive for temp work file",
    "1Invalid value",
    "1Not enough temp work space",
    "2Not enough memory",
    "1Diskette error (probably full)",
    "1Invalid filename",
    "1Drive for temp work disk not ready",
    "1TO drive cannot be same as FROM drive",
    "1Can't delete main form",
    "1Disk drive error",
    "1Can't write tax return to disk",
    "1First load a tax return into memory",
    "1No tax returns found on data drive/path",
    "2Printer not ready. Correct and press any key.",
    "1No supporting detail for this line",
    "1Can't support any more forms",
    "1Quillex federal program not found",
    "1Can't change control codes on HP printer",
    "1Error with temp storage file",
    "1Can't chain any more forms to this form",
    "1Not filing joint return",
    "1Max number of copies in use",
    "2Must start a new return from the main menu",
    "1Drive and/or path invalid.",
    "2Must access this form using F6 on specific line",
    "1Max number of returns listed",
    "1Supporting form cannot attach to this tax return",
    "1Error loading tax return",
    "1Entry not permitted. Supporting form present.",
    "2Form not available in this Quillex version.",
    "2Bad date format. Enter as MM-DD-YY (04-15-94)",
    "1Can't find print driver (.DRV)",
    "1Not enough memory to convert w/i Quillex.",
    "1Conversion program not found.",
    "2Date must be 01-01-93 or later",
    "2Date must be 01-01-94 or later",
    "1Can't open tax file",
    "",
    "1Can't create tax file",
    "1Print file for form not found",
    "1Formlith Software not installed",
    "1Calculator result exceeds Quillex limits",
    "1Letter must first be created",
    "1Not enough memory to link to the forms service",
    "1Electronic Filing not installed",
    "1Forms service not installed",
    "",
    "1Form 1040PC not installed",
    "0Updating DCNs...",
    "1Help file must be installed on hard drive",
    "1Help not available for this topic",
    " ",
    "1Laser mode needs an HP LaserJet or DeskJet printer",
    "1Return in use at another station",
    "1Return on disk changed since it was loaded",
};

// The question shown by the first record of the question page; it must
// outlive the call because the record keeps pointing at it.
char g_question_text[kQuestionMax + 1];

void clear_message_area(int last_column) {
  g_ui.current_attr = g_attrs.clear;
  clear_window(0, kMessageRow, 1, kMessageRow, last_column);
}

// Points the question page's first record at the question, centred on
// column 40. A page without records shows the box and the keys only.
void place_question(int length) {
  int first = g_catalog[kMenuForm].page_first_record[kQuestionPage];
  int after = g_catalog[kMenuForm].page_first_record[kQuestionPage + 1];
  if (first >= after || first >= kMaxRecords) return;
  ScreenRecord& record = g_menu_tables.records[first];
  record.text = g_question_text;
  record.column = static_cast<uint8_t>(40 - length / 2);
}

}  // namespace

const char* message_entry(MessageCode code) {
  if (code >= kMessageCount) return "";
  return kMessages[code];
}

void show_message(MessageCode code) {
  const char* entry = message_entry(code);
  clear_message_area(kMessageAreaEnd);
  g_ui.current_attr = g_attrs.message;
  if (entry[0] != 0) put_text(kMessageRow, kMessageColumn, entry + 1);
  if (entry[0] != '0') beep();
  g_ui.message_pending = 1;
}

void add_to_message(MessageCode code, const char* text) {
  const char* entry = message_entry(code);
  int column = kMessageColumn + (entry[0] != 0 ? static_cast<int>(std::strlen(entry + 1)) + 1 : 0);
  g_ui.current_attr = g_attrs.message;
  put_text(kMessageRow, column, text);
  int end = column + static_cast<int>(std::strlen(text));
  set_cursor(kMessageRow, end > 80 ? 80 : end);
}

void show_notice(const char* text) {
  char shown[kNoticeMax + 1];
  copy_text(shown, text ? text : "", kNoticeMax);
  clear_message_area(kMessageAreaEnd);
  g_ui.current_attr = g_attrs.message;
  put_text(kMessageRow, kMessageColumn, shown);
  g_ui.message_pending = 1;
}

void show_store_trouble() {
  MessageCode trouble = g_work_file.trouble;
  g_work_file.trouble = 0;
  if (trouble != 0) show_message(trouble);
}

void show_status(const char* text) {
  if (g_ui.message_pending) return;
  g_ui.current_attr = static_cast<uint8_t>(g_attrs.message ^ kBlinkBit);
  put_text(kMessageRow, kMessageColumn, text);
}

void clear_status() {
  if (g_ui.message_pending) return;
  clear_message_area(kStatusLineEnd);
}

int ask_yes_no(const char* question) {
  copy_text(g_question_text, question ? question : "", kQuestionMax);
  int length = static_cast<int>(std::strlen(g_question_text));
  place_question(length);
  draw_box(kBoxTop, 38 - length / 2, kBoxBottom, 42 + length / 2);

  reset_key_bar();
  set_key_label(kKeyF9, kLabelYes);
  set_key_label(kKeyF10, kLabelNo);
  g_ui.page_keys_move = 0;
  draw_key_bar();

  select_form(kMenuForm);
  g_ui.current_attr = g_attrs.menu;
  draw_screen(kMenuForm, kQuestionPage, 1);
  g_menu_position = 0;

  // The answer is read key by key rather than as a menu choice: a menu
  // returns only its items' keys, Esc and F10, so F9 and the warning beep
  // for any other key could never happen there.
  wait_key();
  KeyCode key = read_key();
  switch (key) {
    case 'Y':
    case 'y':
    case kKeyF9:
      return 1;
    case 'N':
    case 'n':
    case kKeyEsc:
    case kKeyF10:
      return 0;
    default:
      beep();
      return 0;
  }
}
