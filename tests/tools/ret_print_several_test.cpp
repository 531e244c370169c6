// zi93-ret print of several returns in one run: each return's outputs in
// the folders are byte for byte those of a run of its own, a return that
// fails leaves the others printed, and every output is written whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/commands.h"
#include "support/scenario.h"
#include "support/temp_directory.h"

namespace {

// `zi93-ret print DIR FILE... OPTION...` with the files in the program
// directory.
ToolRun print(const ProgramDirectory& dir, const std::vector<std::string>& files,
              const std::vector<std::string>& options) {
  std::vector<std::string> rest;
  for (size_t i = 1; i < files.size(); ++i) rest.push_back(dir.file(files[i]));
  rest.insert(rest.end(), options.begin(), options.end());
  return run_ret_tool(dir, "print", files.at(0), rest);
}

bool has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// A return of each main form, with supporting copies and statements, and a
// bare one that prints after those in one run, where anything they left
// behind would show.
struct MadeReturn {
  const char* file;
  const char* json;
};
const MadeReturn kReturns[] = {
    {"FULL.NY3", R"({"description": "Resident with statements", "form": 1, "copies": [
      {"form": 1, "number": 1, "lines": [{"name": "filing_status", "value": "2"},
        {"name": "taxpayer_last_name", "value": "FULL"}, {"name": "nyc_resident", "value": "Y"},
        {"name": "income_line_2", "value": 1200.50}, {"name": "deduction", "value": 9000, "override": true}]},
      {"form": 17, "number": 1, "parent": {"form": 1, "number": 1, "line": "income_line_1"}, "lines": [
        {"name": "item_1_description", "value": "ACME CORP"}, {"name": "item_1_amount", "value": 30000.25},
        {"name": "item_2_description", "value": "SMITH & SON"}, {"name": "item_2_amount", "value": 12000}]},
      {"form": 5, "number": 1, "parent": {"form": 1, "number": 1, "line": "other_credits"},
       "lines": [{"name": "f5_credit_2", "value": 55}]},
      {"form": 17, "number": 2, "parent": {"form": 5, "number": 1, "line": "f5_credit_6"}, "lines": [
        {"name": "item_1_description", "value": "SOLAR"}, {"name": "item_1_amount", "value": 40},
        {"name": "item_2_description", "value": "OTHER"}, {"name": "item_2_amount", "value": 2.5}]},
      {"form": 4, "number": 1, "parent": {"form": 5, "number": 1, "line": "f5_investment_credit"}, "lines": []},
      {"form": 12, "number": 1, "parent": {"form": 1, "number": 1, "line": "nyc_earnings_tax"},
       "lines": [{"name": "nyc_e_code", "value": "1"}, {"name": "nyc_e_wages", "value": 2500}]},
      {"form": 12, "number": 2, "parent": {"form": 1, "number": 1, "line": "nyc_earnings_tax"},
       "lines": [{"name": "nyc_e_code", "value": "2"}, {"name": "nyc_e_wages", "value": 800}]}]})"},
    {"SHORT.NY3", R"({"description": "Short with a statement", "form": 2, "copies": [
      {"form": 2, "number": 1, "lines": [{"name": "taxpayer_last_name", "value": "SHORT"}]},
      {"form": 17, "number": 1, "parent": {"form": 2, "number": 1, "line": "short_income_1"}, "lines": [
        {"name": "item_1_description", "value": "ONE"}, {"name": "item_1_amount", "value": 15000},
        {"name": "item_2_description", "value": "TWO"}, {"name": "item_2_amount", "value": 6000.5}]}]})"},
    {"NONRES.NY3", R"({"description": "Nonresident", "form": 3, "copies": [
      {"form": 3, "number": 1, "lines": [{"name": "taxpayer_last_name", "value": "NONRES"},
        {"name": "residency_status", "value": "1"}, {"name": "income_line_1", "value": 40000},
        {"name": "ny_income_1", "value": 25000}]},
      {"form": 17, "number": 1, "parent": {"form": 3, "number": 1, "line": "income_line_2"}, "lines": [
        {"name": "item_1_description", "value": "BANK"}, {"name": "item_1_amount", "value": 300},
        {"name": "item_2_description", "value": "BONDS"}, {"name": "item_2_amount", "value": 120}]},
      {"form": 12, "number": 1, "parent": {"form": 3, "number": 1, "line": "nr_nyc_earnings_tax"}, "lines": []},
      {"form": 6, "number": 1, "parent": {"form": 3, "number": 1, "line": "credits_summary"}, "lines": []}]})"},
    {"BARE.NY3", R"({"form": 1, "copies": [{"form": 1, "number": 1, "lines": [
      {"name": "taxpayer_last_name", "value": "BARE"}, {"name": "income_line_1", "value": 100}]}]})"},
};

