// Drawing of pages from screen records and line records of the menu form:
// the text encoding, the box escape, the row-1 heading, item key colours and
// the display of line values by kind.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/screen_words.h"
#include "settings/settings.h"
#include "store/catalog.h"
#include "store/forms.h"
#include "store/return_in_memory.h"
#include "ui/menus.h"
#include "ui/screen.h"

namespace {

// Each colour class under test has a value of its own, so one attribute check tells which class
// was used. None of them is 0x01, the attribute fill_screen leaves behind.
constexpr uint8_t kNormal = 0x17, kClear = 0x10, kEmphasis = 0x1F, kValue = 0x1E,
                  kBox = 0x3F, kMenu = 0x30, kMenuKey = 0x3E, kHighlight = 0x0F;

// Rows and columns count from 1 as on the form, while the cells count from 0: screen_text(5, 10,
// 2) reads cells[4][9] and cells[4][10]. Nothing is trimmed and no bound is checked, so the caller
// must keep the whole span inside one row.
std::string screen_text(int row, int column, int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += static_cast<char>(g_screen.cells[row - 1][column - 1 + i].ch);
  return text;
}

uint8_t screen_attr(int row, int column) { return g_screen.cells[row - 1][column - 1].attr; }

uint8_t screen_char(int row, int column) { return g_screen.cells[row - 1][column - 1].ch; }

// Marks each cell with a character and an attribute that no test expects from drawing, so a cell
// still holding them was not touched.
void fill_screen(uint8_t ch) {
  for (auto& row : g_screen.cells)
    for (auto& cell : row) cell = Cell{ch, 0x01};
}

// Builds a one-definition menu form in memory. Texts are allocated to their
// exact length so that a decoder reading past the NUL is caught by the
// sanitizer build.
class MenuDefinition : public ::testing::Test {
 protected:
  // The form tables, settings and screen are globals that outlive a test, so all that the tests
  // read is put back here. The zeroed page tables make a page that gets no records or lines an
  // empty range.
  void SetUp() override {
    std::memset(&g_return.menu_tables.records, 0, sizeof g_return.menu_tables.records);
    std::memset(&g_return.menu_tables.lines, 0, sizeof g_return.menu_tables.lines);
    std::memset(g_return.catalog[kMenuForm].page_first_record, 0, 31);
    std::memset(g_return.catalog[kMenuForm].page_first_line, 0, 31);
    std::memset(g_return.store.menu_flags, 0, sizeof g_return.store.menu_flags);
    g_return.catalog[kMenuForm].last_record = 0;
    g_return.catalog[kMenuForm].last_line = 0;
    g_attrs = AttributeSet{kNormal, kClear, kEmphasis, kValue, 0x1B, 0x1B,
                           kBox, kMenu, kMenuKey, 0x71, kHighlight};
    // The tag is the text that the heading test expects from column 6 of row 1. The file name
    // below matters to the page 12 test, which changes it halfway.
    std::strcpy(g_settings.title_tag, "NY-93");
    std::strcpy(g_return.store.screens_file_name, "NYSCRN1.S93");
    reset_console_screen();
    // The fill follows the reset, so the marks stand whatever the reset leaves in the cells.
    fill_screen('#');
    select_form(kMenuForm);
  }

  // Adds a record to the page (pages in ascending order).
  int add_record(int page, uint8_t place, uint8_t column, const std::string& text) {
    int r = records_;
    start_page(page, r, &record_page_, g_return.catalog[kMenuForm].page_first_record);
    auto storage = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(storage.get(), text.c_str(), text.size() + 1);
    // The record keeps a bare pointer, and texts_ owns the characters. Moving the unique_ptr into
    // the vector, or the vector growing later, does not move the characters, so the pointer holds
    // until the fixture goes.
    g_return.menu_tables.records[r] = ScreenRecord{place, column, storage.get()};
    texts_.push_back(std::move(storage));
    // The entry of the next page is one past this page's last record. With records 0 and 1 on page
    // 2, the entry for page 2 is 0 and the one for page 3 is 2.
    g_return.catalog[kMenuForm].page_first_record[page + 1] = static_cast<uint8_t>(r + 1);
    g_return.catalog[kMenuForm].last_record = static_cast<uint8_t>(r);
    ++records_;
    return r;
  }

