// Reading printer command streams back into pages: where each family puts
// characters and rules, how pages end, and that data and unknown commands
// never show up as text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/page_render.h"

namespace {

// Feeds hand-written printer byte streams to render_print_job and compares the pages it hands back
// with positions, styles and text worked out by hand. The render helper passes keep_page as the
// sink and a vector of Sheet as its context, so each delivered page is copied into plain marks and
// rules that a test can index after the job has ended. Positions are in points (72 to the inch)
// with y growing down the page, and a mark's y is its baseline.
struct Mark {
  char ch;
  float x;
  float y;
  float cell;
  int style;
};

struct Sheet {
  std::vector<Mark> marks;
  std::vector<RenderRule> rules;
};

// The sink render passes. The context pointer loses its type on the way, so the cast must name the
// same vector type that render hands over. Returning 1 lets the job go on; 0 would end it.
int keep_page(const RenderedPage* page, void* context) {
  auto* sheets = static_cast<std::vector<Sheet>*>(context);
  Sheet sheet;
  for (int i = 0; i < page->glyph_count; ++i) {
    const RenderGlyph& g = page->glyphs[i];
    // Filled by position, so the order here must follow the fields of Mark.
    sheet.marks.push_back(Mark{static_cast<char>(g.ch), g.x, g.y, g.cell_width, g.style});
  }
  for (int i = 0; i < page->rule_count; ++i) sheet.rules.push_back(page->rules[i]);
  sheets->push_back(sheet);
  return 1;
}

std::vector<Sheet> render(const std::string& bytes, PrinterFamily family) {
  std::vector<Sheet> sheets;
  int pages = render_print_job(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), family,
                               keep_page, &sheets);
  // The returned count must equal the number of sink calls. This is EXPECT because ASSERT cannot
  // be used in a function that returns a value.
  EXPECT_EQ(pages, static_cast<int>(sheets.size()));
  return sheets;
}

// Joins the characters in the order they were delivered, whatever their positions. Spaces leave no
// mark, so "A B" comes back as "AB".
std::string text_of(const Sheet& sheet) {
  std::string text;
  for (const Mark& m : sheet.marks) text += m.ch;
  return text;
}

using namespace std::string_literals;
// Kept as a string of its own because a hex escape swallows every hex digit after it: "\x1bE"
// would be one oversized character, not ESC and E. Literals such as "\x0f" "A" are split for the
// same reason.
const std::string kEsc = "\x1b";

TEST(PageRender, DotMatrixCellsStartAtColumnOneAndLinesAreASixthOfAnInch) {
  auto sheets = render("AB\r\nC", kFamilyEpson9);
  ASSERT_EQ(sheets.size(), 1u);
  const auto& m = sheets[0].marks;
  ASSERT_EQ(m.size(), 3u);
  // The first cell starts a quarter inch in (18 points). The baseline lies three quarters down a
  // 12-point line, at 9, so the second line's is 12 + 9 = 21.
  EXPECT_FLOAT_EQ(m[0].x, 18.0f);
  EXPECT_FLOAT_EQ(m[0].y, 9.0f);
  EXPECT_FLOAT_EQ(m[1].x, 18.0f + 7.2f);
  EXPECT_FLOAT_EQ(m[2].x, 18.0f);
  EXPECT_FLOAT_EQ(m[2].y, 21.0f);
}

TEST(PageRender, DotMatrixPitchAndStyleCommands) {
  struct Case {
    const char* name;
    PrinterFamily family;
    std::string bytes;
    float cell;
    int style;
  } cases[] = {
      {"pica", kFamilyEpson9, "A", 7.2f, 0},
      {"elite", kFamilyEpson24, kEsc + "MA", 6.0f, 0},
      {"condensed", kFamilyEpson9, "\x0f" "A", 72.0f / 17.14f, 0},
      {"condensed cancelled", kFamilyEpson9, "\x0f\x12" "A", 7.2f, 0},
      {"double width", kFamilyEpson9, kEsc + "W\x01" "A", 14.4f, 0},
      {"bold", kFamilyEpson24, kEsc + "EA", 7.2f, kStyleBold},
      {"bold off", kFamilyEpson24, kEsc + "E" + kEsc + "FA", 7.2f, 0},
      {"italic", kFamilyEpson9, kEsc + "4A", 7.2f, kStyleItalic},
      {"master select elite bold", kFamilyEpson9, kEsc + "!\x09" "A", 6.0f, kStyleBold},
      {"ibm elite", kFamilyIbm9, kEsc + ":A", 6.0f, 0},
      {"ibm double strike", kFamilyIbm24, kEsc + "GA", 7.2f, kStyleBold},
  };
  for (const Case& c : cases) {
    auto sheets = render(c.bytes, c.family);
    ASSERT_EQ(sheets.size(), 1u) << c.name;
    ASSERT_EQ(sheets[0].marks.size(), 1u) << c.name;
    // Cell width is 72 divided by the pitch: 10 per inch gives 7.2, 12 gives 6 and double width
    // gives 14.4.
    EXPECT_NEAR(sheets[0].marks[0].cell, c.cell, 0.01f) << c.name;
    EXPECT_EQ(sheets[0].marks[0].style, c.style) << c.name;
  }
}

