// The data files the module ships, as the build compiled them: the catalogue
// rows, the menu pages the program's code relies on, and each page drawn
// back exactly as its source paints it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "datac_fixture.h"
#include "platform/cp437.h"

namespace {

// Checks two shipped files against what the tests expect of them: the comma-separated catalogue
// and the compiled screen pages. The catalogue test splits the text into rows and fields and tests
// them directly. The page tests decode the screens file into one definition, in which a table of
// first-record indices marks where each page begins, and look up records through it. The last test
// goes the other way, rendering each page and comparing it with the rows painted in the screen
// source.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A row that ends in a comma yields an empty last piece: "a,b," gives "a", "b" and "". Five
// comma-ended fields therefore count as six.
std::vector<std::string> split_fields(const std::string& row) {
  std::vector<std::string> fields;
  size_t from = 0, comma;
  while ((comma = row.find(',', from)) != std::string::npos) {
    fields.push_back(row.substr(from, comma - from));
    from = comma + 1;
  }
  fields.push_back(row.substr(from));  // after the last comma
  return fields;
}

TEST(ShippedCatalog, HasNineteenRowsOfFiveCommaEndedFields) {
  std::string text = read_file(program_path("NYFORMS.S93"));
  ASSERT_FALSE(text.empty());
  ASSERT_EQ(text.back(), '\n');  // the last row is read only with its line feed
  std::vector<std::string> rows = split_source_lines(text);
  // Must be fatal: the loop below writes one element of copies, which has 19, for each row.
  ASSERT_EQ(rows.size(), 19u);
  int copies[19];
  for (size_t i = 0; i < rows.size(); ++i) {
    std::vector<std::string> fields = split_fields(rows[i]);
    ASSERT_EQ(fields.size(), 6u) << rows[i];
    EXPECT_EQ(fields[5], "") << rows[i];
    EXPECT_TRUE(fields[2] == "Y" || fields[2] == "N") << rows[i];
    EXPECT_FALSE(fields[0].empty());
    EXPECT_LE(fields[0].size(), 6u);
    EXPECT_LE(fields[1].size(), 28u) << "a forms list slot shows 28 characters: " << fields[1];
    EXPECT_LE(fields[4].size(), 41u) << "the description line holds 41 characters: " << fields[4];
    copies[i] = std::stoi(fields[3]);
  }
  // The row index serves as the form number here, so row 0 is read but its copy count is not
  // tested.
  for (int form = 1; form <= 11; ++form) EXPECT_EQ(copies[form], 1) << form;
  EXPECT_EQ(copies[12], 2);
  EXPECT_EQ(copies[13], 2);
  EXPECT_GT(copies[17], 1);
  EXPECT_GT(copies[18], 1);
  EXPECT_EQ(split_fields(rows[1])[1].substr(0, 6), "IT-201");
  EXPECT_EQ(split_fields(rows[2])[1].substr(0, 6), "IT-200");
  EXPECT_EQ(split_fields(rows[3])[1].substr(0, 6), "IT-203");
}

class ShippedScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string bytes = read_file(program_path("NYSCRN1.S93"));
    std::string why;
    // A fatal failure in SetUp makes the framework skip the test body, so no test reads an
    // undecoded definition.
    ASSERT_TRUE(decode_definition(bytes, 0, &def_, &why)) << why;
  }
  // The keys of the page's menu items, in record order.
  std::string item_keys(int page) const {
    std::string keys;
    // A page ends where the next one begins, so the table needs an entry after the last page asked
    // for.
    for (int r = def_.page_first_record[page]; r < def_.page_first_record[page + 1]; ++r) {
      const DecodedRecord& record = def_.records[static_cast<size_t>(r)];
      if (record.place & kPlaceMenuItem) keys += record.text[0];
    }
    return keys;
  }
  // n counts from 0 within the page and must be below record_count(page); otherwise it reaches
  // into another page's records.
  const DecodedRecord& record(int page, int n) const {
    return def_.records[static_cast<size_t>(def_.page_first_record[page] + n)];
  }
  int record_count(int page) const { return def_.page_first_record[page + 1] - def_.page_first_record[page]; }
  DecodedDefinition def_;
};

