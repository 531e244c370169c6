// The saved return: writing and reading its records (a load and a save give
// back the same bytes), the files that refuse to load, the save with its
// overwrite question and backup, and saves cut short at every write.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "files/files_fixture.h"
#include "store/return_in_memory.h"

namespace files_test {
namespace {

std::string text_value(const char* text, int width) {
  std::string s(text, static_cast<size_t>(width));
  s += '\0';
  return s;
}

// A return with a line of every kind on the main form, two copies of a
// multi-copy form around a copy of another form, flagged lines and the
// result cells, as the program writes it.
std::string full_return(const std::string& description = "ROUND TRIP RETURN") {
  ResultCells cells;
  clear_result_cells(&cells);
  cells.state_minimum_tax = 1234;
  cells.nyc_code[1] = 'A';
  cells.special_base = -5;
  uint8_t encoded[kResultCellsSize];
  encode_result_cells(cells, encoded);
  return ReturnBytes()
      .header(description)
      .copy({.form = 1, .description = "Main return"})
      .line(kMainName, kA, 0, text_value("JOHN SMITH", 10))
      .line(kMainCode, kB, 0, "X")
      .line(kMainAnswer, kY, 0, "Y")
      .line(kMainCount, kI, 0, le16(42))
      .line(kMainNumber, kN, 0, le32(-7))
      .line(kMainAmount, 0x45, 2, le32(123456))
      .line(kMainRate, kPercent, 0, le32(1500))
      .line(kMainZero, kZ, kLineOverride, le32(0))
      .line(kMainAt, kAt, 0, le32(99))
      .line(kMainDollars, 0x89, 0, le32(500))
      .line(kMainNote, kA, 1, "")
      .copy({.form = 4,
             .parent_form = 1,
             .parent_copy = 1,
             .parent_line = 5,
             .second_line = 5,
             .label = "5",
             .next = 3,
             .depth = 1,
             .description = "First schedule"})
      .line(0, kA, 0, text_value("ABCDE", 5))
      .line(1, kDollar, 0, le32(1000))
      .line(2, kY, 0, "N")
      .copy({.form = 9,
             .parent_form = 1,
             .parent_copy = 1,
             .parent_line = 10,
             .second_line = 10,
             .label = "10",
             .next = 2,
             .depth = 1})
      .line(0, kDollar, 0, le32(2500))
      .line(1, kI, 0, le16(-3))
      .copy({.form = 4, .number = 2, .parent_form = 1, .parent_copy = 1, .next = 3, .depth = 1})
      .line(2, kY, 0, " ")
      .results(std::string(reinterpret_cast<char*>(encoded), kResultCellsSize))
      .bytes();
}

// The smallest return that loads: a main form whose lines are empty.
ReturnBytes minimal_start() { return ReturnBytes().header("SMALL").copy({.form = 1}); }
std::string minimal_return() {
  return minimal_start().line(kMainAnswer, kY, 0, " ").results().bytes();
}

// The format tests' forms are definitions of their own, whose lines the
// calculations do not know: their saves write what memory holds.
MessageCode no_recalculation() { return 0; }

int save_as_loaded(const char* name) {
  const MessageCode error = save_return_to(g_settings.data_dir, name, 0, 0, no_recalculation);
  EXPECT_EQ(error, 0);
  return error == 0;
}

int32_t amount_at(int line) {
  const uint8_t* v = g_return.form_tables.lines[line].value;
  return static_cast<int32_t>(v[0] | v[1] << 8 | v[2] << 16 | static_cast<uint32_t>(v[3]) << 24);
}

void expect_reset() {
  EXPECT_EQ(g_return.copies.entries[0].form, 0);
  EXPECT_EQ(g_return.copies.last_copy, 0);
  for (int form = 1; form < kFormCount; ++form) EXPECT_EQ(g_return.catalog[form].copy_count, 0) << form;
  EXPECT_STREQ(g_return_id.description, std::string(25, ' ').c_str());
}

using ReturnFile = FilesTest;

TEST_F(ReturnFile, LoadingAndSavingAgainGivesTheSameBytes) {
  std::string original = full_return();
  dir_.write("ROUND.NY3", original);
  ASSERT_EQ(load("ROUND"), 1) << message_text();
  EXPECT_EQ(g_return.copies.last_copy, 3);
  EXPECT_EQ(g_return.catalog[4].copy_count, 2);
  EXPECT_EQ(g_return.catalog[4].first_copy, 1);
  EXPECT_EQ(g_return.catalog[4].last_copy, 3);
  EXPECT_EQ(g_return.catalog[9].copy_count, 1);
  EXPECT_EQ(g_return.results.state_minimum_tax, 1234);
  EXPECT_STREQ(g_return_id.description, "ROUND TRIP RETURN        ");

  ASSERT_EQ(save_as_loaded("AGAIN"), 1);
  EXPECT_EQ(dir_.read("AGAIN.NY3"), original);
  EXPECT_FALSE(std::filesystem::exists(dir_.host("AGAIN.$$$")));
  EXPECT_FALSE(std::filesystem::exists(dir_.host("AGAIN.BNY")));
}

TEST_F(ReturnFile, LoadedLinesHoldTheirValuesAndFlags) {
  dir_.write("ROUND.NY3", full_return());
  ASSERT_EQ(load("ROUND"), 1);
  ASSERT_EQ(load_form(1), 1);
  ASSERT_EQ(select_copy(1, 0), 1);
  EXPECT_STREQ(reinterpret_cast<char*>(g_return.form_tables.lines[kMainName].value), "JOHN SMITH");
  EXPECT_EQ(amount_at(kMainAmount), 123456);
  EXPECT_EQ(g_return.active.line_flags[kMainAmount], 2);
  // A blank text with a supporting form keeps its flags and stays blank.
  EXPECT_STREQ(reinterpret_cast<char*>(g_return.form_tables.lines[kMainNote].value), "      ");
  EXPECT_EQ(g_return.active.line_flags[kMainNote], 1);
  ASSERT_EQ(load_form(4), 1);
  ASSERT_EQ(select_copy(4, 1), 1);
  EXPECT_STREQ(reinterpret_cast<char*>(g_return.form_tables.lines[0].value), "ABCDE");
  ASSERT_EQ(select_copy(4, 3), 1);
  EXPECT_STREQ(reinterpret_cast<char*>(g_return.form_tables.lines[0].value), "     ");
  EXPECT_EQ(amount_at(1), 0);
}

TEST_F(ReturnFile, EmptyCopiesKeepOnlyTheirAnswerLines) {
  dir_.write("ROUND.NY3",
             minimal_start()
                 .line(kMainAnswer, kY, 0, " ")
                 .copy({.form = 5, .parent_form = 1, .parent_copy = 1, .next = 1, .depth = 1})
                 .copy({.form = 4, .parent_form = 1, .parent_copy = 1, .next = 2, .depth = 1})
                 .results()
                 .bytes());
  ASSERT_EQ(load("ROUND"), 1) << message_text();
  ASSERT_EQ(save_as_loaded("EMPTY"), 1);
  std::string expected =
      ReturnBytes()
          .header("SMALL")
          .copy({.form = 1})
          .line(kMainAnswer, kY, 0, " ")
          .copy({.form = 5, .parent_form = 1, .parent_copy = 1, .next = 1, .depth = 1})
          .copy({.form = 4, .parent_form = 1, .parent_copy = 1, .next = 2, .depth = 1})
          .line(2, kY, 0, " ")
          .results()
          .bytes();
  EXPECT_EQ(dir_.read("EMPTY.NY3"), expected);
}

TEST_F(ReturnFile, AnAmountLoadsIntoEveryNumericKind) {
  for (int line : {kMainNumber, kMainRate, kMainZero, kMainAt, kMainDollars}) {
    dir_.write("KINDS.NY3", minimal_start().line(line, kDollar, 0, le32(4321)).results().bytes());
    ASSERT_EQ(load("KINDS"), 1) << line << ": " << message_text();
    EXPECT_EQ(amount_at(line), 4321) << line;
  }
}

TEST_F(ReturnFile, SkippedBlocksAreReadPast) {
  std::string block(kSkippedBlockBytes, 'x');
  dir_.write("BLOCKS.NY3", minimal_start()
                               .record('I', "")
                               .raw(block)
                               .line(kMainAmount, kDollar, 0, le32(77))
                               .record('B', "")
                               .raw(block)
                               .results()
                               .bytes());
  ASSERT_EQ(load("BLOCKS"), 1) << message_text();
  EXPECT_EQ(amount_at(kMainAmount), 77);
}

// A main form and count copies of form 4, linked in order.
ReturnBytes many_copies(int count) {
  ReturnBytes bytes = ReturnBytes().header("MANY").copy({.form = 1});
  for (int k = 1; k <= count; ++k)
    bytes.copy({.form = 4,
                .number = k,
                .parent_form = 1,
                .parent_copy = 1,
                .next = k < count ? k + 1 : k,
                .depth = 1});
  return bytes;
}

TEST_F(ReturnFile, AHundredCopiesLoad) {
  g_return.catalog[4].max_copies = 99;
  dir_.write("MANY.NY3", many_copies(99).results().bytes());
  ASSERT_EQ(load("MANY"), 1) << message_text();
  EXPECT_EQ(g_return.copies.last_copy, 99);
  EXPECT_EQ(g_return.catalog[4].copy_count, 99);
}

// Whether the recalculation notice was on row 24 when the screen was shown.
bool g_recalculation_shown = false;
void note_recalculation() {
  if (screen_text(24, 3, 16) == "Re-calculating..") g_recalculation_shown = true;
}

TEST_F(ReturnFile, AHeaderBeginningWithTaxAsksForARecalculation) {
  g_fake_console.on_present = note_recalculation;
  for (const char* date : {"04/15/94", "TAX     ", "TAXES   "}) {
    dir_.write("CALC.NY3", ReturnBytes().header("CALC", date).copy({.form = 1}).results().bytes());
    g_recalculation_shown = false;
    ASSERT_EQ(load("CALC"), 1) << date;
    EXPECT_EQ(g_recalculation_shown, date[0] == 'T') << date;
  }
}

struct Malformed {
  const char* what;
  std::string bytes;
};

TEST_F(ReturnFile, MalformedFilesAreRefusedAndLeaveNothingLoaded) {
  std::string copy_payload = ReturnBytes().copy({.form = 1}).bytes().substr(3);
  g_return.catalog[4].max_copies = 99;
  g_return.catalog[9].max_copies = 99;
  const Malformed cases[] = {
      {"length 2", minimal_start().raw(le16(2)).bytes()},
      {"length 259", minimal_start().raw(le16(259) + "D" + std::string(256, '\0')).bytes()},
      {"record cut short", minimal_start().raw(le16(41) + "F" + std::string(10, '\0')).bytes()},
      {"a lone byte after the last record", minimal_return() + "\x07"},
      {"a copy record of the wrong length",
       ReturnBytes().header("X").record('F', copy_payload.substr(0, 37)).bytes()},
      {"form 0", ReturnBytes().copy({.form = 0}).results().bytes()},
      {"form 19", ReturnBytes().copy({.form = 19}).results().bytes()},
      {"a 101st copy",
       many_copies(99).copy({.form = 9, .next = 100, .depth = 1}).results().bytes()},
      {"a line before any copy",
       ReturnBytes().header("X").line(0, kA, 0, "").copy({.form = 1}).bytes()},
      {"a line past the form's last",
       minimal_start().line(12, kDollar, 0, le32(1)).results().bytes()},
      {"text saved, now an amount",
       minimal_start().line(kMainAmount, kA, 0, "AB").results().bytes()},
      {"character saved, now an answer",
       minimal_start().line(kMainAnswer, kB, 0, "Q").results().bytes()},
      {"answer saved, now a character",
       minimal_start().line(kMainCode, kY, 0, "Y").results().bytes()},
      {"integer saved, now a number",
       minimal_start().line(kMainNumber, kI, 0, le16(1)).results().bytes()},
      {"amount saved, now text",
       minimal_start().line(kMainName, kDollar, 0, le32(1)).results().bytes()},
      {"a screen-text kind", minimal_start().line(kMainAmount, 10, 0, le32(1)).results().bytes()},
      {"a line record without its fields", minimal_start().record('D', "\x01").results().bytes()},
      {"result cells cut short",
       minimal_start().raw(le16(3) + "S" + std::string(100, '\0')).bytes()},
      {"a skipped block cut short",
       minimal_start().record('I', "").raw(std::string(100, 'x')).bytes()},
      {"no copy at all", ReturnBytes().header("X").results().bytes()},
      {"an empty file", ""},
      {"a supporting form as copy 0", ReturnBytes().copy({.form = 4}).results().bytes()},
      {"a second main form", minimal_start().copy({.form = 2}).results().bytes()},
      {"copies numbered out of order",
       minimal_start()
           .copy({.form = 4, .number = 2, .parent_form = 1, .next = 1, .depth = 1})
           .results()
           .bytes()},
      {"more copies than the form allows",
       minimal_start()
           .copy({.form = 5, .parent_form = 1, .next = 1, .depth = 1})
           .copy({.form = 5, .number = 2, .parent_form = 1, .next = 2, .depth = 1})
           .results()
           .bytes()},
      {"a next-copy link past the table",
       minimal_start().copy({.form = 5, .next = 7, .depth = 1}).results().bytes()},
      {"a next-copy link to another form",
       minimal_start().copy({.form = 5, .next = 0, .depth = 1}).results().bytes()},
      {"a flag naming an absent copy",
       minimal_start().line(kMainAmount, kDollar, 3, le32(1)).results().bytes()},
      {"a chain deeper than 9",
       minimal_start().copy({.form = 5, .next = 1, .depth = 10}).results().bytes()},
  };
  for (const Malformed& c : cases) {
    dir_.write("BAD.NY3", c.bytes);
    g_ui.message_pending = 0;
    EXPECT_EQ(load("BAD"), 0) << c.what;
    EXPECT_EQ(message_text(), "Error loading tax return") << c.what;
    expect_reset();
  }
}

TEST_F(ReturnFile, AMissingFileIsADiskDriveError) {
  EXPECT_EQ(load("NOSUCH"), 0);
  EXPECT_EQ(message_text(), "Disk drive error");
  expect_reset();
}

TEST_F(ReturnFile, TheLongestRecordIsRead) {
  // An unknown type is a line record: this one gives line 0, a text, 251
  // value bytes, of which only the line's 11 are taken.
  std::string value = "LONG RECORD" + std::string(240, 'Z');
  dir_.write(
      "EDGES.NY3",
      minimal_start().raw(le16(258) + "X" + le16(0) + '\0' + '\0' + value).results().bytes());
  ASSERT_EQ(load("EDGES"), 1) << message_text();
  EXPECT_STREQ(reinterpret_cast<char*>(g_return.form_tables.lines[kMainName].value), "LONG RECOR");
}

TEST_F(ReturnFile, TheHeaderGivesTheDescription) {
  char description[26];
  dir_.write("DESC.NY3", full_return("SMITH, JOHN AND MARY"));
  EXPECT_EQ(read_return_description((data_dir() + "\\DESC.NY3").c_str(), description), 1);
  EXPECT_STREQ(description, "SMITH, JOHN AND MARY     ");
  dir_.write("SHORT.NY3", full_return().substr(0, 40));
  EXPECT_EQ(read_return_description((data_dir() + "\\SHORT.NY3").c_str(), description), 0);
  EXPECT_STREQ(description, std::string(25, ' ').c_str());
  EXPECT_EQ(read_return_description((data_dir() + "\\NONE.NY3").c_str(), description), 0);
}

// --- saving -----------------------------------------------------------------

class Saving : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    old_ = full_return("OLD RETURN");
    older_backup_ = full_return("OLDER BACKUP");
    // The return in memory is the old one with a new description.
    dir_.write("SOURCE.NY3", full_return("NEW RETURN"));
    ASSERT_EQ(load("SOURCE"), 1);
    set_name("TARGET");
    ASSERT_EQ(store_return(data_dir().c_str()), 0);
    new_ = dir_.read("TARGET.NY3");
    std::filesystem::remove(dir_.host("TARGET.NY3"));
    // The files put in its place are another return's, not this return's
    // own file changed behind its back: the plain question is asked.
    release_return_file();
    ASSERT_NE(new_, old_);
  }
  void put_old_files(bool with_backup) {
    dir_.write("TARGET.NY3", old_);
    if (with_backup) dir_.write("TARGET.BNY", older_backup_);
    else std::filesystem::remove(dir_.host("TARGET.BNY"));
    std::filesystem::remove(dir_.host("TARGET.$$$"));
    std::filesystem::remove(dir_.host("TARGET.$$B"));
  }
  bool exists(const char* name) const { return std::filesystem::exists(dir_.host(name)); }

