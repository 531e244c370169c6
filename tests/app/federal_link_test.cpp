// The federal program link through the whole program: a missing program, a
// stand-in VAD93.EXE that records what it found, and what becomes of the
// work file and of a return left in memory across the run.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/dosfs.h"
#include "support/scenario.h"

namespace {

namespace fs = std::filesystem;

const char kNotFound[] = "Quillex federal program not found";

// A FED folder in the program directory, named as the federal program
// directory by a settings file that sets nothing else; its DOS name.
std::string prepare_federal_directory(const ProgramDirectory& dir) {
  fs::create_directory(dir.file("FED"));
  char dos[kDosPathMax];
  if (!host_to_dos_path(dir.file("FED").c_str(), dos, sizeof dos)) return "";
  dir.write_file("ZI93.OPT", std::string("x") + dos + "\n");
  return dos;
}

// A stand-in federal program: it notes its argument, keeps a copy of the
// settings file as it found it, and whether the work file was there.
void install_program(const ProgramDirectory& dir) {
  const std::string fed = dir.file("FED");
  const std::string script = "#!/bin/sh\n"
                             "echo \"$1\" > '" + fed + "/RAN'\n"
                             "cp '" + dir.file("ZI93.OPT") + "' '" + fed + "/SEEN.OPT'\n"
                             "if [ -f '" + dir.file("TEMP!.S93") + "' ]; then echo yes; else echo no; fi > '" +
                             fed + "/WORK'\n";
  dir.write_file("FED/VAD93.EXE", script);
  chmod(dir.file("FED/VAD93.EXE").c_str(), 0755);
}

// The program runs with C: as the host's root, as the DOS names here read it.
class FederalLink : public ::testing::Test {
 protected:
  void SetUp() override {
    map_drive('C', "/");
    federal_dos_ = prepare_federal_directory(dir_);
    ASSERT_FALSE(federal_dos_.empty());
  }
  void TearDown() override { map_drive('C', nullptr); }

  std::string federal_dos_;
  ProgramDirectory dir_;
};

TEST_F(FederalLink, AMissingProgramIsReportedAndTheScreenStays) {
  ScenarioResult r = run_scenario(dir_, "6<dump><Enter><dump>");
  ASSERT_GE(r.dumps.size(), 2u) << r.output;
  const ScreenDump& before = r.dumps[0];
  EXPECT_TRUE(before.contains("FEDERAL PROGRAM LINK"));
  EXPECT_EQ(before.text(12, 9, static_cast<int>(federal_dos_.size())), federal_dos_);
  EXPECT_EQ(before.cursor_row, 12);
  const ScreenDump& after = r.dumps[1];
  EXPECT_EQ(after.text(24, 3, static_cast<int>(sizeof kNotFound - 1)), kNotFound);
  EXPECT_TRUE(after.contains("FEDERAL PROGRAM LINK"));
  EXPECT_EQ(after.cursor_row, 12);
  EXPECT_EQ(r.ending, "waiting");
}

TEST_F(FederalLink, AFileThatCannotRunIsNotFoundEither) {
  dir_.write_file("FED/VAD93.EXE", "not a program");
  ScenarioResult r = run_scenario(dir_, "6<Enter><dump>");
  ASSERT_FALSE(r.dumps.empty()) << r.output;
  EXPECT_EQ(r.dumps[0].text(24, 3, static_cast<int>(sizeof kNotFound - 1)), kNotFound);
}

TEST_F(FederalLink, TheProgramRunsAfterTheSettingsAreSavedAndTheScreenComesBack) {
  install_program(dir_);
  ScenarioResult r = run_scenario(dir_, "6<Enter><dump><Esc><dump>");
  ASSERT_GE(r.dumps.size(), 2u) << r.output;
  ASSERT_TRUE(dir_.exists("FED/RAN")) << r.output;
  EXPECT_EQ(dir_.read_file("FED/RAN"), federal_dos_ + "\\VAD93.EXE\n");
  // The settings file was written whole before the run, not only the one
  // record it started with.
  const std::string seen = dir_.read_file("FED/SEEN.OPT");
  EXPECT_NE(seen.find("x" + federal_dos_ + "\n"), std::string::npos) << seen;
  EXPECT_NE(seen.find("\nE"), std::string::npos) << seen;
  EXPECT_NE(seen.find("\nF"), std::string::npos) << seen;

  const ScreenDump& back = r.dumps[0];
  EXPECT_TRUE(back.contains("FEDERAL PROGRAM LINK"));
  EXPECT_EQ(back.text(25, 73, 8), "F0Return");
  EXPECT_EQ(back.text(24, 3, 40), std::string(40, ' '));
  EXPECT_EQ(back.cursor_row, 12);
  EXPECT_TRUE(r.dumps[1].contains("MAIN MENU"));
}

TEST_F(FederalLink, AnEditedDirectoryIsWhereTheProgramIsLookedFor) {
  install_program(dir_);
  const std::string elsewhere = "C:\\";
  ScenarioResult r = run_scenario(dir_, "6<C-End>" + elsewhere + "<Enter><dump><Esc>q");
  ASSERT_FALSE(r.dumps.empty()) << r.output;
  EXPECT_EQ(r.dumps[0].text(24, 3, static_cast<int>(sizeof kNotFound - 1)), kNotFound);
  EXPECT_FALSE(dir_.exists("FED/RAN"));
  EXPECT_NE(dir_.read_file("ZI93.OPT").find("\nxC:\\\n"), std::string::npos);
}

// Without a return in memory the work file is removed as at the end of a
// run; a return left in memory keeps it, and resuming that return works.
TEST_F(FederalLink, TheWorkFileIsKeptOnlyForAReturnInMemory) {
  struct Case {
    const char* name;
    const char* before;
    const char* work_file_seen;
  } const kCases[] = {
      {"no return", "", "no\n"},
      {"a new return left", "11<F10>", "yes\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ProgramDirectory dir;
    ASSERT_FALSE(prepare_federal_directory(dir).empty());
    install_program(dir);
    const bool with_return = c.before[0] != '\0';
    if (!with_return) dir.write_file("TEMP!.S93", "left over");
    ScenarioResult r = run_scenario(dir, std::string(c.before) + "6<Enter><Esc>13<dump>");
    ASSERT_FALSE(r.dumps.empty()) << r.output;
    EXPECT_EQ(dir.read_file("FED/WORK"), c.work_file_seen);
    if (with_return) {
      EXPECT_TRUE(r.dumps[0].contains("F2 Save")) << r.output;
      EXPECT_FALSE(r.dumps[0].contains("First load a tax return into memory"));
    } else {
      EXPECT_EQ(r.dumps[0].text(24, 3, 35), "First load a tax return into memory");
    }
  }
}

}  // namespace