class RetPrintSeveral : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const MadeReturn& made : kReturns) {
      dir_.write_file("in.json", made.json);
      const CommandRun run = run_command(ret_command(dir_, "new", made.file, {"--json", dir_.file("in.json")}));
      ASSERT_EQ(run.status, 0) << made.file;
      files_.push_back(made.file);
    }
    std::filesystem::create_directory(dir_.file("prn"));
    std::filesystem::create_directory(dir_.file("pdf"));
  }
  static std::string stem(const std::string& file) { return file.substr(0, file.find('.')); }
  // The return's outputs from a run of its own.
  void print_alone(const std::string& file, const std::vector<std::string>& options, std::string* bytes,
                   std::string* pdf) const {
    std::vector<std::string> rest = options;
    rest.insert(rest.end(), {"--out", dir_.file("alone.prn"), "--pdf", dir_.file("alone.pdf")});
    const ToolRun run = print(dir_, {file}, rest);
    ASSERT_EQ(run.status, 0) << file << ": " << run.err;
    *bytes = dir_.read_file("alone.prn");
    *pdf = dir_.read_file("alone.pdf");
    ASSERT_TRUE(has(*bytes, stem(file))) << file;
  }

  ProgramDirectory dir_;
  std::vector<std::string> files_;
};

TEST_F(RetPrintSeveral, EachReturnPrintsAsInARunOfItsOwn) {
  const std::vector<std::string> folders = {"--out-dir", dir_.file("prn"), "--pdf-dir", dir_.file("pdf")};
  // The settings' modes, Data Only, and Graphic for the main forms; each
  // in the table's order and the other way round, so that every return
  // prints after returns of other kinds, with and without statements.
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{}, std::vector<std::string>{"--mode", "2", "--other-mode", "2"},
        std::vector<std::string>{"--mode", "4", "--printer", "2"}}) {
    std::vector<std::string> bytes, pdfs;
    for (const std::string& file : files_) {
      std::string b, p;
      print_alone(file, options, &b, &p);
      bytes.push_back(b);
      pdfs.push_back(p);
    }
    for (bool reversed : {false, true}) {
      SCOPED_TRACE((options.empty() ? "settings" : options[1]) + (reversed ? " reversed" : ""));
      std::vector<std::string> order = files_;
      if (reversed) order.assign(files_.rbegin(), files_.rend());
      std::vector<std::string> rest = options;
      rest.insert(rest.end(), folders.begin(), folders.end());
      const ToolRun run = print(dir_, order, rest);
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.err, "");
      for (size_t i = 0; i < files_.size(); ++i) {
        EXPECT_EQ(dir_.read_file("prn/" + stem(files_[i]) + ".prn"), bytes[i]) << files_[i];
        EXPECT_EQ(dir_.read_file("pdf/" + stem(files_[i]) + ".pdf"), pdfs[i]) << files_[i];
      }
    }
  }
  // One folder alone: only its outputs.
  std::filesystem::remove_all(dir_.file("pdf"));
  std::filesystem::create_directory(dir_.file("pdf"));
  ASSERT_EQ(print(dir_, {"SHORT.NY3", "BARE.NY3"}, {"--pdf-dir", dir_.file("pdf")}).status, 0);
  EXPECT_TRUE(dir_.exists("pdf/SHORT.pdf"));
  EXPECT_TRUE(dir_.exists("pdf/BARE.pdf"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.file("pdf")), {}), 2);
}

// A return that is not there or cannot be read has its message, naming
// it, and no output (an earlier file of its name stays as it was); the
// returns around it print, and the run fails.
TEST_F(RetPrintSeveral, AFailingReturnLeavesTheOthersPrinted) {
  std::string full, full_pdf, bare, bare_pdf;
  print_alone("FULL.NY3", {}, &full, &full_pdf);
  print_alone("BARE.NY3", {}, &bare, &bare_pdf);
  dir_.write_file("DAMAGED.NY3", "not a saved return at all");
  dir_.write_file("prn/DAMAGED.prn", "earlier bytes");
  const ToolRun run = print(dir_, {"FULL.NY3", "MISSING.NY3", "DAMAGED.NY3", "BARE.NY3"},
                             {"--out-dir", dir_.file("prn"), "--pdf-dir", dir_.file("pdf")});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(has(run.err, "MISSING.NY3: no such file")) << run.err;
  EXPECT_TRUE(has(run.err, "DAMAGED.NY3: ")) << run.err;
  EXPECT_FALSE(has(run.err, "FULL.NY3")) << run.err;
  EXPECT_FALSE(has(run.err, "BARE.NY3")) << run.err;
  EXPECT_EQ(dir_.read_file("prn/FULL.prn"), full);
  EXPECT_EQ(dir_.read_file("pdf/FULL.pdf"), full_pdf);
  EXPECT_EQ(dir_.read_file("prn/BARE.prn"), bare);
  EXPECT_EQ(dir_.read_file("pdf/BARE.pdf"), bare_pdf);
  EXPECT_EQ(dir_.read_file("prn/DAMAGED.prn"), "earlier bytes");
  for (const char* gone : {"prn/MISSING.prn", "pdf/MISSING.pdf", "pdf/DAMAGED.pdf"})
    EXPECT_FALSE(dir_.exists(gone)) << gone;
}