  std::string old_, older_backup_, new_;
};

// The saves that keep a backup, run both where the file system swaps two
// files in one step and where it cannot (FAT), which copies the old file
// to its backup instead: each road must keep the return whole on its own.
class SavingBackup : public Saving, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    Saving::SetUp();
    g_dos_exchange_unsupported = GetParam() ? 1 : 0;
  }
  void TearDown() override {
    g_dos_exchange_unsupported = 0;
    Saving::TearDown();
  }
  bool copying() const { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Roads, SavingBackup, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Copying" : "Swapping";
                         });

TEST_F(Saving, ANewFileIsWrittenWithoutAsking) {
  type_keys({'3'});
  EXPECT_EQ(store_return(data_dir().c_str()), 0);
  EXPECT_EQ(dir_.read("TARGET.NY3"), new_);
  EXPECT_EQ(g_keys.size(), 1u);
  EXPECT_FALSE(exists("TARGET.BNY"));
  EXPECT_FALSE(exists("TARGET.$$$"));
}

enum Backup { kBackupOfOld, kOlderBackup };

struct ChoiceCase {
  const char* what;
  std::vector<KeyCode> keys;
  MessageCode result;
  bool new_written;
  Backup backup;
  int beeps;
};

TEST_P(SavingBackup, TheQuestionOverAnExistingFileDecidesWhatSurvives) {
  const ChoiceCase cases[] = {
      {"1 keeps a backup", {'1'}, 0, true, kBackupOfOld, 0},
      {"2 replaces", {'2'}, 0, true, kOlderBackup, 0},
      {"3 does not save", {'3'}, kMsgLeftByUser, false, kOlderBackup, 0},
      {"Esc does not save", {kKeyEsc}, kMsgLeftByUser, false, kOlderBackup, 1},
      {"other keys beep and wait", {kKeyF10, 'x', kKeyEnter, '2'}, 0, true, kOlderBackup, 3},
  };
  namespace fs = std::filesystem;
  for (const ChoiceCase& c : cases) {
    put_old_files(true);
    // The backup keeps the old file's date, whether it is the old file or a
    // copy of it; which of the two it is shows the road taken.
    fs::file_time_type old_date = fs::file_time_type::clock::now() - std::chrono::hours(48);
    fs::last_write_time(dir_.host("TARGET.NY3"), old_date);
    struct stat old_file;
    ASSERT_EQ(stat(dir_.host("TARGET.NY3").c_str(), &old_file), 0);
    g_keys.assign(c.keys.begin(), c.keys.end());
    g_bells = 0;
    EXPECT_EQ(store_return(data_dir().c_str()), c.result) << c.what;
    EXPECT_EQ(dir_.read("TARGET.NY3"), c.new_written ? new_ : old_) << c.what;
    EXPECT_EQ(dir_.read("TARGET.BNY"), c.backup == kBackupOfOld ? old_ : older_backup_) << c.what;
    if (c.backup == kBackupOfOld) {
      EXPECT_EQ(fs::last_write_time(dir_.host("TARGET.BNY")), old_date) << c.what;
      struct stat backup;
      ASSERT_EQ(stat(dir_.host("TARGET.BNY").c_str(), &backup), 0);
      EXPECT_EQ(backup.st_ino != old_file.st_ino, copying()) << c.what;
    }
    EXPECT_FALSE(exists("TARGET.$$$")) << c.what;
    EXPECT_FALSE(exists("TARGET.$$B")) << c.what;
    EXPECT_EQ(g_bells, c.beeps) << c.what;
  }
  put_old_files(false);
  type_keys({'2'});
  EXPECT_EQ(store_return(data_dir().c_str()), 0);
  EXPECT_FALSE(exists("TARGET.BNY"));
}

