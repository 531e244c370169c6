// Reading definitions into the working tables: items, pages, labels, the
// limits that reject a definition, the value slots of both layouts, the
// definition cache and the drives a definition is looked for on.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "store/catalog.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/return_in_memory.h"
#include "store_fixture.h"

namespace {

// The codes 0 to 9 in the order of the letters that kind_letter gives. Tests that need a code
// above 9 write it as a number.
constexpr int kB = 1, kY = 2, kI = 3, kN = 4, kDollar = 5, kPercent = 6, kZ = 7, kAt = 8, kX = 9,
              kA = 0;

class Definitions : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tests replace entries of the global g_fixed_layouts. The copy taken here is put back in
    // TearDown, so later tests do not see a table that belongs to this one.
    saved_layouts_ = g_fixed_layouts;
    map_drive('A', nullptr);
    map_drive('B', nullptr);
  }
  void TearDown() override {
    g_fixed_layouts = saved_layouts_;
    map_drive('A', nullptr);
    map_drive('B', nullptr);
  }
  void install(const std::map<int, std::string>& definitions) { install_forms(dir_, definitions); }
  // A line without a label has a null pointer, which must not be turned into a std::string. The
  // word "(none)" also keeps it apart from an empty label.
  static std::string label(int line) {
    const char* text = g_return.form_tables.lines[line].label;
    return text ? text : "(none)";
  }
  static const char* record_text(int record) { return g_return.form_tables.records[record].text; }

  ScratchDirectory dir_;
  FixedLayouts saved_layouts_;
};

// Pages 2 and 4 are left out of the definition on purpose, to show how the bounds of skipped pages
// are filled in.
TEST_F(Definitions, ItemsFillTheTablesAndThePageBounds) {
  Definition form4;
  form4.page(1)
      .text(2, 10, "Title", 1)
      .text(3, 5, "Alpha", 2, true)
      .line(5, 20, kDollar, 12)
      .page(3)
      .line(6, 21, kB, 1, 1)
      .line(7, 22, 14, 10, 0, true, 9, "12a")
      .text(8, 1, "Key", 3, true)
      .text(9, 2, "Plain", 4)
      .page(5)
      .text(10, 1, "P5");
  install({{4, form4.end()}});
  ASSERT_EQ(load_form(4), 1);

  const FormEntry& entry = g_return.catalog[4];
  // The page count is the highest page number, not the number of page markers: three markers, the
  // last for page 5, give 5.
  EXPECT_EQ(entry.page_count, 5);
  // last_line and last_record are indexes, so three lines give 2 and five texts give 4.
  EXPECT_EQ(entry.last_line, 2);
  EXPECT_EQ(entry.last_record, 4);
  EXPECT_EQ(entry.page_first_line[1], 0);
  EXPECT_EQ(entry.page_first_record[1], 0);
  EXPECT_EQ(entry.page_first_line[2], 1);
  EXPECT_EQ(entry.page_first_record[2], 2);
  // Page 3 starts at the counts before its items, page 4 at those after.
  EXPECT_EQ(entry.page_first_line[3], 1);
  EXPECT_EQ(entry.page_first_record[3], 2);
  EXPECT_EQ(entry.page_first_line[4], 3);
  EXPECT_EQ(entry.page_first_record[4], 4);
  // A page without lines still ends its lines where it starts.
  EXPECT_EQ(entry.page_first_line[5], 3);
  // The entry after the last page must be set too, since it is the end of page 5: no lines, from 3
  // to 3, and one record, from 4 to 5.
  EXPECT_EQ(entry.page_first_line[6], 3);
  EXPECT_EQ(entry.page_first_record[6], 5);
  // The texts with their NULs: Title, Alpha, Key, Plain and P5. The label "12a" is not counted, as
  // labels have a pool of their own.
  EXPECT_EQ(entry.text_size, 6 + 6 + 4 + 6 + 3);

  const struct {
    // One byte holds the row, a flag at 0x20 and a two-bit code on top. "Key" on row 8 with the
    // flag and code 3 gives 0xE8. Code 4 of "Plain" does not fit in two bits and leaves just the
    // row, 9.
    uint8_t place;
    uint8_t column;
    const char* text;
  } records[] = {{2 | 0x40, 10, "Title"}, {3 | 0x20 | 0x80, 5, "Alpha"}, {8 | 0x20 | 0xC0, 1, "Key"}, {9, 2, "Plain"}};
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(g_return.form_tables.records[r].place, records[r].place) << "record " << r;
    EXPECT_EQ(g_return.form_tables.records[r].column, records[r].column) << "record " << r;
    EXPECT_STREQ(record_text(r), records[r].text) << "record " << r;
  }

  const struct {
    // The third line was written with kind 14 and comes back as kind A, while its not-for-input
    // flag, support form and label are kept.
    uint8_t row, column, kind, width, support;
    const char* label;
  } lines[] = {{5, 20, kDollar, 12, 0, "(none)"},
               {6, 21, kB | kKindHighlighted, 1, 0, "(none)"},
               {7, 22, kA | kKindNotInput, 10, 9, "12a"}};
  for (int m = 0; m < 3; ++m) {
    const LineRecord& line = g_return.form_tables.lines[m];
    EXPECT_EQ(line.row, lines[m].row) << "line " << m;
    EXPECT_EQ(line.column, lines[m].column) << "line " << m;
    EXPECT_EQ(line.kind, lines[m].kind) << "line " << m;
    EXPECT_EQ(line.width, lines[m].width) << "line " << m;
    EXPECT_EQ(line.support_form, lines[m].support) << "line " << m;
    EXPECT_EQ(label(m), lines[m].label) << "line " << m;
  }
}

