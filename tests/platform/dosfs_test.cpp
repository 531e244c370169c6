// DOS paths, drives, files and directory searches over temporary host
// folders mapped as drives.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/dosfs.h"
#include "support/temp_directory.h"

namespace {

namespace fs = std::filesystem;

// The hook is handed nothing but a code, so the codes are collected in a global, which SetUp
// empties for each test.
std::vector<int> g_device_errors;
void record_device_error(int code) { g_device_errors.push_back(code); }

// Each test gets a fresh host folder as drive D:. The drive map, working directory, environment,
// clock and error hook belong to the whole process, so TearDown puts them back for the next test.
class DosFsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    saved_cwd_ = cwd;
    // The map is built from this variable, so one set in the developer's shell would change the
    // drives under test.
    unsetenv("ZI93_DRIVES");
    init_drive_map();
    root_ = make_temp_directory("zi93-fs-");
    // With an empty root, host("X") would be "/X" and the tests would write at the top of the
    // host's file system.
    ASSERT_FALSE(root_.empty());
    // This has to follow init_drive_map, which drops drives mapped before it.
    map_drive('D', root_.c_str());
    g_device_errors.clear();
    g_critical_error_hook = record_device_error;
  }
  void TearDown() override {
    // Open files are closed while their folder still exists, which also clears away any whole-file
    // temporary a test left open.
    dos_close_all();
    clear_fixed_clock();
    g_critical_error_hook = nullptr;
    // A test may have moved the process into root_. It has to leave before the folder is removed,
    // and before init_drive_map, which takes the current drive from the working directory.
    ASSERT_EQ(chdir(saved_cwd_.c_str()), 0);
    unsetenv("ZI93_DRIVES");
    init_drive_map();
    fs::remove_all(root_);
  }

  std::string host(const std::string& relative) const { return root_ + "/" + relative; }
  void write(const std::string& relative, const std::string& bytes) const {
    fs::create_directories(fs::path(host(relative)).parent_path());
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before the next library call. An existing file is overwritten and keeps its name's case.
    std::ofstream(host(relative), std::ios::binary) << bytes;
  }
  std::string read(const std::string& relative) const {
    // A missing file reads as an empty string, so tests that care about absence ask fs::exists
    // instead.
    std::ifstream in(host(relative), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string to_host(const std::string& dos) const {
    char out[PATH_MAX];
    return dos_to_host_path(dos.c_str(), out, sizeof out) ? std::string(out) : std::string("<none>");
  }
  std::string dos_cwd() const {
    char out[kDosPathMax * 4];
    return dos_current_directory(out, sizeof out) ? std::string(out) : std::string("<none>");
  }
  // Runs a whole search and sorts the names, since the host may list a folder in any order. The
  // close also runs when the first call finds nothing, so dos_find_first must leave the record fit
  // for closing even then.
  std::vector<std::string> find_all(const std::string& pattern, int attributes = 0) const {
    std::vector<std::string> names;
    DosFindData find;
    for (int found = dos_find_first(pattern.c_str(), &find, attributes); found; found = dos_find_next(&find))
      names.push_back(find.name);
    dos_find_close(&find);
    std::sort(names.begin(), names.end());
    return names;
  }
  // The DOS name of a host folder on C:.
  static std::string c_drive(const std::string& host_path) {
    std::string dos = "C:";
    // With C: standing for the host's root, "/tmp/a" becomes "C:\TMP\A". The cast matters because
    // toupper is undefined for negative characters other than EOF.
    for (char c : host_path) dos += c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return dos;
  }

  std::string saved_cwd_;
  std::string root_;
};

TEST_F(DosFsTest, ResolvesComponentsCaseInsensitivelyPreferringExactThenSmallest) {
  write("Data/Smith.ny3", "s");
  // These two names differ only in case, so the test needs a host folder that tells case apart.
  // Capitals sort first, which makes Abc.txt the smallest match for ABC.TXT.
  write("Data/Abc.txt", "1");
  write("Data/abc.txt", "2");
  write("ci-clone-123/build/program/ZI93.OPT", "o");
  write("TOP.TXT", "t");
  // Only the last part of a path may be missing, and then it comes back in capitals as the name to
  // create. A missing folder on the way, a file used as a folder, a climb above the root, a
  // wildcard or a new name too long for 8.3 gives no path.
  struct Case {
    const char* dos;
    const char* host;  // relative to the drive's folder; null when none
  } cases[] = {
      {"D:\\DATA\\SMITH.NY3", "Data/Smith.ny3"},
      {"d:/data/smith.Ny3", "Data/Smith.ny3"},
      {"D:\\DATA\\ABC.TXT", "Data/Abc.txt"},  // no exact match: the smallest
      {"D:\\DATA\\abc.txt", "Data/abc.txt"},  // the exact match
      {"D:\\DATA\\.\\..\\TOP.TXT", "TOP.TXT"},
      {"D:\\DATA\\\\SMITH.NY3", "Data/Smith.ny3"},
      {"D:\\CI-CLONE-123\\BUILD\\PROGRAM\\zi93.opt", "ci-clone-123/build/program/ZI93.OPT"},
      {"D:\\", ""},
      {"D:\\DATA\\new.ny3", "Data/NEW.NY3"},  // what it would create
      {"D:\\NOPE\\SMITH.NY3", nullptr},
      {"D:\\TOP.TXT\\X", nullptr},  // a file is no directory
      {"D:\\..\\X", nullptr},
      {"D:\\DATA\\LONGFILENAME.NY3", nullptr},  // cannot be created
      {"D:\\DATA\\*.NY3", nullptr},
  };
  for (const Case& c : cases) {
    // An empty host string stands for the drive's folder itself; host("") would add a slash the
    // result does not have.
    std::string expected = c.host ? (c.host[0] ? host(c.host) : root_) : "<none>";
    EXPECT_EQ(to_host(c.dos), expected) << c.dos;
  }
}

TEST_F(DosFsTest, CreatesUpperCaseOnlyWhereNoNameMatches) {
  write("Data/smith.ny3", "old");
  // The capital spelling must open the existing smith.ny3. Otherwise the folder would hold two
  // files that DOS sees under one name.
  DosFile* file = dos_open("D:\\DATA\\SMITH.NY3", "wb");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(dos_write(file, "new", 3), 3);
  EXPECT_EQ(dos_close(file), 1);
  EXPECT_EQ(read("Data/smith.ny3"), "new");
  EXPECT_FALSE(fs::exists(host("Data/SMITH.NY3")));

  file = dos_open("D:\\data\\temp!.s93", "w+b");
  ASSERT_NE(file, nullptr);
  dos_close(file);
  EXPECT_TRUE(fs::exists(host("Data/TEMP!.S93")));

  // In turn: nine characters before the point, two points, a four-character extension, a character
  // DOS does not allow, no name before the point, and a folder that is not there.
  for (const char* bad : {"D:\\DATA\\NINECHARS.NY3", "D:\\DATA\\A.B.C", "D:\\DATA\\A.TOOL",
                          "D:\\DATA\\A+B.NY3", "D:\\DATA\\.NY3", "D:\\NODIR\\A.NY3"})
    EXPECT_EQ(dos_open(bad, "w"), nullptr) << bad;
  // A refused name is an ordinary failure, not a drive fault, so the hook stays silent.
  EXPECT_TRUE(g_device_errors.empty());
}

TEST_F(DosFsTest, HostPathsGetTheDeepestMappedDrivesName) {
  fs::create_directories(host("Data/sub"));
  // The trailing slash must make no difference to later matching. E: now lies inside D:'s folder,
  // so paths below Data could carry either letter and the deeper one is expected.
  map_drive('E', (root_ + "/Data/").c_str());
  // A drive's folder has to match whole path parts: Datafile begins with the letters of Data but
  // is not inside it, so it stays on D:. Dot parts are resolved first, which turns
  // /usr/./lib/../bin into C:\USR\BIN.
  struct Case {
    std::string host;
    std::string dos;
  } cases[] = {
      {"/", "C:\\"},
      {"/tmp/ci-clone-123/build/program", "C:\\TMP\\CI-CLONE-123\\BUILD\\PROGRAM"},
      {"/usr/./lib/../bin", "C:\\USR\\BIN"},
      {root_, "D:\\"},
      {root_ + "/Data/sub/x.ny3", "E:\\SUB\\X.NY3"},
      {root_ + "/Datafile", "D:\\DATAFILE"},
  };
  for (const Case& c : cases) {
    char out[kDosPathMax * 4];
    ASSERT_EQ(host_to_dos_path(c.host.c_str(), out, sizeof out), 1) << c.host;
    EXPECT_EQ(std::string(out), c.dos) << c.host;
  }
  // "C:\USR" and its terminating zero need seven bytes, so a buffer of four is refused.
  char small[4];
  EXPECT_EQ(host_to_dos_path("/usr", small, sizeof small), 0);
  // A null folder unmaps the letter, and /usr is then on no drive at all.
  map_drive('C', nullptr);
  char out[kDosPathMax];
  EXPECT_EQ(host_to_dos_path("/usr", out, sizeof out), 0);
}

TEST_F(DosFsTest, EachDriveKeepsItsDirectoryAndTheProcessFollowsTheCurrentOne) {
  write("Data/Smith.ny3", "s");
  write("TOP.TXT", "t");
  // Drives are numbered from zero, so 2 is C: and 3 is D:.
  EXPECT_EQ(dos_current_drive(), 2);
  EXPECT_EQ(dos_cwd(), c_drive(saved_cwd_));

  ASSERT_EQ(dos_select_drive(3), 1);
  EXPECT_EQ(dos_current_drive(), 3);
  EXPECT_EQ(dos_cwd(), "D:\\");
  ASSERT_EQ(dos_change_directory("data"), 1);
  EXPECT_EQ(dos_cwd(), "D:\\DATA");
  // On the current drive a directory change also moves the host process, so plain host calls see
  // the same folder.
  EXPECT_EQ(fs::current_path(), fs::path(host("Data")));
  EXPECT_EQ(to_host("SMITH.NY3"), host("Data/Smith.ny3"));
  EXPECT_EQ(to_host("..\\TOP.TXT"), host("TOP.TXT"));
  EXPECT_EQ(to_host("\\TOP.TXT"), host("TOP.TXT"));

  // A missing folder and a file are both refused, and the directory set before stays in force.
  EXPECT_EQ(dos_change_directory("D:\\NOPE"), 0);
  EXPECT_EQ(dos_change_directory("\\TOP.TXT"), 0);
  EXPECT_EQ(dos_cwd(), "D:\\DATA");

  // Back on C:, D: keeps its own directory and the process returns.
  ASSERT_EQ(dos_select_drive(2), 1);
  EXPECT_EQ(fs::current_path(), fs::path(saved_cwd_));
  // A letter without a backslash starts at that drive's own directory, here still \DATA, even
  // though C: is current.
  EXPECT_EQ(to_host("D:SMITH.NY3"), host("Data/Smith.ny3"));
  ASSERT_EQ(dos_change_directory("D:\\"), 1);  // another drive: the process stays
  EXPECT_EQ(fs::current_path(), fs::path(saved_cwd_));
  EXPECT_EQ(to_host("D:TOP.TXT"), host("TOP.TXT"));

  // A directory change made by the host is seen on the current drive.
  ASSERT_EQ(chdir(root_.c_str()), 0);
  EXPECT_EQ(dos_cwd(), c_drive(root_));

  EXPECT_EQ(dos_select_drive(16), 0);  // Q: is not mapped
  // 25 is Z:, so 26 lies past the last drive.
  EXPECT_EQ(dos_select_drive(26), 0);
  EXPECT_EQ(dos_current_drive(), 2);
}

TEST_F(DosFsTest, FullPathsTakeEachDrivesDirectoryAndDeviceNamesStandAnywhere) {
  write("Data/Sub/X.TXT", "x");
  // The letter is mapped but its folder does not exist, which makes the drive known yet not ready.
  map_drive('N', (root_ + "/missing").c_str());
  ASSERT_EQ(dos_change_directory("D:\\DATA"), 1);  // D:'s own directory; C: stays current
  struct Case {
    const char* path;
    std::string full;  // empty: none
  } const cases[] = {
      {"C:", dos_cwd()},
      {"d:", "D:\\DATA"},
      {"D:sub", "D:\\DATA\\SUB"},
      {"D:\\sub", "D:\\SUB"},
      {"D:..\\.\\x\\..", "D:\\"},
      {"D:\\..", ""},
      {"N:WHERE", "N:\\WHERE"},  // not ready: the name still completes
      {"Q:", ""},
      {"D:A*B", ""},
  };
  for (const Case& c : cases) {
    char out[kDosPathMax];
    int made = dos_full_path(c.path, out, sizeof out);
    // After a failure the buffer is not read, since its contents are not promised.
    EXPECT_EQ(made ? std::string(out) : std::string(), c.full) << c.path;
  }
  char small[4];
  EXPECT_EQ(dos_full_path("D:", small, sizeof small), 0);
  EXPECT_TRUE(g_device_errors.empty());

  // A device name counts in any part of the path, in either case, and with an extension or
  // trailing point after it.
  for (const char* device : {"CON", "prn", "Nul.txt", "D:AUX", "C:\\DATA\\COM4.X", "D:\\LPT1\\SUB", "lpt3."})
    EXPECT_EQ(dos_names_device(device), 1) << device;
  // The part before the point must be the whole device name: longer or shorter names do not count,
  // nor does CON as an extension, and COM5 is outside the list.
  for (const char* name : {"CONS", "D:\\NULL", "COM5", "LPT", "A.CON", "D:\\DATA\\CO", ""})
    EXPECT_EQ(dos_names_device(name), 0) << name;
}

TEST_F(DosFsTest, NotReadyDrivesCallTheHookAndUnmappedOnesDoNot) {
  map_drive('N', (root_ + "/missing").c_str());
  // A drive exists once it is mapped, ready or not; readiness shows only when it is used.
  EXPECT_EQ(drive_exists('N'), 1);
  EXPECT_EQ(drive_exists('q'), 0);
  DosFindData find;
  char host_out[PATH_MAX];
  // Each entry runs one library call on the given drive and turns its result into zero for
  // failure. The space calls report failure as -1, so they are compared first. The find record and
  // path buffer are shared by reference and must outlive the list.
  std::vector<std::pair<const char*, std::function<int(const std::string&)>>> operations = {
      {"open r", [](const std::string& d) { return dos_open((d + ":\\X.TXT").c_str(), "rb") != nullptr; }},
      {"open w", [](const std::string& d) { return dos_open((d + ":\\X.TXT").c_str(), "w+b") != nullptr; }},
      {"delete", [](const std::string& d) { return dos_delete((d + ":\\X.TXT").c_str()); }},
      {"rename", [](const std::string& d) { return dos_rename((d + ":\\X.TXT").c_str(), (d + ":\\Y.TXT").c_str()); }},
      {"exists", [](const std::string& d) { return dos_exists((d + ":\\X.TXT").c_str()); }},
      {"cd", [](const std::string& d) { return dos_change_directory((d + ":\\").c_str()); }},
      {"find", [&](const std::string& d) { return dos_find_first((d + ":\\*.*").c_str(), &find); }},
      {"map", [&](const std::string& d) { return dos_to_host_path((d + ":X.TXT").c_str(), host_out, PATH_MAX); }},
      {"free", [](const std::string& d) { return disk_free_space(d[0]) != -1 ? 1 : 0; }},
      {"total", [](const std::string& d) { return disk_total_space(d[0]) != -1 ? 1 : 0; }},
  };
  for (auto& [name, operation] : operations) {
    g_device_errors.clear();
    // Q: is not mapped, so the call fails quietly. N: is mapped without a folder, so the call
    // fails and reports exactly once, even for rename, which names the drive twice.
    EXPECT_EQ(operation("Q"), 0) << name;
    EXPECT_TRUE(g_device_errors.empty()) << name;
    EXPECT_EQ(operation("N"), 0) << name;
    EXPECT_EQ(g_device_errors, std::vector<int>{kDeviceErrorNotReady}) << name;
  }
  // Once its folder appears the drive is ready.
  fs::create_directories(root_ + "/missing");
  EXPECT_GE(disk_free_space('N'), 0);
}

TEST_F(DosFsTest, ReadLineEndsAtLineFeedsDropsCarriageReturnsAndTheUnendedLastLine) {
  // A last line without a line feed is lost, as with the B of "A\nB". Every carriage return goes,
  // also in the middle of a line. A line too long for the buffer is cut, and its rest is skipped:
  // with size 5, ABCDEFGH gives ABCD and the next read gives X. Size 1 has room only for the
  // terminating zero but still uses up the line, or the loop below would never end.
  struct Case {
    std::string bytes;
    int size;
    std::vector<std::string> lines;
  } cases[] = {
      {"A\r\nB\n", 80, {"A", "B"}},
      {"A\nB", 80, {"A"}},
      {"\n\n", 80, {"", ""}},
      {"", 80, {}},
      {"A\r\r\nB\rC\n", 80, {"A", "BC"}},
      {"ABCDEFGH\nX\n", 5, {"ABCD", "X"}},
      {std::string(5000, 'x') + "\nY\n", 6000, {std::string(5000, 'x'), "Y"}},
      {"Q\n", 1, {""}},
  };
  for (const Case& c : cases) {
    write("TEXT.TXT", c.bytes);
    DosFile* file = dos_open("D:\\TEXT.TXT", "r");
    ASSERT_NE(file, nullptr);
    // The buffer is exactly as large as the size passed, so a memory checker would see a byte
    // written beyond it.
    std::vector<char> buffer(static_cast<size_t>(c.size));
    std::vector<std::string> lines;
    while (dos_read_line(file, buffer.data(), c.size)) lines.push_back(buffer.data());
    EXPECT_EQ(lines, c.lines) << c.bytes.substr(0, 20);
    dos_close(file);
  }
}

TEST_F(DosFsTest, ReadsWritesAndSeeksAtTheLogicalPosition) {
  DosFile* file = dos_open("D:\\WORK.BIN", "w+b");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(dos_write(file, "0123456789", 10), 10);
  EXPECT_EQ(dos_file_size(file), 10);
  ASSERT_EQ(dos_seek(file, 0, SEEK_SET), 1);
  char buffer[16] = {};
  EXPECT_EQ(dos_read(file, buffer, 4), 4);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  EXPECT_EQ(dos_tell(file), 4);
  // A write after a read lands where the read stopped, not past what was
  // read ahead.
  EXPECT_EQ(dos_write(file, "ab", 2), 2);
  EXPECT_EQ(dos_tell(file), 6);
  // Sixteen bytes are asked for and four remain after position 6. A short count is the normal end
  // of the file, and the next read gives 0.
  EXPECT_EQ(dos_read(file, buffer, 16), 4);
  EXPECT_EQ(std::string(buffer, 4), "6789");
  EXPECT_EQ(dos_read(file, buffer, 16), 0);

  // Two back from the end of ten bytes is 8, and three back from there is 5.
  ASSERT_EQ(dos_seek(file, -2, SEEK_END), 1);
  EXPECT_EQ(dos_tell(file), 8);
  ASSERT_EQ(dos_seek(file, -3, SEEK_CUR), 1);
  EXPECT_EQ(dos_tell(file), 5);
  // A refused seek must leave the position alone: both a negative target and 5 + INT32_MAX fail,
  // and the file still stands at 5.
  EXPECT_EQ(dos_seek(file, -1, SEEK_SET), 0);
  EXPECT_EQ(dos_seek(file, INT32_MAX, SEEK_CUR), 0);  // past a signed 32-bit offset
  EXPECT_EQ(dos_tell(file), 5);
  EXPECT_EQ(dos_flush(file), 1);
  EXPECT_EQ(dos_close(file), 1);
  EXPECT_EQ(read("WORK.BIN"), "0123ab6789");

  // Mode "a" writes after the existing bytes without cutting the file, and gives no right to read.
  file = dos_open("D:\\WORK.BIN", "a");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(dos_read(file, buffer, 1), 0);  // not open for reading
  EXPECT_EQ(dos_write(file, "!", 1), 1);
  dos_close(file);
  EXPECT_EQ(read("WORK.BIN"), "0123ab6789!");

  file = dos_open("D:\\WORK.BIN", "rb");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(dos_write(file, "x", 1), 0);  // not open for writing
  dos_close(file);

  // A folder cannot be opened as a file, "r+b" does not create a missing one, and mode strings
  // outside the known set are refused instead of guessed at.
  fs::create_directories(host("FOLDER"));
  EXPECT_EQ(dos_open("D:\\FOLDER", "rb"), nullptr);
  EXPECT_EQ(dos_open("D:\\MISSING.BIN", "r+b"), nullptr);
  EXPECT_EQ(dos_open("D:\\WORK.BIN", "x"), nullptr);
  EXPECT_EQ(dos_open("D:\\WORK.BIN", "rw"), nullptr);
}

TEST_F(DosFsTest, AFullDiskIsAShortWriteAndNoDeviceFault) {
  // On Linux /dev/full opens normally and fails every write as if the disk were full. Elsewhere it
  // may be absent, and the test is skipped.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  map_drive('F', "/dev");
  // The capital name finds the host's lower-case "full" by the usual lookup.
  DosFile* file = dos_open("F:\\FULL", "wb");
  ASSERT_NE(file, nullptr);
  // The shortage must show in the result of the write itself, not first at the close, and without
  // calling the hook.
  EXPECT_EQ(dos_write(file, "abc", 3), 0);
  EXPECT_TRUE(g_device_errors.empty());
  dos_close(file);
}

TEST_F(DosFsTest, OpenFilesComeFromAFixedTableThatCloseAllEmpties) {
  write("A.TXT", "a");
  std::vector<DosFile*> files;
  // The limit of 100 ends the loop even if opening never fails.
  for (DosFile* file; (file = dos_open("D:\\A.TXT", "r")) != nullptr && files.size() < 100;)
    files.push_back(file);
  // Handles come from 32 slots; with all of them taken, dos_open gives null.
  EXPECT_EQ(files.size(), 32u);
  EXPECT_EQ(dos_close(files[0]), 1);
  // A handle that was given back must still be recognised as closed, so its slot has to stay
  // readable memory after the close.
  EXPECT_EQ(dos_close(files[0]), 0);  // already closed
  dos_close_all();
  char byte;
  // dos_close_all also ends handles the caller still holds: using one fails quietly instead of
  // reading.
  EXPECT_EQ(dos_read(files[1], &byte, 1), 0);
  // All slots are free again after dos_close_all. This last file is left for TearDown to close.
  DosFile* file = dos_open("D:\\A.TXT", "r");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(dos_read(file, &byte, 1), 1);
}

TEST_F(DosFsTest, RenameReplacesTheTargetAndDeleteTakesOnlyFiles) {
  write("DATA/R1.$$$", "new");
  write("DATA/R1.NY3", "old");
  write("DATA/r2.ny3", "other");
  // An existing target is replaced in one call, with no delete needed before it.
  ASSERT_EQ(dos_rename("D:\\DATA\\R1.$$$", "D:\\DATA\\R1.NY3"), 1);
  EXPECT_EQ(read("DATA/R1.NY3"), "new");
  EXPECT_FALSE(fs::exists(host("DATA/R1.$$$")));

  // A target that exists in another case is the one replaced.
  ASSERT_EQ(dos_rename("D:\\DATA\\R1.NY3", "D:\\DATA\\R2.NY3"), 1);
  EXPECT_EQ(read("DATA/r2.ny3"), "new");
  EXPECT_FALSE(fs::exists(host("DATA/R2.NY3")));

  EXPECT_EQ(dos_rename("D:\\DATA\\GONE.NY3", "D:\\DATA\\R3.NY3"), 0);
  map_drive('E', (root_ + "/DATA").c_str());
  // Both letters lead to the same host folder, yet the rename is refused: the drive letters
  // decide, not where the files lie.
  EXPECT_EQ(dos_rename("D:\\DATA\\r2.ny3", "E:\\R3.NY3"), 0);  // another drive

  EXPECT_EQ(dos_exists("D:\\DATA"), 1);
  EXPECT_EQ(dos_is_directory("D:\\data"), 1);
  EXPECT_EQ(dos_is_directory("D:\\DATA\\R2.NY3"), 0);
  // Folders exist for dos_exists but are refused by dos_delete.
  EXPECT_EQ(dos_delete("D:\\DATA"), 0);
  EXPECT_EQ(dos_delete("D:\\DATA\\R2.NY3"), 1);
  EXPECT_EQ(dos_exists("D:\\DATA\\R2.NY3"), 0);
  // Deleting a file that is already gone is a failure, not a silent success.
  EXPECT_EQ(dos_delete("D:\\DATA\\R2.NY3"), 0);
}

TEST_F(DosFsTest, SameFileSeesThroughSpellingsDrivesAndLinks) {
  write("X/D/R1.NY3", "one");
  write("X/D/R2.NY3", "two");
  fs::create_directories(host("Y"));
  map_drive('E', (root_ + "/X").c_str());
  // The link leads to the folder, so one file can be reached by two paths that no comparison of
  // names would match.
  fs::create_symlink(host("X/D"), host("Y/LINK"));
  struct Case {
    const char* a;
    const char* b;
    int same;
  };
  // Files that exist are the same if both paths lead to one host file. For names that do not exist
  // yet, the folder and the name decide, with case ignored. A path that cannot be resolved gives 0
  // even against itself, so 0 does not prove that two files differ.
  const Case cases[] = {
      {"D:\\X\\D", "D:\\X\\D\\", 1},
      {"D:\\X\\D", "D:\\X\\D\\.", 1},
      {"D:\\X\\D", "d:\\x\\..\\x\\d", 1},
      {"D:\\X\\D", "E:\\D", 1},               // two letters, one folder
      {"D:\\X\\D\\R1.NY3", "e:\\d\\r1.ny3", 1},
      {"D:\\X\\D\\R1.NY3", "D:\\Y\\LINK\\R1.NY3", 1},  // through a link
      {"D:\\X\\D\\NEW.NY3", "E:\\D\\new.ny3", 1},  // neither exists yet
      {"D:\\X\\D\\NEW.NY3", "D:\\Y\\LINK\\NEW.NY3", 1},
      {"D:\\X\\D\\R1.NY3", "D:\\X\\D\\R2.NY3", 0},
      {"D:\\X\\D", "D:\\X", 0},
      {"D:\\X\\D\\R1.NY3", "D:\\X\\D\\NEW.NY3", 0},  // one exists, one not
      {"D:\\X\\D\\NEW.NY3", "D:\\X\\D\\NEW2.NY3", 0},
      {"D:\\NOWHERE\\A.NY3", "D:\\NOWHERE\\A.NY3", 0},  // cannot be resolved
      {"Q:\\X", "Q:\\X", 0},                    // no such drive
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos_same_file(c.a, c.b), c.same) << c.a << " " << c.b;
    // Each pair is asked both ways round, since the answer must not depend on the order.
    EXPECT_EQ(dos_same_file(c.b, c.a), c.same) << c.b << " " << c.a;
  }
}

