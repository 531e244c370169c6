// File maintenance through the scripted runner: copying, moving, deleting
// and restoring saved returns between the program's directory (drive C:)
// and a mapped diskette drive A:, with each way it can fail.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/scenario.h"

namespace {

namespace fs = std::filesystem;

// A saved return as the list shows it: a complete header, then filler that
// file maintenance copies without reading.
std::string saved_return(const std::string& description, size_t size = 300) {
  std::string bytes = std::string("\x29\x00", 2) + "H04/01/9410:00" + description;
  bytes.resize(41, ' ');
  for (size_t i = bytes.size(); i < size; ++i) bytes += static_cast<char>('a' + i % 26);
  return bytes;
}

class FileMaintenance : public ::testing::Test {
 protected:
  void SetUp() override {
    floppy_ = dir_.path() + "/floppy";
    fs::create_directories(floppy_);
    dir_.write_file("SMITH.NY3", saved_return("SMITH FAMILY"));
    dir_.write_file("SMITH.BNY", saved_return("SMITH BEFORE"));
  }

  // Runs the keys with A: the diskette folder (or the given one) and B: the
  // same diskette folder under a second letter.
  ScenarioResult run(const std::string& keys, const std::vector<std::string>& extra = {},
                     const std::string& a_folder = "") {
    std::string drives = "A=" + (a_folder.empty() ? floppy_ : a_folder) + ",B=" + floppy_;
    setenv("ZI93_DRIVES", drives.c_str(), 1);
    ScenarioResult result = run_scenario(dir_, keys, extra);
    unsetenv("ZI93_DRIVES");
    return result;
  }
  std::string floppy_file(const std::string& name) const {
    std::ifstream in(floppy_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool on_floppy(const std::string& name) const { return fs::exists(floppy_ + "/" + name); }
  std::vector<std::string> floppy_names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(floppy_)) names.push_back(entry.path().filename());
    return names;
  }
  static bool seen(const ScenarioResult& r, const std::string& text) {
    for (const ScreenDump& d : r.dumps)
      if (d.contains(text)) return true;
    return false;
  }

