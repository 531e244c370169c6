// A return in memory for the tests of copies, the calculator and the
// recalculation driver: a long resident return on the shipped catalogue,
// forms and menu screens in a scratch directory, the work file, and a
// scripted keyboard.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "calc/lines.h"
#include "editor/copies.h"
#include "editor/editor_state.h"
#include "files/return_identity.h"
#include "form_lines.h"
#include "money/money.h"
#include "platform/console.h"
#include "settings/settings.h"
#include "store/catalog.h"
#include "store/copies.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/result_cells.h"
#include "store/return_in_memory.h"
#include "store/store_fixture.h"
#include "support/fake_console.h"
#include "support/started_program.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace return_test {

// The scripted keyboard under the names these tests use; once the keys run
// out every read gives Esc, which leaves every list and dialog here.
inline std::deque<KeyCode>& g_keys = g_fake_console.keys;
inline std::vector<std::string>& g_messages_seen = g_fake_console.messages_seen;
inline uint16_t& g_shift = g_fake_console.shift;
inline std::vector<uint16_t>& g_shift_while_reading = g_fake_console.shift_while_reading;

inline void type(std::initializer_list<KeyCode> keys) { add_keys(keys); }
inline void type_text(const std::string& text) { add_text(text); }

// Lines of the shipped long resident return used here.
constexpr int kStatementLines[3] = {line::f1::income_line_1, line::f1::income_line_2,
                                    line::f1::income_line_3};
constexpr int kPlainLine = line::f1::taxpayer_first_name;        // no supporting form
constexpr int kOtherIncomeLine = line::f1::other_income_schedule;  // form 18, a one-character line
constexpr int kSummaryLine = line::f1::other_credits;              // form 5
constexpr int kCityLine = line::f1::nyc_earnings_tax;              // form 12
constexpr int kYonkersLine = line::f1::yonkers_earnings_tax;       // form 13
constexpr int kPaymentsLine = line::f1::estimated_payments;        // form 14

class ReturnFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    install_fake_console();
    ASSERT_EQ(copy_program_files(dir_.host_root(), {kCatalogFileName, kDefinitionsFileName, "NYSCRN1.S93"}), 1);
    g_return.store.resident_definition = -1;
    g_return.active = ActiveForm{};
    ASSERT_EQ(start_form_store(), 1);
    g_return.store.program_disk_on_b = 0;
    std::strcpy(g_return.store.screens_file_name, "NYSCRN1.S93");
    std::strcpy(g_return.work_file.path, dir_.dos("TEMP!.S93").c_str());
    g_return.work_file.file = nullptr;
    g_return.work_file.mode = 1;
    std::strcpy(g_return.work_file.temp_dir, "C:\\");
    g_money_settings.rounding = 'N';
    g_settings.auto_advance = 'N';
    set_default_attributes('C');
    reset_console_screen();
    g_ui.message_pending = 0;

    g_return.copies = CopyTable{};
    CopyEntry& main_entry = g_return.copies.entries[0];
    main_entry.form = 1;
    main_entry.copy_number = 1;
    std::memcpy(main_entry.line_label, "   ", 4);
    std::memset(main_entry.description, ' ', 20);
    main_entry.work_file_position = -1;
    ASSERT_EQ(load_form(1), 1);
    init_form_data(1);
    select_copy(1, 0);
    clear_result_cells(&g_return.results);
    g_editor = EditorState{0};
    g_return_id.saved = 1;
    std::memcpy(g_return_id.name, "SMITH   ", 9);
    reset_copies_list_position();
  }
  void TearDown() override {
    if (g_return.work_file.file) dos_close(g_return.work_file.file);
    g_return.work_file.file = nullptr;
    g_return.store.resident_definition = -1;
    remove_fake_console();
  }

  // As the editor does on entering a copy: a form none of whose copies is
  // resident yet starts from empty values.
  static void make_resident(int copy) {
    int form = g_return.copies.entries[copy].form;
    ASSERT_EQ(load_form(form), 1);
    if (form > 3 && g_return.catalog[form].resident_copy == 0) init_form_data(form);
    ASSERT_EQ(select_copy(form, copy), 1);
  }
  // F6 on the line of the copy.
  static int support_of(int copy, int line) {
    make_resident(copy);
    return open_line_support(copy, line);
  }
  // A main-form line of the shipped long form, by its index.
  static LineRef main_line(int line) {
    const int16_t* slots = g_fixed_layouts.slots[1];
    return LineRef{1, static_cast<uint8_t>(line), slots ? slots[line] : int16_t{-1}, kKindDollar, 11};
  }
  static Amount main_amount(int line) { return line_amount(main_line(line)); }
  static void set_main_amount(int line, Amount value) { set_line_amount(main_line(line), value); }
  // A row of a statement copy, made resident first.
  static void set_statement_row(int copy, const LineRef& description, const char* text, const LineRef& amount,
                                Amount value) {
    make_resident(copy);
    set_line_text(description, text);
    set_line_amount(amount, value);
  }
  static std::string statement_description(int copy) {
    make_resident(copy);
    return trimmed(line_text(ref::f17::statement_description));
  }

  ScratchDirectory dir_;
};

}  // namespace return_test
