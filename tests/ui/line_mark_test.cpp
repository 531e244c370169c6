// The mark beside a line as the store reads it with no screen (line_mark)
// against what the form editor draws there: for every line of every shipped
// form, with its flags clear, overridden and holding a copy.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/console.h"
#include "store/catalog.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/line_typing.h"
#include "store/return_in_memory.h"
#include "support/started_program.h"
#include "ui/menus.h"
#include "ui/screen.h"

namespace {

class LineMark : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    program_ = std::make_unique<StartedProgram>();
    ASSERT_EQ(program_->ready(), 1);
  }
  static void TearDownTestSuite() { program_.reset(); }
  static inline std::unique_ptr<StartedProgram> program_;
};

TEST_F(LineMark, EqualsTheDrawnMarkOnEveryLineOfEveryShippedForm) {
  struct Flags {
    uint8_t value;
    const char* name;
  };
  const Flags kFlagCases[] = {{0, "clear"}, {kLineOverride, "override"}, {1, "copy"}};
  int compared = 0;
  int computed_marks = 0;
  for (int form = 0; form < kFormCount; ++form) {
    if (g_return.catalog[form].definition_offset == 0) continue;
    ASSERT_EQ(load_form(form), 1) << "form " << form;
    if (form > 3) init_form_data(form);
    ASSERT_EQ(select_form(form), form);
    int lines = g_return.catalog[form].last_line + 1;
    if (lines > kMaxLines) lines = kMaxLines;
    uint8_t kept[kMaxLines];
    std::memcpy(kept, g_return.active.line_flags, static_cast<size_t>(lines));
    for (int page = 1; page <= g_return.catalog[form].page_count && page <= kMaxPages; ++page) {
      for (const Flags& flags : kFlagCases) {
        for (int m = 0; m < lines; ++m)
          if (page_of_line(form, m) == page) g_return.active.line_flags[m] = flags.value;
        reset_console_screen();
        draw_screen(form, page, 1);
        for (int m = 0; m < lines; ++m) {
          const LineRecord& line = g_return.active.lines[m];
          if (page_of_line(form, m) != page || line.column <= 3) continue;
          uint8_t drawn = read_char_at(line.row, line.column - 3);
          EXPECT_EQ(line_mark(form, m), drawn)
              << "form " << form << " line " << m << " page " << page << " flags " << flags.name;
          ++compared;
          if (flags.value == 0 && drawn == 'C') ++computed_marks;
        }
      }
      std::memcpy(g_return.active.line_flags, kept, static_cast<size_t>(lines));
    }
  }
  // The walk reached the forms' lines, and among them the computed ones.
  EXPECT_GT(compared, 1000);
  EXPECT_GT(computed_marks, 10);
}

}  // namespace
