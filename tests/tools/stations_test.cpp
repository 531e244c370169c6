// Two programs on one data folder: this test process stands for a station
// that holds a saved return, and zi93-ret and the scripted program are the
// other station, which may read and view the return but not change it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dosfs.h"
#include "platform/file_lock.h"
#include "support/commands.h"
#include "support/scenario.h"

namespace {

using RetRun = ToolRun;

RetRun run_ret(const ProgramDirectory& dir, const std::string& verb, const std::string& file,
               const std::vector<std::string>& rest = {}) {
  return run_ret_tool(dir, verb, file, rest);
}

bool has(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

// The station that holds a file, as the program holds a loaded return.
class HeldFile {
 public:
  HeldFile(const ProgramDirectory& dir, const std::string& name) {
    init_drive_map();
    char dos[kDosPathMax];
    EXPECT_EQ(host_to_dos_path(dir.file(name).c_str(), dos, kDosPathMax), 1);
    EXPECT_EQ(lock_station_file(dos, &lock_), kLockTaken);
  }
  ~HeldFile() { release(); }
  void release() { unlock_station_file(&lock_); }

 private:
  StationLock lock_ = kNoStationLock;
};

class HeldReturn : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(run_ret(dir_, "new", "HELD.NY3", {"1"}).status, 0);
    RetRun set = run_ret(dir_, "set", "HELD.NY3", {"taxpayer_first_name=JOHN", "income_line_1=100.00"});
    ASSERT_EQ(set.status, 0) << set.err;
    before_ = dir_.read_file("HELD.NY3");
    backup_ = dir_.read_file("HELD.BNY");
  }
  void expect_unchanged(const std::string& what) const {
    EXPECT_EQ(dir_.read_file("HELD.NY3"), before_) << what;
    EXPECT_EQ(dir_.read_file("HELD.BNY"), backup_) << what;
    EXPECT_FALSE(dir_.exists("HELD.$$$")) << what;
  }

  ProgramDirectory dir_;
  std::string before_, backup_;
};

TEST_F(HeldReturn, ZiRetChangesNothingInUseAndReadsIt) {
  dir_.write_file("FED.txt", "header \"FEDERAL\"\nform 1\ntext 0 \"MARY\" width 15\nend\n");
  ASSERT_EQ(std::system((std::string(ZI93_BUILD_DIR) + "/zi93-r93 " + shell_quoted(dir_.file("FED.txt")) +
                         " " + shell_quoted(dir_.file("FED.R93")))
                            .c_str()),
            0);
  HeldFile held(dir_, "HELD.NY3");
  struct Change {
    const char* verb;
    std::vector<std::string> rest;
  } changes[] = {
      {"set", {"income_line_1=200.00"}},
      {"import", {dir_.file("FED.R93")}},
      {"new", {"2"}},
  };
  for (const Change& c : changes) {
    RetRun refused = run_ret(dir_, c.verb, "HELD.NY3", c.rest);
    EXPECT_EQ(refused.status, 1) << c.verb;
    EXPECT_TRUE(has(refused.err, "Return in use at another station")) << c.verb << ": " << refused.err;
    expect_unchanged(c.verb);
  }
  // Reading loses nothing: the return is shown and printed as it stands.
  RetRun shown = run_ret(dir_, "show", "HELD.NY3");
  EXPECT_EQ(shown.status, 0) << shown.out;
  EXPECT_TRUE(has(shown.out, " taxpayer_first_name A \"JOHN\"\n")) << shown.out;
  RetRun printed = run_ret(dir_, "print", "HELD.NY3", {"--out", dir_.file("HELD.PRN")});
  EXPECT_EQ(printed.status, 0) << printed.err;
  EXPECT_TRUE(has(dir_.read_file("HELD.PRN"), "JOHN"));
  // So among other returns of one run, the same bytes.
  ASSERT_EQ(run_ret(dir_, "new", "OTHER.NY3", {"2"}).status, 0);
  ASSERT_TRUE(std::filesystem::create_directory(dir_.file("printed")));
  RetRun several = run_ret(dir_, "print", "OTHER.NY3", {dir_.file("HELD.NY3"), "--out-dir", dir_.file("printed")});
  EXPECT_EQ(several.status, 0) << several.err;
  EXPECT_EQ(dir_.read_file("printed/HELD.prn"), dir_.read_file("HELD.PRN"));
  expect_unchanged("show and print");

  held.release();
  RetRun set = run_ret(dir_, "set", "HELD.NY3", {"income_line_1=200.00"});
  EXPECT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(dir_.read_file("HELD.BNY"), before_);
}

// The scripted program loads the held return: the editor shows it with the
// message, refuses to save it, and leaving it with changes still asks.
TEST_F(HeldReturn, TheEditorViewsAHeldReturnAndRefusesToSaveIt) {
  HeldFile held(dir_, "HELD.NY3");
  ScenarioResult r = run_scenario(
      dir_, "12<Enter><dump>X<Enter><F2><F2><dump><Esc><dump><Esc><dump>y<dump>");
  // The last dump is the runner's own, once the keys have run out.
  ASSERT_EQ(r.dumps.size(), 6u) << r.output;
  const ScreenDump& opened = r.dumps[0];
  EXPECT_TRUE(opened.contains("[HELD    ]")) << r.output;
  EXPECT_EQ(opened.text(24, 3, 32), "Return in use at another station") << r.output;
  EXPECT_EQ(r.dumps[1].text(24, 3, 32), "Return in use at another station") << r.output;
  EXPECT_TRUE(r.dumps[1].contains("SAVE TAX RETURN")) << r.output;
  EXPECT_TRUE(r.dumps[3].contains("OK to quit without saving tax return?")) << r.output;
  EXPECT_TRUE(r.dumps[4].contains("MAIN MENU")) << r.output;
  expect_unchanged("the editor");
}

}  // namespace