TEST_F(DosFsTest, ExchangeSwapsTwoFilesAndRefusesWhatItCannotSwap) {
  write("DATA/R1.$$$", "new");
  write("DATA/R1.NY3", "old");
  // The names stay where they are and the contents change places, so the old return remains
  // available under the temporary name.
  ASSERT_EQ(dos_exchange("D:\\DATA\\R1.$$$", "D:\\DATA\\r1.ny3"), 1);
  EXPECT_EQ(read("DATA/R1.NY3"), "new");
  EXPECT_EQ(read("DATA/R1.$$$"), "old");
  // The argument is a file's path, but the call works on the folder that holds it; it returns 0
  // when that folder does not exist.
  EXPECT_EQ(dos_flush_directory("D:\\DATA\\R1.NY3"), 1);
  // Both must exist, on one drive; nothing changes otherwise.
  EXPECT_EQ(dos_exchange("D:\\DATA\\R1.$$$", "D:\\DATA\\NONE.NY3"), 0);
  map_drive('E', (root_ + "/DATA").c_str());
  // As with rename, two letters for one folder count as two drives, and both files keep their
  // contents.
  EXPECT_EQ(dos_exchange("D:\\DATA\\R1.$$$", "E:\\R1.NY3"), 0);
  EXPECT_EQ(read("DATA/R1.NY3"), "new");
  EXPECT_EQ(read("DATA/R1.$$$"), "old");
  EXPECT_EQ(dos_flush_directory("D:\\NOWHERE\\R1.NY3"), 0);
}

