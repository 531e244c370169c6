// The numbered messages' display on row 24, the status texts of work in
// progress, and the yes/no question box.
#include "ui/messages.h"

#include <cstring>

#include "money/money.h"
#include "store/catalog.h"
#include "store/forms.h"
#include "store/return_in_memory.h"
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
  int first = g_return.catalog[kMenuForm].page_first_record[kQuestionPage];
  int after = g_return.catalog[kMenuForm].page_first_record[kQuestionPage + 1];
  if (first >= after || first >= kMaxRecords) return;
  ScreenRecord& record = g_return.menu_tables.records[first];
  record.text = g_question_text;
  record.column = static_cast<uint8_t>(40 - length / 2);
}

}  // namespace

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
  MessageCode trouble = g_return.work_file.trouble;
  g_return.work_file.trouble = 0;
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
