// The form catalogue's files and the active form with its shared data page.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "store/catalog.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/return_in_memory.h"
#include "store_fixture.h"

namespace {

// Builds the start of a definitions file: one 32-bit offset per form from form 1 on, low byte
// first. The offset for k = 1 is 0x01000301, stored as the bytes 01 03 00 01, so a reader that
// swaps the byte order gets a different number.
std::string header_with_offsets(int offsets) {
  std::string header;
  for (int k = 1; k <= offsets; ++k) {
    uint32_t offset = 0x01000000u * static_cast<uint32_t>(k) + 0x0300u + static_cast<uint32_t>(k);
    for (int i = 0; i < 4; ++i) header += static_cast<char>(offset >> (8 * i));
  }
  return header;
}

// Repeats the formula of header_with_offsets. The first entry in the header belongs to form 1, so
// form k is checked against entry k and form 0 has no entry at all.
uint32_t expected_offset(int k) { return 0x01000000u * static_cast<uint32_t>(k) + 0x0300u + static_cast<uint32_t>(k); }

class Catalogue : public ::testing::Test {
 protected:
  void SetUp() override { map_drive('B', nullptr); }
  ScratchDirectory dir_;
};

// The position of a row in the file is its form number. The rows cover, in order, a carriage
// return before the line feed, text after the fifth comma, empty fields, fifteen plain rows and an
// unfinished last row.
TEST_F(Catalogue, RowsTakeTheFiveCommaEndedFields) {
  std::string catalogue = "MENU,Menu screens,N,1,The menus,\r\n";
  // The fifth comma ends the description, so the words after it must not show up in any field of
  // form 1.
  catalogue += "X,Form X,N,3,Long form X,anything after the fifth comma,\n";
  catalogue += ",,,,,\n";
  for (int form = 3; form <= 17; ++form) catalogue += catalogue_row(form, 2);
  // This row has all five commas but no line feed. It would be form 18, and the checks below
  // expect that entry to stay empty with a copy limit of 0.
  catalogue += "LOST,Last line without a line feed,Y,4,lost,";
  dir_.write(kCatalogFileName, catalogue);
  dir_.write(kDefinitionsFileName, header_with_offsets(kDefinitionHeaderOffsets));
  ASSERT_EQ(load_form_catalog(), 1);

  EXPECT_STREQ(g_return.catalog[0].title, "Menu screens");
  EXPECT_STREQ(g_return.catalog[0].description, "The menus");  // carriage return dropped
  const FormEntry& x = g_return.catalog[1];
  EXPECT_STREQ(x.code, "X");
  EXPECT_STREQ(x.title, "Form X");
  EXPECT_EQ(x.print_code, 'N');
  EXPECT_EQ(x.max_copies, 3);
  EXPECT_STREQ(x.description, "Long form X");
  EXPECT_STREQ(g_return.catalog[2].code, "");
  EXPECT_STREQ(g_return.catalog[2].title, "");
  EXPECT_EQ(g_return.catalog[2].max_copies, 0);
  EXPECT_STREQ(g_return.catalog[17].title, "Form 17");
  EXPECT_STREQ(g_return.catalog[18].code, "");
  EXPECT_EQ(g_return.catalog[18].max_copies, 0);

  // The menu form takes nothing from the offset header, so its offset stays 0 while forms 1 to 18
  // each get their own entry.
  EXPECT_EQ(g_return.catalog[0].definition_offset, 0u);
  for (int form = 1; form < kFormCount; ++form)
    EXPECT_EQ(g_return.catalog[form].definition_offset, expected_offset(form)) << "form " << form;
  // The sizes have no field in the rows written above, so they do not come from the catalogue
  // text. Form 18 gets its 2556 bytes even though its row was dropped.
  const int sizes[][2] = {{0, 0}, {1, 1248}, {3, 1248}, {5, 128}, {7, 46}, {17, 1662}, {18, 2556}};
  for (const auto& [form, size] : sizes) EXPECT_EQ(g_return.catalog[form].data_size, size) << "form " << form;
  // Reading the catalogue leaves a form with no copies and no cached definition; those come later,
  // when the form is loaded.
  EXPECT_EQ(g_return.catalog[1].copy_count, 0);
  EXPECT_EQ(g_return.catalog[1].text_cache, nullptr);
}

TEST_F(Catalogue, AShortHeaderLeavesTheMissingOffsetsAtZero) {
  std::string catalogue;
  for (int form = 0; form < kFormCount; ++form) catalogue += catalogue_row(form, 1);
  dir_.write(kCatalogFileName, catalogue);
  // Ten bytes hold two whole offsets and two bytes of the third. The broken third entry must read
  // as 0, not as a number put together from half its bytes.
  dir_.write(kDefinitionsFileName, header_with_offsets(3).substr(0, 10));
  load_form_catalog();
  EXPECT_EQ(g_return.catalog[1].definition_offset, expected_offset(1));
  EXPECT_EQ(g_return.catalog[2].definition_offset, expected_offset(2));
  EXPECT_EQ(g_return.catalog[3].definition_offset, 0u);
  EXPECT_EQ(g_return.catalog[18].definition_offset, 0u);
}

// Titles share one pool, filled in row order. A title that no longer fits is shortened and later
// ones become empty, but the other fields of those rows must still be complete.
TEST_F(Catalogue, ATextOverItsPoolIsCutAndTheRestStillLoads) {
  // Ten titles of 97 characters and their NULs take 980 of the 1000 bytes.
  std::string catalogue;
  std::string long_title(97, 'T');
  for (int form = 0; form < kFormCount; ++form) {
    const std::string number = std::to_string(form);
    catalogue += "C" + number + "," + long_title + ",Y,2,D" + number + ",\n";
  }
  dir_.write(kCatalogFileName, catalogue);
  dir_.write(kDefinitionsFileName, header_with_offsets(kDefinitionHeaderOffsets));
  load_form_catalog();

  for (int form = 0; form < kFormCount; ++form) {
    const FormEntry& row = g_return.catalog[form];
    const std::string number = std::to_string(form);
    // Codes and descriptions are checked for all rows, including those after the title pool ran
    // out, which shows that they do not depend on the room left for titles.
    EXPECT_EQ(row.code, "C" + number);
    EXPECT_EQ(row.description, "D" + number);
    EXPECT_EQ(row.max_copies, 2);
  }
  EXPECT_EQ(g_return.catalog[9].title, long_title);
  // After 980 bytes, 20 are left: the eleventh title keeps 19 characters and its NUL. From form 11
  // on there is no room, and the title is an empty string that can still be read.
  EXPECT_EQ(g_return.catalog[10].title, long_title.substr(0, 19));
  EXPECT_STREQ(g_return.catalog[11].title, "");
  EXPECT_STREQ(g_return.catalog[18].title, "");
}

// The store only says so; the program's start ends with status 8 (the
// start-up scenarios check that).
TEST_F(Catalogue, AMissingFileFailsTheRead) {
  const struct {
    const char* what;
    bool catalogue;
    bool definitions;
  } cases[] = {{"no catalogue", false, true}, {"no definitions file", true, false}};
  for (const auto& c : cases) {
    // Each case gets a directory of its own, so a file written for one case cannot stand in for
    // the file that the other case leaves out.
    ScratchDirectory dir;
    map_drive('B', nullptr);
    if (c.catalogue) dir.write(kCatalogFileName, catalogue_row(0, 1));
    if (c.definitions) dir.write(kDefinitionsFileName, header_with_offsets(kDefinitionHeaderOffsets));
    EXPECT_EQ(load_form_catalog(), 0) << c.what;
  }
}

// --- the active form and the shared page ---------------------------------

class ActiveForm : public ::testing::Test {
 protected:
  void SetUp() override {
    install_forms(dir_, {});
    // g_return is global and outlives a test, so the page is zeroed here to keep one test's bytes
    // from passing for another's result.
    std::memset(g_return.store.shared_page, 0, sizeof g_return.store.shared_page);
  }
  static void fill(uint8_t* bytes, int count, uint8_t value) { std::memset(bytes, value, static_cast<size_t>(count)); }
  static bool all(const uint8_t* bytes, int count, uint8_t value) {
    for (int i = 0; i < count; ++i)
      if (bytes[i] != value) return false;
    return true;
  }
  ScratchDirectory dir_;
};

// The page has room for one form's data at a time. Taking it over means two copies in a fixed
// order: the page goes to the old holder's data_home first, then the new form's data_home comes
// into the page. Reversed, form 5's values would be lost.
TEST_F(ActiveForm, SwitchingTheHolderSavesItsPageAndBringsTheNewForm) {
  g_return.active.page_holder = 5;
  fill(g_return.store.shared_page, 128, 0x55);
  // Form 5 owns 128 bytes, so these 200 marker bytes lie past its area. They must survive both
  // copies, which shows that each copy is limited to the size of its form: 128 bytes out, 46 bytes
  // in.
  fill(g_return.store.shared_page + 128, 200, 0x99);
  fill(g_return.catalog[7].data_home, 46, 0x77);
  // Cleared beforehand, so the 0x55 bytes found here afterwards can only have come from saving the
  // page.
  fill(g_return.catalog[5].data_home, 128, 0x00);

  EXPECT_EQ(select_form(7), 7);
  EXPECT_TRUE(all(g_return.catalog[5].data_home, 128, 0x55));
  EXPECT_TRUE(all(g_return.store.shared_page, 46, 0x77));
  EXPECT_TRUE(all(g_return.store.shared_page + 128, 200, 0x99));
  EXPECT_EQ(g_return.active.page_holder, 7);

  // The page and the home of form 7 are made to differ on purpose. Selecting the form that already
  // holds the page must copy in neither direction, or one of the two values would be overwritten.
  g_return.store.shared_page[0] = 1;
  g_return.catalog[7].data_home[0] = 2;
  select_form(7);
  EXPECT_EQ(g_return.store.shared_page[0], 1);
  EXPECT_EQ(g_return.catalog[7].data_home[0], 2);
}

// With no holder there is nothing to save, and the page is not filled from data_home either: form
// 9 takes over the bytes it finds. A caller that wants the saved values must therefore not rely on
// select_form for them in this state.
TEST_F(ActiveForm, WithNoHolderTheFormTakesThePageAsItIs) {
  fill(g_return.store.shared_page, 154, 0x11);
  fill(g_return.catalog[9].data_home, 154, 0x22);
  select_form(9);
  EXPECT_TRUE(all(g_return.store.shared_page, 154, 0x11));
  EXPECT_TRUE(all(g_return.catalog[9].data_home, 154, 0x22));
  EXPECT_EQ(g_return.active.page_holder, 9);
}

// Forms 2 and 0 keep their data in main_data, so selecting them leaves form 5 as holder of the
// shared page. Form 9 works in the page itself and takes it over. The order of the cases matters,
// because each starts from the holder left by the one before.
TEST_F(ActiveForm, EachFormGetsItsOwnTablesFlagsAndDataArea) {
  g_return.active.page_holder = 5;
  fill(g_return.store.shared_page, 128, 0x55);
  const struct {
    int form;
    LineRecord* lines;
    ScreenRecord* records;
    uint8_t* flags;
    uint8_t* data;
    int holder;
  } cases[] = {
      {2, g_return.form_tables.lines, g_return.form_tables.records, g_return.store.main_flags, g_return.store.main_data, 5},
      {0, g_return.menu_tables.lines, g_return.menu_tables.records, g_return.store.menu_flags, g_return.store.main_data, 5},
      {9, g_return.form_tables.lines, g_return.form_tables.records, g_return.store.form_flags[9], g_return.store.shared_page, 9},
  };
  for (const auto& c : cases) {
    select_form(c.form);
    EXPECT_EQ(g_return.active.form, c.form);
    EXPECT_EQ(g_return.active.lines, c.lines) << "form " << c.form;
    EXPECT_EQ(g_return.active.records, c.records) << "form " << c.form;
    EXPECT_EQ(g_return.active.line_flags, c.flags) << "form " << c.form;
    EXPECT_EQ(g_return.active.data, c.data) << "form " << c.form;
    EXPECT_EQ(g_return.active.data_size, g_return.catalog[c.form].data_size);
    EXPECT_EQ(g_return.active.page_holder, c.holder) << "form " << c.form;
  }
  EXPECT_TRUE(all(g_return.catalog[5].data_home, 128, 0x55));  // saved only when form 9 came
  // Forms run from 0 to 18, so 19 is the first number out of range. The call reports -1 and leaves
  // form 9 active.
  EXPECT_EQ(select_form(19), -1);
  EXPECT_EQ(g_return.active.form, 9);
}

// The last two cases carry flag bits beside the code: kKindNotInput with 5 still gives '$',
// because the letter depends on the code bits alone.
TEST(Kinds, LettersFollowTheKindCode) {
  const struct {
    uint8_t kind;
    char letter;
  } cases[] = {{0, 'A'}, {1, 'B'}, {2, 'Y'}, {3, 'I'}, {4, 'N'}, {5, '$'}, {6, '%'}, {7, 'Z'},
               {8, '@'}, {9, 'X'}, {kKindNotInput | 5, '$'}, {kKindHighlighted | 3, 'I'}};
  // The kind is cast to int for the message, since a uint8_t would be printed as a character.
  for (const auto& c : cases) EXPECT_EQ(kind_letter(c.kind), c.letter) << int(c.kind);
}

}  // namespace
