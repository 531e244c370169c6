// Names that differ from the host's only in case: a folder is read once per
// name while it stays unchanged, and whatever changes in it, by this process
// or another, is what the next lookup finds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/dosfs.h"
#include "support/temp_directory.h"

namespace {

namespace fs = std::filesystem;

class NameLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("ZI93_DRIVES");
    init_drive_map();
    root_ = make_temp_directory("zi93-names-");
    ASSERT_FALSE(root_.empty());
    map_drive('D', root_.c_str());
  }
  void TearDown() override {
    dos_close_all();
    init_drive_map();
    fs::remove_all(root_);
  }
  std::string host(const std::string& relative) const { return root_ + "/" + relative; }
  void write(const std::string& relative, const std::string& bytes) const {
    fs::create_directories(fs::path(host(relative)).parent_path());
    std::ofstream(host(relative), std::ios::binary) << bytes;
  }
  // The file's bytes read through its DOS name; "<none>" when it cannot be opened.
  static std::string read_dos(const char* dos) {
    DosFile* file = dos_open(dos, "rb");
    if (!file) return "<none>";
    char buffer[64];
    int n = dos_read(file, buffer, sizeof buffer);
    dos_close(file);
    return std::string(buffer, static_cast<size_t>(n > 0 ? n : 0));
  }

  std::string root_;
};

TEST_F(NameLookup, EachFolderIsReadOncePerNameWhileItStaysUnchanged) {
  write("Data/Sub/first.txt", "1");
  write("Data/Sub/second.txt", "2");
  int before = g_dos_name_scans;
  EXPECT_EQ(read_dos("D:\\DATA\\SUB\\FIRST.TXT"), "1");
  EXPECT_EQ(g_dos_name_scans - before, 3);  // DATA, SUB, FIRST.TXT
  EXPECT_EQ(read_dos("D:\\DATA\\SUB\\FIRST.TXT"), "1");
  EXPECT_EQ(read_dos("d:\\data\\sub\\..\\SUB\\first.TXT"), "1");
  // Another spelling is another name: "data" and "first.TXT"; "SUB" is known.
  EXPECT_EQ(g_dos_name_scans - before, 3 + 2);
  EXPECT_EQ(read_dos("D:\\DATA\\SUB\\SECOND.TXT"), "2");
  EXPECT_EQ(g_dos_name_scans - before, 5 + 1);  // only the new last name
}

// Each case looks the name up once (so that it is remembered), changes the
// folder behind the program's back, and looks it up again.
TEST_F(NameLookup, ChangesMadeByOthersAreFound) {
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* expected;
  } cases[] = {
      {"the file removed", [this] { fs::remove(host("Data/report.txt")); }, "<none>"},
      {"the file renamed to another case",
       [this] { fs::rename(host("Data/report.txt"), host("Data/Report.TXT")); }, "old"},
      {"the exact name made beside it", [this] { write("Data/REPORT.TXT", "exact"); }, "exact"},
      {"a smaller matching name made beside it",
       [this] {
         // The folder's times must be able to move on from those it had.
         std::this_thread::sleep_for(std::chrono::milliseconds(50));
         write("Data/Report.txt", "smaller");
       },
       "smaller"},
      {"the folder renamed and another made in its place",
       [this] {
         fs::rename(host("Data"), host("Old"));
         write("data/report.txt", "new");
       },
       "new"},
  };
  for (const Case& c : cases) {
    fs::remove_all(host("Data"));
    fs::remove_all(host("data"));
    fs::remove_all(host("Old"));
    write("Data/report.txt", "old");
    ASSERT_EQ(read_dos("D:\\DATA\\REPORT.TXT"), "old") << c.what;
    c.change();
    EXPECT_EQ(read_dos("D:\\DATA\\REPORT.TXT"), c.expected) << c.what;
  }
}

TEST_F(NameLookup, ANameMissingOnceIsLookedForAgain) {
  write("Data/keep.txt", "k");
  EXPECT_EQ(read_dos("D:\\DATA\\NEW.TXT"), "<none>");
  write("Data/new.txt", "made later");
  EXPECT_EQ(read_dos("D:\\DATA\\NEW.TXT"), "made later");
  EXPECT_EQ(dos_exists("D:\\DATA\\NEW.TXT"), 1);
}

TEST_F(NameLookup, TheProgramsOwnChangesAreFoundAtOnce) {
  write("Data/a.txt", "a");
  write("Data/b.txt", "b");
  EXPECT_EQ(read_dos("D:\\DATA\\A.TXT"), "a");
  EXPECT_EQ(read_dos("D:\\DATA\\B.TXT"), "b");
  ASSERT_EQ(dos_delete("D:\\DATA\\A.TXT"), 1);
  EXPECT_EQ(read_dos("D:\\DATA\\A.TXT"), "<none>");
  // Made anew where nothing matches: the upper-case name.
  DosFile* file = dos_open("D:\\DATA\\A.TXT", "wb");
  ASSERT_NE(file, nullptr);
  dos_write(file, "A", 1);
  dos_close(file);
  EXPECT_TRUE(fs::exists(host("Data/A.TXT")));
  EXPECT_EQ(read_dos("D:\\DATA\\A.TXT"), "A");
  // A rename onto a remembered name replaces the file that name found.
  ASSERT_EQ(dos_rename("D:\\DATA\\A.TXT", "D:\\DATA\\B.TXT"), 1);
  EXPECT_EQ(read_dos("D:\\DATA\\B.TXT"), "A");
  EXPECT_TRUE(fs::exists(host("Data/b.txt")));
  EXPECT_EQ(read_dos("D:\\DATA\\A.TXT"), "<none>");
}

}  // namespace