TEST_P(SavingBackup, ABackupThatCannotBeMadeLeavesTheOldFileAlone) {
  // A directory under the backup's name can be neither deleted nor
  // replaced, so the old file cannot become the backup the user asked for.
  put_old_files(false);
  std::filesystem::create_directory(dir_.host("TARGET.BNY"));
  type_keys({'1'});
  EXPECT_EQ(store_return(data_dir().c_str()), kMsgCantWriteReturn);
  EXPECT_EQ(message_text(), "Can't write tax return to disk");
  EXPECT_EQ(dir_.read("TARGET.NY3"), old_);
  EXPECT_TRUE(std::filesystem::is_directory(dir_.host("TARGET.BNY")));
  EXPECT_FALSE(exists("TARGET.$$$"));
  EXPECT_FALSE(exists("TARGET.$$B"));
  std::filesystem::remove(dir_.host("TARGET.BNY"));
}

TEST_F(Saving, AReadOnlyReturnIsNotReplaced) {
  put_old_files(false);
  namespace fs = std::filesystem;
  fs::permissions(dir_.host("TARGET.NY3"),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  type_keys({'2'});
  // The superuser may write any file, so the save runs as an ordinary user
  // in a child process, which reports through its exit status.
  fs::permissions(dir_.host_root(), fs::perms::all);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(8);
    int status = 0;
    if (store_return(data_dir().c_str()) != kMsgCantWriteReturn) status |= 1;
    if (message_text() != "Can't write tax return to disk") status |= 2;
    if (dir_.read("TARGET.NY3") != old_) status |= 4;
    _exit(status);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: saved, 2: message, 4: old file replaced";
  EXPECT_EQ(dir_.read("TARGET.NY3"), old_);
  EXPECT_FALSE(exists("TARGET.BNY"));
  EXPECT_FALSE(exists("TARGET.$$$"));
}

// Links planted by another user at the save's temporaries: the save
// removes them and writes files of its own; what they point at stays.
TEST_P(SavingBackup, ALinkAtATemporaryIsRemovedNeverWrittenThrough) {
  namespace fs = std::filesystem;
  for (KeyCode choice : {KeyCode{'1'}, KeyCode{'2'}}) {
    put_old_files(true);
    dir_.write("victim", "not yours");
    for (const char* name : {"TARGET.$$$", "TARGET.$$B"}) fs::create_symlink(dir_.host("victim"), dir_.host(name));
    type_keys({choice});
    EXPECT_EQ(store_return(data_dir().c_str()), 0) << choice << ": " << message_text();
    EXPECT_EQ(dir_.read("victim"), "not yours") << choice;
    EXPECT_EQ(dir_.read("TARGET.NY3"), new_) << choice;
    EXPECT_FALSE(fs::is_symlink(dir_.host("TARGET.NY3"))) << choice;
    EXPECT_FALSE(exists("TARGET.$$$")) << choice;
  }
}

TEST_P(SavingBackup, AFullDiskAtAnyWriteLeavesTheOldFileWhole) {
  for (KeyCode choice : {KeyCode{'1'}, KeyCode{'2'}}) {
    for (int writes = 0;; ++writes) {
      ASSERT_LT(writes, 100);
      put_old_files(true);
      type_keys({choice});
      g_ui.message_pending = 0;
      g_dos_writes_left = writes;
      int saved = store_return(data_dir().c_str()) == 0;
      g_dos_writes_left = -1;
      if (saved) {
        EXPECT_EQ(dir_.read("TARGET.NY3"), new_);
        break;
      }
      // The write that fails may be the work file's, as a copy is made
      // resident to be written or made resident again afterwards.
      std::string message = message_text();
      EXPECT_TRUE(message == "Diskette error (probably full)" ||
                  message == "Error loading tax return" ||
                  message == "Error with temp storage file")
          << writes << ": " << message;
      EXPECT_EQ(dir_.read("TARGET.NY3"), old_) << choice << " " << writes;
      // The older backup goes only when the new one takes its place.
      EXPECT_EQ(dir_.read("TARGET.BNY"), older_backup_) << choice << " " << writes;
      EXPECT_FALSE(exists("TARGET.$$$")) << writes;
      EXPECT_FALSE(exists("TARGET.$$B")) << writes;
    }
  }
}

TEST_P(SavingBackup, AMachineStoppingAtAnyPointLeavesAWholeReturn) {
  for (KeyCode choice : {KeyCode{'1'}, KeyCode{'2'}}) {
    for (int changes = 0;; ++changes) {
      ASSERT_LT(changes, 100);
      put_old_files(true);
      type_keys({choice});
      g_dos_changes_left = changes;
      int saved = store_return(data_dir().c_str()) == 0;
      g_dos_changes_left = -1;
      std::string now = dir_.read("TARGET.NY3");
      std::string backup = dir_.read("TARGET.BNY");
      EXPECT_TRUE(now == old_ || now == new_) << choice << " " << changes;
      EXPECT_TRUE(backup == older_backup_ || (choice == '1' && backup == old_)) << choice << " " << changes;
      EXPECT_EQ(load("TARGET"), 1) << choice << " " << changes;
      ASSERT_EQ(load("SOURCE"), 1);
      set_name("TARGET");
      if (saved) {
        EXPECT_EQ(dir_.read("TARGET.NY3"), new_);
        break;
      }
    }
  }
}

// A save killed before each of its file operations in turn (in a child
// process, through the platform's kill hook) leaves the return loadable
// under its own name, old or new, and the older backup until the new one
// replaces it.
TEST_P(SavingBackup, ASaveKilledAtAnyFileOperationLeavesALoadableReturn) {
  for (KeyCode choice : {KeyCode{'1'}, KeyCode{'2'}}) {
    int operations = 0;
    for (;; ++operations) {
      ASSERT_LT(operations, 200);
      put_old_files(true);
      type_keys({choice});
      pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        g_dos_kill_after = operations;
        _exit(store_return(data_dir().c_str()) == 0 ? 0 : 1);
      }
      int status = -1;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      std::string now = dir_.read("TARGET.NY3");
      std::string backup = dir_.read("TARGET.BNY");
      EXPECT_TRUE(now == old_ || now == new_) << choice << " " << operations;
      // The older backup goes only for the old file's own bytes; where they
      // are copied, the old file stays in place until the new one replaces it.
      bool backup_sound = backup == older_backup_ ||
                          (choice == '1' && backup == old_ && (now == new_ || copying()));
      EXPECT_TRUE(backup_sound) << choice << " " << operations;
      EXPECT_EQ(load("TARGET"), 1) << choice << " " << operations << ": " << message_text();
      ASSERT_EQ(load("SOURCE"), 1);
      set_name("TARGET");
      if (WIFEXITED(status)) {
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(now, new_);
        EXPECT_EQ(backup, choice == '1' ? old_ : older_backup_);
        break;
      }
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << operations;
    }
    // The temporary file, the swap or rename, the backup and the folder:
    // more than a handful of points were tried.
    EXPECT_GT(operations, 10) << choice;
  }
}