  // Adds a line with its own value slot holding the given bytes.
  int add_line(int page, uint8_t row, uint8_t column, uint8_t kind, uint8_t width,
               const char* label, const std::vector<uint8_t>& value) {
    int m = lines_;
    start_page(page, m, &line_page_, g_return.catalog[kMenuForm].page_first_line);
    // The slot is exactly as long as the value given, so a case must supply as many bytes as its
    // kind reads: two for the integer kind, four for amounts.
    auto slot = std::make_unique<uint8_t[]>(value.size());
    std::memcpy(slot.get(), value.data(), value.size());
    // The label pointer is stored as it comes and is not copied, so it must outlive the test body.
    // The callers pass string literals or null.
    g_return.menu_tables.lines[m] = LineRecord{row, column, kind, width, 0, 0, label, slot.get()};
    slots_.push_back(std::move(slot));
    g_return.catalog[kMenuForm].page_first_line[page + 1] = static_cast<uint8_t>(m + 1);
    g_return.catalog[kMenuForm].last_line = static_cast<uint8_t>(m);
    ++lines_;
    return m;
  }

 private:
  // Opens an empty range at index when the page changes and does nothing while the page stays the
  // same. Pages skipped on the way are not written, which is why tests that need a late page add a
  // record to each page before it.
  static void start_page(int page, int index, int* current, uint8_t* first) {
    if (*current == page) return;
    *current = page;
    first[page] = static_cast<uint8_t>(index);
    first[page + 1] = static_cast<uint8_t>(index);
  }

