// Definition sources: the exact bytes a painted page compiles to, and the
// rejection of every breach of the format with its file and line.
#include <gtest/gtest.h>

#include "datac_fixture.h"

namespace {

std::string expect_prefix(int line, DatacError code) {
  return "t.src:" + std::to_string(line) + ": error " + std::to_string(static_cast<int>(code)) + ":";
}

// The source covers each kind of item once: a box, packed text, a menu item, an empty text and two
// fields. The expected bytes are put together in file order, so a change in the format shows at
// the item it touches.
TEST(Definition, CompilesAPaintedPageToItsItems) {
  const char* source =
      "# a comment\n"
      "form 4\n"
      "page 1 box\n"
      "02      |╔════╗\n"
      "03 emph |║Tax ║  Wages.....1 ___\n"
      "04      |╚════╝\n"
      "field $ 1 5 wages\n"
      "page 3\n"
      "05 item menu|Q  Quit   ¤\n"
      "06          |____\n"
      "field A - - name out hi\n";
  DefinitionResult r = compile_text(source);
  ASSERT_TRUE(r.ok) << r.diag.text;
  std::string expected = bytes({'-', 1});
  // The frame becomes one text at row 2, column 1, holding its corners: row 2, column 1 to row 4,
  // column 6. The characters of its sides are not stored.
  expected += bytes({2, 1, 10}) + "@,02,01,04,06" + bytes({0xFF});
  expected += bytes({3, 2, 10 | 1 << 4, 158, 0xFF});                        // "Tax" as a word
  // Columns count from 1 across the whole painting, frame included, so "Wages" starts in column 9.
  // "es" packs into code 137 and the five dots into the escape 242, the count 5 and the dot.
  expected += bytes({3, 9, 10 | 1 << 4, 'W', 'a', 'g', 137, 242, 5, '.', '1', 0xFF});
  // In order: row 3, column 21, kind 5, width 3 from the three underscores, support form 5, the
  // label and the end byte.
  expected += bytes({3, 21, 5, 3, 5, '1', 0xFF});                           // $ line, support 5, label 1
  expected += bytes({'-', 2, '-', 3});                                      // page 2 written empty
  expected += bytes({5, 1, 11 | 2 << 4}) + "Q  Quit" + bytes({0xFF});       // item, no words
  // The sign ¤ in column 11 of the painting marks the place of a text without characters; it is
  // not stored itself.
  expected += bytes({5, 11, 10 | 2 << 4, 0xFF});                            // empty text
  // The flags share bytes with other values: hi adds 1 << 4 to the kind, and out adds 0x80 to the
  // width 4. Without support or label the end byte follows at once.
  expected += bytes({6, 1, 0 | 1 << 4, 4 | 0x80, 0xFF});                    // highlighted, not input
  expected += "~";
  EXPECT_EQ(r.compiled.bytes, expected);
  ASSERT_EQ(r.compiled.names.size(), 2u);
  EXPECT_EQ(r.compiled.names[0], "wages");
  EXPECT_EQ(r.compiled.names[1], "name");
  EXPECT_TRUE(r.compiled.slots.empty());  // form 4 has a packed layout
}

// Goes through the compiler, the decoder and the drawing in turn, so an error in one shows unless
// another hides it. Page 1 is not painted, and its first record is therefore the same as that of
// page 2.
TEST(Definition, ReadsBackAsThePaintedScreen) {
  const char* source =
      "screens 2\n"
      "page 2 box class=menu\n"
      "03          |  ╔══════════════╗\n"
      "04 key      |  ║  PRINT MENU  ║\n"
      "05 item menu|  ║ 1  Print all ║   Copies __\n"
      "06          |  ╚══════════════╝\n"
      "field N - - copies\n";
  DefinitionResult r = compile_text(source);
  ASSERT_TRUE(r.ok) << r.diag.text;
  DecodedDefinition def;
  std::string why;
  ASSERT_TRUE(decode_definition(r.compiled.bytes, 0, &def, &why)) << why;
  EXPECT_EQ(def.page_count, 2);
  EXPECT_EQ(def.page_first_record[1], def.page_first_record[2]);  // page 1 empty
  std::vector<std::string> screen = render_page(def, 2);
  // The rows of the screen count from 0, so screen[2] is row 3. It holds PC characters, one byte
  // each, and the first 18 are two spaces, a corner, 14 bars and a corner.
  EXPECT_EQ(screen[2].substr(0, 18), "  \xC9" + std::string(14, '\xCD') + "\xBB");
  EXPECT_EQ(screen[3].substr(0, 18), "  \xBA  PRINT MENU  \xBA");
  EXPECT_EQ(screen[4].substr(0, 30), "  \xBA 1  Print all \xBA   Copies __");
  // The four records are the frame, the menu title, the item and "Copies". The field is kept apart
  // from them in the lines.
  ASSERT_EQ(def.records.size(), 4u);
  EXPECT_EQ(def.records[2].place, 5 | kPlaceMenuItem | 2 << kPlaceClassShift);
  EXPECT_EQ(def.records[1].place, 4 | 3 << kPlaceClassShift);
}

// One source with a single breach, and where it must be reported. Lines count from 1 in the source
// text.
struct Breach {
  const char* name;
  std::string source;
  int line;
  DatacError code;
};

std::string rows_of(int count, const std::string& row) {
  std::string text;
  for (int i = 0; i < count; ++i) text += row;
  return text;
}

TEST(Definition, RejectsEachBreachAtItsLine) {
  const std::string head = "form 4\npage 1\n";
  // The x stands in column 81, one beyond the width.
  std::string wide = "03|" + std::string(80, ' ') + "x\n";
  // 20 texts a row: the 256th text stands on the second page's fifth row.
  std::string many_texts = "form 4\n";
  for (int p = 1; p <= 2; ++p) {
    many_texts += "page " + std::to_string(p) + "\n";
    for (int row = 2; row <= 9; ++row) many_texts += std::to_string(row) + "|" + rows_of(20, "x   ") + "\n";
  }
  // 40 fields a row on 7 rows; the 256th "field" line is refused.
  std::string many_lines = "screens 1\npage 1\n";
  for (int row = 2; row <= 8; ++row) many_lines += std::to_string(row) + "|" + rows_of(40, "_ ") + "\n";
  many_lines += rows_of(280, "field N - - -\n");
  // Texts of 76 bytes and their ends: the 91st (page 5, third row) passes
  // 7000 bytes.
  std::string full_pool = "form 4\n";
  for (int p = 1; p <= 5; ++p) {
    full_pool += "page " + std::to_string(p) + "\n";
    for (int row = 2; row <= 23; ++row) full_pool += std::to_string(row) + "|" + rows_of(38, "QZ") + "\n";
  }
  const Breach cases[] = {
      {"unknown first directive", "forms 4\npage 1\n", 1, kErrDirective},
      {"form number", "form 19\npage 1\n", 1, kErrNumber},
      {"page number too high", "form 4\npage 30\n", 2, kErrPageRange},
      {"page number zero", "form 4\npage 0\n", 2, kErrPageRange},
      {"pages out of order", "form 4\npage 2\npage 2\n", 3, kErrPageOrder},
      {"row out of range", head + "26|x\n", 3, kErrRowRange},
      {"rows out of order", head + "05|a\n04|b\n", 4, kErrRowOrder},
      {"row wider than 80 columns", head + wide, 3, kErrTooWide},
      {"tab in a painting", head + "03|a\tb\n", 3, kErrCharacter},
      {"character with no PC form", head + "03|€\n", 3, kErrCharacter},
      {"unknown style", head + "03 bold|a\n", 3, kErrStyle},
      {"field line without a field", head + "03|a\nfield N - - -\n", 4, kErrFieldCount},
      {"field without a field line", head + "03|a ___\n", 3, kErrFieldCount},
      {"unknown kind", head + "03|___\nfield Q - - -\n", 4, kErrKind},
      {"support form 2", head + "03|___\nfield $ 1 2 -\n", 4, kErrSupport},
      {"support label too long", head + "03|___\nfield $ 12ab 5 -\n", 4, kErrLabel},
      {"support without a label", head + "03|___\nfield $ - 5 -\n", 4, kErrLabel},
      {"name not lower_snake_case", head + "03|___\nfield $ 1 - Wages\n", 4, kErrName},
      {"name is a keyword", head + "03|___\nfield $ 1 - int\n", 4, kErrName},
      {"name used twice", head + "03|___ ___\nfield $ 1 - a\nfield $ 2 - a\n", 5, kErrName},
      {"box without a frame", "form 4\npage 1 box\n03|╔══╗\n04|╚═╝\n", 2, kErrBox},
      {"at sign in a first text", head + "03|mail @ home\n", 3, kErrAtSign},
      {"menu item without a plain key", head + "03 item|é\n", 3, kErrItemKey},
      {"empty menu item", head + "03 item|¤\n", 3, kErrItemKey},
      {"unknown field flag", head + "03|___\nfield $ 1 - a sum\n", 4, kErrSyntax},
      {"stray line", head + "hello\n", 3, kErrSyntax},
      {"no pages", "form 4\n", 1, kErrNoPages},
      {"too many texts", many_texts, 16, kErrTooManyRecords},
      {"too many lines", many_lines, 9 + 256, kErrTooManyLines},
      {"texts over the form's pool", full_pool, 97, kErrTextPool},
      {"packed layout over the data size", "form 7\npage 1\n03|" + std::string(46, '_') + "\nfield A - - -\n", 4,
       kErrDataSize},
      {"slot on a packed form", head + "03|___\nfield $ 1 - a @4\n", 4, kErrSlotFlag},
      {"slot on a screens file", "screens 1\npage 1\n03|___\nfield $ 1 - a @+\n", 4, kErrSlotFlag},
  };
  for (const Breach& c : cases) {
    DefinitionResult r = compile_text(c.source);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_EQ(r.diag.text.rfind(expect_prefix(c.line, c.code), 0), 0u) << c.name << ": " << r.diag.text;
  }
}

TEST(Definition, LabelsMustFitTheirPools) {
  std::string menu = "screens 1\npage 1\n03|" + rows_of(11, "__ ") + "\n" + rows_of(11, "field A ABCDEFGHI - -\n");
  DefinitionResult r = compile_text(menu);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.diag.text.rfind(expect_prefix(14, kErrLabelPool), 0), 0u) << r.diag.text;

  // The labels of forms 1 to 18 share one pool, so the forms compiled before
  // count against it.
  const char* form = "form 4\npage 1\n03|___\nfield $ ABCDEF - -\n";
  // The third argument is the space that earlier forms have used. The same six-character label
  // fits after 5993 and not after 5994, so the two calls stand on either side of the limit.
  EXPECT_TRUE(compile_text(form, {}, 5993).ok);
  r = compile_text(form, {}, 5994);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.diag.text.rfind(expect_prefix(4, kErrLabelPool), 0), 0u) << r.diag.text;
}

}  // namespace
