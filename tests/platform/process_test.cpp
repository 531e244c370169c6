// Child programs: found or not, their argument and directory, their exit
// status, and the terminal handed over while they run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/process.h"
#include "support/temp_directory.h"

namespace {

namespace fs = std::filesystem;

// Runs small shell scripts through run_child_program and checks the result, the exit status and
// the console handover. The scripts live in a temporary folder mapped as drive D. The fixture
// replaces the console driver's suspend and resume hooks with functions that bump these two
// counters, zeroed before each test. The console driver, drive map, current drive and working
// directory are shared by the whole process, so TearDown restores them before it removes the
// folder.
int g_suspends = 0;
int g_resumes = 0;
void count_suspend() { ++g_suspends; }
void count_resume() { ++g_resumes; }

class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    saved_cwd_ = cwd;
    dir_ = make_temp_directory("zi93-run-");
    ASSERT_FALSE(dir_.empty());
    map_drive('D', dir_.c_str());
    // The whole driver is saved, but only two hooks are replaced; the rest keep working as before.
    saved_driver_ = g_console_driver;
    g_console_driver.suspend = count_suspend;
    g_console_driver.resume = count_resume;
    g_suspends = g_resumes = 0;
  }
  void TearDown() override {
    g_console_driver = saved_driver_;
    // Drives count from 0 for A, so 2 is C: drive D must not be current when it is unmapped.
    dos_select_drive(2);
    ASSERT_EQ(chdir(saved_cwd_.c_str()), 0);
    map_drive('D', nullptr);
    fs::remove_all(dir_);
  }
  void write_program(const std::string& name, const std::string& text, fs::perms perms) const {
    std::ofstream(dir_ + "/" + name) << text;
    fs::permissions(dir_ + "/" + name, perms);
  }
  std::string read(const std::string& name) const {
    std::ifstream in(dir_ + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static constexpr fs::perms kExecutable = fs::perms::owner_all;
  static constexpr fs::perms kPlain = fs::perms::owner_read | fs::perms::owner_write;

  std::string saved_cwd_;
  std::string dir_;
  ConsoleDriver saved_driver_;
};

TEST_F(ProcessTest, RunsTheProgramInTheCurrentDirectoryWithItsDosPath) {
  // ARGS.TXT is a relative name, so where it lands also proves which directory the child started
  // in.
  write_program("VAD93.EXE", "#!/bin/sh\nprintf '%s\\n' \"$1\" > ARGS.TXT\npwd >> ARGS.TXT\nexit 7\n",
                kExecutable);
  fs::create_directories(dir_ + "/work");
  ASSERT_EQ(dos_select_drive(3), 1);
  ASSERT_EQ(dos_change_directory("D:\\WORK"), 1);
  // No exit status is -1, so a status that was never stored cannot pass for a real one.
  int status = -1;
  EXPECT_EQ(run_child_program("d:\\vad93.exe", &status), kChildRan);
  EXPECT_EQ(status, 7);
  EXPECT_EQ(g_suspends, 1);
  EXPECT_EQ(g_resumes, 1);
  // The argument is the DOS path as the caller spelled it, in lower case, although the file found
  // is VAD93.EXE.
  EXPECT_EQ(read("work/ARGS.TXT"), "d:\\vad93.exe\n" + dir_ + "/work\n");
}

TEST_F(ProcessTest, ExitStatusesAndSignalsAreTheErrorLevel) {
  struct Case {
    const char* body;
    int status;
  } cases[] = {
      {"exit 0", 0},
      {"exit 255", 255},
      {"kill -KILL $$", 255},
      // The keyboard's signals reach the child, not the waiting program.
      {"kill -INT $PPID; kill -QUIT $PPID; exit 3", 3},
  };
  for (const Case& c : cases) {
    write_program("CHILD.EXE", std::string("#!/bin/sh\n") + c.body + "\n", kExecutable);
    int status = -1;
    ASSERT_EQ(run_child_program("D:\\CHILD.EXE", &status), kChildRan) << c.body;
    EXPECT_EQ(status, c.status) << c.body;
  }
  struct sigaction now;
  // With a null new action, sigaction only reports the current handler.
  sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);  // put back after the wait
}

TEST_F(ProcessTest, MissingOrUnrunnableFilesAreNotFound) {
  write_program("PLAIN.EXE", "#!/bin/sh\nexit 0\n", kPlain);
  // Its permissions allow execution, so the failure comes only when the host tries to start it.
  write_program("GARBAGE.EXE", "MZ\x90\x00 not a host program\n", kExecutable);
  fs::create_directories(dir_ + "/FOLDER.EXE");
  // In order: no such file, no execute permission, a folder, an unmapped drive and a missing
  // folder.
  for (const char* path : {"D:\\NONE.EXE", "D:\\PLAIN.EXE", "D:\\FOLDER.EXE", "Q:\\VAD93.EXE",
                           "D:\\NODIR\\VAD93.EXE"}) {
    // 99 must survive, since a child that never ran has no status to report.
    int status = 99;
    EXPECT_EQ(run_child_program(path, &status), kChildNotFound) << path;
    EXPECT_EQ(status, 99) << path;
  }
  // These paths are turned down before the terminal is given up.
  EXPECT_EQ(g_suspends, 0);
  // Found, but not a format the host can start: the terminal comes back.
  EXPECT_EQ(run_child_program("D:\\GARBAGE.EXE", nullptr), kChildNotFound);
  EXPECT_EQ(g_suspends, 1);
  EXPECT_EQ(g_resumes, 1);
}

}  // namespace