  int records_ = 0;
  int lines_ = 0;
  // Starting at -1 makes the first page differ from the current one whatever its number, so its
  // range is opened.
  int record_page_ = -1;
  int line_page_ = -1;
  std::vector<std::unique_ptr<char[]>> texts_;
  std::vector<std::unique_ptr<uint8_t[]>> slots_;
};

// --- text encoding -------------------------------------------------------

struct TextCase {
  // Becomes part of the test's name, so it must be unique in the list and hold only letters,
  // digits or underscores.
  const char* name;
  std::string text;
  std::string shown;  // at row 5, column 10
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TextEncoding : public MenuDefinition, public ::testing::WithParamInterface<TextCase> {};

// Draws the case's text as the second record of the page, since the box escape is looked for in
// the first record. One cell more than the expected text is compared, so that a decoder drawing
// too much is caught by the missing '#'.
TEST_P(TextEncoding, DecodesRecordText) {
  const TextCase& c = GetParam();
  add_record(2, 0x02, 1, "first");
  add_record(2, 0x05, 10, c.text);
  draw_texts(kMenuForm, 2);
  EXPECT_EQ(screen_text(5, 10, static_cast<int>(c.shown.size()) + 1), c.shown + "#");
}

// F2 starts a run made of a count and a character: F2 05 * ab gives five stars, then ab. A run or
// prefix cut short by the end of the text draws nothing, so ab F2 03 gives ab. Words take as many
// columns as they have letters: in the case with x, 93, y, 9D and a point, x is at column 10,
// "the" at 11 to 13, y at 14, "tax" at 15 to 17 and the point at 18.
INSTANTIATE_TEST_SUITE_P(
    Bytes, TextEncoding,
    ::testing::Values(
        TextCase{"PrefixWithLetterCode", "\xAF\x41", "A"},
        TextCase{"WordCodeTax", "\x9D", "tax"},
        TextCase{"PrefixWithLowWord", "\xAF\x01", "disabled"},
        TextCase{"PrefixWithHighCode", "\xAF\xAF", "\xAF"},
        TextCase{"PrefixWithRunByte", "\xAF\xF2", "\xF2"},
        TextCase{"WordsAdvanceTheColumn", "x\x93y\x9D.", "xthey" "tax."},
        TextCase{"ArrowWord", "\x90", "\xCD\xCD\x10*"},
        TextCase{"RunLength", "\xF2\x05*ab", "*****ab"},
        TextCase{"RunOfOne", "a\xF2\x01-b", "a-b"},
        TextCase{"PrefixAtEndDrawsNothing", "ab\xAF", "ab"},
        TextCase{"RunCutAfterCount", "ab\xF2\x03", "ab"},
        TextCase{"RunCutAfterEscape", "ab\xF2", "ab"},
        TextCase{"HighCharactersStandForThemselves", "\xB0\xDB\xFE", "\xB0\xDB\xFE"}),
    [](const auto& test) { return std::string(test.param.name); });

// The codes sit on both sides of each border between words and single characters: 44 and 45, 126
// and 127, 174 and 175. The codes 0 and 256, just outside the range, must give an empty string
// rather than null, as the comparison is by content.
TEST(ExpandWord, GivesDictionaryWordsAndSingleCharacters) {
  struct {
    int code;
    // One expected word is written as two adjoining literals because a hex escape swallows every
    // hex digit after it, and the C that follows \x10 is such a digit.
    const char* word;
  } cases[] = {{1, "disabled"},   {28, "Paperwork Reduction Act Notice, see "},
               {44, "qualifying"}, {127, "of"},      {142, "th"},
               {143, "\xCD\xCD\x10"}, {145, "\xCD\xCD\x10" "C"}, {174, "income"},
               {45, "-"},          {126, "~"},       {175, "\xAF"},
               {255, "\xFF"},      {0, ""},          {256, ""}};
  for (const auto& c : cases) EXPECT_STREQ(expand_word(c.code), c.word) << c.code;
}

// --- box escape, heading and colour classes ------------------------------

TEST_F(MenuDefinition, BoxEscapeOnFirstRecordDrawsFrameAndBoxText) {
  // The numbers are top row 3, left column 10, bottom row 8 and right column 40. They take 13
  // characters with the @ and the commas, and what follows, "Hi", is drawn at the record's own
  // place, row 4, column 12.
  add_record(2, 0x04, 12, "@,03,10,08,40Hi");
  add_record(2, 0x05, 12, "@,03,10,08,40");  // not the first record: plain text
  draw_texts(kMenuForm, 2);
  // In the IBM PC character set 201, 187, 200 and 188 are the double-line corners, 205 is the
  // horizontal line and 186 the vertical one.
  EXPECT_EQ(screen_char(3, 10), 201);
  EXPECT_EQ(screen_char(3, 40), 187);
  EXPECT_EQ(screen_char(8, 10), 200);
  EXPECT_EQ(screen_char(8, 40), 188);
  EXPECT_EQ(screen_char(3, 25), 205);
  EXPECT_EQ(screen_char(6, 10), 186);
  EXPECT_EQ(screen_attr(3, 10), kBox);
  EXPECT_EQ(screen_attr(7, 30), kMenu);
  // The blank after "Hi" shows that the inside of the box was cleared, since the cell held '#'
  // before.
  EXPECT_EQ(screen_text(4, 12, 3), "Hi ");
  EXPECT_EQ(screen_attr(4, 12), kBox);
  EXPECT_EQ(screen_text(5, 12, 13), "@,03,10,08,40");
  EXPECT_EQ(screen_attr(5, 12), kNormal);
}

TEST_F(MenuDefinition, MalformedBoxEscapeIsPlainText) {
  // Too short for an escape, then a box that does not fit on the screen.
  add_record(2, 0x04, 12, "@,03,10");
  draw_texts(kMenuForm, 2);
  EXPECT_EQ(screen_text(4, 12, 8), "@,03,10#");
  EXPECT_EQ(screen_char(3, 10), '#');

  // A new page makes this the first record again, the place where an escape counts. Its form is
  // complete, but bottom row 30 is past the screen, so it too must come out as text.
  add_record(3, 0x04, 12, "@,03,10,30,40");
  draw_texts(kMenuForm, 3);
  EXPECT_EQ(screen_text(4, 12, 13), "@,03,10,30,40");
}

TEST_F(MenuDefinition, PageOneDrawsHeadingOnRowOne) {
  add_record(1, 0x03, 5, "Title");
  draw_texts(kMenuForm, 1);
  // The heading leaves gaps: columns 1 to 4 hold the first part, 6 to 10 the title tag, and the
  // marks at 5 and 11 must survive.
  EXPECT_EQ(screen_text(1, 1, 11), "ZI93#NY-93#");
  EXPECT_EQ(screen_attr(1, 1), kEmphasis);
  EXPECT_EQ(screen_attr(1, 6), kEmphasis);
  // The span read is columns 19 to 66. The 46 blanks between the two marks are columns 20 to 65,
  // the part of row 1 that is cleared.
  EXPECT_EQ(screen_text(1, 19, 48), "#" + std::string(46, ' ') + "#");
  EXPECT_EQ(screen_attr(1, 20), kClear);
  EXPECT_EQ(screen_attr(1, 65), kClear);

  fill_screen('#');
  draw_texts(kMenuForm, 2);  // other pages leave row 1 alone
  EXPECT_EQ(screen_text(1, 1, 4), "####");
}

// The place byte carries more than the row: its top two bits choose the colour class and 0x20
// marks a menu item. So 0x80 | 0x20 | 0x06 is an item on row 6 in the menu colour, with its first
// character in the key colour.
TEST_F(MenuDefinition, RecordsUseTheirColourClassAndItemKeysStandOut) {
  add_record(2, 0x02, 1, "normal");
  add_record(2, 0x40 | 0x03, 1, "emph");
  add_record(2, 0x80 | 0x04, 1, "menu");
  add_record(2, 0xC0 | 0x05, 1, "key");
  add_record(2, 0x80 | 0x20 | 0x06, 10, "Load\x93");
  draw_texts(kMenuForm, 2);
  EXPECT_EQ(screen_attr(2, 1), kNormal);
  EXPECT_EQ(screen_attr(3, 1), kEmphasis);
  EXPECT_EQ(screen_attr(4, 1), kMenu);
  EXPECT_EQ(screen_attr(5, 1), kMenuKey);
  // The word code expands to three letters, so column 14 is the first cell of "the". It is checked
  // below to show that the key colour stops after the item's first character even in expanded
  // text.
  EXPECT_EQ(screen_text(6, 10, 7), "Loadthe");
  EXPECT_EQ(screen_attr(6, 10), kMenuKey);
  EXPECT_EQ(screen_attr(6, 11), kMenu);
  EXPECT_EQ(screen_attr(6, 14), kMenu);
}

// On the pick page the item mark does not recolour the first character. The loop gives each
// earlier page a record so that the page table has no gap.
TEST_F(MenuDefinition, PickPageItemsKeepTheirClassColour) {
  for (int p = 2; p < kPickPage; ++p) add_record(p, 0x02, 1, "x");
  add_record(kPickPage, 0x80 | 0x20 | 0x08, 10, "Form A");
  add_record(kPickPage, 0xC0 | 0x20 | 0x09, 10, "Form B");
  draw_texts(kMenuForm, kPickPage);
  EXPECT_EQ(screen_attr(8, 10), kMenu);
  EXPECT_EQ(screen_attr(9, 10), kMenuKey);
  EXPECT_EQ(screen_attr(9, 11), kMenuKey);
}

// --- values by kind ------------------------------------------------------

struct ValueCase {
  const char* name;
  uint8_t kind;
  uint8_t width;
  const char* label;
  // The raw bytes of the slot, low byte first for numbers.
  std::vector<uint8_t> value;
  std::string shown;
};
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

// Lays a number out as four bytes, low byte first. Going through unsigned makes the shifts well
// defined for negative values: -12345 becomes C7 CF FF FF.
std::vector<uint8_t> amount(int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
          static_cast<uint8_t>(u >> 24)};
}

std::vector<uint8_t> text(const std::string& t) {
  std::vector<uint8_t> slot(t.begin(), t.end());
  slot.push_back(0);
  return slot;
}

class LineValues : public MenuDefinition, public ::testing::WithParamInterface<ValueCase> {};

// The last argument of 0 draws the values without the page's texts. Reading one cell past the
// expected text proves that the value stays in its width.
TEST_P(LineValues, ShowsValueByKind) {
  const ValueCase& c = GetParam();
  add_line(2, 7, 20, c.kind, c.width, c.label, c.value);
  draw_screen(kMenuForm, 2, 0);
  EXPECT_EQ(screen_text(7, 20, static_cast<int>(c.shown.size()) + 1), c.shown + "#");
  EXPECT_EQ(screen_attr(7, 20), kValue);
}

// Money kinds hold cents, so -12345 shows as -123.45, and the two bytes F4 FF are the integer -12.
// Zero tells the kinds apart: dollar, percent, whole-dollar and number fields go blank, while the
// others show it. A text that starts with a blank has its trailing blanks shown as underscores,
// with the label adding separators; one that starts with a character is shown as stored.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LineValues,
    ::testing::Values(
        ValueCase{"EmptySsn", kKindA, 11, "SSN", text("           "), "___-__-____"},
        ValueCase{"EmptyMdy", kKindA, 8, "MDY", text("        "), "__/__/__"},
        ValueCase{"EmptyDt2", kKindA, 8, "DT2", text("        "), "__/__/__"},
        ValueCase{"EmptyPhone", kKindA, 12, "PH", text("            "), "___-___-____"},
        ValueCase{"EmptyEmployerId", kKindA, 10, "EID", text("          "), "__-_______"},
        ValueCase{"SpaceFirstTextGetsUnderscoredTail", kKindA, 6, "12", text(" ab   "), " ab___"},
        ValueCase{"TypedSsnShownAsStored", kKindA, 11, "SSN", text("123456789  "), "123456789  "},
        ValueCase{"TextWithoutLabel", kKindA, 5, nullptr, text("     "), "_____"},
        ValueCase{"ShortStoredText", kKindA, 8, "SSN", text("  "), "__"},
        ValueCase{"DollarZeroIsBlank", kKindDollar, 8, nullptr, amount(0), "        "},
        ValueCase{"Dollar", kKindDollar, 8, nullptr, amount(-12345), " -123.45"},
        ValueCase{"PercentZeroIsBlank", kKindPercent, 6, nullptr, amount(0), "      "},
        ValueCase{"AtZeroShowsZeroAmount", kKindAt, 8, nullptr, amount(0), "    0.00"},
        ValueCase{"ZZeroShowsZeroAmount", kKindZ, 6, nullptr, amount(0), "  0.00"},
        ValueCase{"NarrowAtZero", kKindAt, 3, nullptr, amount(0), ".00"},
        ValueCase{"AtCents", kKindAt, 8, nullptr, amount(5), "     .05"},
        ValueCase{"WholeDollars", kKindX, 8, nullptr, amount(12345), "    123."},
        ValueCase{"WholeDollarsZeroIsBlank", kKindX, 8, nullptr, amount(0), "        "},
        ValueCase{"IntegerZero", kKindI, 4, nullptr, {0, 0}, "   0"},
        ValueCase{"NegativeInteger", kKindI, 4, nullptr, {0xF4, 0xFF}, " -12"},
        ValueCase{"Number", kKindN, 6, nullptr, amount(1200), "  1200"},
        ValueCase{"NumberZeroIsBlank", kKindN, 6, nullptr, amount(0), "      "},
        ValueCase{"OneCharacter", kKindB, 1, nullptr, {'x'}, "x"},
        ValueCase{"YesNo", kKindY, 1, nullptr, {'Y'}, "Y"}),
    [](const auto& test) { return std::string(test.param.name); });

