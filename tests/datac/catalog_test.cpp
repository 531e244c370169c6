// The catalogue source: its rows written as the catalogue file's lines, and
// every row that would break that file refused at its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "datac_fixture.h"

namespace {

// A catalogue whose row `changed` is replaced by `row`.
std::string catalog_with(int changed, const std::string& row) {
  std::string text = "catalog\n";
  for (int form = 0; form < 19; ++form) {
    char number[8];
    std::snprintf(number, sizeof number, "%02d: ", form);
    // The replacing row brings its own number and gets just a newline here, so a test can give it
    // a wrong number or turn it into a comment.
    text += form == changed ? row + "\n" : std::string(number) + "F" + std::to_string(form) + ",Form,N,1,Text,\n";
  }
  return text;
}

TEST(CatalogSource, RowsBecomeCatalogueLines) {
  CatalogSource catalog;
  Diagnostics diag;
  ASSERT_TRUE(parse_catalog_source("c.src", split_source_lines(catalog_with(1, "01: X,Form X,N,3,Long form X,")),
                                   &catalog, &diag))
      << diag.text;
  std::string file = build_catalog_file(catalog);
  // The row number is dropped and the line ends in CR LF. Row 0 takes 17 characters and two end
  // bytes, so the 20th byte already belongs to row 1.
  EXPECT_EQ(file.substr(0, 20), "F0,Form,N,1,Text,\r\n" + std::string("X"));
  EXPECT_NE(file.find("\r\nX,Form X,N,3,Long form X,\r\nF2,"), std::string::npos);
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 19);
}

TEST(CatalogSource, RefusesRowsThatBreakTheFile) {
  std::string long_titles = "catalog\n";
  for (int form = 0; form < 19; ++form) {
    char row[128];
    std::snprintf(row, sizeof row, "%02d: F%d,%s,N,1,x,\n", form, form, std::string(60, 'T').c_str());
    long_titles += row;
  }
  // The line is counted from 1 in the source text. With row 18 turned into a comment only 18 rows
  // remain, and the shortage is reported at the last line, 20.
  struct Case {
    const char* name;
    std::string source;
    int line;
  } cases[] = {
      {"a field without its comma", catalog_with(4, "04: F4,Form,N,1,Text"), 6},
      {"text after the fifth comma", catalog_with(4, "04: F4,Form,N,1,Text, with more,"), 6},
      {"print code not Y or N", catalog_with(4, "04: F4,Form,X,1,Text,"), 6},
      {"no copies", catalog_with(4, "04: F4,Form,N,0,Text,"), 6},
      {"copies beyond the copy table", catalog_with(4, "04: F4,Form,N,100,Text,"), 6},
      {"copies not a number", catalog_with(4, "04: F4,Form,N,two,Text,"), 6},
      {"code too long for a print file", catalog_with(4, "04: NY1234X,Form,N,1,Text,"), 6},
      {"code in lower case", catalog_with(4, "04: ny212,Form,N,1,Text,"), 6},
      {"rows out of order", catalog_with(4, "05: F4,Form,N,1,Text,"), 6},
      {"a row too few", catalog_with(18, "# none"), 20},
      {"titles over their pool", long_titles, 18},
      {"character with no PC form", catalog_with(4, "04: F4,Form €,N,1,Text,"), 6},
  };
  for (const Case& c : cases) {
    CatalogSource catalog;
    Diagnostics diag;
    EXPECT_FALSE(parse_catalog_source("c.src", split_source_lines(c.source), &catalog, &diag)) << c.name;
    // Searching backwards from position 0 can match at the start alone, so the first message must
    // name the line. The error code after it is left open.
    EXPECT_EQ(diag.text.rfind("c.src:" + std::to_string(c.line) + ": error ", 0), 0u) << c.name << ": " << diag.text;
  }
}

}  // namespace
