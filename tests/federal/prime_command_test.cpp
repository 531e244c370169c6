// The editor's F3 through the scripted runner: the federal program's saved
// returns listed, the chosen one taken over into the return on screen and
// recomputed, and a malformed file refused with the return left as it was.
#include <gtest/gtest.h>

#include <string>

#include "r93_text.h"
#include "support/scenario.h"

namespace {

// The federal data directory is the program's own while no settings file
// names another.
void write_federal(const ProgramDirectory& dir, const std::string& name, const R93Bytes& file) {
  dir.write_file(name + ".R93", file.bytes);
}

R93Bytes wage_earner() {
  R93Bytes file;
  file.header("JOHN SMITH 1993").form(1).text(0, "JOHN Q", 15).text(1, "SMITH", 20).amount(103, 4500000);
  file.form(43).character(0, '1').text(38, "NY", 2).amount(40, 4500000).amount(41, 210050).end();
  return file;
}

TEST(PrimeCommand, F3TakesTheChosenFederalReturnOverAndRecomputes) {
  for (const char* new_return : {"11", "1A", "1N"}) {
    ProgramDirectory dir;
    write_federal(dir, "SMITH", wage_earner());
    ScenarioResult r = run_scenario(dir, std::string(new_return) + "<F3><dump><Enter><dump>");
    ASSERT_GE(r.dumps.size(), 2u) << new_return << r.output;
    EXPECT_TRUE(r.dumps[0].contains("IMPORT A FEDERAL RETURN")) << new_return;
    EXPECT_TRUE(r.dumps[0].contains("JOHN SMITH 1993")) << new_return;
    const ScreenDump& after = r.dumps[1];
    EXPECT_TRUE(after.contains("[SMITH   ]")) << new_return << r.output;
    EXPECT_TRUE(after.contains("JOHN Q")) << new_return;
    // The figures went through the calculation: a tax and the withholding
    // against it.
    EXPECT_TRUE(after.contains("TAX =")) << new_return;
    EXPECT_FALSE(after.contains("TAX =            0.00")) << new_return << r.output;
  }
}

TEST(PrimeCommand, AMalformedFileOrNoChoiceLeavesTheReturnAsItWas) {
  R93Bytes cut_short = wage_earner();
  cut_short.bytes.resize(cut_short.bytes.size() - 6);  // the last records cut short
  cut_short.bytes.insert(0, std::string("\x29\x00", 2) + "H" + std::string(38, ' '));
  R93Bytes without_end = wage_earner();
  without_end.bytes.resize(without_end.bytes.size() - 3);  // cut where the end record starts
  for (const R93Bytes& broken : {cut_short, without_end, R93Bytes{}}) {
    SCOPED_TRACE(broken.bytes.size());
    ProgramDirectory dir;
    write_federal(dir, "BROKEN", broken);
    // Type a first name, then try to import.
    ScenarioResult r = run_scenario(dir, "11ANN<F3><Enter><dump><F3><Esc><dump>");
    ASSERT_GE(r.dumps.size(), 2u) << r.output;
    EXPECT_TRUE(r.dumps[0].contains("Error loading tax return")) << r.output;
    for (const ScreenDump& d : r.dumps) {
      EXPECT_TRUE(d.contains("ANN")) << r.output;
      EXPECT_FALSE(d.contains("JOHN Q"));
      EXPECT_TRUE(d.contains("[        ]"));
    }
  }
}

}  // namespace
