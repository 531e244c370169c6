// The lists of saved files: the directory read with its cache and sort
// orders, the list screen's keys per mode with its "File Search", the
// descriptions it shows, and the picker around them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/files_fixture.h"
#include "ui/menus.h"

namespace files_test {
namespace {

// Each test builds a data directory of small files with set DOS times, scripts the user's keys in
// g_keys, and afterwards checks the list globals, the marks and the drawn screen. read fills
// g_return_directory, and show runs the list screen over what that read left there. The cached
// list outlives a single call, so a test that changes files sets stale when it must be certain of
// a fresh read.
class Directory : public FilesTest {
 protected:
  // An empty description falls back to the file name, so a test that wants a blank one passes a
  // single space. Month and hour are fixed, leaving day, minute and second to set the age.
  void add(const std::string& name, int day = 1, int minute = 0, int second = 0,
           const std::string& description = "") {
    dir_.write(name, ReturnBytes().header(description.empty() ? name : description).bytes());
    set_file_time(name, 1994, 4, day, 10, minute, second);
  }
  std::vector<std::string> listed() const {
    std::vector<std::string> names;
    for (int e = 0; e < g_return_directory.count; ++e)
      names.push_back(g_return_directory.entries[e].name);
    return names;
  }
  int read(const char* extension = ".NY3") {
    return read_return_directory(data_dir().c_str(), extension);
  }

  // Shows the list of the data directory's returns in a mode with keys.
  int show(FileListMode mode, std::initializer_list<KeyCode> keys) {
    int count = read();
    copy_text(directory_, data_dir().c_str(), kDirectoryWidth);
    // A script has to end with a key that leaves the list: Enter, Esc or F10.
    g_keys.assign(keys);
    return show_file_list(count, directory_, mode, marks_);
  }
  // The marks are read by count, not up to a terminator.
  std::string marks(int count) const { return std::string(marks_, static_cast<size_t>(count)); }
  // A row of the list as shown: the name's columns.
  static std::string name_on_row(int row) { return trimmed(screen_text(6 + row, 5, 8)); }