TEST_F(DosFsTest, WithoutASwapTheCallerIsToldAndAFileCanBeCopiedWithItsDate) {
  write("DATA/R1.$$$", "new");
  write("DATA/R1.NY3", "old");
  // This switch makes the exchange act as on a host that cannot swap files. It is global and the
  // fixture does not reset it, so it is put back right after the call.
  g_dos_exchange_unsupported = 1;
  // This result differs from the 0 of an ordinary failure, so a caller can tell that it should
  // fall back on copying.
  EXPECT_EQ(dos_exchange("D:\\DATA\\R1.$$$", "D:\\DATA\\R1.NY3"), kDosCannotExchange);
  g_dos_exchange_unsupported = 0;
  EXPECT_EQ(read("DATA/R1.NY3"), "old");
  EXPECT_EQ(read("DATA/R1.$$$"), "new");

  namespace fs = std::filesystem;
  // A time 30 hours back cannot be matched by a copy that merely gets the current time.
  fs::file_time_type then = fs::file_time_type::clock::now() - std::chrono::hours(30);
  fs::last_write_time(root_ + "/DATA/R1.NY3", then);
  // The target starts out longer than the source. Without cutting it first, the copy would read
  // "oldger stale bytes".
  write("DATA/R1.$$B", "longer stale bytes");
  EXPECT_EQ(dos_copy_file("D:\\DATA\\R1.NY3", "D:\\DATA\\R1.$$B"), 1);
  EXPECT_EQ(read("DATA/R1.$$B"), "old");
  EXPECT_EQ(fs::last_write_time(root_ + "/DATA/R1.$$B"), then);
  // A missing source gives 0 and creates no target; a write that fails once copying has begun
  // gives -1.
  EXPECT_EQ(dos_copy_file("D:\\DATA\\NONE.NY3", "D:\\DATA\\R2.$$B"), 0);
  EXPECT_FALSE(fs::exists(root_ + "/DATA/R2.$$B"));
  // The counter is the number of writes still allowed: 0 makes the next one fail, and -1 lifts the
  // limit again.
  g_dos_writes_left = 0;
  EXPECT_EQ(dos_copy_file("D:\\DATA\\R1.NY3", "D:\\DATA\\R1.$$B"), -1);
  g_dos_writes_left = -1;
}