TEST(PageRender, LineSpacingAndUnderline) {
  // ESC 0 sets 1/8 inch, 9 points a line, so two line feeds move down 18.
  auto eighth = render(kEsc + "0\r\n\r\nA", kFamilyEpson9);
  EXPECT_FLOAT_EQ(eighth[0].marks[0].y, 18.0f + 9.0f);
  auto fine = render(kEsc + "3\x24\nA", kFamilyEpson24);  // 36/180 inch
  EXPECT_FLOAT_EQ(fine[0].marks[0].y, 14.4f + 9.0f);
  auto ibm = render(kEsc + "A\x06" + kEsc + "2\nA", kFamilyIbm9);  // 6/72 inch, taken at ESC 2
  EXPECT_FLOAT_EQ(ibm[0].marks[0].y, 6.0f + 9.0f);

  // The s suffix keeps the NUL argument that turns underlining off; as a plain C string the
  // literal would end there and lose the C.
  auto under = render(kEsc + "-\x01" "A B" + kEsc + "-\x00" "C"s, kFamilyEpson9);
  ASSERT_EQ(under[0].rules.size(), 1u);  // one rule under "A B", spaces included
  EXPECT_FLOAT_EQ(under[0].rules[0].x, 18.0f);
  EXPECT_NEAR(under[0].rules[0].width, 3 * 7.2f, 0.01f);
  EXPECT_EQ(text_of(under[0]), "ABC");
}

TEST(PageRender, FormFeedsEndPagesAndLongTextRunsOntoTheNextSheet) {
  EXPECT_EQ(render("", kFamilyEpson9).size(), 0u);
  EXPECT_EQ(render("A\fB\f", kFamilyEpson9).size(), 2u);
  EXPECT_EQ(render("A\fB", kFamilyEpson9).size(), 2u);
  EXPECT_EQ(render("\f\f", kFamilyLaser).size(), 2u);  // a form feed ejects a sheet, blank or not

  // A sheet holds 66 lines of 12 points (792 points, 11 inches), so the 67th X opens a second
  // sheet at the first baseline.
  std::string sixty_seven;
  for (int i = 0; i < 67; ++i) sixty_seven += "X\r\n";
  auto sheets = render(sixty_seven, kFamilyIbm24);
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[0].marks.size(), 66u);
  EXPECT_FLOAT_EQ(sheets[1].marks[0].y, 9.0f);

  // The 66th line feed already reaches the end of the sheet; the form feed after it must not add a
  // blank page.
  std::string sixty_six;
  for (int i = 0; i < 66; ++i) sixty_six += "X\r\n";
  EXPECT_EQ(render(sixty_six + "\f", kFamilyEpson9).size(), 1u);
}

TEST(PageRender, DataAndUnknownCommandsNeverPrint) {
  struct Case {
    const char* name;
    PrinterFamily family;
    std::string bytes;
    const char* text;
  } cases[] = {
      {"bit image", kFamilyEpson9, kEsc + "K\x03\x00" "ABC" "Z"s, "Z"},
      {"graphics 24-pin", kFamilyEpson24, kEsc + "*\x27\x02\x00" "ABCDEF" "Z"s, "Z"},
      {"extended", kFamilyEpson24, kEsc + "(U\x01\x00\x0a" "Z"s, "Z"},
      {"tabs", kFamilyEpson9, kEsc + "D\x05\x0a\x00" "Z"s, "Z"},
      {"unknown", kFamilyEpson9, kEsc + "~Z", "Z"},
      {"ibm bracket", kFamilyIbm9, kEsc + "[g\x03\x00" "ABC" "Z"s, "Z"},
      {"ibm all characters", kFamilyIbm9, kEsc + "\\\x02\x00" "\x01\x02" "Z"s, "\x01\x02Z"},
      {"laser raster", kFamilyLaser, kEsc + "*b4W" "ABCD" "Z", "Z"},
      {"laser font header", kFamilyLaser, kEsc + ")s3W" "ABC" "Z", "Z"},
      {"laser symbol set", kFamilyLaser, kEsc + "(10U" "Z", "Z"},
      {"laser combined", kFamilyLaser, kEsc + "(s0p10h12v0s0b3T" "Z", "Z"},
      {"cut off escape", kFamilyEpson9, "Z" + kEsc, "Z"},
      {"cut off data", kFamilyEpson9, "Z" + kEsc + "K\xff\x7f" "AB", "Z"},
      {"cut off laser", kFamilyLaser, "Z" + kEsc + "*c12", "Z"},
  };
  // Counts are low byte first, so K 03 00 skips three bytes; 24-pin mode 27 hex takes three bytes
  // a column, so two columns skip six. The cut-off K claims 32767 bytes with two left, and must
  // stop at the end of the job.
  for (const Case& c : cases) {
    auto sheets = render(c.bytes, c.family);
    ASSERT_EQ(sheets.size(), 1u) << c.name;
    EXPECT_EQ(text_of(sheets[0]), c.text) << c.name;
  }
}