TEST_F(Definitions, LineCodesTwelveToFifteenAreTextAndLabelsAreOptional) {
  Definition form9;
  form9.page(1)
      .line(1, 1, 12, 2)
      .line(2, 1, 13, 2, 0, false, 7)
      .line(3, 1, 14, 2, 0, false, -1, "SSN")
      .line(4, 1, 15, 2, 0, false, 0, "L")
      .text(1, 1, "t");
  install({{9, form9.end()}});
  ASSERT_EQ(load_form(9), 1);
  const struct {
    int support;
    const char* label;
  } expected[] = {{0, "(none)"}, {7, "(none)"}, {0, "SSN"}, {0, "L"}};
  for (int m = 0; m < 4; ++m) {
    EXPECT_EQ(kind_letter(g_return.form_tables.lines[m].kind), 'A') << "line " << m;
    EXPECT_EQ(g_return.form_tables.lines[m].support_form, expected[m].support) << "line " << m;
    EXPECT_EQ(label(m), expected[m].label) << "line " << m;
  }
}

// All forms but the menu share one label pool, in which each form gets its place at its first
// successful read. The steps depend on one another, because each expected address is the sum of
// the labels read before.
TEST_F(Definitions, LabelsKeepTheirPlaceInThePool) {
  Definition form4, form5, form7, broken9, menu;
  form4.page(1).line(1, 1, kB, 1, 0, false, 0, "1a").line(2, 1, kB, 1, 0, false, 0, "22").text(1, 1, "x");
  form5.page(1).line(1, 1, kB, 1, 0, false, 0, "555").text(1, 1, "x");
  form7.page(1).line(1, 1, kB, 1, 0, false, 0, "7").text(1, 1, "x");
  // The first line is complete and its label "99" is read before the second line fails for want of
  // an end to its label. The length 12 is given because the bytes contain a NUL, and bytes() adds
  // no end mark.
  broken9.page(1).line(1, 1, kB, 1, 0, false, 0, "99").raw(std::string("\x01\x01\x01\x01\x00" "unended", 12));
  menu.page(1).line(1, 1, kA, 3, 0, false, 0, "MDY").line(2, 1, kA, 3, 0, false, 0, "SSN").text(1, 1, "m");
  install({{4, form4.end()}, {5, form5.end()}, {7, form7.end()}, {9, broken9.bytes()}});
  dir_.write("MENU.S93", menu.end());

  // read_definition is called directly, since load_form could answer a second request from its
  // cache without reading any labels.
  ASSERT_EQ(read_definition(4, kDefinitionsFileName), 1);
  char* pool = g_return.catalog[4].label_pool_place;
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(g_return.form_tables.lines[0].label, pool);
  // "1a" and its NUL take three bytes, so "22" starts at 3 and the next form at 6.
  EXPECT_EQ(g_return.form_tables.lines[1].label, pool + 3);
  ASSERT_EQ(read_definition(5, kDefinitionsFileName), 1);
  EXPECT_EQ(g_return.catalog[5].label_pool_place, pool + 6);

  // A second read of form 4 writes its labels where they were.
  ASSERT_EQ(read_definition(4, kDefinitionsFileName), 1);
  EXPECT_EQ(g_return.form_tables.lines[1].label, pool + 3);
  // Form 5's label is still whole, so the reread of form 4 did not run into its neighbour.
  EXPECT_STREQ(pool + 6, "555");

  // A rejected read takes no room, and neither did the reread.
  EXPECT_EQ(read_definition(9, kDefinitionsFileName), 0);
  EXPECT_EQ(g_return.catalog[9].label_pool_place, nullptr);
  ASSERT_EQ(read_definition(7, kDefinitionsFileName), 1);
  // Form 5 used four bytes for "555", from 6 to 9. Form 7 follows at 10, which leaves no gap for
  // the rejected form 9.
  EXPECT_EQ(g_return.catalog[7].label_pool_place, pool + 10);

  // The menu form's labels start its own pool afresh on every read.
  ASSERT_EQ(read_definition(0, "MENU.S93"), 1);
  const char* first = g_return.menu_tables.lines[0].label;
  ASSERT_EQ(read_definition(0, "MENU.S93"), 1);
  EXPECT_EQ(g_return.menu_tables.lines[0].label, first);
  EXPECT_EQ(g_return.menu_tables.lines[1].label, first + 4);
  EXPECT_STREQ(g_return.menu_tables.lines[1].label, "SSN");
}