// A file written whole: its name holds the old file or the whole new one,
// whichever write fails, and no temporary is left behind.
TEST_F(DosFsTest, AFileWrittenWholeTakesItsNameOnlyWhenEveryWriteWorked) {
  const std::string pieces[] = {"first ", "second ", "third"};
  // Each round allows one more write, so the failure moves through the three pieces: with 0, 1 or
  // 2 writes allowed the commit must fail, and with 3 it succeeds. The bound of 10 stops the loop
  // if no commit ever works.
  for (int writes = 0;; ++writes) {
    SCOPED_TRACE(writes);
    ASSERT_LT(writes, 10);
    write("OUT/R1.LDT", "the old file");
    DosFile* file = dos_create_whole("D:\\OUT\\R1.LDT");
    ASSERT_NE(file, nullptr);
    g_dos_writes_left = writes;
    // The results are not looked at here, so the file itself has to remember that a write failed
    // and refuse the commit.
    for (const std::string& piece : pieces) dos_write(file, piece.data(), static_cast<int>(piece.size()));
    g_dos_writes_left = -1;
    EXPECT_EQ(read("OUT/R1.LDT"), "the old file");  // nothing shows before the commit
    // The limit is already lifted, so a refusal comes from the earlier failed write. Either way
    // the commit must leave no temporary in the folder.
    const int committed = dos_commit_whole(file);
    EXPECT_EQ(leftover_temporaries(host("OUT")), 0);
    if (!committed) {
      EXPECT_EQ(read("OUT/R1.LDT"), "the old file");
      continue;
    }
    // Exactly one write per piece is enough; the commit needs none beyond them.
    EXPECT_EQ(writes, 3);
    EXPECT_EQ(read("OUT/R1.LDT"), "first second third");
    break;
  }
  // Given up, or left open at the end, the temporary goes and the old file
  // stays; a new file gets the mode the umask leaves.
  DosFile* given_up = dos_create_whole("D:\\OUT\\R1.LDT");
  ASSERT_NE(given_up, nullptr);
  EXPECT_EQ(dos_write(given_up, "x", 1), 1);
  dos_abort_whole(given_up);
  // The handle is dropped on purpose: closing everything must throw the unfinished file away, not
  // commit it.
  ASSERT_NE(dos_create_whole("D:\\OUT\\R1.LDT"), nullptr);
  dos_close_all();
  EXPECT_EQ(read("OUT/R1.LDT"), "first second third");
  EXPECT_EQ(leftover_temporaries(host("OUT")), 0);
  // umask can only be read by setting it, so it is changed for a moment and put back at once.
  const mode_t mask = umask(022);
  umask(mask);
  ASSERT_EQ(host_write_whole_file(host("OUT/NEW.LDT").c_str(), "new", 3), 1);
  struct stat st;
  ASSERT_EQ(stat(host("OUT/NEW.LDT").c_str(), &st), 0);
  // With the common mask 022 this is 0644. A file left with the owner-only 0600 that mkstemp gives
  // would fail here.
  EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
  // A missing folder is not created on the way.
  EXPECT_EQ(dos_create_whole("D:\\NO\\SUCH\\R1.LDT"), nullptr);
}