  ProgramDirectory dir_;
  std::string floppy_;
};

TEST_F(FileMaintenance, CopiesAndMovesOnlyTheReturnToTheDiskette) {
  std::string original = dir_.read_file("SMITH.NY3");
  // 5 file maintenance, 1 copy, TO A:, Enter chooses the highlighted return.
  ScenarioResult copied = run("51<Enter>A:<Enter><Enter><dump><Esc>");
  EXPECT_TRUE(copied.dumps.at(0).contains("FILE MAINTENANCE")) << copied.output;
  EXPECT_EQ(floppy_file("SMITH.NY3"), original);
  EXPECT_EQ(floppy_names(), std::vector<std::string>{"SMITH.NY3"});  // no backup, no temporary
  EXPECT_EQ(dir_.read_file("SMITH.NY3"), original);

  fs::remove(floppy_ + "/SMITH.NY3");
  ScenarioResult moved = run("54<Enter>A:<Enter><Enter><Esc>");
  EXPECT_EQ(floppy_file("SMITH.NY3"), original);
  EXPECT_FALSE(dir_.exists("SMITH.NY3"));
  EXPECT_TRUE(dir_.exists("SMITH.BNY"));
  EXPECT_EQ(floppy_names(), std::vector<std::string>{"SMITH.NY3"});
}

TEST_F(FileMaintenance, TheToDirectoryMayNotBeTheFromDirectory) {
  // The FROM field holds the program's directory; TO is typed in small
  // letters. The dialog refuses it and stays.
  std::string lower = "c:";
  for (char c : dir_.path()) lower += c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  ScenarioResult refused = run("51<Enter>" + lower + "<Enter><dump><Esc><Esc><Esc>");
  ASSERT_FALSE(refused.dumps.empty()) << refused.output;
  EXPECT_TRUE(refused.dumps[0].contains("TO drive cannot be same as FROM drive")) << refused.output;
  EXPECT_TRUE(refused.dumps[0].contains("COPY OR MOVE TAX RETURNS"));
}

TEST_F(FileMaintenance, EveryToIsCompletedAndCheckedAsThePathsWillBe) {
  // A: is the diskette folder, which holds SUB; Q: is no drive. A short TO
  // is a path like any other: a device name is never a folder, "A:SUB" is
  // SUB in A:'s directory (its root), and "C:" is C:'s current directory,
  // which is the FROM directory here.
  fs::create_directories(floppy_ + "/SUB");
  struct Case {
    const char* to;
    const char* refusal;  // null: accepted, and the return copied into where
    const char* where;
  };
  const Case cases[] = {
      {"CON", "Drive and/or path invalid.", nullptr},
      {"nul.txt", "Drive and/or path invalid.", nullptr},
      {"PRN", "Drive and/or path invalid.", nullptr},
      {"A:LPT1", "Drive and/or path invalid.", nullptr},
      {"A:\\SUB\\com3.x", "Drive and/or path invalid.", nullptr},
      {"A:\\AUX\\SUB", "Drive and/or path invalid.", nullptr},
      {"A:NOPE", "Drive and/or path invalid.", nullptr},
      {"Q:", "Drive and/or path invalid.", nullptr},
      {"Q", "Drive and/or path invalid.", nullptr},
      {"C:", "TO drive cannot be same as FROM drive", nullptr},
      {"A:SUB", nullptr, "SUB/SMITH.NY3"},
      {"a:sub\\..\\SUB", nullptr, "SUB/SMITH.NY3"},
      {"A", nullptr, "SMITH.NY3"},
      {"A:", nullptr, "SMITH.NY3"},
  };
  std::string original = dir_.read_file("SMITH.NY3");
  for (const Case& c : cases) {
    fs::remove(floppy_ + "/SMITH.NY3");
    fs::remove(floppy_ + "/SUB/SMITH.NY3");
    // Enter leaves the TO field (its check), Enter again goes on and then
    // copies the highlighted return; the refused TO keeps the dialog.
    ScenarioResult r = run(std::string("51<Enter>") + c.to + "<Enter><dump><Enter><dump><Esc><Esc><Esc>");
    ASSERT_GE(r.dumps.size(), 2u) << c.to << r.output;
    if (c.refusal) {
      EXPECT_TRUE(r.dumps[0].contains(c.refusal)) << c.to << r.output;
      EXPECT_TRUE(r.dumps[1].contains("COPY OR MOVE TAX RETURNS")) << c.to;
      EXPECT_FALSE(on_floppy("SMITH.NY3") || on_floppy("SUB/SMITH.NY3")) << c.to;
    } else {
      EXPECT_EQ(floppy_file(c.where), original) << c.to << r.output;
      EXPECT_EQ(floppy_names().size(), 1u + (std::string(c.where) == "SMITH.NY3")) << c.to;
    }
    EXPECT_EQ(dir_.read_file("SMITH.NY3"), original) << c.to;
  }
}

TEST_F(FileMaintenance, EscOrF10LeavesTheDialogWhateverItsFieldsHold) {
  // A FROM or TO directory that does not exist is refused when the field is
  // left to go on, but leaving the dialog copies nothing and needs no check.
  const char* fields[] = {"Q:\\NOWHERE", "<Enter>Q:\\NOWHERE"};
  for (const char* field : fields)
    for (const char* key : {"<Esc>", "<F10>"}) {
      ScenarioResult left = run(std::string("51") + field + key + "<dump>");
      ASSERT_FALSE(left.dumps.empty()) << left.output;
      EXPECT_TRUE(left.dumps[0].contains("FILE MAINTENANCE")) << field << key << left.output;
      EXPECT_FALSE(left.dumps[0].contains("COPY OR MOVE")) << field << key;
    }
  EXPECT_TRUE(floppy_names().empty());
}

TEST_F(FileMaintenance, AnotherSpellingOfTheSameFolderIsPassedOver) {
  std::string original = dir_.read_file("SMITH.NY3");
  std::ofstream(floppy_ + "/SMITH.NY3", std::ios::binary) << original;
  // FROM A:, TO B: (the same folder under a second letter) or the folder's
  // host name under C:. A move would otherwise empty the return and then
  // delete it.
  std::string host_spelling = "C:";
  for (char c : floppy_ + "/.") host_spelling += c == '/' ? '\\' : c;
  for (const std::string& to : {std::string("B:"), host_spelling}) {
    ScenarioResult moved = run("54<C-End>A:<Enter>" + to + "<Enter><Enter><dump><Esc>");
    EXPECT_TRUE(moved.dumps.at(0).contains("FILE MAINTENANCE")) << to << moved.output;
    EXPECT_EQ(floppy_file("SMITH.NY3"), original) << to;
    EXPECT_EQ(floppy_names(), std::vector<std::string>{"SMITH.NY3"}) << to;
    EXPECT_EQ(moved.dumps.at(0).rows.at(23).find_first_not_of(' '), std::string::npos) << to << moved.output;
  }
}

TEST_F(FileMaintenance, ADriveThatIsNotReadyOrFullKeepsEveryFile) {
  std::string original = dir_.read_file("SMITH.NY3");
  // A drive that is not ready is refused in the dialog, before any return
  // is chosen.
  ScenarioResult not_ready = run("54<Enter>A:<Enter><dump><Esc><Esc><Esc>", {}, dir_.path() + "/no-such-drive");
  ASSERT_FALSE(not_ready.dumps.empty()) << not_ready.output;
  EXPECT_TRUE(not_ready.dumps[0].contains("Disk drive error")) << not_ready.output;
  EXPECT_TRUE(not_ready.dumps[0].contains("COPY OR MOVE TAX RETURNS"));
  EXPECT_EQ(dir_.read_file("SMITH.NY3"), original);

  // A return larger than one block, and an older copy already on the
  // diskette: the first block is written, the second finds the disk full.
  std::string large = saved_return("LARGE", 10000);
  dir_.write_file("SMITH.NY3", large);
  std::ofstream(floppy_ + "/SMITH.NY3", std::ios::binary) << "an older copy";
  ScenarioResult full = run("54<Enter>A:<Enter><Enter><dump><Esc>", {"--writes-left", "1"});
  EXPECT_TRUE(seen(full, "Diskette error (probably full)")) << full.output;
  EXPECT_EQ(dir_.read_file("SMITH.NY3"), large);
  EXPECT_EQ(floppy_file("SMITH.NY3"), "an older copy");
  EXPECT_EQ(floppy_names(), std::vector<std::string>{"SMITH.NY3"});
}

TEST_F(FileMaintenance, DeletesTheMarkedReturnOnlyAfterYes) {
  std::string backup = dir_.read_file("SMITH.BNY");
  ScenarioResult no = run("52<Enter><dump>N<Esc>");
  EXPECT_TRUE(no.dumps.at(0).contains("Are you sure you want to delete?")) << no.output;
  EXPECT_TRUE(dir_.exists("SMITH.NY3"));
  ScenarioResult yes = run("52<Enter>Y<Esc>");
  EXPECT_FALSE(dir_.exists("SMITH.NY3"));
  EXPECT_EQ(dir_.read_file("SMITH.BNY"), backup);
}

TEST_F(FileMaintenance, RestoringPutsTheBackupInPlaceWithoutAsking) {
  std::string backup = dir_.read_file("SMITH.BNY");
  ScenarioResult restored = run("53<Enter><dump><Esc>");
  EXPECT_TRUE(restored.dumps.at(0).contains("FILE MAINTENANCE")) << restored.output;
  EXPECT_EQ(dir_.read_file("SMITH.NY3"), backup);
  EXPECT_FALSE(dir_.exists("SMITH.BNY"));
}

// Each command that did something says so on the message row, without a
// beep, until the next key; with one return and with two.
TEST_F(FileMaintenance, EachCommandSaysWhatItDidUntilTheNextKey) {
  struct Case {
    const char* keys;  // from the main menu, the command's own keys
    const char* said;
  } cases[] = {
      {"51<Enter>A:<Enter><Enter>", "1 return copied to A:\\"},
      {"51<Enter>A:<Enter><F9><Enter>", "2 returns copied to A:\\"},
      {"54<Enter>A:\\SUB<Enter><Enter>", "1 return moved to A:\\SUB\\"},
      {"52<Enter>Y", "1 return deleted"},
      {"52  <Enter>Y", "2 returns deleted"},
      {"53<Enter>", "1 return restored from its backup"},
      {"53  <Enter>", "2 returns restored from their backups"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    for (const auto& entry : fs::directory_iterator(floppy_)) fs::remove_all(entry.path());
    fs::create_directories(floppy_ + "/SUB");
    dir_.write_file("JONES.NY3", saved_return("JONES FAMILY"));
    dir_.write_file("JONES.BNY", saved_return("JONES BEFORE"));
    dir_.write_file("SMITH.NY3", saved_return("SMITH FAMILY"));
    dir_.write_file("SMITH.BNY", saved_return("SMITH BEFORE"));
    ScenarioResult r = run(std::string(c.keys) + "<dump><Down><dump>");
    ASSERT_GE(r.dumps.size(), 2u) << r.output;
    const ScreenDump& done = r.dumps[0];
    EXPECT_TRUE(done.contains("FILE MAINTENANCE")) << r.output;
    EXPECT_EQ(done.text(24, 3, 51), std::string(c.said) + std::string(51 - std::strlen(c.said), ' ')) << r.output;
    EXPECT_EQ(done.beeps, 0);
    EXPECT_EQ(r.dumps[1].text(24, 1, 53), std::string(53, ' '));
  }
}

}  // namespace