// The highlight mark is combined with the kind and changes the colour alone: 100 cents still show
// as 1.00.
TEST_F(MenuDefinition, HighlightedLineUsesMenuKeyColour) {
  add_line(2, 7, 20, kKindDollar | kKindHighlighted, 6, nullptr, amount(100));
  draw_screen(kMenuForm, 2, 0);
  EXPECT_EQ(screen_text(7, 20, 6), "  1.00");
  EXPECT_EQ(screen_attr(7, 20), kMenuKey);
}

TEST_F(MenuDefinition, MenuScreenTwelveOfFirstScreensFileShowsTextsPlain) {
  for (int p = 2; p < 12; ++p) add_record(p, 0x02, 1, "x");
  add_line(12, 7, 20, kKindA, 11, "SSN", text("           "));
  draw_screen(kMenuForm, 12, 0);
  EXPECT_EQ(screen_text(7, 20, 12), "           #");

  // Nothing but the file name changes between the two draws, so the name alone accounts for the
  // underscores coming back.
  std::strcpy(g_return.store.screens_file_name, "NYSCRN2.S93");
  draw_screen(kMenuForm, 12, 0);
  EXPECT_EQ(screen_text(7, 20, 11), "___-__-____");
}

// Flags are indexed by line number. The marker stands three columns left of the field, at 17 for a
// field at 20, and the override mark wins over a copy number. For the field at column 2 that place
// is off the screen, so column 1 must stay as it was.
TEST_F(MenuDefinition, LineFlagsMarkAttachedAndOverriddenLines) {
  add_line(2, 7, 20, kKindDollar, 6, nullptr, amount(0));
  add_line(2, 8, 20, kKindDollar, 6, nullptr, amount(0));
  add_line(2, 9, 20, kKindDollar, 6, nullptr, amount(0));
  add_line(2, 10, 2, kKindDollar, 6, nullptr, amount(0));  // no room for a marker
  g_return.store.menu_flags[0] = 5;
  g_return.store.menu_flags[1] = kLineOverride | 5;
  g_return.store.menu_flags[3] = 1;
  draw_screen(kMenuForm, 2, 0);
  EXPECT_EQ(screen_char(7, 17), '*');
  EXPECT_EQ(screen_attr(7, 17), kEmphasis);
  EXPECT_EQ(screen_char(8, 17), 'O');
  EXPECT_EQ(screen_char(9, 17), '#');
  EXPECT_EQ(screen_text(10, 1, 1), "#");
}

// Draws page 2 first without and then with its texts. Page 3 has a text and a value of its own, so
// a range that ran one entry too far would show on row 4 or row 8.
TEST_F(MenuDefinition, FullDrawAddsTextsAndStaysWithinThePage) {
  add_record(2, 0x03, 1, "Page two");
  add_line(2, 7, 20, kKindN, 4, nullptr, amount(42));
  add_record(3, 0x04, 1, "Page three");
  add_line(3, 8, 20, kKindN, 4, nullptr, amount(7));

  draw_screen(kMenuForm, 2, 0);
  EXPECT_EQ(screen_text(3, 1, 4), "####");
  EXPECT_EQ(screen_text(7, 20, 4), "  42");

  draw_screen(kMenuForm, 2, 1);
  EXPECT_EQ(screen_text(3, 1, 8), "Page two");
  EXPECT_EQ(screen_text(4, 1, 4), "####");
  EXPECT_EQ(screen_text(8, 20, 4), "####");
}

}  // namespace
