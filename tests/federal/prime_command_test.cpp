// The editor's F3 through the scripted runner: the federal program's saved
// returns listed, the chosen one taken over into the return on screen and
// recomputed, and a malformed file refused with the return left as it was.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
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

// The DOS name of a host directory: drive C: is the host root.
std::string dos_path(const std::string& host) {
  std::string dos = "C:";
  for (char c : host) dos += c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return dos;
}

// With no federal file in the federal data directory, F3 still shows the
// (empty) list, so that its F3 can reach the directory the federal program
// saved to; the list then shows that directory's files, and the directory
// chosen stays the federal data directory for the next import.
TEST(PrimeCommand, AnEmptyFederalDirectoryOffersAnotherDirectory) {
  ProgramDirectory dir;
  std::filesystem::create_directory(dir.file("FED"));
  dir.write_file("FED/SMITH.R93", wage_earner().bytes);
  const std::string federal = dos_path(dir.path()) + "\\FED";
  ScenarioResult r = run_scenario(
      dir, "11<F3><dump><F3><dump>" + federal + "<Enter><dump><Enter><dump><F3><dump>");
  ASSERT_GE(r.dumps.size(), 5u) << r.output;
  const ScreenDump& empty = r.dumps[0];
  EXPECT_TRUE(empty.contains("IMPORT A FEDERAL RETURN")) << r.output;
  EXPECT_EQ(empty.text(24, 3, 39), "No tax returns found on data drive/path");
  EXPECT_EQ(empty.text(25, 17, 8), "F3ChgDir") << r.output;
  EXPECT_TRUE(r.dumps[1].contains("CHANGE DIRECTORY")) << r.output;
  for (int d : {2, 4}) {
    const ScreenDump& listed = r.dumps[d];
    EXPECT_TRUE(listed.contains("IMPORT A FEDERAL RETURN")) << d << r.output;
    EXPECT_TRUE(listed.contains("Directory: " + federal + " ")) << d;
    EXPECT_TRUE(listed.contains("SMITH     ")) << d;
    EXPECT_TRUE(listed.contains("JOHN SMITH 1993")) << d;
  }
  const ScreenDump& after = r.dumps[3];
  EXPECT_TRUE(after.contains("JOHN Q")) << r.output;
  EXPECT_TRUE(after.contains("[SMITH   ]"));
}

// Leaving the empty list of another empty directory chooses nothing and
// puts the federal data directory back as it was.
TEST(PrimeCommand, LeavingAnEmptyListKeepsTheFederalDirectory) {
  ProgramDirectory dir;
  std::filesystem::create_directory(dir.file("EMPTY"));
  const std::string home = dos_path(dir.path());
  for (const char* leave : {"<Esc>", "<F10>", "<Enter>"}) {
    ScenarioResult r = run_scenario(
        dir, std::string("11ANN<F3><F3>") + home + "\\EMPTY<Enter><dump>" + leave + "<dump><F3><dump>");
    ASSERT_GE(r.dumps.size(), 3u) << leave << r.output;
    EXPECT_TRUE(r.dumps[0].contains("Directory: " + home + "\\EMPTY ")) << leave << r.output;
    EXPECT_EQ(r.dumps[0].text(24, 3, 39), "No tax returns found on data drive/path") << leave;
    EXPECT_TRUE(r.dumps[1].contains("ANN")) << leave << r.output;
    EXPECT_FALSE(r.dumps[1].contains("IMPORT A FEDERAL RETURN")) << leave;
    EXPECT_TRUE(r.dumps[2].contains("Directory: " + home + " ")) << leave << r.output;
  }
}

}  // namespace
