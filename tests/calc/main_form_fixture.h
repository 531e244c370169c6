// A return started on a main form over the real compiled definitions, in a
// fresh copy of the program directory, for the main-form calculation tests.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "calc/lines.h"
#include "money/money.h"
#include "platform/dosfs.h"
#include "store/catalog.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/result_cells.h"
#include "store/return_in_memory.h"
#include "support/started_program.h"

class MainFormTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    program_ = std::make_unique<StartedProgram>();
    ASSERT_EQ(program_->ready(), 1);
  }
  static void TearDownTestSuite() { program_.reset(); }

  // An empty return on the main form, as a new return starts.
  void start_return(int main_form) {
    for (int form = 1; form < kFormCount; ++form) {
      FormEntry& entry = g_return.catalog[form];
      entry.copy_count = 0;
      entry.first_copy = 0;
      entry.last_copy = 0;
      entry.resident_copy = 0;
    }
    std::memset(&g_return.copies, 0, sizeof g_return.copies);
    std::memset(g_return.store.form_flags, 0, sizeof g_return.store.form_flags);
    g_return.active.page_holder = 0;
    g_return.store.resident_definition = -1;
    clear_result_cells(&g_return.results);
    g_money_settings.rounding = 'N';
    load_form(main_form);
    init_form_data(main_form);
    CopyEntry& main = g_return.copies.entries[0];
    main.form = static_cast<uint8_t>(main_form);
    main.copy_number = 1;
    main.next_copy = 0;
    main.work_file_position = -1;
    std::memcpy(main.line_label, "   ", 4);
  }

  // A supporting form's copy as the return would hold it, for the routines
  // that run only when the return holds the form.
  static void hold_form(int form) {
    int index = ++g_return.copies.last_copy;
    CopyEntry& entry = g_return.copies.entries[index];
    entry = CopyEntry{};
    entry.form = static_cast<uint8_t>(form);
    entry.copy_number = 1;
    entry.parent_form = static_cast<uint8_t>(g_return.copies.entries[0].form);
    entry.parent_copy = 1;
    entry.next_copy = static_cast<uint8_t>(index);
    entry.chain_depth = 1;
    entry.work_file_position = -1;
    FormEntry& catalog = g_return.catalog[form];
    catalog.copy_count = 1;
    catalog.first_copy = catalog.last_copy = catalog.resident_copy = static_cast<uint8_t>(index);
    init_form_data(form);
    load_form(g_return.copies.entries[0].form);
  }

  static void set_flags(const LineRef& line, uint8_t flags) {
    if (line.form <= 3)
      g_return.store.main_flags[line.index] = flags;
    else
      g_return.store.form_flags[line.form][line.index] = flags;
  }

 private:
  static inline std::unique_ptr<StartedProgram> program_;
};
