// The form editor driven through the scripted runner: a new return on each
// main form, typing into every kind of line, page and line movement, the
// override key, the editor menu and the tax summary, the quit question and
// its answers, the unwinding of nested editors by Alt-Q, supporting forms
// and statements reached by F6, and a return saved over with each answer
// to the overwrite question and loaded back from the list, as zi93-ret
// shows the file.
//
// Where the keys must reach a particular line, the test reads the compiled
// definitions itself (the same files the program uses) to find the line's
// page and place, so that the forms' layouts can change under it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/form_editor.h"
#include "form_lines.h"
#include "forms/computed_lines.h"
#include "money/money.h"
#include "platform/console.h"
#include "platform/dosfs.h"
#include "settings/settings.h"
#include "store/catalog.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/return_in_memory.h"
#include "support/commands.h"
#include "support/started_program.h"
#include "ui/entry.h"
#include "ui/menus.h"
#include "ui/screen.h"

namespace {

struct LineInfo {
  int index;
  int page;
  int row;
  int column;
  int width;
  char kind;          // kind letter
  bool input;
  std::string label;  // "" = none
  int support;
  char marker;        // the character three columns left of the field
  bool computed;      // a main-form line that the calculation fills
  int steps;          // Enter presses from the page's first input line
  bool reachable;     // those presses pass lines whose empty value is accepted
  bool passable;      // its own empty value is accepted
};

struct Layout {
  std::string title;
  int pages = 0;
  std::vector<LineInfo> lines;
};

// The labels that ask for a check or a display format.
bool is_special_label(const std::string& label) {
  static const char* const kSpecial[] = {"EE", "YSJ", "mm", "dd", "MDY", "X", "SorD", "SSN", "DT1",
                                         "DT2", "1-2", "1-3", "1-4", "1-5", "1-6", "1-7", "UP",
                                         "PH", "EID"};
  for (const char* s : kSpecial)
    if (label == s) return true;
  return false;
}

// The main form's layout as a new return has it, read in this process from
// the program directory's files.
const Layout& layout_of(int form) {
  static std::map<int, Layout> cache;
  auto found = cache.find(form);
  if (found != cache.end()) return found->second;
  static std::unique_ptr<StartedProgram> program;
  if (!program) {
    program = std::make_unique<StartedProgram>();
    EXPECT_EQ(program->ready(), 1);
  }
  Layout layout;
  g_return.copies.entries[0] = CopyEntry{};
  g_return.copies.entries[0].form = static_cast<uint8_t>(form);
  g_return.copies.last_copy = 0;
  EXPECT_EQ(load_form(form), 1);
  init_form_data(form);
  select_form(form);
  layout.title = g_return.catalog[form].title;
  layout.pages = g_return.catalog[form].page_count;
  for (int page = 1; page <= layout.pages; ++page) {
    reset_console_screen();
    draw_screen(form, page, 1);
    int first = first_input_line(form, page);
    int steps = 0;
    bool passable = true;
    for (int m = first; page_of_line(form, m) == page;) {
      const LineRecord& record = g_return.form_tables.lines[m];
      LineInfo info;
      info.index = m;
      info.page = page;
      info.row = record.row;
      info.column = record.column;
      info.width = record.width;
      info.kind = kind_letter(record.kind);
      info.input = (record.kind & kKindNotInput) == 0;
      info.label = record.label ? record.label : "";
      info.support = record.support_form;
      info.marker = record.column > 3 ? static_cast<char>(g_screen.cells[record.row - 1][record.column - 4].ch) : ' ';
      info.computed = main_form_computed(form, m);
      info.steps = steps;
      info.reachable = passable;
      info.passable = validate_line(form, m) == 1;
      layout.lines.push_back(info);
      passable = passable && info.passable;
      int next = next_input_line(form, page, m);
      if (next <= m) break;
      m = next;
      ++steps;
    }
  }
  g_ui.message_pending = 0;
  return cache.emplace(form, layout).first->second;
}

std::string page_key(int page) {
  static const char* const kKeys[] = {"", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-", "="};
  return std::string("<A-") + kKeys[page] + ">";
}

// Keys from anywhere in the editor to the line.
std::string keys_to(const LineInfo& line) {
  std::string keys = page_key(line.page);
  for (int i = 0; i < line.steps; ++i) keys += "<Enter>";
  return keys;
}

// The return menu's key that starts a new return on the form.
std::string new_return(int form) {
  static const char* const kKeys[] = {"", "1", "A", "N"};
  return kKeys[form];
}

ScenarioResult run_editor(const ProgramDirectory& dir, int form, const std::string& keys) {
  return run_scenario(dir, new_return(form) + keys, {"--arg", "1"});
}

std::string page_status(int page, int pages) {
  char text[32];
  std::snprintf(text, sizeof text, "PG %2d of %2d", page, pages);
  return text;
}

// The first input line of the kind that the test can reach and type into
// freely: no check, no supporting form, not computed, and wide enough.
const LineInfo* plain_line(int form, char kind, int min_width = 1) {
  for (const LineInfo& line : layout_of(form).lines)
    if (line.input && line.reachable && line.kind == kind && line.width >= min_width &&
        !is_special_label(line.label) && line.support == 0 && !line.computed)
      return &line;
  return nullptr;
}

const LineInfo* line_with(int form, bool (*wanted)(const LineInfo&)) {
  for (const LineInfo& line : layout_of(form).lines)
    if (line.input && line.reachable && wanted(line)) return &line;
  return nullptr;
}

TEST(NewReturn, EachMainFormOpensOnItsFirstPageWithTheEditorsKeys) {
  for (int form = 1; form <= 3; ++form) {
    SCOPED_TRACE(form);
    const Layout& layout = layout_of(form);
    ProgramDirectory dir;
    ScenarioResult r = run_editor(dir, form, "");
    ASSERT_EQ(r.ending, "waiting") << r.output;
    const ScreenDump& screen = r.last();
    int title_column = (80 - static_cast<int>(layout.title.size())) / 2;
    EXPECT_EQ(screen.text(1, title_column, static_cast<int>(layout.title.size())), layout.title);
    EXPECT_EQ(screen.text(1, 55, 10), "[        ]");
    EXPECT_EQ(screen.text(24, 69, 11), page_status(1, layout.pages));
    EXPECT_EQ(screen.text(25, 1, 80), "F1 Help F2 Save F3Prime F4RecalcF5 Menu F6 Supp F7Print F8Forms F9OvrideF0Return");
    const LineInfo& first = layout.lines.front();
    EXPECT_EQ(screen.cursor_row, first.row);
    EXPECT_EQ(screen.cursor_col, first.column);
    EXPECT_TRUE(screen.cursor_on);
  }
}

TEST(NewReturn, LeavingAnUntouchedReturnAsksNothing) {
  ProgramDirectory dir;
  ScenarioResult r = run_editor(dir, 1, "<F10>");
  ASSERT_EQ(r.ending, "waiting") << r.output;
  EXPECT_TRUE(r.last().contains("MAIN MENU")) << r.output;
  EXPECT_FALSE(r.last().contains(kQuitQuestion));
}

TEST(Typing, EveryKindOfLineKeepsAndShowsWhatWasTyped) {
  // One line of each kind; the one-character lines of the main forms all
  // carry a check, so a check box stands for them (its check makes "x" "X").
  struct Typed {
    char kind;
    const char* label;  // null = a line without a check
    const char* keys;
  } const kTyped[] = {{'A', nullptr, "Quill"}, {'B', "X", "x"},       {'Y', nullptr, "y"},
                      {'I', nullptr, "42"},    {'N', nullptr, "1234"}, {'$', nullptr, "1234.5"},
                      {'%', nullptr, "12.5"},  {'Z', nullptr, "77"},   {'@', nullptr, "3.25"},
                      {'X', nullptr, "1234"}};
  for (int form = 1; form <= 3; ++form) {
    SCOPED_TRACE(form);
    std::string keys;
    struct Expected {
      const LineInfo* line;
      std::string shown;
    };
    std::vector<Expected> expected;
    for (const Typed& t : kTyped) {
      bool amount = std::strchr("N$%Z@X", t.kind) != nullptr;
      int length = static_cast<int>(std::strlen(t.keys));
      // A field filled to its last place moves on by itself, so the line
      // after it must take its empty value.
      const std::vector<LineInfo>& lines = layout_of(form).lines;
      const LineInfo* line = nullptr;
      for (size_t i = 0; i < lines.size() && !line; ++i) {
        const LineInfo& l = lines[i];
        bool wanted = t.label ? l.label == t.label && l.support == 0
                              : !is_special_label(l.label) && l.support == 0 && !l.computed &&
                                    l.width >= (amount ? 8 : length);
        bool moves_on = length >= l.width;
        if (l.input && l.reachable && l.kind == t.kind && wanted &&
            (!moves_on || (i + 1 < lines.size() && lines[i + 1].passable)))
          line = &l;
      }
      if (!line) continue;
      keys += keys_to(*line) + t.keys + (length < line->width ? "<Enter>" : "");
      char shown[kEditBufferSize];
      char text[kEditBufferSize];
      std::snprintf(text, sizeof text, "%*s", line->width, t.keys);
      switch (t.kind) {
        case 'A':
          std::snprintf(shown, sizeof shown, "%-*s", line->width, t.keys);
          break;
        case 'B':
        case 'Y':
          std::snprintf(shown, sizeof shown, "%c", t.keys[0] - 'a' + 'A');
          break;
        case 'I':
          format_integer(std::atoi(t.keys), shown, line->width);
          break;
        case 'N':
          format_number(parse_number(text, 'N'), shown, line->width, 0);
          break;
        case 'X':
          normalise_amount_text(text, 'X');
          format_whole_dollars(parse_number(text, 'X'), shown, line->width);
          break;
        default:
          normalise_amount_text(text, t.kind);
          format_number(parse_number(text, t.kind), shown, line->width, 2);
          break;
      }
      expected.push_back({line, shown});
    }
    ASSERT_GE(expected.size(), 5u) << "the form has few kinds of line";
    for (const Expected& e : expected) keys += page_key(e.line->page) + "<dump>";
    ProgramDirectory dir;
    ScenarioResult r = run_editor(dir, form, keys);
    ASSERT_EQ(r.dumps.size(), expected.size() + 1) << r.output;
    for (size_t i = 0; i < expected.size(); ++i) {
      const LineInfo& line = *expected[i].line;
      SCOPED_TRACE(std::string("kind ") + line.kind + " line " + std::to_string(line.index));
      int width = line.kind == 'B' || line.kind == 'Y' ? 1 : line.width;
      EXPECT_EQ(r.dumps[i].text(line.row, line.column, width), expected[i].shown);
      EXPECT_FALSE(r.dumps[i].contains("Invalid value"));
    }
  }
}

TEST(Pages, PgUpAndPgDnWrapRoundAndAltDigitsStopAtTheLastPage) {
  const Layout& layout = layout_of(1);
  ASSERT_GE(layout.pages, 2);
  ProgramDirectory dir;
  ScenarioResult r = run_editor(dir, 1, "<PgUp><dump><PgDn><dump><PgDn><dump><A-2><dump><A-=><dump>");
  ASSERT_GE(r.dumps.size(), 5u) << r.output;
  EXPECT_EQ(r.dumps[0].text(24, 69, 11), page_status(layout.pages, layout.pages));
  EXPECT_EQ(r.dumps[1].text(24, 69, 11), page_status(1, layout.pages));
  EXPECT_EQ(r.dumps[2].text(24, 69, 11), page_status(2, layout.pages));
  EXPECT_EQ(r.dumps[3].text(24, 69, 11), page_status(2, layout.pages));
  EXPECT_EQ(r.dumps[4].text(24, 69, 11), page_status(layout.pages < 12 ? layout.pages : 12, layout.pages));
  // Each page change puts the cursor on the page's first input line.
  for (const LineInfo& line : layout.lines) {
    if (line.page == layout.pages && line.steps == 0) {
      EXPECT_EQ(r.dumps[0].cursor_row, line.row);
      EXPECT_EQ(r.dumps[0].cursor_col, line.column);
    }
  }
}

TEST(Lines, TabOnAPagesLastLineWrapsToTheFirstLineOfThatPage) {
  const Layout& layout = layout_of(1);
  // A page whose last input line takes Tab as a movement key (not a wide
  // text field) and is reachable.
  const LineInfo* last = nullptr;
  const LineInfo* first = nullptr;
  for (int page = 1; page <= layout.pages && !last; ++page) {
    const LineInfo* page_first = nullptr;
    const LineInfo* page_last = nullptr;
    bool all_reachable = true;
    for (const LineInfo& line : layout.lines) {
      if (line.page != page) continue;
      if (!page_first) page_first = &line;
      page_last = &line;
      all_reachable = all_reachable && line.reachable;
    }
    if (page_last && page_last != page_first && all_reachable && page_last->width < kWideFieldWidth &&
        page_last->steps > 0) {
      last = page_last;
      first = page_first;
    }
  }
  ASSERT_NE(last, nullptr);
  ProgramDirectory dir;
  ScenarioResult r = run_editor(dir, 1, page_key(last->page) + "<End><dump><Tab><dump><S-Tab><dump>");
  ASSERT_GE(r.dumps.size(), 3u) << r.output;
  EXPECT_EQ(r.dumps[0].cursor_row, last->row);
  EXPECT_EQ(r.dumps[0].cursor_col, last->column);
  EXPECT_EQ(r.dumps[1].cursor_row, first->row);
  EXPECT_EQ(r.dumps[1].cursor_col, first->column);
  EXPECT_EQ(r.dumps[1].text(24, 69, 11), page_status(last->page, layout.pages));
  EXPECT_EQ(r.dumps[2].cursor_row, last->row);
  EXPECT_EQ(r.dumps[2].cursor_col, last->column);
}

TEST(Lines, ARefusedValueKeepsTheCursorOnItsLineButHelpIsStillReached) {
  const LineInfo* date = line_with(1, [](const LineInfo& l) { return l.label == "MDY" && l.kind == 'A'; });
  ASSERT_NE(date, nullptr);
  ProgramDirectory dir;
  ScenarioResult r = run_editor(dir, 1, keys_to(*date) + "133193<Enter><dump><F1><dump><Esc><dump>");
  ASSERT_GE(r.dumps.size(), 3u) << r.output;
  EXPECT_EQ(r.dumps[0].text(24, 3, 45), "Bad date format. Enter as MM-DD-YY (04-15-94)");
  EXPECT_EQ(r.dumps[0].cursor_row, date->row);
  EXPECT_EQ(r.dumps[0].cursor_col, date->column);
  // F1 ends the entry without the check: no second refusal, no beep, and
  // the help menu comes up; leaving it finds the cursor on the line again.
  EXPECT_EQ(r.dumps[1].beeps, r.dumps[0].beeps);
  EXPECT_TRUE(r.dumps[1].contains("Help for this form")) << r.output;
  EXPECT_EQ(r.dumps[2].cursor_row, date->row);
  EXPECT_EQ(r.dumps[2].cursor_col, date->column);
}

TEST(Override, F9TogglesTheMarkOfAComputedLineAndLeavesOtherLinesAlone) {
  const LineInfo* computed = line_with(1, [](const LineInfo& l) { return l.marker == 'C'; });
  ASSERT_NE(computed, nullptr);
  const LineInfo* plain = nullptr;
  for (const LineInfo& line : layout_of(1).lines)
    if (!plain && line.page == computed->page && line.input && line.reachable && !line.computed)
      plain = &line;
  ASSERT_NE(plain, nullptr);
  ProgramDirectory dir;
  ScenarioResult r = run_scenario(
      dir, "1" + keys_to(*computed) + "<F9><dump><F4><dump><F9><dump>" + keys_to(*plain) + "<F9><dump>",
      {"--arg", "1", "--attrs"});
  ASSERT_GE(r.dumps.size(), 4u) << r.output;
  int row = computed->row, column = computed->column - 3;
  EXPECT_EQ(r.dumps[0].text(row, column, 1), "O");
  EXPECT_EQ(r.dumps[0].attr(row, column), g_attrs.emphasis);
  EXPECT_EQ(r.dumps[1].text(row, column, 1), "O");  // the override stays through a recalculation
  EXPECT_EQ(r.dumps[2].text(row, column, 1), "C");
  EXPECT_EQ(r.dumps[3].text(plain->row, plain->column - 3, 1), std::string(1, plain->marker));
  EXPECT_EQ(r.dumps[3].text(row, column, 1), "C");
}

// Line 46 of IT-201 (the New York AGI carried to the tax computation) is
// filled by the calculation whatever its override bit says, so it carries
// no "C" and F9 there recalculates as F4 does: a value typed over it gives
// way to the computed one, and no "O" appears. Line 47 (the deduction)
// keeps an override.
TEST(Override, F9OnALineWhoseCalculationIgnoresOverridesActsAsF4) {
  const LineInfo* wages = line_with(1, [](const LineInfo& l) { return l.label == "1" && l.kind == '$'; });
  const LineInfo* line46 = line_with(1, [](const LineInfo& l) { return l.index == line::f1::ny_agi_again; });
  const LineInfo* line47 = line_with(1, [](const LineInfo& l) { return l.index == line::f1::deduction; });
  ASSERT_NE(wages, nullptr);
  ASSERT_NE(line46, nullptr);
  ASSERT_NE(line47, nullptr);
  EXPECT_EQ(line46->marker, ' ');
  EXPECT_EQ(line47->marker, 'C');
  ProgramDirectory dir;
  ScenarioResult r = run_editor(dir, 1,
                                keys_to(*wages) + "30000<Enter>" + keys_to(*line46) + "999<F9><dump><F4><dump>" +
                                    keys_to(*line47) + "1234<F9><dump><F4><dump>");
  ASSERT_GE(r.dumps.size(), 4u) << r.output;
  auto field = [&](const ScreenDump& d, const LineInfo* l) { return d.text(l->row, l->column, l->width); };
  for (int i : {0, 1}) {
    const ScreenDump& d = r.dumps[static_cast<size_t>(i)];
    EXPECT_EQ(d.text(line46->row, line46->column - 3, 1), " ") << r.output;
    EXPECT_EQ(field(d, line46), "   30000.00") << r.output;
  }
  for (int i : {2, 3}) {
    const ScreenDump& d = r.dumps[static_cast<size_t>(i)];
    EXPECT_EQ(d.text(line47->row, line47->column - 3, 1), "O") << r.output;
    EXPECT_EQ(field(d, line47), "    1234.00") << r.output;
  }
}

TEST(EditorMenu, ShowsItsChoicesAndClosesWithEsc) {
  ProgramDirectory dir;
  ScenarioResult r = run_editor(dir, 1, "<F5><dump><Esc><dump><F5>x<dump>");
  ASSERT_GE(r.dumps.size(), 3u) << r.output;
  EXPECT_TRUE(r.dumps[0].contains("EDITOR MENU"));
  EXPECT_EQ(r.dumps[0].text(25, 73, 8), "F0Return");
  EXPECT_EQ(r.dumps[0].text(25, 1, 8), "F1      ");
  EXPECT_FALSE(r.dumps[1].contains("EDITOR MENU"));
  EXPECT_EQ(r.dumps[1].text(25, 1, 8), "F1 Help ");
  EXPECT_TRUE(r.dumps[2].contains("EDITOR MENU"));  // a key of no item is ignored
}

TEST(TaxSummary, AltTAndTheMenuShowTheFiguresOfTheEntriesAsTyped) {
  const LineInfo* wages = line_with(1, [](const LineInfo& l) { return l.label == "1" && l.kind == '$'; });
  ASSERT_NE(wages, nullptr);
  for (const char* keys : {"<A-t>", "<F5>6"}) {
    SCOPED_TRACE(keys);
    ProgramDirectory dir;
    // The summary follows a value typed just before it, without a redraw.
    ScenarioResult r = run_editor(dir, 1, keys_to(*wages) + "30000<Enter>" + keys + "<dump><Down><dump>");
    ASSERT_GE(r.dumps.size(), 2u) << r.output;
    EXPECT_TRUE(r.dumps[0].contains("TAX SUMMARY")) << r.output;
    EXPECT_TRUE(r.dumps[0].contains("Federal adjusted gross income         30000.00")) << r.output;
    EXPECT_TRUE(r.dumps[0].contains("New York adjusted gross income        30000.00")) << r.output;
    EXPECT_FALSE(r.dumps[1].contains("TAX SUMMARY"));
    EXPECT_EQ(r.dumps[1].text(24, 69, 11), page_status(wages->page, layout_of(1).pages));
  }
}

// Typing a value makes the return unsaved.
std::string change_something(int form) {
  const LineInfo* line = plain_line(form, 'A', 3);
  return keys_to(*line) + "Zed<Enter>";
}

TEST(Quit, YesLeavesTheReturnInMemoryForResume) {
  ProgramDirectory dir;
  const LineInfo* line = plain_line(1, 'A', 3);
  ScenarioResult r = run_editor(dir, 1, change_something(1) + "<F10><dump>y<dump>13" + page_key(line->page) + "<dump>");
  ASSERT_GE(r.dumps.size(), 3u) << r.output;
  EXPECT_TRUE(r.dumps[0].contains(kQuitQuestion));
  EXPECT_TRUE(r.dumps[1].contains("MAIN MENU"));
  EXPECT_EQ(r.dumps[2].text(line->row, line->column, 3), "Zed");
}

TEST(Quit, NoOpensTheSaveAndAnAbandonedSaveStaysInTheEditor) {
  ProgramDirectory dir;
  ScenarioResult r = run_editor(dir, 1, change_something(1) + "<F10>n<dump><Esc><dump>");
  ASSERT_GE(r.dumps.size(), 2u) << r.output;
  EXPECT_TRUE(r.dumps[0].contains("SAVE TAX RETURN")) << r.output;
  EXPECT_FALSE(r.dumps[1].contains("MAIN MENU"));
  EXPECT_EQ(r.dumps[1].text(24, 69, 11), page_status(1, layout_of(1).pages));
}

TEST(Quit, NoWithACompletedSaveWritesTheReturnAndLeaves) {
  ProgramDirectory dir;
  ScenarioResult r = run_editor(dir, 1, change_something(1) + "<F10>n<Enter>QUILL<F2><dump>13<F10><dump>");
  ASSERT_GE(r.dumps.size(), 2u) << r.output;
  EXPECT_TRUE(r.dumps[0].contains("MAIN MENU")) << r.output;
  EXPECT_TRUE(dir.exists("QUILL.NY3"));
  // Once saved, the resumed return is left without the question.
  EXPECT_TRUE(r.dumps[1].contains("MAIN MENU"));
  EXPECT_FALSE(r.dumps[1].contains(kQuitQuestion));
}

TEST(Quit, AltQThreeFormsDeepLeavesThemAllAndAsksOnceAtTheMainForm) {
  const LineInfo* amount = line_with(1, [](const LineInfo& l) { return l.support == 17 && l.kind == '$'; });
  ASSERT_NE(amount, nullptr);
  // In a statement the first row's amount takes a statement of its own.
  std::string deeper = "<Enter><Enter><F6>";
  ProgramDirectory dir;
  ScenarioResult r = run_editor(dir, 1,
                                change_something(1) + keys_to(*amount) + "<F6>" + deeper +
                                    "<dump><A-q><dump>y<dump>");
  ASSERT_GE(r.dumps.size(), 3u) << r.output;
  // The second statement's heading names the statement it supports.
  EXPECT_TRUE(r.dumps[0].contains("Statement for Supporting Statement Line 1")) << r.output;
  EXPECT_TRUE(r.dumps[1].contains(kQuitQuestion)) << r.output;
  EXPECT_TRUE(r.dumps[2].contains("MAIN MENU")) << r.output;
}

TEST(Statements, TheTotalFollowsEachRowAnEmptyOneIsDroppedAndTheCopyListOpensAKeptOne) {
  std::vector<const LineInfo*> amounts;
  for (const LineInfo& line : layout_of(1).lines)
    if (line.input && line.reachable && line.support == 17 && line.kind == '$') amounts.push_back(&line);
  ASSERT_GE(amounts.size(), 2u);
  const LineInfo& kept = *amounts[0];
  const LineInfo& dropped = *amounts[1];
  ProgramDirectory dir;
  ScenarioResult r = run_editor(
      dir, 1,
      keys_to(kept) + "<F6><Enter><Enter>12.5<Enter><Enter>7<Enter><dump><F10><dump>" + keys_to(dropped) +
          "<F6><F10><dump><A-r><Down><Enter><dump>");
  ASSERT_GE(r.dumps.size(), 4u) << r.output;
  // The running total of the rows stands on the statement's total line.
  EXPECT_TRUE(r.dumps[0].contains("19.50")) << r.output;
  // Back on the main form the line shows its statement; the line left with
  // an empty statement shows none, because that statement is gone.
  EXPECT_EQ(r.dumps[1].text(kept.row, kept.column - 3, 1), "*");
  EXPECT_EQ(r.dumps[2].text(kept.row, kept.column - 3, 1), "*");
  EXPECT_EQ(r.dumps[2].text(dropped.row, dropped.column - 3, 1), " ");
  // The copy list's second row is the kept statement.
  EXPECT_TRUE(r.dumps[3].contains("SUPPORTING STATEMENT")) << r.output;
  EXPECT_TRUE(r.dumps[3].contains("12.50")) << r.output;
}

TEST(Quit, TheMenusQuitChoiceAsksTheSameQuestion) {
  ProgramDirectory dir;
  ScenarioResult r = run_editor(dir, 3, change_something(3) + "<F5>q<dump>n<Esc><dump>");
  ASSERT_GE(r.dumps.size(), 2u) << r.output;
  EXPECT_TRUE(r.dumps[0].contains(kQuitQuestion)) << r.output;
  EXPECT_EQ(r.dumps[1].text(24, 69, 11), page_status(1, layout_of(3).pages));
}

}  // namespace

namespace {

const LineInfo* line_at(int form, int index) {
  for (const LineInfo& line : layout_of(form).lines)
    if (line.index == index) return &line;
  return nullptr;
}

// The example return typed on screen: single, a New York City resident,
// $30,000.00 of wages with $1,600.00 of State and $800.00 of City tax
// withheld. Tax 1,533.00 + 837.00 = 2,370.00 against 2,400.00 paid.
TEST(WholeReturn, TheExampleShowsItsTaxAndOverpaymentOnRow24) {
  struct Entry {
    int index;
    const char* typed;
  };
  const Entry entries[] = {{line::f1::nyc_resident, "Y"},
                           {line::f1::income_line_1, "30000.00"},
                           {line::f1::state_tax_withheld, "1600.00"},
                           {line::f1::nyc_tax_withheld, "800.00"}};
  std::string keys;
  for (const Entry& e : entries) {
    const LineInfo* line = line_at(1, e.index);
    ASSERT_NE(line, nullptr) << e.index;
    ASSERT_TRUE(line->reachable) << e.index;
    keys += keys_to(*line) + e.typed + "<Enter>";
  }
  ProgramDirectory dir;
  ScenarioResult r = run_editor(dir, 1, keys + "<F4><dump>");
  ASSERT_FALSE(r.dumps.empty()) << r.output;
  const ScreenDump& screen = r.dumps[0];
  EXPECT_EQ(screen.text(24, 4, 6), "TAX = ") << r.output;
  EXPECT_NE(screen.text(24, 10, 15).find("2370.00"), std::string::npos) << screen.text(24, 1, 80);
  EXPECT_EQ(screen.text(24, 25, 13), "  OVERPAID = ") << screen.text(24, 1, 80);
  EXPECT_NE(screen.text(24, 38, 15).find("30.00"), std::string::npos) << screen.text(24, 1, 80);
}

}  // namespace

namespace {

// Keys that put two rows on the statement of the line, 12.50 and 7.00,
// under the label (the statement's description).
std::string two_statement_rows(const LineInfo& line, const std::string& label = "") {
  return keys_to(line) + "<F6>" + label + "<Enter><Enter>12.5<Enter><Enter>7<Enter><F10>";
}

int rows_containing(const ScreenDump& screen, const std::string& needle) {
  int count = 0;
  for (const std::string& row : screen.rows)
    if (row.find(needle) != std::string::npos) ++count;
  return count;
}

TEST(Statements, F6TwiceReachesTheSameStatementItsTotalStandsOnTheLineAndAnEmptyOneGoes) {
  const LineInfo* line = line_at(1, line::f1::addition_1);
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->support, 17);
  const LineInfo* other = line_at(1, line::f1::retirement_addition);
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(other->support, 17);
  ProgramDirectory dir;
  // A statement opened on another line and left empty is no copy at all.
  ScenarioResult r = run_editor(
      dir, 1, two_statement_rows(*line) + "<dump><F6><dump><F10>" + keys_to(*other) + "<F6><F10><A-r><dump>");
  ASSERT_GE(r.dumps.size(), 3u) << r.output;
  EXPECT_EQ(r.dumps[0].text(line->row, line->column - 3, 1), "*");
  EXPECT_NE(r.dumps[0].text(line->row, line->column, line->width).find("19.50"), std::string::npos)
      << r.dumps[0].text(line->row, 1, 80);
  // The second F6 opens the statement already made, rows and all.
  EXPECT_TRUE(r.dumps[1].contains("SUPPORTING STATEMENT")) << r.output;
  EXPECT_TRUE(r.dumps[1].contains("12.50"));
  EXPECT_TRUE(r.dumps[1].contains("7.00"));
  EXPECT_TRUE(r.dumps[1].contains("19.50"));
  EXPECT_EQ(rows_containing(r.dumps[2], "Supporting Statement"), 1) << r.output;
}

TEST(Typing, EveryKindOfLineOfASupportingFormIsKeptWhenTheCopyIsOpenedAgain) {
  // The schedule of other income hangs on the last line of page 1; its
  // first item has a text, a second text, a one-character mark and an
  // amount: every kind that form has.
  const LineInfo* schedule = line_at(1, line::f1::other_income_schedule);
  ASSERT_NE(schedule, nullptr);
  ASSERT_EQ(schedule->support, 18);
  ProgramDirectory dir;
  // The copies list comes back after the copy is left; Esc leaves it, and
  // the next F6 starts it on the row after the copy, so Up goes back.
  ScenarioResult r = run_editor(dir, 1,
                                keys_to(*schedule) + "<F6><Enter>SALARY<Enter>ACME<Enter>1250.75<Enter>" +
                                    "<dump><F10><Esc><dump><F6><Up><Enter><dump>");
  ASSERT_GE(r.dumps.size(), 3u) << r.output;
  EXPECT_EQ(r.dumps[1].text(24, 69, 11), page_status(schedule->page, layout_of(1).pages));
  for (int i : {0, 2}) {
    SCOPED_TRACE(i);
    const ScreenDump& screen = r.dumps[static_cast<size_t>(i)];
    EXPECT_TRUE(screen.contains("SCHEDULE OF OTHER INCOME")) << r.output;
    EXPECT_EQ(screen.text(7, 8, 29), "SALARY                       ");
    EXPECT_EQ(screen.text(7, 39, 21), "ACME                 ");
    EXPECT_EQ(screen.text(7, 62, 1), "1");
    EXPECT_EQ(screen.text(7, 66, 12), "      250.75");
    EXPECT_FALSE(screen.contains("Invalid value"));
  }
}

// Saved returns whose header lists them but which hold no form.
std::string header_record(const std::string& description) {
  std::string text = description;
  text.resize(25, ' ');
  return std::string("\x29\x00H", 3) + "04/15/94" + "09:30" + text;
}

std::string show_saved(const ProgramDirectory& dir, const std::string& file) {
  return run_command(ret_command(dir, "show", file)).out;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  for (size_t to; (to = text.find('\n', from)) != std::string::npos; from = to + 1)
    lines.push_back(text.substr(from, to - from));
  return lines;
}

bool has_line(const std::vector<std::string>& lines, const std::string& wanted) {
  for (const std::string& l : lines)
    if (l == wanted) return true;
  return false;
}

// A new return saved with F2, saved over with each answer to the overwrite
// question, then loaded back from the list by typing the first letters of
// its name: what each answer leaves on disk is told apart by the first name
// each save held.
TEST(SaveAndLoad, SavingOverWithEachAnswerAndLoadingBackThroughFileSearch) {
  const LineInfo* first_name = line_at(1, line::f1::taxpayer_first_name);
  const LineInfo* addition = line_at(1, line::f1::addition_1);
  ASSERT_NE(first_name, nullptr);
  ASSERT_NE(addition, nullptr);
  auto retype = [&](const char* name) { return keys_to(*first_name) + name + "<Enter>"; };
  ProgramDirectory dir;
  // Neighbours in the list: Enter alone would take ADAMS, and SMALL and
  // SMYTHE share the first letters with SMITH.
  dir.write_file("ADAMS.NY3", header_record("ADAMS, ANN"));
  dir.write_file("SMALL.NY3", header_record("SMALL, SAM"));
  dir.write_file("SMYTHE.NY3", header_record("SMYTHE, TED"));
  std::string keys = "11" + retype("ONE") + two_statement_rows(*addition, "DIVIDENDS") +
                     "<F2>SMITH<Tab>JOHN SMITH<F2><dump>" +         // 0: new file, no question
                     retype("TWO") + "<F2><F2><dump>1<dump>" +       // 1: the question; 2: saved
                     retype("THR") + "<F2><F2>2" +                   // replaced, no backup
                     retype("FOU") + "<F2><F2>3<dump>" +             // 3: not saved, dialog again
                     "<Esc><F10>y12<dump>SMI<dump><Enter><dump>";    // 4: list; 5: found; 6: loaded
  ScenarioResult r = run_scenario(dir, keys);
  ASSERT_GE(r.dumps.size(), 7u) << r.output;
  EXPECT_EQ(r.dumps[0].text(1, 55, 10), "[SMITH   ]") << r.output;
  EXPECT_FALSE(r.dumps[0].contains("SAVE TAX RETURN"));
  EXPECT_TRUE(r.dumps[1].contains("A tax return of this name is on the disk")) << r.output;
  EXPECT_FALSE(r.dumps[2].contains("SAVE TAX RETURN"));
  EXPECT_TRUE(r.dumps[3].contains("SAVE TAX RETURN")) << r.output;
  EXPECT_FALSE(r.dumps[3].contains("A tax return of this name is on the disk"));
  EXPECT_TRUE(r.dumps[4].contains("LOAD A TAX RETURN")) << r.output;
  EXPECT_EQ(r.dumps[5].text(4, 35, 23), "File Search: [SMI     ]");
  EXPECT_EQ(r.dumps[6].text(1, 55, 10), "[SMITH   ]") << r.output;
  EXPECT_EQ(r.dumps[6].text(first_name->row, first_name->column, 3), "THR");
  EXPECT_FALSE(r.dumps[6].contains("Error loading tax return"));
  EXPECT_FALSE(dir.exists("SMITH.$$$"));

  // Choice 1 kept the first save as the backup, choice 2 replaced the file
  // without touching the backup, choice 3 changed neither.
  ASSERT_TRUE(dir.exists("SMITH.BNY"));
  dir.write_file("BACKUP.NY3", dir.read_file("SMITH.BNY"));
  std::vector<std::string> backup = lines_of(show_saved(dir, "BACKUP.NY3"));
  std::vector<std::string> saved = lines_of(show_saved(dir, "SMITH.NY3"));
  char row[128];
  std::snprintf(row, sizeof row, "0 1 %d taxpayer_first_name A \"ONE\"", line::f1::taxpayer_first_name);
  EXPECT_TRUE(has_line(backup, row));
  std::snprintf(row, sizeof row, "0 1 %d taxpayer_first_name A \"THR\"", line::f1::taxpayer_first_name);
  EXPECT_TRUE(has_line(saved, row));

  // The listing: the return, then each copy followed by its rows.
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(saved[0], "return SMITH \"JOHN SMITH\"");
  ASSERT_GE(saved.size(), 2u);
  EXPECT_EQ(saved[1], "copy 0 form 1 number 1 parent 0 0 line 0 \"\"");
  std::snprintf(row, sizeof row, "copy 1 form 17 number 1 parent 1 1 line %d \"DIVIDENDS\"", line::f1::addition_1);
  size_t statement_at = 0;
  for (size_t i = 0; i < saved.size(); ++i)
    if (saved[i] == row) statement_at = i;
  ASSERT_GT(statement_at, 1u) << row;
  std::snprintf(row, sizeof row, "0 1 %d addition_1 $ 1950", line::f1::addition_1);
  EXPECT_TRUE(has_line(saved, row));
  std::snprintf(row, sizeof row, "1 17 %d item_1_amount $ 1250", line::f17::item_1_amount);
  EXPECT_TRUE(has_line(std::vector<std::string>(saved.begin() + static_cast<long>(statement_at), saved.end()), row));
  // Every other line is a row of six fields naming its copy and form.
  for (size_t i = 2; i < saved.size(); ++i) {
    if (i == statement_at) continue;
    SCOPED_TRACE(saved[i]);
    int copy = -1, form = -1, index = -1;
    char name[64] = "", kind[4] = "";
    int value_at = 0;
    ASSERT_EQ(std::sscanf(saved[i].c_str(), "%d %d %d %63s %3s %n", &copy, &form, &index, name, kind, &value_at),
              5);
    EXPECT_EQ(copy, i < statement_at ? 0 : 1);
    EXPECT_EQ(form, i < statement_at ? 1 : 17);
    ASSERT_EQ(std::strlen(kind), 1u);
    // Texts and characters quoted, without trailing blanks; every other
    // kind a bare decimal integer.
    std::string value = saved[i].substr(static_cast<size_t>(value_at));
    if (std::strchr("ABY", kind[0])) {
      ASSERT_GE(value.size(), 2u);
      EXPECT_EQ(value.front(), '"');
      EXPECT_EQ(value.back(), '"');
      EXPECT_NE(value[value.size() - 2], ' ');
    } else {
      char* end = nullptr;
      std::strtol(value.c_str(), &end, 10);
      EXPECT_FALSE(value.empty());
      EXPECT_EQ(*end, '\0');
    }
  }
}

}  // namespace