TEST_F(ShippedScreens, MenusOfferTheirKeys) {
  EXPECT_GE(def_.page_count, 17);
  EXPECT_EQ(item_keys(2), "12456Q");
  EXPECT_EQ(item_keys(3), "1AN23Q");
  EXPECT_EQ(item_keys(1), "");
  for (int page : {1, 2, 3}) EXPECT_EQ(record(page, 0).text[0], '@') << "page " << page << " has its box";
  EXPECT_EQ(record(1, 0).text, "@,03,10,06,71");
}

TEST_F(ShippedScreens, QuestionPageAnswersYesOrNo) {
  ASSERT_GE(record_count(6), 1);
  EXPECT_EQ(record(6, 0).place & kPlaceRowMask, 11);
  EXPECT_EQ(record(6, 0).place & kPlaceMenuItem, 0);
  EXPECT_EQ(item_keys(6), "YN");
}

TEST_F(ShippedScreens, FormsListHasFourFixedTextsThenASlotPerForm) {
  ASSERT_GE(record_count(17), 4 + 18);
  EXPECT_EQ(record(17, 0).text[0], '@');
  EXPECT_EQ(item_keys(17), "");
  int previous_row = 0;
  for (int n = 4; n < record_count(17); ++n) {
    EXPECT_EQ(record(17, n).text, "") << n;
    int row = record(17, n).place & kPlaceRowMask;
    // Equal rows pass, since several slots may share a row; only a step back up fails.
    EXPECT_GE(row, previous_row) << "slots run row by row";
    EXPECT_NE(row, 6) << "row 6 carries the description";
    previous_row = row;
  }
}

// Every painted row of the source, with the empty-text markers as spaces and
// fields as underscores, is what the compiled page draws.
TEST(ShippedScreensSource, PagesDrawAsPainted) {
  std::vector<std::string> lines = split_source_lines(read_file(source_path("screens/nyscrn1.src")));
  std::string bytes = read_file(program_path("NYSCRN1.S93"));
  DecodedDefinition def;
  std::string why;
  ASSERT_TRUE(decode_definition(bytes, 0, &def, &why)) << why;
  int page = 0, rows_checked = 0;
  for (const std::string& line : lines) {
    if (line.rfind("page ", 0) == 0) page = std::stoi(line.substr(5));
    size_t bar = line.find('|');
    // Rows count only after a page line has set the number, and only if they start with a digit
    // and contain a bar.
    if (page == 0 || line.empty() || line[0] < '0' || line[0] > '9' || bar == std::string::npos) continue;
    int row = std::stoi(line);
    std::string painted = line.substr(bar + 1);
    // The marker is two bytes in UTF-8 but one column on screen, so a single space replaces both
    // and later columns stay aligned.
    for (size_t at; (at = painted.find("\xC2\xA4")) != std::string::npos;) painted.replace(at, 2, 1, ' ');
    // On an all-blank row the search returns npos, and npos + 1 wraps to 0, so the whole string is
    // erased.
    painted.erase(painted.find_last_not_of(' ') + 1);
    std::vector<std::string> screen = render_page(def, page);
    std::string drawn;
    for (char c : screen[static_cast<size_t>(row - 1)]) drawn += cp437_to_utf8(static_cast<uint8_t>(c));
    drawn.erase(drawn.find_last_not_of(' ') + 1);
    EXPECT_EQ(drawn, painted) << "page " << page << " row " << row;
    ++rows_checked;
  }
  // Guards against passing with nothing compared, as when the source is unreadable or its rows are
  // all skipped.
  EXPECT_GT(rows_checked, 40);
}

}  // namespace