// Another user's link planted at a name that is written: what it points at
// is never written; the link is replaced by the new file, or the write
// fails.
TEST_F(DosFsTest, NoWriteFollowsALinkPlantedAtItsName) {
  write("victim", "not yours");
  // Puts a link to the victim file at the name, removing whatever stood there. Any write that
  // followed the link would change the victim, which is compared once at the end for all the
  // cases.
  auto plant = [&](const std::string& relative) {
    fs::create_directories(fs::path(host(relative)).parent_path());
    fs::remove(host(relative));
    fs::create_symlink(host("victim"), host(relative));
  };
  // Written whole: the link is replaced.
  plant("OUT/R1.LDT");
  DosFile* file = dos_create_whole("D:\\OUT\\R1.LDT");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(dos_write(file, "printed", 7), 7);
  ASSERT_EQ(dos_commit_whole(file), 1);
  // The commit puts a regular file in the link's place, so the name no longer leads to the victim.
  EXPECT_FALSE(fs::is_symlink(host("OUT/R1.LDT")));
  EXPECT_EQ(read("OUT/R1.LDT"), "printed");
  // A fixed temporary made afresh: the link is removed first.
  plant("DATA/T.$$$");
  // This one is written under its final name from the start, so the link has to be gone before the
  // file is created.
  file = dos_create_fresh("D:\\DATA\\T.$$$");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(dos_write(file, "saved", 5), 5);
  ASSERT_EQ(dos_close(file), 1);
  EXPECT_FALSE(fs::is_symlink(host("DATA/T.$$$")));
  EXPECT_EQ(read("DATA/T.$$$"), "saved");
  write("DATA/R1.NY3", "return");
  plant("DATA/R1.$$B");
  // The copy's target is handled the same way: the bytes land in a new file at that name.
  EXPECT_EQ(dos_copy_file("D:\\DATA\\R1.NY3", "D:\\DATA\\R1.$$B"), 1);
  EXPECT_EQ(read("DATA/R1.$$B"), "return");
  // A plain open for writing fails on the link.
  plant("DATA/TEMP!.S93");
  // Every mode here can write, and each must refuse the link and leave it in place, since a plain
  // open has no leave to remove what it finds.
  for (const char* mode : {"wb", "w+b", "r+b", "a"}) EXPECT_EQ(dos_open("D:\\DATA\\TEMP!.S93", mode), nullptr) << mode;
  EXPECT_TRUE(fs::is_symlink(host("DATA/TEMP!.S93")));
  EXPECT_EQ(read("victim"), "not yours");
}

