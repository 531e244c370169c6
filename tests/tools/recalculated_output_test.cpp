// What leaves the program holds the figures of a whole recalculation: the
// file zi93-ret set saves, and the pages and the review made from a saved
// file whose figures lag behind its entries (as one computed copy by copy
// leaves a form that reads a sibling's results), through zi93-ret print,
// print from disk, the editor's F7 and F2, and Alt-K.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "form_lines.h"
#include "support/commands.h"
#include "support/scenario.h"

namespace {

CommandRun ret(const ProgramDirectory& dir, const std::string& verb, const std::string& file,
               const std::vector<std::string>& rest = {}) {
  return run_command(ret_command(dir, verb, file, rest) + " 2>&1");
}

bool has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// The lines of zi93-ret show's first output that its second does not hold.
std::string lines_not_in(const std::string& shown, const std::string& other) {
  std::string missing;
  for (size_t at = 0; at < shown.size();) {
    size_t end = shown.find('\n', at);
    end = end == std::string::npos ? shown.size() : end + 1;
    const std::string line = shown.substr(at, end - at);
    if (!has(other, line)) missing += line;
    at = end;
  }
  return missing;
}

// A nonresident return whose wages reach New York through the allocation by
// days (form 7), with an investment credit (form 4) on part of them and a
// minimum tax (form 9) whose offset is the tax less that credit. Form 6
// computes the minimum tax before it hands on the new credit, so a run
// that ends with the allocation leaves the offset at the tax alone:
// $3,108.00 rather than $3,108.00 - $777.00 = $2,331.00.
const std::vector<std::string> kAllocatedCredit = {
    "9#1.mt_pref_5_b=20000",         "4#1.ic_business_1=10000",     "4#1.ic_credit_available=5000",
    "7#1.alloc_federal_wages=50000", "7#1.alloc_wages=50000",        "7#1.alloc_total_days=250",
    "7#1.alloc_days_outside=50"};
constexpr int kMinimumTaxCopy = 2;
constexpr int32_t kFreshOffset = 233100;
constexpr int32_t kStaleOffset = 310800;
constexpr const char* kFreshLine18 = "18 New York State tax less credits (see instructions) .......       2,331.00";

// Where the saved result cells hold credit cell 1 (form 6's investment credit
// as form 9 reads it).
constexpr int kCreditCellOffset = 8;

struct SavedAmount {
  int copy;  // CopyTable index, counted by "F" records
  int line;
  int32_t value;
};

void put_le32(std::string& bytes, size_t at, int32_t value) {
  const uint32_t u = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>(u >> (8 * i));
}

// The saved return's bytes with amounts of "D" records and of the result
// cells replaced: the file a save without the whole recalculation wrote.
std::string with_saved_amounts(std::string bytes, const std::vector<SavedAmount>& lines,
                               const std::vector<std::pair<int, int32_t>>& cells) {
  int copy = -1;
  int replaced = 0;
  for (size_t at = 0; at + 3 <= bytes.size();) {
    const size_t length = static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8;
    const char type = bytes[at + 2];
    if (type == 'S') {
      for (const auto& [offset, value] : cells) put_le32(bytes, at + 3 + static_cast<size_t>(offset), value);
      replaced += static_cast<int>(cells.size());
      break;
    }
    if (type == 'F') ++copy;
    if (type == 'D') {
      const int line = static_cast<uint8_t>(bytes[at + 3]) | static_cast<uint8_t>(bytes[at + 4]) << 8;
      for (const SavedAmount& a : lines)
        if (a.copy == copy && a.line == line) {
          put_le32(bytes, at + length - 4, a.value);
          ++replaced;
        }
    }
    if (length < 3) break;
    at += length;
  }
  EXPECT_EQ(replaced, static_cast<int>(lines.size() + cells.size()));
  return bytes;
}

// The return of kAllocatedCredit saved as STALE.NY3 with the offset and the
// credit cell that the copy-by-copy computation left. The fresh bytes
// (as zi93-ret set saved them) come back.
std::string make_stale_return(const ProgramDirectory& dir, const std::vector<std::string>& more = {}) {
  EXPECT_EQ(ret(dir, "new", "STALE.NY3", {"3"}).status, 0);
  std::vector<std::string> values = kAllocatedCredit;
  values.insert(values.end(), more.begin(), more.end());
  CommandRun set = ret(dir, "set", "STALE.NY3", values);
  EXPECT_EQ(set.status, 0) << set.out;
  dir.remove("STALE.BNY");
  const std::string fresh = dir.read_file("STALE.NY3");
  dir.write_file("STALE.NY3", with_saved_amounts(fresh, {{kMinimumTaxCopy, line::f9::mt_tax_offset, kStaleOffset}},
                                                 {{kCreditCellOffset, 0}}));
  EXPECT_TRUE(has(ret(dir, "show", "STALE.NY3").out, " mt_tax_offset $ " + std::to_string(kStaleOffset) + "\n"));
  return fresh;
}

// The figures set saves are those that show --recalc computes: in the
// return above, and in one whose credit goes the other way.
TEST(RecalculatedOutput, SetSavesTheFiguresOfTheWholeReturn) {
  struct Case {
    std::vector<std::string> values;
    std::string offset;  // the line show must hold, or ""
  } const kCases[] = {
      {kAllocatedCredit, " mt_tax_offset $ " + std::to_string(kFreshOffset) + "\n"},
      {{"income_line_1=1000.05", "income_line_10=4413.58", "retirement_addition=46.79", "9#1.mt_pref_5_b=1566.44",
        "4#1.ic_business_14=0.01", "7#1.alloc_days_off_2=12"},
       ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.values.front());
    ProgramDirectory dir;
    ASSERT_EQ(ret(dir, "new", "M.NY3", {"3"}).status, 0);
    CommandRun set = ret(dir, "set", "M.NY3", c.values);
    ASSERT_EQ(set.status, 0) << set.out;
    const CommandRun shown = ret(dir, "show", "M.NY3");
    EXPECT_EQ(lines_not_in(shown.out, ret(dir, "show --recalc", "M.NY3").out), "");
    EXPECT_TRUE(has(shown.out, c.offset)) << shown.out;
  }
}

// The stale file prints the pages of the fresh one, headless, from disk and
// from the editor; the editor shows the recomputed tax after F7 and F2 and
// is still on its own form, and F2 saves the fresh figures.
TEST(RecalculatedOutput, AStaleFilePrintsAndSavesTheRecomputedFigures) {
  ProgramDirectory dir;
  const std::string fresh = make_stale_return(dir);
  const std::string stale = dir.read_file("STALE.NY3");
  dir.write_file("FRESH.NY3", fresh);
  CommandRun fresh_print = ret(dir, "print", "FRESH.NY3");
  ASSERT_EQ(fresh_print.status, 0) << fresh_print.out;
  ASSERT_TRUE(has(fresh_print.out, kFreshLine18)) << fresh_print.out;
  dir.remove("FRESH.NY3");

  CommandRun headless = ret(dir, "print", "STALE.NY3");
  EXPECT_EQ(headless.status, 0);
  EXPECT_TRUE(headless.out == fresh_print.out);
  EXPECT_EQ(dir.read_file("STALE.NY3"), stale);

  ScenarioResult from_disk = run_scenario(dir, "2<F9><Enter>3<dump>", {"--lpt", dir.file("disk.prn")});
  ASSERT_FALSE(from_disk.dumps.empty()) << from_disk.output;
  EXPECT_TRUE(dir.read_file("disk.prn") == fresh_print.out);

  // Loaded, the editor shows the lagging tax; F7 prints and recomputes.
  ScenarioResult editor = run_scenario(dir, "2<Enter><dump><F7>3<dump>", {"--arg", "1", "--lpt", dir.file("f7.prn")});
  ASSERT_GE(editor.dumps.size(), 2u) << editor.output;
  EXPECT_TRUE(dir.read_file("f7.prn") == fresh_print.out);
  EXPECT_TRUE(has(editor.dumps[0].text(24, 1, 54), "TAX =         2422.92")) << editor.dumps[0].text(24, 1, 80);
  EXPECT_TRUE(has(editor.dumps[1].text(24, 1, 54), "TAX =         2469.54")) << editor.dumps[1].text(24, 1, 80);
  EXPECT_EQ(editor.dumps[1].text(1, 1, 80), editor.dumps[0].text(1, 1, 80));
  EXPECT_EQ(dir.read_file("STALE.NY3"), stale);

  // F2, the dialog's F2, "2 Replace the old return".
  ScenarioResult saved = run_scenario(dir, "2<Enter><F2><F2>2<dump>", {"--arg", "1"});
  ASSERT_FALSE(saved.dumps.empty()) << saved.output;
  EXPECT_TRUE(has(saved.last().text(24, 1, 54), "TAX =         2469.54")) << saved.last().text(24, 1, 80);
  EXPECT_EQ(lines_not_in(ret(dir, "show", "STALE.NY3").out, ret(dir, "show --recalc", "STALE.NY3").out), "");
  EXPECT_TRUE(has(ret(dir, "show", "STALE.NY3").out, " mt_tax_offset $ " + std::to_string(kFreshOffset) + "\n"));
}

// The review's penalty test (a tax after withholding above $100.00 with no
// tax of the prior year) on the whole return's figures: with $2,350.00
// withheld, the lagging tax leaves $72.92, the recomputed one $119.54.
TEST(RecalculatedOutput, TheReviewSeesTheRecomputedFigures) {
  ProgramDirectory dir;
  make_stale_return(dir, {"state_tax_withheld=2350", "11.pen_prior_year_tax=0"});
  dir.write_file("ZI93.MSG", "#PEN-1\nPRIOR YEAR TAX NEEDED\n");
  ScenarioResult r = run_scenario(dir, "2<Enter><dump><A-k><dump>", {"--arg", "1"});
  ASSERT_GE(r.dumps.size(), 2u) << r.output;
  EXPECT_TRUE(has(r.dumps[0].text(24, 1, 54), "BALANCE DUE =      72.92")) << r.dumps[0].text(24, 1, 80);
  EXPECT_TRUE(r.last().contains("PRIOR YEAR TAX NEEDED")) << r.output;
}

}  // namespace