// What cannot be one output per return is refused before anything runs.
TEST_F(RetPrintSeveral, RefusesOutputsThatAreNotOnePerReturn) {
  std::filesystem::create_directory(dir_.file("SUB"));
  std::filesystem::copy_file(dir_.file("BARE.NY3"), dir_.file("SUB/bare.NY3"));
  dir_.write_file("plain", "");
  const std::string prn = dir_.file("prn");
  struct Case {
    std::vector<std::string> files;
    std::vector<std::string> options;
  } const kCases[] = {
      {{"FULL.NY3", "BARE.NY3"}, {"--out", dir_.file("both.prn")}},
      {{"FULL.NY3", "BARE.NY3"}, {"--pdf", dir_.file("both.pdf")}},
      {{"FULL.NY3", "BARE.NY3"}, {"--out-dir", prn, "--pdf", dir_.file("both.pdf")}},
      {{"FULL.NY3"}, {"--out-dir", prn, "--out", dir_.file("both.prn")}},
      // Several returns to standard output would run together.
      {{"FULL.NY3", "BARE.NY3"}, {}},
      {{"FULL.NY3", "BARE.NY3"}, {"--out-dir", dir_.file("none")}},
      {{"FULL.NY3", "BARE.NY3"}, {"--out-dir", dir_.file("plain")}},
      // Two returns of one name would print over each other.
      {{"BARE.NY3", "SUB/bare.NY3"}, {"--out-dir", prn}},
      {{"FULL.NY3", "FULL.NY3"}, {"--out-dir", prn}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.files.back() + " " + (c.options.empty() ? "" : c.options.back()));
    EXPECT_EQ(print(dir_, c.files, c.options).status, 2);
    EXPECT_TRUE(std::filesystem::is_empty(prn));
    EXPECT_FALSE(dir_.exists("both.prn"));
    EXPECT_FALSE(dir_.exists("both.pdf"));
  }
}

// On a disk that fills up at any write of the run's prints, each output
// holds its earlier file or the whole new one, never part of one, and no
// temporary is left.
TEST_F(RetPrintSeveral, AFullDiskLeavesEachOutputWholeOrAsItWas) {
  const std::vector<std::string> order = {"SHORT.NY3", "BARE.NY3"};
  std::vector<std::string> outputs, printed;
  for (const std::string& file : order) {
    std::string bytes, pdf;
    print_alone(file, {}, &bytes, &pdf);
    outputs.insert(outputs.end(), {"prn/" + stem(file) + ".prn", "pdf/" + stem(file) + ".pdf"});
    printed.insert(printed.end(), {bytes, pdf});
  }
  bool some_failed_some_printed = false;
  for (int writes = 0;; writes += writes < 8 ? 1 : writes / 4) {
    SCOPED_TRACE(writes);
    ASSERT_LT(writes, 100000);
    for (const std::string& output : outputs) dir_.write_file(output, "earlier");
    const ToolRun run = print(dir_, order,
                               {"--out-dir", dir_.file("prn"), "--pdf-dir", dir_.file("pdf"), "--writes-left",
                                std::to_string(writes)});
    EXPECT_EQ(leftover_temporaries(dir_.file("prn")), 0);
    EXPECT_EQ(leftover_temporaries(dir_.file("pdf")), 0);
    int whole = 0;
    for (size_t i = 0; i < outputs.size(); ++i) {
      const std::string now = dir_.read_file(outputs[i]);
      if (now == printed[i]) ++whole;
      else EXPECT_EQ(now, "earlier") << outputs[i];
    }
    // A return's two outputs take their names together.
    for (size_t i = 0; i < outputs.size(); i += 2)
      EXPECT_EQ(dir_.read_file(outputs[i]) == printed[i], dir_.read_file(outputs[i + 1]) == printed[i + 1]);
    if (run.status == 0) {
      EXPECT_EQ(whole, 4);
      break;
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(has(run.err, "cannot write") || has(run.err, ".NY3: ")) << run.err;
    some_failed_some_printed = some_failed_some_printed || whole == 2;
  }
  // The first return printed while the second ran out of room.
  EXPECT_TRUE(some_failed_some_printed);
}

}  // namespace
