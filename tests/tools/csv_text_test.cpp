// The batch's comma-separated text: records as the format has them, the
// faults that break a record and where reading goes on after one, and
// fields written so that they read back unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "csv_text.h"

namespace {

// Every record of the text; a record that broke the format as {"!"}.
std::vector<std::vector<std::string>> records_of(const std::string& text) {
  std::vector<std::vector<std::string>> records;
  // The cursor points into text, which has to stay alive and unchanged until the loop ends.
  CsvCursor cursor{text.data(), text.size(), 0};
  std::vector<std::string> fields;
  std::string error;
  int got;
  // Zero ends the text, a negative result is a broken record, and a positive one is a record in
  // fields. Reading goes on after a fault to show where the next record starts: an unquoted field
  // with a quote in it gives the marker, then the record of the following line.
  while ((got = read_csv_record(&cursor, &fields, &error)) != 0) {
    if (got < 0) {
      EXPECT_FALSE(error.empty());
    }
    // The marker stands in for fields after a fault, so no test depends on what a broken record
    // left there.
    records.push_back(got < 0 ? std::vector<std::string>{"!"} : fields);
  }
  return records;
}

using Records = std::vector<std::vector<std::string>>;

TEST(CsvText, ReadsRecordsAsTheFormatHasThem) {
  struct Case {
    const char* name;
    std::string text;
    Records records;
  } cases[] = {
      {"LF", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
      {"CRLF, last line without a break", "a,b\r\n1,2", {{"a", "b"}, {"1", "2"}}},
      {"empty fields", ",\n,,x\n", {{"", ""}, {"", "", "x"}}},
      {"a blank line", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
      {"quotes, commas and breaks inside quotes", "\"a,\"\"b\"\"\",\"x\r\ny\nz\"\n", {{"a,\"b\"", "x\r\ny\nz"}}},
      {"an empty quoted field", "\"\",\"\"\r\n", {{"", ""}}},
      {"nothing", "", {}},
      {"a quote inside a plain field, and reading goes on", "ab\"c,d\ne\n", {{"!"}, {"e"}}},
      {"after a closing quote", "\"a\"b,c\nd\n", {{"!"}, {"d"}}},
      {"a quote never closed", "a,\"bc\nd\n", {{"!"}}},
      {"a carriage return alone", "a\rb\nc\n", {{"!"}, {"c"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(records_of(c.text), c.records);
  }
}

// Both bounds are inclusive: kCsvFieldMax bytes pass and one more fails. The "ok" line shows that
// a refused record is skipped to its end.
TEST(CsvText, RefusesFieldsAndRecordsOverTheirBounds) {
  EXPECT_EQ(records_of(std::string(kCsvFieldMax, 'x') + "\nok\n"), (Records{{std::string(kCsvFieldMax, 'x')}, {"ok"}}));
  EXPECT_EQ(records_of(std::string(kCsvFieldMax + 1, 'x') + "\nok\n"), (Records{{"!"}, {"ok"}}));
  EXPECT_EQ(records_of("\"" + std::string(kCsvFieldMax + 1, 'x') + "\"\nok\n"), (Records{{"!"}, {"ok"}}));
  // Commas separate fields, so n commas make n + 1 of them: kCsvFieldsMax - 1 commas fill a record
  // exactly, and one more comma breaks it.
  EXPECT_EQ(records_of(std::string(kCsvFieldsMax - 1, ',') + "\n").at(0).size(), kCsvFieldsMax);
  EXPECT_EQ(records_of(std::string(kCsvFieldsMax, ',') + "\nok\n"), (Records{{"!"}, {"ok"}}));
}

TEST(CsvText, WrittenFieldsReadBackUnchanged) {
  const std::vector<std::string> fields = {"plain", "", "a,b", "say \"hi\"", "two\nlines", "cr\r", "\"", " spaced "};
  std::string text;
  for (size_t i = 0; i < fields.size(); ++i) {
    // The buffer is sized by csv_field_room before the write. The returned end, not the buffer's
    // size, tells how much was written.
    std::string room(csv_field_room(fields[i].size()), 0);
    const char* end = put_csv_field(room.data(), fields[i].data(), fields[i].size());
    if (i) text += ',';
    text.append(room.data(), static_cast<size_t>(end - room.data()));
  }
  // The empty second field shows as two commas in a row, and the third is quoted because it holds
  // a comma.
  EXPECT_EQ(text.substr(0, 11), "plain,,\"a,b");
  EXPECT_EQ(records_of(text + "\r\n"), Records{fields});
}

}  // namespace