namespace {

// A saved return loaded back, each visit made and the editor left with F10:
// a screen of settings changes nothing of the return, so leaving asks
// nothing; a line of the return changed, typed or from the calculator, asks.
TEST(QuitQuestion, OnlyAChangeOfTheReturnAsksIt) {
  const LineInfo* wages = line_at(1, line::f1::income_line_1);
  ASSERT_NE(wages, nullptr);
  ProgramDirectory dir;
  ASSERT_EQ(run_scenario(dir, "11JOHN<Enter><F2>SAMPLE<F2><F10>").ending, "waiting");
  ASSERT_TRUE(dir.exists("SAMPLE.NY3"));
  struct Case {
    const char* what;
    std::string keys;  // in the editor of the loaded return
    bool asks;
  } cases[] = {
      {"print options, both modes changed", "<F7>233<F2>q", false},
      {"control codes changed and kept", "<F7>12<C-End>99<Enter><Esc><F9>qq", false},
      {"paid preparer settings changed", "<A-s>3X<Enter>FIRM<Enter><Esc>Q", false},
      {"copy dialog typed in and left", "<A-f>1<Enter>A:<Esc>Q", false},
      {"calculator used and closed", "+5<Enter><Esc>", false},
      {"a line typed over", "JANE<Enter>", true},
      {"a calculator result stored", keys_to(*wages) + "+5<Enter><F9>", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScenarioResult r = run_scenario(dir, "12SAMPLE<Enter><dump>" + c.keys + "<F10><dump>");
    ASSERT_GE(r.dumps.size(), 2u) << r.output;
    EXPECT_TRUE(r.dumps[0].contains("[SAMPLE  ]")) << r.output;
    EXPECT_EQ(r.last().contains("OK to quit without saving tax return?"), c.asks) << r.output;
    if (!c.asks) {
      EXPECT_TRUE(r.last().contains("MAIN MENU")) << r.output;
    }
  }
}

// Alt-D with the main form marked: the refusal stays on the message row
// until the next key, and the list itself is drawn without the menus'
// title banner behind it.
TEST(DeleteFormsList, TheMainFormRefusalStaysUntilTheNextKey) {
  ProgramDirectory dir;
  ScenarioResult r = run_scenario(dir, "11<A-d><dump> <Enter><dump><Down><dump>");
  ASSERT_EQ(r.dumps.size(), 4u) << r.output;
  const ScreenDump& list = r.dumps[0];
  EXPECT_TRUE(list.contains("DELETE FORMS FROM THIS RETURN")) << r.output;
  EXPECT_FALSE(list.contains("QUILLEX  NEW YORK STATE INCOME TAX  1993"));
  for (int row = 3; row <= 6; ++row) EXPECT_EQ(list.text(row, 1, 80), std::string(80, ' ')) << row;

  const ScreenDump& refused = r.dumps[1];
  EXPECT_EQ(refused.beeps, 1);
  EXPECT_EQ(refused.text(24, 3, 22), "Can't delete main form") << r.output;
  EXPECT_TRUE(refused.contains("IT-201 Resident Long Form"));
  EXPECT_EQ(r.dumps[2].text(24, 1, 53), std::string(53, ' '));
}

}  // namespace
