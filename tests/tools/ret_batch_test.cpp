// zi93-ret batch, run as built: each row's figures are those that new, set
// and show --recalc give for the same entries one return at a time; a bad
// cell fails its row alone, a bad column the whole file; --lines and
// --form choose the output.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "csv_text.h"
#include "support/commands.h"
#include "support/scenario.h"

namespace {

struct BatchRun {
  int status = -1;
  std::vector<std::vector<std::string>> rows;  // the header first
  std::string err;
};

// The batch of the CSV text, its output read back by the same reader.
BatchRun run_batch(const ProgramDirectory& dir, const std::string& csv, const std::vector<std::string>& options = {}) {
  dir.write_file("IN.csv", csv);
  const CommandRun run =
      run_command(ret_command(dir, "batch", "IN.csv", options) + " 2>" + shell_quoted(dir.file("batch-err.txt")));
  BatchRun result;
  result.status = run.status;
  result.err = dir.read_file("batch-err.txt");
  CsvCursor cursor{run.out.data(), run.out.size(), 0};
  std::vector<std::string> fields;
  std::string error;
  int got;
  while ((got = read_csv_record(&cursor, &fields, &error)) == 1) result.rows.push_back(fields);
  EXPECT_EQ(got, 0) << error << "\n" << run.out;
  return result;
}

// The main form's lines by name as show --recalc gives them for a return
// made with new and set, in the batch's form: dollars with two decimals,
// texts unquoted.
std::map<std::string, std::string> one_by_one(const ProgramDirectory& dir, int form,
                                              const std::vector<std::string>& assignments) {
  std::map<std::string, std::string> lines;
  EXPECT_EQ(run_command(ret_command(dir, "new", "ONE.NY3", {std::to_string(form)})).status, 0);
  if (!assignments.empty()) {
    const CommandRun set = run_command(ret_command(dir, "set", "ONE.NY3", assignments) + " 2>&1");
    EXPECT_EQ(set.status, 0) << set.out;
  }
  const CommandRun shown = run_command(ret_command(dir, "show --recalc", "ONE.NY3"));
  EXPECT_EQ(shown.status, 0) << shown.out;
  size_t at = 0;
  while (at < shown.out.size()) {
    size_t end = shown.out.find('\n', at);
    if (end == std::string::npos) end = shown.out.size();
    const std::string line = shown.out.substr(at, end - at);
    at = end + 1;
    // "0 FORM LINE NAME KIND VALUE": copy 0 only.
    if (line.compare(0, 2, "0 ") != 0) continue;
    size_t p1 = line.find(' ', 2), p2 = line.find(' ', p1 + 1), p3 = line.find(' ', p2 + 1),
           p4 = line.find(' ', p3 + 1);
    const std::string name = line.substr(p2 + 1, p3 - p2 - 1);
    const char kind = line[p3 + 1];
    std::string value = line.substr(p4 + 1);
    if (kind == '$') {
      long cents = std::stol(value);
      const long whole = (cents < 0 ? -cents : cents) / 100, part = (cents < 0 ? -cents : cents) % 100;
      value = (cents < 0 ? "-" : "") + std::to_string(whole) + "." + (part < 10 ? "0" : "") + std::to_string(part);
    } else if (!value.empty() && value.front() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    if (name != "-") lines[name] = value;
  }
  return lines;
}

// A header and rows of cells (an empty cell sets nothing) as CSV, each
// cell written by the writer the batch uses.
std::string csv_of(const std::vector<std::vector<std::string>>& rows, const char* line_end) {
  std::string text;
  for (const auto& row : rows) {
    for (size_t i = 0; i < row.size(); ++i) {
      if (i) text += ',';
      std::string room(csv_field_room(row[i].size()), 0);
      room.resize(static_cast<size_t>(put_csv_field(room.data(), row[i].data(), row[i].size()) - room.data()));
      text += room;
    }
    text += line_end;
  }
  return text;
}

struct FormTable {
  int form;
  const char* line_end;
  std::vector<std::vector<std::string>> rows;  // the header first; column 0 is the id
};

// Each main form: a return with many entries and then sparse ones, so that
// what one row leaves behind would show in the next; overrides, the city
// forms' copies, texts with a comma and a quote, counts.
const FormTable kTables[] = {
    {1,
     "\n",
     {{"id", "filing_status", "taxpayer_last_name", "taxpayer_first_name", "income_line_1", "income_line_2",
       "dependents", "nyc_resident", "state_tax_withheld", "nyc_tax_withheld", "12.nyc_e_code", "12.nyc_e_wages",
       "12#2.nyc_e_code", "12#2.nyc_e_wages", "taxable_income!"},
      {"joint", "2", "O'NEIL, \"JR\"", "ANN", "61000.55", "1200", "3", "Y", "2500", "900", "1", "8000", "2", "5000", ""},
      {"bare", "", "", "", "30000", "", "", "", "", "", "", "", "", "", ""},
      {"override", "1", "SMITH", "", "30000.00", "", "1", "N", "1600", "", "", "", "", "", "20000.00"},
      {"city", "1", "", "", "", "", "", "Y", "", "", "1", "10.00", "", "", ""},
      {"empty", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}}},
    {2,
     "\r\n",
     {{"id", "taxpayer_last_name", "filing_status", "short_income_1", "dependents", "nyc_resident",
       "state_tax_withheld"},
      {"a", "DOE, JANE", "2", "45000", "2", "Y", "2100.10"},
      {"b", "", "", "20000", "", "", ""}}},
    {3,
     "\n",
     {{"id", "residency_status", "taxpayer_last_name", "income_line_1", "ny_income_1", "state_tax_withheld",
       "11.pen_prior_year_tax"},
      {"n1", "1", "SMITH", "40000", "25000", "2350", "0"},
      {"n2", "", "", "15000", "", "", ""}}},
};

TEST(RetBatch, EachRowHasTheFiguresOfTheOneByOnePath) {
  ProgramDirectory dir;
  for (const FormTable& table : kTables) {
    SCOPED_TRACE("form " + std::to_string(table.form));
    const BatchRun batch =
        run_batch(dir, csv_of(table.rows, table.line_end), {"--form", std::to_string(table.form)});
    ASSERT_EQ(batch.status, 0) << batch.err;
    ASSERT_EQ(batch.rows.size(), table.rows.size());
    const std::vector<std::string>& heading = batch.rows[0];
    ASSERT_EQ(heading.front(), "id");
    ASSERT_EQ(heading.back(), "error");
    for (size_t r = 1; r < table.rows.size(); ++r) {
      const std::vector<std::string>& input = table.rows[r];
      SCOPED_TRACE(input[0]);
      std::vector<std::string> assignments;
      for (size_t c = 1; c < input.size(); ++c)
        if (!input[c].empty()) assignments.push_back(table.rows[0][c] + "=" + input[c]);
      const std::map<std::string, std::string> expected = one_by_one(dir, table.form, assignments);
      const std::vector<std::string>& got = batch.rows[r];
      ASSERT_EQ(got.size(), heading.size());
      EXPECT_EQ(got.front(), input[0]);
      EXPECT_EQ(got.back(), "");
      // Every named line of the main form, and only those.
      EXPECT_EQ(heading.size(), expected.size() + 2);
      for (size_t c = 1; c + 1 < heading.size(); ++c) {
        const auto found = expected.find(heading[c]);
        ASSERT_NE(found, expected.end()) << heading[c];
        EXPECT_EQ(got[c], found->second) << heading[c];
      }
    }
  }
}

// The column of the line in the output's heading; 0 when not there.
size_t column_of(const BatchRun& batch, const std::string& name) {
  for (size_t c = 0; c < batch.rows[0].size(); ++c)
    if (batch.rows[0][c] == name) return c;
  return 0;
}

TEST(RetBatch, ABadRowGetsItsErrorAndTheOthersAreComputed) {
  ProgramDirectory dir;
  const std::string header = "id,filing_status,income_line_1,12#2.nyc_e_wages\n";
  const BatchRun batch = run_batch(dir, header +
                                            "a,1,30000,\n"
                                            "b,7,30000,\n"          // a filing status there is not
                                            "c,1,40000,\n"
                                            "d,1,,5.00\n"           // a second copy without a first
                                            "e,1,30000\n"           // a field short
                                            "f,1,\"30000\"x,\n"     // not CSV
                                            "g,1,30000,\n");
  EXPECT_EQ(batch.status, 1);
  ASSERT_EQ(batch.rows.size(), 8u) << batch.err;
  const size_t error = batch.rows[0].size() - 1;
  const size_t refund = column_of(batch, "refund");
  ASSERT_GT(refund, 0u);
  const BatchRun alone = run_batch(dir, header + "c,1,40000,\n");
  struct Expected {
    const char* id;
    const char* error;  // a piece of the error; "" for a row computed
  } expected[] = {{"a", ""},
                  {"b", "filing_status: Invalid value"},
                  {"c", ""},
                  {"d", "12#2.nyc_e_wages: form 12 has no copy 2"},
                  {"5", "3 fields and the header 4"},
                  {"6", "not comma-separated text"},
                  {"g", ""}};
  for (size_t r = 1; r < batch.rows.size(); ++r) {
    const Expected& e = expected[r - 1];
    const std::vector<std::string>& row = batch.rows[r];
    SCOPED_TRACE(e.id);
    ASSERT_EQ(row.size(), batch.rows[0].size());
    EXPECT_EQ(row[0], e.id);
    if (e.error[0]) {
      EXPECT_NE(row[error].find(e.error), std::string::npos) << row[error];
      for (size_t c = 1; c < error; ++c) EXPECT_EQ(row[c], "") << batch.rows[0][c];
    } else {
      EXPECT_EQ(row[error], "");
      EXPECT_NE(row[refund], "");
    }
  }
  // After the failed rows, a row has the figures it has alone.
  EXPECT_EQ(batch.rows[3], alone.rows[1]);
  EXPECT_EQ(std::vector<std::string>(batch.rows[1].begin() + 1, batch.rows[1].end()),
            std::vector<std::string>(batch.rows[7].begin() + 1, batch.rows[7].end()));
}

TEST(RetBatch, AColumnNamingNoLineRefusesTheFileBeforeAnyRow) {
  ProgramDirectory dir;
  const char* columns[] = {"no_such_line", "13.no_such_line", "1.income_line_1", "12#3.nyc_e_wages",
                           "99.income_line_1", "", "income_line_1!x", "id"};
  for (const char* column : columns) {
    SCOPED_TRACE(column);
    const std::string heading = std::string("id,income_line_1,") + column;
    const BatchRun batch = run_batch(dir, heading + "\n1,2,3\n");
    EXPECT_EQ(batch.status, 1);
    EXPECT_TRUE(batch.rows.empty()) << batch.rows.size();
    EXPECT_NE(batch.err.find("column 3 \"" + std::string(column) + "\""), std::string::npos) << batch.err;
  }
}

TEST(RetBatch, LinesAndFormChooseTheOutput) {
  ProgramDirectory dir;
  const BatchRun chosen = run_batch(dir, "short_income_1,taxpayer_last_name\n20000,\"A \"\"Q\"\", B\"\n100,\n",
                                    {"--form", "2", "--lines", "taxpayer_last_name,short_total_tax,refund"});
  ASSERT_EQ(chosen.status, 0) << chosen.err;
  const std::map<std::string, std::string> expected = one_by_one(dir, 2, {"short_income_1=20000"});
  const std::vector<std::vector<std::string>> rows = {
      {"id", "taxpayer_last_name", "short_total_tax", "refund", "error"},
      {"1", "A \"Q\", B", expected.at("short_total_tax"), expected.at("refund"), ""},
      {"2", "", one_by_one(dir, 2, {"short_income_1=100"}).at("short_total_tax"), "0.00", ""}};
  EXPECT_EQ(chosen.rows, rows);

  struct Case {
    std::vector<std::string> options;
    int status;
  } refused[] = {{{"--lines", "income_line_1,no_such_line"}, 2},
                 {{"--form", "2", "--lines", "income_line_1"}, 2},  // a line of the long form only
                 {{"--form", "4"}, 2},
                 {{"--lines"}, 2},
                 {{"--colour", "red"}, 2}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.options[0]);
    const BatchRun batch = run_batch(dir, "income_line_1\n1\n", c.options);
    EXPECT_EQ(batch.status, c.status);
    EXPECT_TRUE(batch.rows.empty());
  }
}

}  // namespace