TEST(PageRender, LaserCursorAndRules) {
  // Top margin 0, 6 lines per inch: row 2 column 10 has its baseline three
  // quarters of a line below the top of row 2.
  auto text = render(kEsc + "E" + kEsc + "&l0e6D" + kEsc + "&a2r10CA", kFamilyLaser);
  ASSERT_EQ(text[0].marks.size(), 1u);
  EXPECT_FLOAT_EQ(text[0].marks[0].x, 18.0f + 72.0f);
  EXPECT_FLOAT_EQ(text[0].marks[0].y, 24.0f + 9.0f);

  // A 600 x 10 dot rule at (300, 300) dots below the default half-inch top
  // margin, then one relative move down and a shaded box.
  auto rules = render(kEsc + "E" + kEsc + "*p300x300Y" + kEsc + "*c600a10b0P" + kEsc + "*p+150Y" +
                          kEsc + "*c30a30b20g2P",
                      kFamilyLaser);
  ASSERT_EQ(rules.size(), 1u);
  ASSERT_EQ(rules[0].rules.size(), 2u);
  const RenderRule& rule = rules[0].rules[0];
  // 300 dots at 300 to the inch are 72 points; the 600 x 10 dot rule becomes 144 x 2.4.
  EXPECT_FLOAT_EQ(rule.x, 18.0f + 72.0f);
  EXPECT_FLOAT_EQ(rule.y, 36.0f + 72.0f);
  EXPECT_FLOAT_EQ(rule.width, 144.0f);
  EXPECT_FLOAT_EQ(rule.height, 2.4f);
  EXPECT_EQ(rule.grey, 0);
  // Drawing a rule leaves the cursor where it was: 300 + 150 = 450 dots, or 108 points, below the
  // margin.
  EXPECT_FLOAT_EQ(rules[0].rules[1].y, 36.0f + 108.0f);
  // Grey runs from 0 for black, so a 20 percent shade gives 80.
  EXPECT_EQ(rules[0].rules[1].grey, 80);

  // In a combined laser command a lower-case letter ends one parameter and a capital ends the
  // whole command, so the A after 12H is text.
  auto styled = render(kEsc + "(s1s3b12HA" + kEsc + "&dDB" + kEsc + "&d@C", kFamilyLaser);
  ASSERT_EQ(styled[0].marks.size(), 3u);
  EXPECT_EQ(styled[0].marks[0].style, kStyleBold | kStyleItalic);
  EXPECT_FLOAT_EQ(styled[0].marks[0].cell, 6.0f);
  EXPECT_EQ(styled[0].rules.size(), 1u);  // only B is underlined
}

TEST(PageRender, ASinkThatStopsEndsTheJob) {
  // Refuses the first page, so the job reports -1 instead of a page count.
  auto stop = [](const RenderedPage*, void*) { return 0; };
  const std::string bytes = "A\fB\f";
  EXPECT_EQ(render_print_job(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                             kFamilyEpson9, stop, nullptr),
            -1);
}

TEST(PageRender, FamilyOfEachPrinterKind) {
  EXPECT_EQ(printer_family_of('1'), kFamilyEpson9);
  EXPECT_EQ(printer_family_of('2'), kFamilyEpson24);
  EXPECT_EQ(printer_family_of('3'), kFamilyIbm9);
  EXPECT_EQ(printer_family_of('4'), kFamilyIbm24);
  EXPECT_EQ(printer_family_of('5'), kFamilyLaser);
  EXPECT_EQ(printer_family_of('6'), kFamilyLaser);
  EXPECT_EQ(printer_family_of('9'), kFamilyLaser);
}

}  // namespace