TEST_F(Saving, WhatCannotBeOpenedOrCreatedIsReported) {
  // A drive whose disk is missing is a disk error; a name DOS refuses is not.
  map_drive('Q', (dir_.host_root() + "/absent").c_str());
  EXPECT_EQ(store_return("Q:\\"), kMsgDiskDriveError);
  EXPECT_EQ(message_text(), "Disk drive error");
  // A temporary file that cannot be created (a folder under its name).
  g_ui.message_pending = 0;
  std::filesystem::create_directory(dir_.host("TARGET.$$$"));
  EXPECT_EQ(store_return(data_dir().c_str()), kMsgInvalidFilename);
  EXPECT_EQ(message_text(), "Invalid filename");
  EXPECT_FALSE(exists("TARGET.NY3"));
  std::filesystem::remove(dir_.host("TARGET.$$$"));
}

TEST_F(Saving, TheSaveDialogTakesADriveLetterAsItsRoot) {
  std::filesystem::create_directory(dir_.host("drive"));
  map_drive('E', dir_.host("drive").c_str());
  for (const char* typed : {"E", "E:"}) {
    std::filesystem::remove(dir_.host("drive/DRIVE.NY3"));
    g_keys.clear();
    // The dialog opens on the name while the directory is usable; Up goes
    // back to the directory.
    g_keys.push_back(kKeyUp);
    type_text(typed);
    g_keys.push_back(kKeyCtrlEnd);
    g_keys.push_back(kKeyEnter);
    type_text("DRIVE");
    g_keys.push_back(kKeyTab);
    g_keys.push_back(kKeyF2);
    g_return_directory.stale = 0;
    EXPECT_EQ(save_return(), 0) << typed;
    EXPECT_TRUE(std::filesystem::exists(dir_.host("drive/DRIVE.NY3"))) << typed;
    // A new name makes the lists read their directories again.
    EXPECT_EQ(g_return_directory.stale, 1) << typed;
    set_name("OTHER");
  }
}

TEST_F(Saving, LeavingTheDialogSavesNothingAndGivesTheKeysBack) {
  reset_key_bar();
  set_key_label(kKeyF7, kLabelPrint);
  g_ui.command_keys[0] = kKeyF11;
  for (KeyCode key : {kKeyEsc, kKeyF10}) {
    type_keys({key});
    EXPECT_EQ(save_return(), kMsgLeftByUser);
    EXPECT_FALSE(exists("TARGET.NY3"));
    EXPECT_EQ(g_ui.key_bar[6], kLabelPrint);
    EXPECT_EQ(g_ui.key_bar[1], kLabelNone);
    EXPECT_EQ(g_ui.command_keys[0], kKeyF11);
  }
}

TEST_F(Saving, ChoosingNotToSaveShowsTheDialogAgain) {
  put_old_files(true);
  type_keys({kKeyF2, '3', kKeyF2, '2'});
  EXPECT_EQ(save_return(), 0);
  EXPECT_EQ(dir_.read("TARGET.NY3"), new_);
  EXPECT_TRUE(g_keys.empty());
}

}  // namespace
}  // namespace files_test