// A name that must not replace anything: a file or a link there keeps it,
// and the file waits for another name.
TEST_F(DosFsTest, AFileWrittenWholeUnderANewNameNeverReplacesOne) {
  write("victim", "not yours");
  write("PDF/TAX.pdf", "an earlier job");
  fs::create_symlink(host("victim"), host("PDF/TAX-2.pdf"));
  DosFile* file = host_create_whole(host("PDF/TAX.pdf").c_str());
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(dos_write(file, "this job", 8), 8);
  // A taken name leaves the file uncommitted but open, so the same handle can be offered one name
  // after another without writing the contents again.
  EXPECT_EQ(dos_commit_whole_new(file, host("PDF/TAX.pdf").c_str()), kDosNameTaken);
  // A link counts as a taken name, whatever it points at.
  EXPECT_EQ(dos_commit_whole_new(file, host("PDF/TAX-2.pdf").c_str()), kDosNameTaken);
  // The name passed to the commit decides; the one given at creation does not bind it.
  EXPECT_EQ(dos_commit_whole_new(file, host("PDF/TAX-3.pdf").c_str()), 1);
  EXPECT_EQ(read("PDF/TAX.pdf"), "an earlier job");
  EXPECT_EQ(read("victim"), "not yours");
  EXPECT_EQ(read("PDF/TAX-3.pdf"), "this job");
  EXPECT_EQ(leftover_temporaries(host("PDF")), 0);
}