  char directory_[kDirectoryWidth + 1] = {};
  // One character per entry, blank or the check mark. The buffer is reused from run to run, and
  // the list starts it blank again each time.
  char marks_[kDirectoryEntryMax];
};

const std::string kCheck(1, static_cast<char>(kCheckMark));

TEST_F(Directory, SortOrdersByNameAndByAge) {
  add("BAKER.NY3", 3);
  add("ADAMS.NY3", 5);
  add("CLARK.NY3", 1);
  add("DAVIS.NY3", 3, 0, 20);  // the same minute as BAKER, later by its seconds
  // The newest file of all, but its extension keeps it out of the list, so the count stays 4.
  add("OTHER.BNY", 9);
  struct Case {
    char order;
    std::vector<std::string> names;
  };
  // Order 2 is by name, 3 is oldest first and 4 is newest first. BAKER and DAVIS differ by 20
  // seconds only, so they change places between 3 and 4.
  const Case cases[] = {
      {'2', {"ADAMS", "BAKER", "CLARK", "DAVIS"}},
      {'3', {"CLARK", "BAKER", "DAVIS", "ADAMS"}},
      {'4', {"ADAMS", "DAVIS", "BAKER", "CLARK"}},
  };
  for (const Case& c : cases) {
    g_settings.sort_order = c.order;
    g_return_directory.stale = 1;
    EXPECT_EQ(read(), 4) << c.order;
    EXPECT_EQ(listed(), c.names) << c.order;
    EXPECT_EQ(g_return_directory.stale, 0) << c.order;
  }
}

// A sorted list is reused as long as stale is 0 and the file of its first entry exists; other
// changes on disk go unseen.
TEST_F(Directory, TheCacheLastsWhileItsFirstFileDoes) {
  add("ADAMS.NY3");
  add("BAKER.NY3");
  ASSERT_EQ(read(), 2);
  add("CLARK.NY3");
  EXPECT_EQ(read(), 2);  // fresh, and ADAMS is still there
  std::filesystem::remove(dir_.host("ADAMS.NY3"));
  EXPECT_EQ(read(), 2);  // ADAMS gone: read again
  // The count is 2 for the old list and for the new one, so only the names show that the disk was
  // read again.
  EXPECT_EQ(listed(), (std::vector<std::string>{"BAKER", "CLARK"}));
  add("AARON.NY3");
  // BAKER, now the first entry, still exists, so without this the cached two names would be
  // returned and AARON missed.
  g_return_directory.stale = 1;
  EXPECT_EQ(read(), 3);
  // Unsorted, the list is read every time.
  g_settings.sort_order = '1';
  g_return_directory.stale = 1;
  ASSERT_EQ(read(), 3);
  add("ZED.NY3");
  EXPECT_EQ(read(), 4);
  // An unsorted read leaves the flag set, so the next call reads the disk as well.
  EXPECT_EQ(g_return_directory.stale, 1);
}

TEST_F(Directory, AnEmptyAndAFullDirectoryAreReported) {
  EXPECT_EQ(read(), 0);
  EXPECT_EQ(message_text(), "No tax returns found on data drive/path");
  // Three files more than the table holds; the count must stop at the limit and the user be told.
  for (int n = 0; n < kDirectoryEntryMax + 3; ++n) {
    const std::string number = std::to_string(n);
    dir_.write("R" + number + ".NY3", "");
  }
  g_ui.message_pending = 0;
  g_return_directory.stale = 1;
  EXPECT_EQ(read(), kDirectoryEntryMax);
  EXPECT_EQ(message_text(), "Max number of returns listed");
}

TEST_F(Directory, DateAndTimeWordsAsText) {
  char date[9], time[6];
  // A DOS date word holds years since 1980, month and day in 7, 4 and 5 bits, so 14 gives 1994.
  // The time word counts seconds in twos in its low 5 bits, which the text drops.
  format_dos_date(static_cast<uint16_t>((14 << 9) | (4 << 5) | 15), date);
  format_dos_time(static_cast<uint16_t>((9 << 11) | (5 << 5) | 3), time);
  EXPECT_STREQ(date, "04-15-94");
  EXPECT_STREQ(time, "09:05");
  // Year 20 is 2000, which must wrap to 00 in the two-digit text.
  format_dos_date(static_cast<uint16_t>((20 << 9) | (1 << 5) | 2), date);
  EXPECT_STREQ(date, "01-02-00");
}

struct KeyCase {
  const char* what;
  FileListMode mode;
  std::vector<KeyCode> keys;
  // 0 when Enter ends the list, otherwise the code of the key that left it.
  int result;
  std::string marks;  // of the first five entries
  int current;
};

TEST_F(Directory, MarkingKeysPerMode) {
  for (const char* name : {"A1.NY3", "A2.NY3", "A3.NY3", "A4.NY3", "A5.NY3"}) add(name);
  const std::string c = kCheck, _ = " ";
  // In the toggle case, two Spaces mark entries 0 and 1 and reach 2, Up returns to 1, and the
  // third Space clears it and moves to 2. Enter then adds no mark there, because it marks the
  // highlighted entry only when nothing else is marked.
  const KeyCase cases[] = {
      {"Enter alone chooses the highlighted entry",
       kListLoad,
       {kKeyDown, kKeyDown, kKeyEnter},
       0,
       _ + _ + c + _ + _,
       2},
      {"Space and + do nothing in the load list",
       kListLoad,
       {kKeySpace, '+', kKeyF9, kKeyEsc},
       kKeyEsc,
       _ + _ + _ + _ + _,
       0},
      {"Space toggles and moves down",
       kListPrint,
       {kKeySpace, kKeySpace, kKeyUp, kKeySpace, kKeyEnter},
       0,
       c + _ + _ + _ + _,
       2},
      {"+ and - set and clear",
       kListCopyMove,
       {'+', '+', '+', kKeyHome, kKeyDown, '-', kKeyF10},
       kKeyF10,
       c + _ + c + _ + _,
       2},
      {"F9 marks every entry", kListRestore, {kKeyF9, kKeyEnter}, 0, c + c + c + c + c, 0},
      {"F9 does nothing when deleting", kListDelete, {kKeyF9, kKeyEnter}, 0, c + _ + _ + _ + _, 0},
      {"- clears when deleting",
       kListDelete,
       {'+', kKeyUp, '-', kKeyEsc},
       kKeyEsc,
       _ + _ + _ + _ + _,
       1},
      {"Tab and Shift-Tab stop at the ends",
       kListLoad,
       {kKeyShiftTab, kKeyEnd, kKeyTab, kKeyTab, kKeyEsc},
       kKeyEsc,
       _ + _ + _ + _ + _,
       4},
  };
  // The cases share marks_ and g_file_list, so the second one, expecting no marks and entry 0
  // after the first left a mark on entry 2, also checks that a list starts afresh.
  for (const KeyCase& k : cases) {
    int count = read();
    copy_text(directory_, data_dir().c_str(), kDirectoryWidth);
    g_keys.assign(k.keys.begin(), k.keys.end());
    EXPECT_EQ(show_file_list(count, directory_, k.mode, marks_), k.result) << k.what;
    EXPECT_EQ(marks(5), k.marks) << k.what;
    EXPECT_EQ(g_file_list.current, k.current) << k.what;
  }
}

TEST_F(Directory, FileSearchFindsTheFirstMatchOrTheNextName) {
  struct Case {
    std::vector<const char*> files;
    const char* found;
  };
  // A name that starts with the typed text wins, then the next name in order: SMI passes over
  // SMALL, and without a SMITH it stops at SMYTHE.
  const Case cases[] = {
      {{"ADAMS.NY3", "SMALL.NY3", "SMITH.NY3", "SMITHERS.NY3", "ZED.NY3"}, "SMITH"},
      {{"ADAMS.NY3", "SMALL.NY3", "SMYTHE.NY3", "ZED.NY3"}, "SMYTHE"},
      {{"ADAMS.NY3", "BAKER.NY3"}, "ADAMS"},  // nothing at or after SMI: stays
  };
  for (const Case& c : cases) {
    for (const auto& entry : std::filesystem::directory_iterator(dir_.host_root()))
      if (entry.path().extension() == ".NY3") std::filesystem::remove(entry.path());
    for (const char* file : c.files) add(file);
    // ADAMS is the first file in each case, so the cache would not notice by itself that the
    // others have changed.
    g_return_directory.stale = 1;
    EXPECT_EQ(show(kListLoad, {'s', 'M', 'i', kKeyEnter}), 0) << c.found;
    EXPECT_EQ(g_return_directory.entries[g_file_list.current].name, std::string(c.found))
        << c.found;
    EXPECT_EQ(screen_text(4, 35, 23), "File Search: [SMI     ]") << c.found;
  }
}

TEST_F(Directory, BackspaceOnAnEmptySearchGoesToTheFirstEntry) {
  for (const char* name : {"ADAMS.NY3", "BAKER.NY3", "CLARK.NY3"}) add(name);
  EXPECT_EQ(show(kListLoad, {kKeyDown, kKeyDown, kKeyBackspace, kKeyEnter}), 0);
  EXPECT_EQ(g_file_list.current, 0);
  EXPECT_EQ(g_file_list.search_position, 0);
  EXPECT_EQ(std::string(g_file_list.search), "        ");
  // The eighth place takes every further character.
  EXPECT_EQ(show(kListLoad, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', kKeyEnter}), 0);
  EXPECT_EQ(std::string(g_file_list.search), "ABCDEFGJ");
}

TEST_F(Directory, PagesOfALongList) {
  for (int n = 0; n < 40; ++n) {
    char name[16];
    // Two digits keep the order by name the same as the order by number.
    std::snprintf(name, sizeof name, "R%02d.NY3", n);
    add(name);
  }
  EXPECT_EQ(show(kListLoad, {kKeyEnd, kKeyEnter}), 0);
  // End makes the last entry the top of its own page, so it stands alone and no PGDN is offered.
  EXPECT_EQ(g_file_list.page_top, 39);
  EXPECT_EQ(name_on_row(0), "R39");
  EXPECT_EQ(name_on_row(1), "");
  EXPECT_EQ(screen_text(22, 11, 4), "PGUP");
  EXPECT_NE(screen_text(22, 17, 4), "PGDN");

  // A page is 16 entries: the tops go 0, 16, 32, and the third PgDn is ignored because 48 is past
  // the last entry.
  EXPECT_EQ(show(kListLoad, {kKeyPgDn, kKeyPgDn, kKeyPgDn, kKeyEnter}), 0);
  EXPECT_EQ(g_file_list.page_top, 32);
  EXPECT_EQ(g_file_list.current, 32);
  // PgDn and Down reach entry 17; PgUp then goes to the top of the previous page, not 16 entries
  // up to 1.
  EXPECT_EQ(show(kListLoad, {kKeyPgDn, kKeyDown, kKeyPgUp, kKeyEnter}), 0);
  EXPECT_EQ(g_file_list.page_top, 0);
  EXPECT_EQ(g_file_list.current, 0);
  EXPECT_EQ(screen_text(22, 17, 4), "PGDN");
  // Down off the page's last row makes that entry the page's top.
  std::vector<KeyCode> keys(16, kKeyDown);
  keys.push_back(kKeyEnter);
  int count = read();
  g_keys.assign(keys.begin(), keys.end());
  EXPECT_EQ(show_file_list(count, directory_, kListLoad, marks_), 0);
  EXPECT_EQ(g_file_list.page_top, 16);
  EXPECT_EQ(name_on_row(0), "R16");
}

TEST_F(Directory, RowsShowNameDateTimeAndDescription) {
  add("SMITH.NY3", 15, 5, 0, "SMITH, JOHN");
  add("JONES.NY3", 2, 30, 0, " ");
  // The backup is empty, so a description shown beside it can only come from SMITH.NY3.
  dir_.write("SMITH.BNY", "");
  set_file_time("SMITH.BNY", 1994, 3, 1, 8, 0, 0);
  EXPECT_EQ(show(kListLoad, {kKeyEsc}), kKeyEsc);
  EXPECT_EQ(screen_text(6, 3, 54), "  JONES     04-02-94  10:30                           ");
  EXPECT_EQ(screen_text(7, 3, 54), "  SMITH     04-15-94  10:05  SMITH, JOHN              ");
  EXPECT_EQ(trimmed(screen_text(3, 14, 64)), data_dir());
  EXPECT_EQ(trimmed(screen_text(4, 3, 30)), "LOAD A TAX RETURN");
  // The highlighted row is drawn in the highlight colour.
  EXPECT_EQ(g_screen.cells[5][4].attr, g_attrs.highlight);
  EXPECT_NE(g_screen.cells[6][4].attr, g_attrs.highlight);

  // The backup list shows the description of the return of the same name.
  ASSERT_EQ(read(".BNY"), 1);
  g_keys.assign({kKeyEsc});
  EXPECT_EQ(show_file_list(1, directory_, kListRestore, marks_), kKeyEsc);
  EXPECT_EQ(trimmed(screen_text(6, 5, 52)), "SMITH     03-01-94  08:00  SMITH, JOHN");
  EXPECT_EQ(screen_text(13, 63, 12), "MARKING KEYS");

  g_settings.show_descriptions = 'N';
  g_return_directory.stale = 1;
  EXPECT_EQ(show(kListLoad, {kKeyEsc}), kKeyEsc);
  EXPECT_EQ(trimmed(screen_text(7, 3, 54)), "  SMITH     04-15-94  10:05");
}

TEST_F(Directory, TheKeyBarFollowsTheMode) {
  add("ADAMS.NY3");
  EXPECT_EQ(show(kListPrint, {kKeyEsc}), kKeyEsc);
  // The key bar counts from 0, so index 2 is F3 and index 8 is F9. F9 loses its label when
  // deleting, where it does nothing.
  EXPECT_EQ(g_ui.key_bar[2], kLabelChgDir);
  EXPECT_EQ(g_ui.key_bar[8], kLabelAll);
  EXPECT_EQ(g_ui.key_bar[9], kLabelReturn);
  EXPECT_EQ(show(kListDelete, {kKeyEsc}), kKeyEsc);
  EXPECT_EQ(g_ui.key_bar[8], kLabelNone);
}

class Choosing : public Directory {
 protected:
  void SetUp() override {
    Directory::SetUp();
    std::filesystem::create_directory(dir_.host("EMPTY"));
    std::filesystem::create_directory(dir_.host("OTHER"));
    // ZED exists only in OTHER, so finding it in the list proves that the directory was changed.
    dir_.write("OTHER/ZED.NY3", "");
  }
  // Keys that change the list's directory with F3 and then Enter.
  void change_to(const std::string& directory) {
    // The keys are added to the queue, so callers clear it first and then append what the new list
    // is to receive.
    g_keys.push_back(kKeyF3);
    type_text(directory);
    g_keys.push_back(kKeyCtrlEnd);
    g_keys.push_back(kKeyEnter);
  }
};

TEST_F(Choosing, ResultsOfThePicker) {
  copy_text(directory_, data_dir().c_str(), kDirectoryWidth);
  // With nothing to list, the picker returns the message code without waiting for a key.
  EXPECT_EQ(choose_files(directory_, ".NY3", kListLoad, marks_), kMsgNoReturnsFound);

  add("ADAMS.NY3");
  add("BAKER.NY3");
  g_keys.assign({kKeyEsc});
  // The picker folds Esc and F10 into one code, where the list itself returns the key.
  EXPECT_EQ(choose_files(directory_, ".NY3", kListLoad, marks_), kMsgLeftByUser);
  g_keys.assign({kKeyF10});
  EXPECT_EQ(choose_files(directory_, ".NY3", kListLoad, marks_), kMsgLeftByUser);
  g_keys.assign({kKeyDown, kKeyEnter});
  EXPECT_EQ(choose_files(directory_, ".NY3", kListLoad, marks_), 0);
  EXPECT_EQ(marks(2), " " + kCheck);
}

TEST_F(Choosing, F3ListsAnotherDirectory) {
  add("ADAMS.NY3");
  copy_text(directory_, data_dir().c_str(), kDirectoryWidth);
  g_keys.clear();
  change_to(data_dir() + "\\OTHER");
  // This Enter goes to the new list and chooses ZED; the one before it only closed the dialog.
  g_keys.push_back(kKeyEnter);
  EXPECT_EQ(choose_files(directory_, ".NY3", kListLoad, marks_), 0);
  EXPECT_EQ(std::string(directory_), data_dir() + "\\OTHER");
  EXPECT_EQ(listed(), std::vector<std::string>{"ZED"});
  EXPECT_EQ(marks(1), kCheck);
}

TEST_F(Choosing, AnEmptyDirectoryFromF3PutsTheOldOneBack) {
  add("ADAMS.NY3");
  copy_text(directory_, data_dir().c_str(), kDirectoryWidth);
  g_keys.clear();
  change_to(data_dir() + "\\EMPTY");
  // The result is 0 although no file was chosen, so a caller has to look at the marks as well. The
  // old directory is put back in the caller's buffer.
  EXPECT_EQ(choose_files(directory_, ".NY3", kListLoad, marks_), 0);
  EXPECT_EQ(std::string(directory_), data_dir());
  EXPECT_EQ(marks(1), " ");
}

TEST_F(Choosing, TheReturnMenuGetsTheChosenName) {
  add("ADAMS.NY3");
  add("BAKER.NY3");
  char name[13] = {};
  type_keys({kKeyDown, kKeyEnter});
  EXPECT_EQ(choose_return_file(name), 0);
  // The name comes back without its extension.
  EXPECT_STREQ(name, "BAKER");
  type_keys({kKeyEsc});
  EXPECT_EQ(choose_return_file(name), kMsgLeftByUser);
}

}  // namespace
}  // namespace files_test
