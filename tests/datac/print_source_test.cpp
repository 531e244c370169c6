// Print sources: one painting compiled into the full-text, values-only and
// graphic sections and the laser form file, the bytes each gives, and the
// refusals with their source lines.
#include <gtest/gtest.h>

#include "datac_fixture.h"
#include "print/print_file_format.h"

namespace {

using namespace print_file;

// Form 5 with an amount (width 10: two separators), a check mark and a text of 4.
const char* kForm =
    "form 5\n"
    "page 1\n"
    "03 | Amount __________   Mark _  Note ____\n"
    "field $ 1 - amount\n"
    "field B X - mark\n"
    "field A - - note\n";

struct PrintResult {
  int ok = 0;
  CompiledPrint print;
  Diagnostics diag;
};

PrintResult compile_print(const std::string& source) {
  PrintResult result;
  DefinitionResult form = compile_text(kForm);
  EXPECT_TRUE(form.ok) << form.diag.text;
  CompiledDefinition forms[kFormCount];
  int have[kFormCount] = {};
  forms[5] = form.compiled;
  have[5] = 1;
  result.ok = compile_print_source("p.src", split_source_lines(source), forms, have, &result.print, &result.diag);
  return result;
}

// A painted row: the painting padded to 80 columns, then the names.
std::string row(const std::string& number, const std::string& painting, const std::string& names = "") {
  std::string text = number + " |" + painting;
  if (!names.empty()) text += std::string(80 - painting.size(), ' ') + "|" + names;
  return text + "\n";
}

const std::string kPage = "page 1\n" + row("02", "Tax  ~~~~~~~~~~~~ [~]", "amount mark=X") +
                          row("04 bold", "  +----+") + row("05", "  |~~~~|", "note") + row("06", "  +----+  *", "");

TEST(PrintSource, OnePaintingGivesFullTextValuesAndGraphicSections) {
  PrintResult r = compile_print("print 5 T1 sections 1 2 4\n" + kPage);
  ASSERT_TRUE(r.ok) << r.diag.text;
  EXPECT_EQ(r.print.file_name, "T1.P93");
  EXPECT_EQ(r.print.graphic_name, "GXT1.P93");
  // Section '1': texts and values from left to right, each at its column
  // ("Tax" is a dictionary word, the rule a repeat), a bold row between the
  // codes E and F, 221 at each line's end and 240 in place of the last one.
  std::string section1 = bytes({'/', '/', '1', kPageStart, '1', kLineEnd,
                                kColumn, 1, 158, kColumn, 6, kField, 0, kColumn, 19, '[', ' ', ']',
                                kColumn, 20, kCheckBox, 1, 1, 'X', kLineEnd,
                                kLineEnd,
                                kCodeE, kColumn, 3, '+', kRepeat, '-', 3, '+', kCodeF, kLineEnd,
                                kColumn, 3, '|', kColumn, 4, kField, 2, kColumn, 8, '|', kLineEnd,
                                kColumn, 3, '+', kRepeat, '-', 3, '+', kColumn, 11, '*', kPageEnd});
  // Section '2': the values alone at the same cells, after the laser form.
  std::string section2 = bytes({'/', '/', '2', kPageStart, '1', kLaserForm, 'T', '1', 'L', '1', '*', kLineEnd,
                                kColumn, 6, kField, 0, kColumn, 20, kCheckBox, 1, 1, 'X', kLineEnd,
                                kLineEnd, kLineEnd,
                                kColumn, 4, kField, 2, kPageEnd});
  EXPECT_EQ(r.print.bytes, section1 + section2);
  ASSERT_EQ(r.print.laser_names.size(), 1u);
  EXPECT_EQ(r.print.laser_names[0], "T1L1.HP");

  // Section '4': box characters for the rules; text after a value moves to
  // its column again, every line ends with 221 and the page with 240.
  std::string section4 = bytes({'/', '/', '4', kPageStart, '1', kLineEnd,
                                158, kColumn, 6, kField, 0, kColumn, 19, '[',
                                kColumn, 20, kCheckBox, 1, 1, 'X', kColumn, 21, ']', kLineEnd,
                                kLineEnd,
                                kCodeE, ' ', ' ', 0xDA, kRepeat, 0xC4, 3, 0xBF, kCodeF, kLineEnd,
                                ' ', ' ', 0xB3, kColumn, 4, kField, 2, kColumn, 8, 0xB3, kLineEnd,
                                ' ', ' ', 0xC0, kRepeat, 0xC4, 3, 0xD9, ' ', ' ', '*', kLineEnd,
                                kPageEnd});
  EXPECT_EQ(r.print.graphic_bytes, section4);
}

TEST(PrintSource, LaserFormDrawsRulesAndTextTwoColumnsLeft) {
  PrintResult r = compile_print("print 5 T1 sections 2\n" + kPage);
  ASSERT_TRUE(r.ok) << r.diag.text;
  EXPECT_EQ(r.print.graphic_name, "");
  const std::string& hp = r.print.laser_bytes[0];
  // "Tax" of column 1 loses the two columns Laser mode drops; the box of
  // columns 3..8 becomes rules from corner to corner: the top one from the
  // middle of its first cell to the middle of its last, the sides from the
  // middle of row 4 to the middle of row 6.
  EXPECT_NE(hp.find("\x1B&a1r0Cx"), std::string::npos);  // "Tax" cut to "x"
  EXPECT_NE(hp.find("\x1B&a1r16C[ ]"), std::string::npos);
  EXPECT_NE(hp.find("\x1B*p14x174Y\x1B*c153a3b0P"), std::string::npos);  // top rule, row 4
  EXPECT_NE(hp.find("\x1B*p14x174Y\x1B*c3a103b0P"), std::string::npos);  // left side
  EXPECT_NE(hp.find("\x1B*p30x243Y\x1B*c120a3b0P"), std::string::npos);  // fill-in rule under "note"
  EXPECT_EQ(hp.find("\x1B&a4r"), std::string::npos);  // rule characters are not printed as text
  EXPECT_EQ(hp.substr(hp.size() - 7), "\x1B&a0r0C");
}

TEST(PrintSource, SlashesNeverFormASectionMarker) {
  // Column 47 and line 47 are '/' bytes; so are slashes of the text.
  std::string painting = "a//b" + std::string(42, ' ') + "~~~~/";
  PrintResult r = compile_print("print 5 T1 sections 1\nunprinted amount x\nunprinted mark x\npage 1\n" + row("01", painting, "note"));
  ASSERT_TRUE(r.ok) << r.diag.text;
  const std::string& b = r.print.bytes;
  EXPECT_EQ(b.find("//"), 0u);
  EXPECT_EQ(b.find("//", 1), std::string::npos);
  std::vector<PrintStep> steps;
  std::string why;
  ASSERT_TRUE(decode_print_file(b, &steps, &why)) << why;
  std::string text;
  for (const PrintStep& step : steps) {
    EXPECT_EQ(step.section, '1');
    text += step.text;
  }
  EXPECT_EQ(text, "a//b/");
}

TEST(PrintSource, RefusalsNameTheSourceLine) {
  struct Case {
    std::string source;
    std::string message;
  };
  const std::string head = "print 5 T1 sections 1 2\n";
  const std::string all = row("01", "~~~~~~~~~~~~ ~ ~~~~", "amount mark=X note");
  const Case cases[] = {
      {head + "page 1\n" + row("01", "~~~~~~~~~~~~ ~ ~~~~", "amount mark=X notes"),
       "p.src:3: error 36: no such line in the form: notes"},
      {head + "page 1\n" + all + row("02", "~~~~", "*NAMEX"), "p.src:4: error 37: unknown field code: NAMEX"},
      {head + "page 1\n" + row("01", "~~~~~~~~~~~ ~ ~~~~", "amount mark=X note"),
       "p.src:3: error 38: placeholders and their names do not pair up: amount prints 12 characters at column 1, "
       "its placeholder has 11"},
      {head + "page 1\n" + row("01", "~~~~~~~~~~~~ ~", "amount mark=X note"),
       "p.src:3: error 38: placeholders and their names do not pair up: 2 placeholders, 3 names"},
      {head + "page 1\n" + row("01", "~~~~~~~~~~~~ ~", "amount mark=X"),
       "p.src:1: error 39: a line of the form is not printed: note"},
      {head + "unprinted note not on the paper\npage 1\n" + all,
       "p.src:1: error 39: a line of the form is not printed: note is printed and named unprinted"},
      {head + "page 1\n" + all + "67 |x\n", "p.src:4: error 40: page does not fit the paper: row 67 outside 1..66"},
      {head + "page 1\n" + row("01", std::string(81, 'x')), "p.src:3: error 9: painted row wider than 80 columns"},
      {"print 4 T1 sections 1\npage 1\n", "p.src:1: error 31: a required source is missing: form 4 has no definition"},
      {"print 5 T1 sections 3\npage 1\n", "p.src:1: error 3: unknown or misplaced directive: sections are 1, 2"},
  };
  for (const Case& c : cases) {
    PrintResult r = compile_print(c.source);
    EXPECT_FALSE(r.ok) << c.source;
    EXPECT_EQ(r.diag.text.substr(0, c.message.size()), c.message) << r.diag.text;
  }
}

TEST(PrintSource, DecoderNamesTheCommands) {
  PrintResult r = compile_print("print 5 T1 sections 2\n" + kPage);
  ASSERT_TRUE(r.ok) << r.diag.text;
  std::vector<PrintStep> steps;
  std::string why;
  ASSERT_TRUE(decode_print_file(r.print.bytes, &steps, &why)) << why;
  EXPECT_EQ(describe_print_file(steps),
            "== section 2 ==\n{page 1}\n{laser T1L1}{end}\n{col 6}{value 0}{col 20}{check 1 X}{end}\n{end}\n{end}\n"
            "{col 4}{value 2}{page-end}\n");
  EXPECT_EQ(describe_laser_file("\x1B&a1r16C[ ]\x1B(s3B"), "Esc&a1r16C\n[ ]\nEsc(s3B\n");
  // A file cut inside a name argument is refused, not read past its end.
  EXPECT_FALSE(decode_print_file(bytes({'/', '/', '2', kNamedField, 'N', 'A'}), &steps, &why));
}

}  // namespace