TEST_F(DosFsTest, FindMatchesNameAndExtensionSeparatelyAndListsOnly83Names) {
  // Each file holds its own name as contents. Names that do not fit 8.3 should not be listed: too
  // long, two points, a four-character extension, or nothing before the point.
  for (const char* name : {"SMITH.NY3", "jones.ny3", "Long-Name-File.ny3", "A.B.NY3", "ROE.BNY",
                           "NOEXT", "ADAMS.NY30", "x.ny3", "X.NY3", ".hidden"})
    write(std::string("D/") + name, name);
  // The longer contents make the two variants of X.NY3 differ in size, so the size found below
  // tells which one was listed.
  write("D/x.ny3", "the lower-case variant");
  fs::create_directories(host("D/SUBDIR.NY3"));
  using Names = std::vector<std::string>;
  struct Case {
    const char* pattern;
    int attributes;
    Names names;
  } cases[] = {
      {"D:\\D\\*.NY3", 0, {"JONES.NY3", "SMITH.NY3", "X.NY3"}},
      {"D:\\D\\*.*", 0, {"JONES.NY3", "NOEXT", "ROE.BNY", "SMITH.NY3", "X.NY3"}},
      {"D:\\D\\*", 0, {"NOEXT"}},
      {"D:\\D\\?O*.*", 0, {"JONES.NY3", "NOEXT", "ROE.BNY"}},
      {"D:\\D\\S????.NY3", 0, {"SMITH.NY3"}},
      {"D:\\D\\S???.NY3", 0, {}},
      {"d:/d/smith.ny?", 0, {"SMITH.NY3"}},
      {"D:\\D\\*.NY3", kDosAttrDirectory, {"JONES.NY3", "SMITH.NY3", "SUBDIR.NY3", "X.NY3"}},
      {"D:\\D\\", 0, {}},
      {"D:\\NONE\\*.*", 0, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(find_all(c.pattern, c.attributes), c.names) << c.pattern;

  // The one of two case variants listed is the one a lookup opens.
  DosFindData find;
  // Search and open must agree on the variant; otherwise a list could show the size and date of
  // one file and load the other.
  ASSERT_EQ(dos_find_first("D:\\D\\X.NY3", &find), 1);
  EXPECT_EQ(find.size, 5);  // "X.NY3"'s own five bytes
  dos_find_close(&find);
  ASSERT_EQ(dos_find_first("D:\\D\\SUBDIR.*", &find, kDosAttrDirectory), 1);
  EXPECT_EQ(find.attributes & kDosAttrDirectory, kDosAttrDirectory);
  dos_find_close(&find);

  // Relative to the drive's directory.
  ASSERT_EQ(dos_select_drive(3), 1);
  ASSERT_EQ(dos_change_directory("\\D"), 1);
  EXPECT_EQ(find_all("*.BNY"), Names{"ROE.BNY"});
  // Without a backslash after the letter, the search starts in the drive's own directory.
  EXPECT_EQ(find_all("D:R*.*"), Names{"ROE.BNY"});
}

TEST_F(DosFsTest, FindGivesSizesAndPackedDatesOfTheFiles) {
  write("F/OLD.NY3", "12345");
  write("F/ANCIENT.NY3", "");
  // Sets a file's times from local calendar values. An assertion in here leaves only the lambda,
  // so after a failure the test goes on to its own checks.
  auto set_mtime = [&](const std::string& relative, int year, int month, int day, int hour, int minute,
                       int second) {
    struct tm when = {};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    // -1 lets mktime work out whether daylight saving applies on that date; a fixed 0 would move
    // the April time by an hour in many zones.
    when.tm_isdst = -1;
    struct timespec times[2] = {{mktime(&when), 0}, {mktime(&when), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, host(relative).c_str(), times, 0), 0);
  };
  set_mtime("F/OLD.NY3", 1993, 4, 15, 9, 30, 21);
  set_mtime("F/ANCIENT.NY3", 1975, 6, 1, 12, 0, 0);
  DosFindData find;
  ASSERT_EQ(dos_find_first("D:\\F\\OLD.NY3", &find), 1);
  EXPECT_EQ(find.size, 5);
  // The year is counted from 1980 in the top bits, so 1993 is stored as 13, followed by month and
  // day.
  EXPECT_EQ(find.dos_date, (13 << 9) | (4 << 5) | 15);
  // DOS keeps seconds in steps of two, so 21 is stored as 10.
  EXPECT_EQ(find.dos_time, (9 << 11) | (30 << 5) | 10);
  EXPECT_EQ(find.attributes, 0);
  dos_find_close(&find);
  ASSERT_EQ(dos_find_first("D:\\F\\ANCIENT.NY3", &find), 1);
  // 1975 cannot be stored, so the earliest date, January 1, 1980, is given instead of a wrapped
  // year.
  EXPECT_EQ(find.dos_date, (0 << 9) | (1 << 5) | 1);  // DOS dates start in 1980
  dos_find_close(&find);

  // Files written while the clock is fixed carry its time.
  ASSERT_EQ(set_fixed_clock("04/15/94 09:30"), 1);
  DosFile* file = dos_open("D:\\F\\NEW.NY3", "wb");
  ASSERT_NE(file, nullptr);
  dos_write(file, "x", 1);
  dos_close(file);
  ASSERT_EQ(dos_find_first("D:\\F\\NEW.NY3", &find), 1);
  // The stamp comes from the fixed clock: 1994 is stored as 14, whatever the host's own date is.
  EXPECT_EQ(find.dos_date, (14 << 9) | (4 << 5) | 15);
  EXPECT_EQ(find.dos_time, (9 << 11) | (30 << 5));
  dos_find_close(&find);
}

TEST_F(DosFsTest, DriveSpaceIsTheHostsCappedAtTheSigned32BitLimit) {
  struct statvfs host_fs;
  ASSERT_EQ(statvfs(root_.c_str(), &host_fs), 0);
  // The sum stays in 64 bits until it is cut to INT32_MAX, so a large disk does not turn into a
  // negative number.
  auto capped = [](unsigned long long bytes) {
    return static_cast<int32_t>(std::min<unsigned long long>(bytes, INT32_MAX));
  };
  // The block count is widened before multiplying by the fragment size, which is the unit statvfs
  // counts blocks in.
  int32_t total = capped(static_cast<unsigned long long>(host_fs.f_blocks) * host_fs.f_frsize);
  EXPECT_EQ(disk_total_space('d'), total);
  int32_t free_bytes = disk_free_space('D');
  EXPECT_GE(free_bytes, 0);
  EXPECT_LE(free_bytes, total);
  // Free space can change between the two readings. The exact value is therefore expected only
  // when the host has more than twice the limit; otherwise the range checks above must do.
  if (static_cast<unsigned long long>(host_fs.f_bavail) * host_fs.f_frsize > INT32_MAX * 2ull) {
    EXPECT_EQ(free_bytes, INT32_MAX);
  }
  // A character that is no drive letter gives -1, like a drive that cannot be used.
  EXPECT_EQ(disk_free_space('!'), -1);
}

TEST_F(DosFsTest, TheDriveMapComesFromTheEnvironmentAndTheCurrentDriveFromTheProcess) {
  // Small letters and a trailing slash are accepted. Entries without an equals sign or without a
  // folder map nothing, so Z: and C: stay absent.
  std::string map = "a=" + root_ + ",B=" + root_ + "/missing,Z,C=,e=" + root_ + "/";
  setenv("ZI93_DRIVES", map.c_str(), 1);
  // The process must already stand in the folder when the map is built, since the current drive is
  // chosen from it.
  ASSERT_EQ(chdir(root_.c_str()), 0);
  init_drive_map();
  EXPECT_EQ(drive_exists('A'), 1);
  EXPECT_EQ(drive_exists('B'), 1);
  EXPECT_EQ(drive_exists('C'), 0);
  // SetUp mapped D:, but building the map anew replaces the old one instead of adding to it.
  EXPECT_EQ(drive_exists('D'), 0);
  EXPECT_EQ(drive_exists('Z'), 0);
  EXPECT_EQ(dos_current_drive(), 0);  // A: and E: share the root; the first wins
  EXPECT_EQ(dos_cwd(), "A:\\");
  // B: exists in the map, but its folder does not, so it has no space to report.
  EXPECT_EQ(disk_free_space('B'), -1);
}

}  // namespace
