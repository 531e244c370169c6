// The copies of a return: reaching and creating a line's supporting copy
// with every refusal, copies created through the attachment table, finding
// copies by number, deleting copies with what hangs below them and the
// renumbering after it, the attach rule of the forms list, the copies list
// with its "New Copy" rows and the check-mark list of all copies.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "editor/copies.h"
#include "editor/return_fixture.h"
#include "money/money.h"
#include "store/return_in_memory.h"
#include "ui/menus.h"

namespace return_test {
namespace {

class Copies : public ReturnFixture {
 protected:
  // Statements on the three statement lines of the main form, the third
  // with a statement of its own on its first row: indices 1, 2, 3 and 4.
  void make_three_statements_and_a_nested_one() {
    for (int i = 0; i < 3; ++i) ASSERT_EQ(support_of(0, kStatementLines[i]), i + 1);
    ASSERT_EQ(support_of(3, line::f17::item_1_amount), 4);
  }
};

TEST_F(Copies, F6TwiceOnALineReachesTheSameStatementAndAnotherLineGetsItsOwn) {
  int first = support_of(0, kStatementLines[0]);
  ASSERT_EQ(first, 1);
  EXPECT_EQ(support_of(0, kStatementLines[0]), first);
  EXPECT_EQ(support_of(0, kStatementLines[1]), 2);

  const CopyEntry& entry = g_return.copies.entries[first];
  EXPECT_EQ(entry.form, kStatementForm);
  EXPECT_EQ(entry.copy_number, 1);
  EXPECT_EQ(entry.parent_form, 1);
  EXPECT_EQ(entry.parent_copy, 1);
  EXPECT_EQ(entry.parent_line, kStatementLines[0]);
  EXPECT_EQ(entry.second_parent_line, kStatementLines[0]);
  EXPECT_STREQ(entry.line_label, "1");
  EXPECT_EQ(entry.chain_depth, 1);
  EXPECT_EQ(entry.work_file_position, -1);
  EXPECT_EQ(g_return.store.main_flags[kStatementLines[0]], first);
  EXPECT_EQ(g_return.catalog[kStatementForm].copy_count, 2);
  EXPECT_EQ(g_return.catalog[kStatementForm].first_copy, 1);
  EXPECT_EQ(g_return.catalog[kStatementForm].last_copy, 2);
  EXPECT_EQ(g_return.copies.entries[1].next_copy, 2);
  EXPECT_EQ(g_return.copies.entries[2].next_copy, 2);
}

TEST_F(Copies, CreatingACopyClearsAnOverrideOnItsLine) {
  g_return.store.main_flags[kStatementLines[0]] = kLineOverride;
  int copy = support_of(0, kStatementLines[0]);
  EXPECT_EQ(g_return.store.main_flags[kStatementLines[0]], copy);
}

TEST_F(Copies, ACopyAttachedThroughTheTableHangsOnItsTableLineWhateverLineAsked) {
  // Form 12's attachment row puts it on line 106, whichever line F6 was on.
  int copy = create_support_copy(12, 0, kPlainLine);
  ASSERT_GE(copy, 1);
  EXPECT_EQ(g_return.copies.entries[copy].parent_line, kCityLine);
  EXPECT_EQ(g_return.copies.entries[copy].second_parent_line, kCityLine);
  EXPECT_EQ(g_return.store.main_flags[kCityLine], copy);
  EXPECT_EQ(g_return.store.main_flags[kPlainLine], 0);
}

struct Refusal {
  const char* name;
  int line;
  int undefined_form;    // a form this version has no definition of
  int fill_table;        // last copy index made 99
  int parent_depth;      // chain depth given to the main form's entry
  int statements_full;   // as many statements as the form allows
  const char* temp_dir;
  int result;
  const char* message;
};

const Refusal kRefusals[] = {
    {"no support form", kPlainLine, 0, 0, 0, 0, "C:\\", kRefused, "No supporting detail for this line"},
    {"single-copy form without a definition", kPaymentsLine, 14, 0, 0, 0, "C:\\", kRefused,
     "Form not available in this Quillex version."},
    {"multi-copy form without a definition", kOtherIncomeLine, 18, 0, 0, 0, "C:\\", kRefused,
     "Form not available in this Quillex version."},
    {"statements full", kStatementLines[1], 0, 0, 0, 1, "C:\\", kNothingChosen, "Max number of copies in use"},
    {"temp drive without room", kStatementLines[1], 0, 0, 0, 0, "Q:\\", kRefused, "Not enough temp work space"},
    {"no room in the table", kStatementLines[1], 0, 1, 0, 0, "Q:\\", kRefused, "Can't support any more forms"},
    {"chain nine deep", kStatementLines[1], 0, 1, 9, 0, "Q:\\", kRefused,
     "Can't chain any more forms to this form"},
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class CopiesRefusal : public Copies, public ::testing::WithParamInterface<Refusal> {};

TEST_P(CopiesRefusal, ShowsTheLastMessageThatApplies) {
  const Refusal& c = GetParam();
  int existing = support_of(0, kStatementLines[0]);
  ASSERT_EQ(existing, 1);
  if (c.undefined_form) g_return.catalog[c.undefined_form].definition_offset = 0;
  if (c.statements_full) g_return.catalog[kStatementForm].copy_count = g_return.catalog[kStatementForm].max_copies;
  if (c.fill_table) {
    for (int k = 2; k < kMaxCopies; ++k) {
      g_return.copies.entries[k] = g_return.copies.entries[1];
      g_return.copies.entries[k].form = 16;
    }
    g_return.copies.last_copy = kMaxCopies - 1;
  }
  g_return.copies.entries[0].chain_depth = static_cast<uint8_t>(c.parent_depth);
  std::strcpy(g_return.work_file.temp_dir, c.temp_dir);
  uint16_t last = g_return.copies.last_copy;
  g_ui.message_pending = 0;
  clear_window(0, 24, 1, 24, 80);

  EXPECT_EQ(support_of(0, c.line), c.result);
  EXPECT_EQ(message_text(), c.message);
  EXPECT_EQ(g_return.copies.last_copy, last);
  EXPECT_EQ(g_return.store.main_flags[c.line], 0);
  // The line that has its statement still reaches it.
  EXPECT_EQ(support_of(0, kStatementLines[0]), existing);
}

INSTANTIATE_TEST_SUITE_P(All, CopiesRefusal, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (c == ' ' || c == '-') c = '_';
                           return name;
                         });

// The store's part gives the refusal back and draws nothing; the last
// refusal that applies is the one given, as the editor shows it.
TEST_F(Copies, TheStoreGivesARefusalBackWithoutDrawing) {
  g_return.copies.entries[0].chain_depth = 9;
  std::strcpy(g_return.work_file.temp_dir, "Q:\\");
  g_ui.message_pending = 0;
  clear_window(0, 24, 1, 24, 80);
  MessageCode refusal = 0;
  EXPECT_EQ(add_support_copy(kStatementForm, 0, kStatementLines[0], &refusal), kRefused);
  EXPECT_EQ(refusal, kMsgCantChainMore);
  EXPECT_EQ(message_text(), "");
  EXPECT_EQ(g_ui.message_pending, 0);
  EXPECT_EQ(g_return.copies.last_copy, 0);

  EXPECT_EQ(add_support_copy(kStatementForm, 5, kStatementLines[0], &refusal), kRefused);
  EXPECT_EQ(refusal, 0);  // no such parent: nothing to tell the preparer
}

TEST_F(Copies, ASingleCopyFormGetsNoSecondCopyFromAnotherLine) {
  ASSERT_GE(create_attached_copy(16), 1);
  ASSERT_EQ(load_form(1), 1);
  // A line that names the worksheet too, besides its own line.
  g_return.form_tables.lines[kPlainLine].support_form = 16;
  EXPECT_EQ(open_line_support(0, kPlainLine), kNothingChosen);
  EXPECT_EQ(message_text(), "Max number of copies in use");
  EXPECT_EQ(g_return.catalog[16].copy_count, 1);
  EXPECT_EQ(g_return.store.main_flags[kPlainLine], 0);
}

TEST_F(Copies, ASupportingCopyNineDeepCanBeEditedButGetsNoSupportOfItsOwn) {
  int copy = 0;
  int line = kStatementLines[0];
  for (int depth = 1; depth <= kMaxChainDepth; ++depth) {
    copy = support_of(copy, line);
    ASSERT_GE(copy, 1) << "depth " << depth;
    EXPECT_EQ(g_return.copies.entries[copy].chain_depth, depth);
    line = line::f17::item_1_amount;
  }
  EXPECT_EQ(support_of(copy, line::f17::item_1_amount), kRefused);
  EXPECT_EQ(message_text(), "Can't chain any more forms to this form");
  EXPECT_EQ(g_return.copies.last_copy, kMaxChainDepth);
}

TEST_F(Copies, ACopyCreatedFromTheTableMakesItsParentFirstAndRestoresWhatWasResident) {
  ASSERT_EQ(load_form(1), 1);
  int worksheet = create_attached_copy(9);
  // Form 9 hangs on line 10 of form 5, which hangs on the main form's line 96.
  int summary = g_return.catalog[5].first_copy;
  ASSERT_GE(summary, 1);
  ASSERT_GE(worksheet, 1);
  EXPECT_EQ(g_return.catalog[5].copy_count, 1);
  EXPECT_EQ(g_return.copies.entries[summary].parent_form, 1);
  EXPECT_EQ(g_return.copies.entries[summary].parent_line, kSummaryLine);
  EXPECT_EQ(g_return.store.main_flags[kSummaryLine], summary);
  const CopyEntry& entry = g_return.copies.entries[worksheet];
  EXPECT_EQ(entry.form, 9);
  EXPECT_EQ(entry.parent_form, 5);
  EXPECT_EQ(entry.parent_copy, 1);
  EXPECT_EQ(entry.parent_line, 10);
  EXPECT_STREQ(entry.line_label, "11");
  // Counted from the parent copy resident before: there was none.
  EXPECT_EQ(entry.chain_depth, 1);
  EXPECT_EQ(g_return.store.form_flags[5][10], worksheet);
  EXPECT_EQ(g_return.store.resident_definition, 1);
  EXPECT_EQ(g_return.active.form, 1);
}

TEST_F(Copies, ACopyCreatedFromTheTableIsRefusedWhenNothingReachesTheMainForm) {
  // Form 7 attaches only to the nonresident return.
  EXPECT_EQ(create_attached_copy(7), kRefused);
  EXPECT_EQ(g_return.copies.last_copy, 0);
}

TEST_F(Copies, FindCopyFollowsTheChain) {
  make_three_statements_and_a_nested_one();
  struct Case {
    int form, number, index;
  };
  const Case cases[] = {{17, 1, 1}, {17, 2, 2}, {17, 3, 3}, {17, 4, 4}, {17, 0, -1},
                        {17, 5, -1}, {12, 1, -1}, {1, 1, 0}, {2, 7, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(find_copy(c.form, c.number), c.index) << "form " << c.form << " copy " << c.number;
}

// Deleting a statement that has a statement on a row, which has one of its
// own, removes all three; the main line loses its value only when asked.
class CopiesDeleteNested : public Copies, public ::testing::WithParamInterface<int> {};

TEST_P(CopiesDeleteNested, RemovesTheWholeTree) {
  int clear = GetParam();
  int top = support_of(0, kStatementLines[0]);
  int middle = support_of(top, line::f17::item_1_amount);
  int bottom = support_of(middle, line::f17::item_2_amount);
  ASSERT_EQ(bottom, 3);
  set_main_amount(kStatementLines[0], 12345);

  delete_copy(top, clear);
  compact_copies();

  EXPECT_EQ(g_return.copies.last_copy, 0);
  EXPECT_EQ(g_return.catalog[kStatementForm].copy_count, 0);
  EXPECT_EQ(g_return.catalog[kStatementForm].first_copy, 0);
  EXPECT_EQ(g_return.catalog[kStatementForm].last_copy, 0);
  EXPECT_EQ(g_return.store.main_flags[kStatementLines[0]], 0);
  EXPECT_EQ(main_amount(kStatementLines[0]), clear ? 0 : 12345);
  // The form's data area holds no copy's values any more.
  EXPECT_EQ(g_return.catalog[kStatementForm].resident_copy, 0);
}

INSTANTIATE_TEST_SUITE_P(ClearingParentLinesOrNot, CopiesDeleteNested, ::testing::Values(1, 0));

TEST_F(Copies, DeletingLeavesAOneCharacterParentLineAsItIs) {
  int copy = create_support_copy(18, 0, kOtherIncomeLine);
  ASSERT_GE(copy, 1);
  ASSERT_EQ(load_form(1), 1);
  g_return.form_tables.lines[kOtherIncomeLine].value[0] = 'X';
  delete_copy(copy, 1);
  compact_copies();
  ASSERT_EQ(load_form(1), 1);
  EXPECT_EQ(g_return.form_tables.lines[kOtherIncomeLine].value[0], 'X');
  EXPECT_EQ(g_return.store.main_flags[kOtherIncomeLine], 0);
}

TEST_F(Copies, DeletingCopy2Of3RenumbersCopy3AndWhatHangsBelowIt) {
  make_three_statements_and_a_nested_one();
  const char* names[] = {"", "ONE", "TWO", "THREE", "INNER"};
  for (int copy = 1; copy <= 4; ++copy)
    set_statement_row(copy, ref::f17::statement_description, names[copy], ref::f17::item_3_amount, copy * 100);
  // Every statement's data has been out in the work file and back.
  g_return.store.main_flags[kStatementLines[2]] |= kLineOverride;

  delete_copy(2, 1);
  compact_copies();

  ASSERT_EQ(g_return.copies.last_copy, 3);
  EXPECT_EQ(g_return.catalog[kStatementForm].copy_count, 3);
  struct Expected {
    int index, copy_number, parent_form, parent_copy, parent_line;
    const char* name;
  };
  const Expected expected[] = {{1, 1, 1, 1, kStatementLines[0], "ONE"},
                               {2, 2, 1, 1, kStatementLines[2], "THREE"},
                               {3, 3, 17, 2, line::f17::item_1_amount, "INNER"}};
  for (const Expected& e : expected) {
    const CopyEntry& entry = g_return.copies.entries[e.index];
    EXPECT_EQ(entry.form, kStatementForm) << e.name;
    EXPECT_EQ(entry.copy_number, e.copy_number) << e.name;
    EXPECT_EQ(entry.parent_form, e.parent_form) << e.name;
    EXPECT_EQ(entry.parent_copy, e.parent_copy) << e.name;
    EXPECT_EQ(entry.parent_line, e.parent_line) << e.name;
    EXPECT_EQ(find_copy(kStatementForm, e.copy_number), e.index) << e.name;
    EXPECT_EQ(statement_description(e.index), e.name);
  }
  EXPECT_EQ(g_return.catalog[kStatementForm].first_copy, 1);
  EXPECT_EQ(g_return.catalog[kStatementForm].last_copy, 3);
  EXPECT_EQ(g_return.copies.entries[3].next_copy, 3);
  // The attachment bytes now hold the new indices, overrides cleared.
  EXPECT_EQ(g_return.store.main_flags[kStatementLines[0]], 1);
  EXPECT_EQ(g_return.store.main_flags[kStatementLines[1]], 0);
  EXPECT_EQ(g_return.store.main_flags[kStatementLines[2]], 2);
  make_resident(2);
  EXPECT_EQ(g_return.store.form_flags[kStatementForm][line::f17::item_1_amount], 3);
  EXPECT_EQ(line_amount(ref::f17::item_3_amount), 300);
}

struct CitySlots {
  int form;
  int line;
  Amount* tax;
  char* code;
};

TEST_F(Copies, DeletingACityCopyMovesTheResultSlotsOfTheLaterCopyDown) {
  const CitySlots cases[] = {{12, kCityLine, g_return.results.nyc_tax, g_return.results.nyc_code},
                             {13, kYonkersLine, g_return.results.yonkers_tax, g_return.results.yonkers_code}};
  for (const CitySlots& c : cases) {
    // The copies list: "New Copy" on the first row, then on the second.
    reset_copies_list_position();
    type({kKeyEnter});
    int first = support_of(0, c.line);
    ASSERT_GE(first, 1);
    reset_copies_list_position();
    type({kKeyDown, kKeyEnter});
    ASSERT_EQ(support_of(0, c.line), first + 1);
    c.tax[1] = 111;
    c.tax[2] = 222;
    c.code[1] = '1';
    c.code[2] = '2';
    delete_copy(first, 1);
    compact_copies();
    EXPECT_EQ(c.tax[1], 222) << "form " << c.form;
    EXPECT_EQ(c.code[1], '2') << "form " << c.form;
    EXPECT_EQ(g_return.catalog[c.form].copy_count, 1);
    EXPECT_EQ(g_return.copies.entries[g_return.catalog[c.form].first_copy].copy_number, 1);
  }
}

TEST_F(Copies, TheAttachRuleGivesItsMessage) {
  struct Case {
    int form;
    int refusal;
  };
  const Case cases[] = {
      {1, 0},                  // the return's own main form
      {2, kMsgStartNewReturn},  // another main form
      {17, kMsgUseF6},          // no attachment row at all
      {7, kMsgCantAttach},      // rows only under the nonresident return
      {12, 0},                  // straight below the main form
      {4, 0},                   // below form 5, which is below the main form
      {9, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(attach_refusal(c.form), c.refusal) << "form " << c.form;
}

class CopiesList : public Copies {
 protected:
  // The rows 8 to 20 of the list as shown: number and label.
  static std::vector<std::string> shown_rows() {
    std::vector<std::string> rows;
    for (int row = 8; row <= 20; ++row) rows.push_back(trimmed(screen_text(row, 23, 25)));
    return rows;
  }
};

TEST_F(CopiesList, AFormOfThreeWithOneCopyShowsItAndTwoNewCopyRows) {
  g_return.catalog[12].max_copies = 3;
  int copy = create_support_copy(12, 0, kCityLine);
  std::memcpy(g_return.copies.entries[copy].description, "Your NYC-203        ", 20);
  // No keys: the list is left with Esc and stays on the screen.
  EXPECT_EQ(support_of(0, kCityLine), kNothingChosen);
  std::vector<std::string> rows = shown_rows();
  EXPECT_EQ(rows[0], " 1.  Your NYC-203");
  EXPECT_EQ(rows[1], " 2.  New Copy");
  EXPECT_EQ(rows[2], " 3.  New Copy");
  EXPECT_EQ(rows[3], "");
  EXPECT_EQ(trimmed(screen_text(5, 22, 38)), g_return.catalog[12].title);
}

TEST_F(CopiesList, EnterOnACopyChoosesItAndTheNextCallStartsOnTheRowAfter) {
  g_return.catalog[12].max_copies = 3;
  int first = create_support_copy(12, 0, kCityLine);
  type({kKeyDown, kKeyEnter});  // "New Copy"
  int second = support_of(0, kCityLine);
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(g_return.copies.entries[second].copy_number, 2);
  EXPECT_EQ(g_copies_list.next_row, 2);
  type({kKeyUp, kKeyUp, kKeyEnter});
  EXPECT_EQ(support_of(0, kCityLine), first);
  // After the last row the list starts at the top again.
  type({kKeyDown, kKeyDown, kKeyEnter});
  EXPECT_GE(support_of(0, kCityLine), second + 1);
  EXPECT_EQ(g_copies_list.next_row, 0);
}

class CheckMarks : public Copies {};

TEST_F(CheckMarks, ListsEveryCopyInDisplayOrderAndChainOrder) {
  support_of(0, kStatementLines[0]);
  create_support_copy(12, 0, kCityLine);
  support_of(0, kStatementLines[1]);
  type({kKeyEsc});
  EXPECT_EQ(check_copies(kCopyListHeadingPage), kKeyEsc);
  ASSERT_EQ(g_check_list.count, 4);
  const int order[] = {0, 2, 1, 3};
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(g_check_list.copy[r], order[r]) << "row " << r;
    EXPECT_EQ(g_check_list.mark[r], ' ');
  }
  EXPECT_EQ(trimmed(screen_text(2, 11, 8)), "SMITH");
  EXPECT_EQ(first_marked_copy(), -1);
}

TEST_F(CheckMarks, MarkingKeysAndEnter) {
  for (int i = 0; i < 3; ++i) support_of(0, kStatementLines[i]);
  struct Case {
    std::vector<KeyCode> keys;
    KeyCode ended;
    std::string marks;  // "*" = marked
  };
  const Case cases[] = {
      {{kKeySpace, '+', '+', '-', kKeyEnter}, kKeyEnter, "*** "},
      {{kKeyDown, kKeySpace, kKeyUp, kKeySpace, kKeySpace, kKeyEsc}, kKeyEsc, "  * "},
      {{kKeyEnd, kKeyEnter}, kKeyEnter, "   *"},            // nothing marked: Enter marks the row
      {{kKeyEnd, kKeyHome, kKeyEnter}, kKeyEnter, "*   "},
      {{kKeyDown, kKeyDown, kKeyDown, kKeyDown, '+', kKeyF10}, kKeyF10, "   *"},
  };
  for (const Case& c : cases) {
    g_keys.assign(c.keys.begin(), c.keys.end());
    EXPECT_EQ(check_copies(kDeleteFormsPage), c.ended);
    std::string marks;
    for (int r = 0; r < g_check_list.count; ++r) marks += g_check_list.mark[r] == kCheckMarkChar ? '*' : ' ';
    EXPECT_EQ(marks, c.marks);
  }
  EXPECT_EQ(first_marked_copy(), 3);
}

TEST_F(CheckMarks, PagesOfFourteenRows) {
  // A statement with fifteen statements on its rows: seventeen rows in all.
  int top = support_of(0, kStatementLines[0]);
  for (int i = 0; i < 15; ++i) ASSERT_GE(support_of(top, line::f17::item_1_amount + 2 * i), 1);
  g_keys.assign({kKeyPgDn, kKeySpace, kKeyEnter});
  EXPECT_EQ(check_copies(kCopyListHeadingPage), kKeyEnter);
  ASSERT_EQ(g_check_list.count, 17);
  EXPECT_EQ(g_check_list.mark[14], kCheckMarkChar);
  EXPECT_EQ(first_marked_copy(), g_check_list.copy[14]);
  EXPECT_EQ(screen_text(22, 11, 4), "PGUP");
  EXPECT_NE(screen_text(22, 17, 4), "PGDN");
}

struct ListChoice {
  int downs;  // from the first form listed: forms 1 to 18 in order
  const char* message;
  int leave_request;
};

TEST_F(Copies, TheFormsListGoesBackToTheMainFormOrSaysWhyAFormCannotAttach) {
  const ListChoice cases[] = {
      {0, "", 1},
      {1, "Must start a new return from the main menu", 0},
      {6, "Supporting form cannot attach to this tax return", 0},
      {16, "Must access this form using F6 on specific line", 0},
  };
  for (const ListChoice& c : cases) {
    g_editor.leave_request = 0;
    g_messages_seen.clear();
    g_keys.clear();
    for (int i = 0; i < c.downs; ++i) g_keys.push_back(kKeyDown);
    g_keys.push_back(kKeyEnter);
    forms_list(1);
    EXPECT_EQ(g_editor.leave_request, c.leave_request) << c.downs;
    if (c.message[0]) {
      EXPECT_TRUE(message_seen(c.message)) << c.message;
    }
    EXPECT_EQ(g_return.copies.last_copy, 0);
  }
}

}  // namespace
}  // namespace return_test