// Joins the bare items without an end mark, so a case can put more items behind them and close the
// whole with "~".
std::string repeated(const Definition& item, int times) {
  std::string bytes;
  for (int i = 0; i < times; ++i) bytes += item.bytes();
  return bytes;
}

Definition b_line() { return Definition().line(1, 1, kB, 1); }
// With its NUL a text of length n takes n + 1 bytes, so 99 characters make an even 100 for the
// limit cases. labelled_line counts the same way.
Definition text_of(int length) { return Definition().text(1, 1, std::string(static_cast<size_t>(length), 't')); }
Definition labelled_line(int label_length) {
  std::string label(static_cast<size_t>(label_length), 'L');
  return Definition().line(1, 1, kB, 1, 0, false, 0, label.c_str());
}

// Pairs of cases stand on either side of a limit, so that a check moved by one in either direction
// fails here.
TEST_F(Definitions, DefinitionsThatBreakTheLimitsAreRejected) {
  const std::string page1 = Definition().page(1).bytes();
  const std::string one_text = text_of(1).bytes();
  // Pages run from 1 to 29, and a definition may have 255 lines and 255 records. Seventy texts of
  // 99 characters fill a form's 7000 bytes; one more character with its NUL is too much. The menu
  // takes 88 such texts and 100 bytes of labels. For form 7 a text of width 45 fills all 46 data
  // bytes, so a second line is refused. A text may end with the file, a label may not. Raw bytes
  // that contain a NUL are given with their length.
  const struct {
    const char* what;
    int form;
    std::string bytes;
    int expected;
  } cases[] = {
      {"page 0", 4, Definition().page(0).end(), 0},
      {"page 30", 4, Definition().page(30).end(), 0},
      {"page 29", 4, Definition().page(29).raw(one_text).end(), 1},
      {"page marker at the end", 4, "-", 0},
      {"item cut after its row", 4, page1 + "\x05", 0},
      {"line without its width", 4, page1 + std::string("\x05\x01\x05", 3), 0},
      {"line without its support byte", 4, page1 + std::string("\x05\x01\x05\x04", 4), 0},
      {"support form then the end", 4, page1 + std::string("\x05\x01\x05\x04\x07", 5), 0},
      {"label without its end", 4, page1 + std::string("\x05\x01\x05\x04\x00" "ab", 7), 0},
      {"text running to the end of the file", 4, page1 + std::string("\x05\x01\x0A" "tail", 7), 1},
      {"nothing but the end", 4, "~", 0},
      {"255 lines", 4, page1 + repeated(b_line(), 255) + "~", 1},
      {"256 lines", 4, page1 + repeated(b_line(), 256) + "~", 0},
      {"255 records", 4, page1 + repeated(text_of(1), 255) + "~", 1},
      {"256 records", 4, page1 + repeated(text_of(1), 256) + "~", 0},
      {"text block just full", 4, page1 + repeated(text_of(99), 70) + "~", 1},
      {"text block overflow", 4, page1 + repeated(text_of(99), 70) + one_text + "~", 0},
      {"menu text pool just full", 0, page1 + repeated(text_of(99), 88) + "~", 1},
      {"menu text pool overflow", 0, page1 + repeated(text_of(99), 88) + one_text + "~", 0},
      {"menu label pool just full", 0, page1 + repeated(labelled_line(9), 10) + one_text + "~", 1},
      {"menu label pool overflow", 0, page1 + repeated(labelled_line(9), 10) + labelled_line(1).bytes() + "~", 0},
      {"form label pool overflow", 4, page1 + repeated(labelled_line(99), 60) + labelled_line(1).bytes() + "~", 0},
      {"slots past the data size", 7, page1 + Definition().line(1, 1, kA, 45).line(2, 1, kB, 1).end(), 0},
      {"slots filling the data size", 7, page1 + Definition().line(1, 1, kA, 45).end(), 1},
      // No amount can be typed into a field narrower than "0.00".
      {"$ line 3 wide", 4, page1 + Definition().line(5, 1, kDollar, 3).end(), 0},
      {"% line 3 wide", 4, page1 + Definition().line(5, 1, kPercent, 3).end(), 0},
      {"Z line 3 wide", 4, page1 + Definition().line(5, 1, kZ, 3).end(), 0},
      {"@ line 1 wide", 4, page1 + Definition().line(5, 1, kAt, 1).end(), 0},
      {"X line 0 wide", 4, page1 + Definition().line(5, 1, kX, 0).end(), 0},
      {"Z line 3 wide not for input", 4, page1 + Definition().line(5, 1, kZ, 3, 0, true).end(), 0},
      {"menu Z line 3 wide", 0, page1 + Definition().line(5, 1, kZ, 3).end(), 0},
      {"Z line 4 wide", 4, page1 + Definition().line(5, 1, kZ, 4).end(), 1},
      {"N and I lines 1 wide", 4, page1 + Definition().line(5, 1, kN, 1).line(6, 1, kI, 1).end(), 1},
  };
  for (const auto& c : cases) {
    int got;
    // The menu definition is a file by itself, read from its start, while other forms are found
    // through the offsets in the shared definitions file.
    if (c.form == kMenuForm) {
      dir_.write("MENU.S93", c.bytes);
      got = read_definition(kMenuForm, "MENU.S93");
    } else {
      install({{c.form, c.bytes}});
      // Reading directly makes each case depend on its own bytes, not on a form 4 cached by an
      // earlier case.
      got = read_definition(c.form, kDefinitionsFileName);
    }
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

TEST_F(Definitions, AFormWithoutADefinitionIsNotRead) {
  install({{4, Definition().page(1).raw(text_of(1).bytes()).end()}});
  // An offset of 0 means that the file has no definition for the form, so load_form must refuse it
  // instead of reading the header as items.
  EXPECT_EQ(g_return.catalog[5].definition_offset, 0u);
  EXPECT_EQ(load_form(5), 0);
  EXPECT_EQ(load_form(4), 1);
}

// The menu code points the menu form's lines at its own texts; a screens
// file read afresh (another one, or a damaged one) starts with none, since
// the old line of the same number may have been of another kind or width.
TEST_F(Definitions, AMenuFileReadAgainStartsWithoutValues) {
  // Static, because the global menu table keeps the pointer and could outlive a local array if the
  // test stopped early.
  static uint8_t space[2] = {' ', 0};
  g_return.menu_tables.lines[0].value = space;
  g_return.menu_tables.lines[1].value = space;
  // The second line is now an amount of four bytes. Had it kept the pointer to the two-byte text,
  // reading or writing it would run past the end.
  dir_.write("MENU.S93", Definition().page(1).line(3, 4, kA, 1).line(4, 4, kDollar, 9).text(1, 1, "m").end());
  ASSERT_EQ(read_definition(kMenuForm, "MENU.S93"), 1);
  EXPECT_EQ(g_return.menu_tables.lines[0].value, nullptr);
  EXPECT_EQ(g_return.menu_tables.lines[1].value, nullptr);
}

// A line pointed at a value the caller owns never reaches past it: a text
// is narrowed to the value, any other kind that would not fit becomes a
// text of the value's width.
TEST(PointLineValue, HoldsTheLineToTheValue) {
  static uint8_t value[8];
  const struct {
    int kind, width, size;
    int kind_after, width_after;
  } cases[] = {
      {kA, 7, 8, kA, 7},       {kA, 30, 8, kA, 7},     {kA, 1, 1, kA, 0},
      {kDollar, 9, 4, kDollar, 9}, {kDollar, 9, 2, kA, 1}, {kI, 5, 2, kI, 5},
      {kI, 5, 1, kA, 0},       {kB, 1, 1, kB, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " width " << c.width << " size " << c.size);
    LineRecord line{};
    // The highlight bit is set in all cases to show that changing the kind replaces the code bits
    // and keeps the flags.
    line.kind = static_cast<uint8_t>(c.kind | kKindHighlighted);
    line.width = static_cast<uint8_t>(c.width);
    point_line_value(&line, value, c.size);
    EXPECT_EQ(line.value, value);
    EXPECT_EQ(line.kind & kKindCodeMask, c.kind_after);
    EXPECT_TRUE(line.kind & kKindHighlighted);
    EXPECT_EQ(line.width, c.width_after);
  }
  LineRecord line{};
  line.value = value;
  // Passing no value clears the pointer the line had, instead of leaving the old one in place.
  point_line_value(&line, nullptr, 0);
  EXPECT_EQ(line.value, nullptr);
  point_line_value(nullptr, value, 8);  // no line: nothing happens
}

// A text the caller owns takes a text or a one-character line; a number
// line pointed at it becomes a text, so typing stores no number's bytes.
TEST(PointLineText, ANumberLineBecomesAText) {
  static char text[8];
  const struct {
    int kind, width;
    int kind_after, width_after;
  } cases[] = {{kDollar, 9, kA, 7}, {kI, 2, kA, 2}, {kB, 1, kB, 1}, {kY, 1, kY, 1}, {kA, 3, kA, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    LineRecord line{};
    line.kind = static_cast<uint8_t>(c.kind);
    line.width = static_cast<uint8_t>(c.width);
    point_line_text(&line, text, sizeof text);
    EXPECT_EQ(line.value, reinterpret_cast<uint8_t*>(text));
    EXPECT_EQ(line.kind & kKindCodeMask, c.kind_after);
    EXPECT_EQ(line.width, c.width_after);
  }
}

TEST_F(Definitions, ADefinitionWithoutLinesHasOneEmptyLineOnNoPage) {
  dir_.write("MENU.S93", Definition().page(1).text(1, 1, "a", 0, true).page(2).text(2, 1, "b").end());
  ASSERT_EQ(read_definition(kMenuForm, "MENU.S93"), 1);
  const FormEntry& menu = g_return.catalog[kMenuForm];
  EXPECT_EQ(menu.last_line, 0);
  EXPECT_EQ(menu.last_record, 1);
  EXPECT_EQ(menu.page_first_line[1], 0);
  EXPECT_EQ(menu.page_first_line[3], 0);
  EXPECT_EQ(g_return.menu_tables.lines[0].width, 0);
}

TEST_F(Definitions, PackedSlotsFollowEachOtherByKind) {
  const struct {
    int kind;
    int width;
    int offset;
  } lines[] = {
      {kA, 3, 0},       {kB, 1, 4},     {kI, 5, 6},  {kY, 1, 8},  {kN, 9, 10},
      {kA, 0, 14},      {kDollar, 9, 16}, {kI, 3, 20}, {kB, 1, 22}, {kPercent, 7, 24},
      {12, 4, 28},      {kB, 1, 33},    {7, 6, 34},  {8, 6, 38},  {9, 6, 42},
  };
  Definition form18;
  form18.page(1).text(1, 1, "x");
  for (const auto& line : lines) form18.line(2, 2, line.kind, line.width);
  install({{18, form18.end()}});
  ASSERT_EQ(load_form(18), 1);
  for (int m = 0; m < static_cast<int>(std::size(lines)); ++m)
    EXPECT_EQ(g_return.form_tables.lines[m].value - g_return.store.shared_page, lines[m].offset) << "line " << m;
}

// Some forms take the place of each line from a table instead of packing the lines. The table must
// cover all lines, and each slot must end within the form's data.
TEST_F(Definitions, FixedSlotsComeFromTheFormsTable) {
  // An entry of -1 gives the line no value at all. The amount at 148 ends at 152 and is accepted;
  // the one at 150 in kPastEnd would end at 154 and is refused. The arrays are static because
  // g_fixed_layouts points at them until TearDown.
  static const int16_t kForm6[] = {0, 4, -1, 148};
  static const int16_t kShort[] = {0, 4, 8};
  static const int16_t kPastEnd[] = {0, 4, 8, 150};
  // The offsets need not rise with the line numbers. The amount at 1244 takes the last four of
  // form 1's 1248 bytes.
  static const int16_t kMain[] = {1244, 0};
  Definition four_lines;
  four_lines.page(1).line(1, 1, kDollar, 9).line(2, 1, kDollar, 9).line(3, 1, kDollar, 9).line(4, 1, kDollar, 9).text(1, 1, "x");
  Definition main_form;
  main_form.page(1).line(1, 1, kDollar, 9).line(2, 1, kA, 8).text(1, 1, "x");

  const struct {
    const char* what;
    const int16_t* table;
    int count;
    int expected;
  } cases[] = {{"a full table", kForm6, 4, 1},
               {"no table", nullptr, 0, 0},
               {"a table shorter than the lines", kShort, 3, 0},
               {"a slot past the data size", kPastEnd, 4, 0}};
  for (const auto& c : cases) {
    // Installing again makes the load read the form anew; otherwise the first case's success could
    // be repeated from the cache and hide the failures.
    install({{6, four_lines.end()}});
    g_fixed_layouts.slots[6] = c.table;
    g_fixed_layouts.counts[6] = c.count;
    EXPECT_EQ(load_form(6), c.expected) << c.what;
  }
  install({{6, four_lines.end()}, {1, main_form.end()}});
  g_fixed_layouts.slots[6] = kForm6;
  g_fixed_layouts.counts[6] = 4;
  g_fixed_layouts.slots[1] = kMain;
  g_fixed_layouts.counts[1] = 2;
  ASSERT_EQ(load_form(6), 1);
  EXPECT_EQ(g_return.form_tables.lines[0].value, g_return.store.shared_page);
  EXPECT_EQ(g_return.form_tables.lines[1].value, g_return.store.shared_page + 4);
  // The line with -1 has a null value, so code that walks the lines must check the pointer before
  // using it.
  EXPECT_EQ(g_return.form_tables.lines[2].value, nullptr);
  EXPECT_EQ(g_return.form_tables.lines[3].value, g_return.store.shared_page + 148);
  ASSERT_EQ(load_form(1), 1);
  EXPECT_EQ(g_return.form_tables.lines[0].value, g_return.store.main_data + 1244);
  EXPECT_EQ(g_return.form_tables.lines[1].value, g_return.store.main_data);
  EXPECT_EQ(g_return.catalog[1].copy_count, 1);
}

// A definition of 255 texts of 26 characters and one line: with its tables
// it takes 10,992 bytes, so eight of them fit the cache pool and a ninth
// does not. Any packed form can hold it.
std::string large_definition(char letter) {
  // Each text takes 27 bytes with its NUL, 6885 in all, which stays below the 7000 allowed for a
  // form. The letter shows later which version of the definition was loaded.
  Definition definition;
  definition.page(1).line(2, 2, kB, 1);
  for (int i = 0; i < 255; ++i) definition.text(1, 1, std::string(26, letter));
  return definition.end();
}

std::string small_definition(const std::string& title) { return Definition().page(1).text(1, 1, title).line(2, 2, kB, 1).end(); }

TEST_F(Definitions, AFormVisitedAgainComesFromTheCacheWhileThePoolHasRoom) {
  std::map<int, std::string> first = {{4, small_definition("four")}, {5, small_definition("five")}};
  install(first);
  ASSERT_EQ(load_form(4), 1);
  ASSERT_EQ(load_form(5), 1);
  // The file is replaced by one in capitals without a new install. Lower-case titles afterwards
  // can only have come from the cache.
  dir_.write(kDefinitionsFileName, definitions_file({{4, small_definition("FOUR")}, {5, small_definition("FIVE")}}));
  ASSERT_EQ(load_form(4), 1);
  EXPECT_STREQ(record_text(0), "four");
  // The counts in the catalogue entry have to be right after a load from the cache too, not just
  // the texts.
  EXPECT_EQ(g_return.catalog[4].last_line, 0);
  ASSERT_EQ(load_form(5), 1);
  EXPECT_STREQ(record_text(0), "five");

  // Eight large definitions fill the pool; the ninth finds no room and is
  // read from the file each time, while a small one still fits.
  const int filling[] = {4, 5, 7, 9, 10, 12, 13, 14};
  const int no_room = 15;
  const int small = 16;
  // Builds the same set of forms in two versions: lower case for what is cached first, capitals
  // for what lies in the file later.
  auto definitions = [&](bool upper) {
    std::map<int, std::string> all;
    char letter = upper ? 'A' : 'a';
    for (int form : filling) all[form] = large_definition(letter++);
    all[no_room] = large_definition(upper ? 'Z' : 'z');
    all[small] = small_definition(upper ? "SIXTEEN" : "sixteen");
    return all;
  };
  // A new install drops what was cached before, since form 4 must now give its large definition
  // and not "four". Writing the file alone would not do that.
  install(definitions(false));
  // The order decides who gets room: these eight take 87,936 bytes, after which the ninth of
  // 10,992 is turned away and the small one is still taken.
  for (int form : filling) ASSERT_EQ(load_form(form), 1) << "form " << form;
  ASSERT_EQ(load_form(no_room), 1);
  ASSERT_EQ(load_form(small), 1);
  ASSERT_EQ(load_form(4), 1);
  dir_.write(kDefinitionsFileName, definitions_file(definitions(true)));
  char letter = 'a';
  for (int form : filling) {
    ASSERT_EQ(load_form(form), 1);
    // The last record is checked, since it lies at the far end of the cached texts and would be
    // the first to suffer from a copy cut short.
    EXPECT_EQ(record_text(254)[0], letter++) << "form " << form;
    EXPECT_EQ(g_return.catalog[form].last_record, 254);
  }
  ASSERT_EQ(load_form(no_room), 1);
  // A capital letter shows that form 15 was read from the new file, so a form without room in the
  // cache still loads and gives the file's current contents.
  EXPECT_EQ(record_text(254)[0], 'Z');
  ASSERT_EQ(load_form(small), 1);
  EXPECT_STREQ(record_text(0), "sixteen");
}

// The shipped definitions all fit the pool: once every form has been
// visited, none is read from ZI93.S93 again.
TEST_F(Definitions, EveryShippedFormStaysInTheCache) {
  for (const char* name : {kCatalogFileName, kDefinitionsFileName})
    std::filesystem::copy_file(std::string(ZI93_PROGRAM_DIR) + "/" + name, dir_.host(name));
  load_form_catalog();
  allocate_form_memory();
  g_return.active.page_holder = 0;
  // The setting is global and may be left at 1 by a test that falls back to the drives, so it is
  // reset before the shipped file is looked for.
  g_return.store.program_disk_on_b = 0;
  std::string first_texts[kFormCount];
  for (int form = 1; form < kFormCount; ++form) {
    ASSERT_EQ(load_form(form), 1) << "form " << form;
    // The text is copied into a string, because the next load overwrites the working tables it
    // points into.
    first_texts[form] = record_text(g_return.catalog[form].last_record);
  }
  // With the file gone, a form that is not in the cache fails to load, so the second pass needs no
  // other sign of where a form came from.
  std::filesystem::remove(dir_.host(kDefinitionsFileName));
  for (int form = 1; form < kFormCount; ++form) {
    ASSERT_EQ(load_form(form), 1) << "form " << form << " was not kept in the cache";
    EXPECT_EQ(record_text(g_return.catalog[form].last_record), first_texts[form]) << "form " << form;
  }
}

TEST_F(Definitions, AFailedReadIsTriedAgainByTheNextLoad) {
  install({{4, small_definition("four")}});
  // The failure must not be remembered: once the file is back, the same call succeeds without any
  // reset in between.
  std::filesystem::remove(dir_.host(kDefinitionsFileName));
  EXPECT_EQ(load_form(4), 0);
  dir_.write(kDefinitionsFileName, definitions_file({{4, small_definition("four")}}));
  ASSERT_EQ(load_form(4), 1);
  EXPECT_STREQ(record_text(0), "four");

  // The menu form follows the name in screens_file_name. A missing file fails the load, and the
  // next load tries the same name again.
  std::strcpy(g_return.store.screens_file_name, "NYSCRN9.S93");
  EXPECT_EQ(load_form(kMenuForm), 0);
  dir_.write("NYSCRN9.S93", Definition().page(1).text(1, 1, "menu nine").end());
  ASSERT_EQ(load_form(kMenuForm), 1);
  EXPECT_STREQ(g_return.menu_tables.records[0].text, "menu nine");

  // Naming another screens file is enough for the next load to read it.
  dir_.write("NYSCRN8.S93", Definition().page(1).text(1, 1, "menu eight").end());
  std::strcpy(g_return.store.screens_file_name, "NYSCRN8.S93");
  ASSERT_EQ(load_form(kMenuForm), 1);
  EXPECT_STREQ(g_return.menu_tables.records[0].text, "menu eight");
}

TEST_F(Definitions, DefinitionsFallBackToDriveAAndThenStayOnDriveB) {
  ScratchDirectory drive_a(false), drive_b(false);
  install({{4, small_definition("four")}, {5, small_definition("five")}});
  // Removes the file from the usual directory, so the search has to go on to the drives. The
  // titles name the drive they were read from.
  std::filesystem::remove(dir_.host(kDefinitionsFileName));
  drive_a.write(kDefinitionsFileName, definitions_file({{4, small_definition("on A")}, {5, small_definition("on A")}}));
  drive_b.write(kDefinitionsFileName, definitions_file({{4, small_definition("on B")}, {5, small_definition("on B")}}));
  map_drive('A', drive_a.host_root().c_str());
  map_drive('B', drive_b.host_root().c_str());

  ASSERT_EQ(load_form(4), 1);
  EXPECT_STREQ(record_text(0), "on A");
  // Drive A is tried first even though B has the file as well. That success sets
  // program_disk_on_b, and later reads go to B.
  EXPECT_EQ(g_return.store.program_disk_on_b, 1);
  // A second form is used, as form 4 could come from the cache and would say nothing about the
  // drive.
  ASSERT_EQ(load_form(5), 1);
  EXPECT_STREQ(record_text(0), "on B");
}

TEST_F(Definitions, EmptyValuesReplaceWhateverTheAreaHeld) {
  Definition form9;
  form9.page(1).line(1, 1, kA, 4).line(2, 1, kB, 1).line(3, 1, kY, 1).line(4, 1, kI, 5).line(5, 1, kDollar, 9).text(1, 1, "x");
  install({{9, form9.end()}});
  ASSERT_EQ(load_form(9), 1);
  // The page and the flags are filled with values that no empty line has, so a byte that
  // init_form_data leaves alone stands out.
  std::memset(g_return.store.shared_page, 0xAB, sizeof g_return.store.shared_page);
  std::memset(g_return.store.form_flags[9], 0x85, kMaxLines);
  init_form_data(9);
  const uint8_t expected[] = {' ', ' ', ' ', ' ', 0, ' ', ' ', 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(g_return.store.shared_page, expected, sizeof expected), 0);
  EXPECT_EQ(g_return.store.shared_page[14], 0);  // past the last slot
  for (int m = 0; m < 5; ++m) EXPECT_EQ(g_return.store.form_flags[9][m], 0) << "line " << m;
  // The form has five lines, so flags 0 to 4 are cleared and the sixth keeps its old value:
  // clearing stops at the form's last line.
  EXPECT_EQ(g_return.store.form_flags[9][5], 0x85);
}

}  // namespace
