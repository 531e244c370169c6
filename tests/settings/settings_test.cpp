// The options file: records read over the settings, the attribute set they
// give, the defaults with and without the federal program's options file,
// writing the file back safely, and carrying the work file to a new place.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/program.h"
#include "money/money.h"
#include "platform/console.h"
#include "platform/dosfs.h"
#include "settings/settings.h"
#include "store/forms.h"
#include "store/return_in_memory.h"
#include "support/temp_directory.h"
#include "ui/screen.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps carriage returns and line ends exactly as the test spells them. The stream
// closes on return, so the bytes are in the file before the DOS layer opens it.
void write_host(const fs::path& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary);
  out << contents;
}

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison and not as an error of its own.
std::string read_host(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Cuts first, then fills with blanks, so the result is exactly width characters long whether the
// text was too long or too short.
std::string padded(const std::string& text, size_t width) {
  std::string out = text.substr(0, width);
  out.resize(width, ' ');
  return out;
}

// C: (and A: when asked) are fresh host folders; the program lives in
// C:\PROG. The settings start zeroed, as at a cold start.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = make_temp_directory("zi93-settings-");
    ASSERT_FALSE(root_.empty());
    fs::create_directory(root_ / "PROG");
    map_drive('C', root_.c_str());
    use_program_drive('C', "C:\\PROG");
    // The whole structure is zeroed, gaps between the fields included, which lets tests compare
    // settings with memcmp. Rounding and the temporary directory live outside g_settings and need
    // their own resets below.
    std::memset(&g_settings, 0, sizeof g_settings);
    g_money_settings.rounding = 0;
    g_return.work_file.mode = 0;
    std::memset(g_return.work_file.temp_dir, 0, sizeof g_return.work_file.temp_dir);
    std::memset(&g_attrs, 0, sizeof g_attrs);
    g_settings_notice = kScreenSettingsNotice;
    // The display kind chooses between the colour and the monochrome defaults, so a test that
    // wants the other kind must set it before calling default_settings.
    g_ui.display_kind = 'C';
    g_return.work_file.file = nullptr;
    g_return.work_file.path[0] = '\0';
    reset_console_screen();
  }

  void TearDown() override {
    // The work file is closed while C: is still mapped and its folder still exists; only then are
    // the drives unmapped and the folder deleted.
    if (g_return.work_file.file) dos_close(g_return.work_file.file);
    g_return.work_file.file = nullptr;
    map_drive('C', nullptr);
    map_drive('A', nullptr);
    fs::remove_all(root_);
  }

  void use_program_drive(char letter, const char* directory) {
    // Drives are counted from A as 0, so 'C' gives 2.
    g_program_place.program_drive = letter - 'A';
    std::strcpy(g_program_place.program_directory, directory);
  }

  // Loads an options file with these contents through the DOS layer.
  void load_text(const std::string& contents) {
    // The same file is written under its host path and opened under its DOS path, which works
    // because SetUp mapped C: to root_. Each call replaces TEST.OPT whole, so a test may load
    // several texts in turn.
    write_host(root_ / "PROG" / "TEST.OPT", contents);
    DosFile* file = dos_open("C:\\PROG\\TEST.OPT", "r");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(load_settings(file), 1);
  }

  fs::path root_;
};

// ---- Reading records ------------------------------------------------------

struct ColourCase {
  const char* name;
  // Ten numbers of two characters each, in the order screen background, normal, emphasis, value,
  // message, title, menu background, menu text, menu key, box.
  const char* e_payload;
  AttributeSet expected;  // normal clear emphasis value message title box menu menu_key key_label highlight
};

// An attribute is the background times 16 plus the text colour. With screen background 1 and
// normal 7, normal is 0x17; with menu background 3 and box 15, box is 0x3F. Backgrounds keep only
// their low three bits, so 9 gives 1 and 11 gives 3. The key label turns the value colour round:
// value 14 on background 1 keeps 6 of 14 and gives 0x61. The highlight is the menu key colour on
// black, but 0x70 when the menu background comes to 0.
const ColourCase kColourCases[] = {
    {"colour defaults", "01071507111103001515",
     {0x17, 0x17, 0x1F, 0x17, 0x1B, 0x1B, 0x3F, 0x30, 0x3F, 0x71, 0x0F}},
    {"numbers written right-justified with spaces", " 1 715 7111103 01515",
     {0x17, 0x17, 0x1F, 0x17, 0x1B, 0x1B, 0x3F, 0x30, 0x3F, 0x71, 0x0F}},
    {"screen background 9 counts as 1", "09071507111103001515",
     {0x17, 0x17, 0x1F, 0x17, 0x1B, 0x1B, 0x3F, 0x30, 0x3F, 0x71, 0x0F}},
    {"monochrome numbers, menu background 0", "00071507071500071515",
     {0x07, 0x07, 0x0F, 0x07, 0x07, 0x0F, 0x0F, 0x07, 0x0F, 0x70, 0x70}},
    {"menu background 11 counts as 3, bright value", "01071514111111001215",
     {0x17, 0x17, 0x1F, 0x1E, 0x1B, 0x1B, 0x3F, 0x30, 0x3C, 0x61, 0x0C}},
    {"menu background 8 counts as 0", "01071507111108001515",
     {0x17, 0x17, 0x1F, 0x17, 0x1B, 0x1B, 0x0F, 0x00, 0x0F, 0x71, 0x70}},
    // A short record changes its first places only; the colour defaults hold
    // the rest (value 7, message 11, menu 3/0/15, box 15).
    {"short record", "0314",
     {0x3E, 0x37, 0x3F, 0x37, 0x3B, 0x3B, 0x3F, 0x30, 0x3F, 0x73, 0x0F}},
    {"a number above 15 keeps its colour", "01991507111103001515",
     {0x17, 0x17, 0x1F, 0x17, 0x1B, 0x1B, 0x3F, 0x30, 0x3F, 0x71, 0x0F}},
};

class ColourRecord : public SettingsTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColourRecord, GivesTheAttributeSet) {
  const ColourCase& c = GetParam();
  // The defaults must come first: the record is laid over them, and the short record and the
  // number above 15 expect the default colours to remain in the places they do not change.
  default_settings();
  load_text(std::string("E") + c.e_payload + "\n");
  const AttributeSet& e = c.expected;
  EXPECT_EQ(g_attrs.normal, e.normal);
  EXPECT_EQ(g_attrs.clear, e.clear);
  EXPECT_EQ(g_attrs.emphasis, e.emphasis);
  EXPECT_EQ(g_attrs.value, e.value);
  EXPECT_EQ(g_attrs.message, e.message);
  EXPECT_EQ(g_attrs.title, e.title);
  EXPECT_EQ(g_attrs.box, e.box);
  EXPECT_EQ(g_attrs.menu, e.menu);
  EXPECT_EQ(g_attrs.menu_key, e.menu_key);
  EXPECT_EQ(g_attrs.key_label, e.key_label);
  EXPECT_EQ(g_attrs.highlight, e.highlight);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColourRecord, ::testing::ValuesIn(kColourCases),
                         [](const auto& info) {
                           // googletest accepts only letters, digits and underscores in a
                           // parameter name, so each blank or comma of the case name becomes an
                           // underscore. The cast keeps isalnum from being given a negative value.
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

TEST_F(SettingsTest, AFileWithOnlyADataDirectoryChangesOnlyThatDirectory) {
  default_settings();
  // A byte copy of the settings is the yardstick: after the load, the one expected change is made
  // to the copy too, and the two must then agree in every byte. A record that touched any other
  // setting would show up.
  Settings before;
  std::memcpy(&before, &g_settings, sizeof before);
  const char rounding_before = g_money_settings.rounding;
  const std::string temp_dir_before = g_return.work_file.temp_dir;
  AttributeSet attrs_before = g_attrs;
  // Carriage returns, empty lines and unknown keys are passed over.
  load_text("Zunknown record\r\n\r\nBC:\\ELSEWHERE\r\n");

  EXPECT_STREQ(g_settings.data_dir, "C:\\ELSEWHERE");
  std::strcpy(before.data_dir, "C:\\ELSEWHERE");
  EXPECT_EQ(std::memcmp(&before, &g_settings, sizeof before), 0);
  EXPECT_EQ(g_money_settings.rounding, rounding_before);
  EXPECT_EQ(g_return.work_file.temp_dir, temp_dir_before);
  EXPECT_EQ(std::memcmp(&attrs_before, &g_attrs, sizeof g_attrs), 0);
}

TEST_F(SettingsTest, TextsAreCutToTheirWidthAndFixedFieldsBlankPadded) {
  default_settings();
  // Each record tests one width rule: 40 letters are cut to 30, AB is filled to five places, and
  // -5 is kept both as the text "-5 " and as the number -5. An empty J record gives one blank, not
  // an empty string.
  load_text("U" + std::string(40, 'N') + "\n" "TNY\n" "cAB\n" "H-5\n" "I 12\n" "J\n");
  EXPECT_EQ(std::string(g_settings.preparer_name), std::string(30, 'N'));
  EXPECT_STREQ(g_settings.state, "NY");
  EXPECT_STREQ(g_settings.title_tag, "AB   ");
  EXPECT_STREQ(g_settings.printer.horizontal_offset, "-5 ");
  EXPECT_EQ(g_settings.printer.horizontal_offset_value, -5);
  EXPECT_EQ(g_settings.printer.vertical_offset_value, 12);
  EXPECT_STREQ(g_settings.self_employed, " ");
}

TEST_F(SettingsTest, WorkFileModeFollowsTheDataAndTemporaryDrives) {
  fs::create_directory(root_ / "A");
  map_drive('A', (root_ / "A").c_str());
  struct {
    const char* records;
    int mode;
  } cases[] = {
      {"BC:\\DATA\nCA:\\\n", 2},   // drives differ
      {"Bc:\\DATA\nCC:\\\n", 2},   // same drive, large disk
      {"BQ:\\DATA\nCQ:\\\n", 1},   // same drive whose size is unknown
  };
  // The mode is worked out again at each load. The last case shows it, since it must bring the
  // mode down to 1 after two cases that left it at 2.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.records);
    load_text(c.records);
    EXPECT_EQ(g_return.work_file.mode, c.mode);
  }
}

// ---- Defaults ---------------------------------------------------------------

TEST_F(SettingsTest, DefaultsWithoutFederalOptionsFollowTheProgramDrive) {
  // A: gets a folder of its own because the second case runs the program from there. In that case
  // data and print files go to B: while the temporary files stay on A:, and B: itself is never
  // mapped.
  fs::create_directory(root_ / "A");
  map_drive('A', (root_ / "A").c_str());
  struct {
    char drive;
    const char* program_directory;
    const char* data;
    const char* temp;
    const char* print;
  } cases[] = {
      {'C', "C:\\PROG", "C:\\PROG", "C:\\PROG", "C:\\PROG"},
      {'A', "A:\\", "B:\\", "A:\\", "B:\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program_directory);
    use_program_drive(c.drive, c.program_directory);
    default_settings();
    EXPECT_STREQ(g_settings.data_dir, c.data);
    EXPECT_STREQ(g_return.work_file.temp_dir, c.temp);
    EXPECT_STREQ(g_settings.print_dir, c.print);
    // No federal options file exists in this test, so both federal directories fall back to the
    // program directory.
    EXPECT_STREQ(g_settings.federal_data_dir, c.program_directory);
    EXPECT_STREQ(g_settings.federal_program_dir, c.program_directory);
    EXPECT_EQ(g_return.work_file.mode, 2);  // the host disk is large
  }
  EXPECT_STREQ(g_settings.printer.print_options, "11NN1YNYYNN1YYN1Y");
  EXPECT_STREQ(g_settings.title_tag, "00000");
  EXPECT_EQ(g_settings.sort_order, '2');
  EXPECT_EQ(std::string(g_settings.printer.init_string), std::string(40, ' '));
}

TEST_F(SettingsTest, MonochromeDefaultsKeepABlackClearAttribute) {
  g_ui.display_kind = 'M';
  default_settings();
  // The ten colours stand in the order of the E record. With background 0 the clear attribute is
  // 0x00 here, black on black, whereas the colour display gives 0x07 for the same background.
  const uint8_t expected[kColourCount] = {0, 7, 15, 7, 7, 15, 0, 7, 15, 15};
  EXPECT_EQ(std::memcmp(g_settings.colours, expected, kColourCount), 0);
  EXPECT_EQ(g_attrs.clear, 0x00);
  EXPECT_EQ(g_attrs.normal, 0x07);
}

TEST_F(SettingsTest, FederalOptionsGiveTheFederalDataDirectory) {
  fs::create_directory(root_ / "QUILX93");
  struct {
    char main_mode;
    char expected_mode;
  } cases[] = {{'4', '1'}, {'9', '1'}, {'3', '3'}, {'2', '2'}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.main_mode);
    // The federal file uses the same record keys, but its B record lands in federal_data_dir and
    // not in this module's data_dir. The second character of its D record is the mode under test:
    // 4 and 9 become 1, while 2 and 3 are kept.
    write_host(root_ / "QUILX93" / "FI93.OPT", std::string("BC:\\FEDDATA\nD1") + c.main_mode +
                                                    "NN1YNYYNN1YYN1Y\nUJANE DOE\n");
    default_settings();
    EXPECT_STREQ(g_settings.federal_data_dir, "C:\\FEDDATA");
    EXPECT_STREQ(g_settings.federal_program_dir, "C:\\QUILX93");
    EXPECT_EQ(g_settings.printer.print_options[1], c.expected_mode);
    EXPECT_EQ(std::string(g_settings.preparer_name), padded("JANE DOE", 30));
    // The module's own directories are still the program directory.
    EXPECT_STREQ(g_settings.data_dir, "C:\\PROG");
    EXPECT_STREQ(g_return.work_file.temp_dir, "C:\\PROG");
  }
}

// ---- Writing the file -------------------------------------------------------

void fill_every_setting() {
  // Fixed-width texts are stored here already filled with blanks, because loading fills them and
  // the round trip compares whole structures byte for byte. A field left short here would differ
  // after reading back.
  Settings& s = g_settings;
  std::strcpy(s.federal_data_dir, "C:\\FED");
  std::strcpy(s.data_dir, "C:\\DATA");
  std::strcpy(g_return.work_file.temp_dir, "D:\\WORK");
  std::strcpy(s.print_dir, "C:\\PRINT");
  std::strcpy(s.federal_program_dir, "C:\\QX");
  std::strcpy(s.title_tag, "AB-12");
  const uint8_t colours[kColourCount] = {2, 14, 15, 3, 12, 10, 11, 0, 13, 9};
  std::memcpy(s.colours, colours, kColourCount);
  g_money_settings.rounding = 'Y';
  s.sort_order = '3';
  s.show_descriptions = 'N';
  s.auto_advance = 'N';
  std::strcpy(s.self_employed, "X");
  std::strcpy(s.preparer_name, padded("PAT PREPARER", 30).c_str());
  std::strcpy(s.firm_name, padded("FIRM & SONS", 30).c_str());
  std::strcpy(s.address, padded("1 MAIN ST", 30).c_str());
  std::strcpy(s.city, padded("ALBANY", 20).c_str());
  std::strcpy(s.state, "NY");
  std::strcpy(s.zip, padded("12207-0001", 10).c_str());
  std::strcpy(s.ein, "12-3456789 ");
  std::strcpy(s.preparer_ssn, "123-45-6789");
  std::strcpy(s.phone, "518-555-0100");
  std::strcpy(s.preparer_extra, "P12345");
  PrinterSettings& p = s.printer;
  std::strcpy(p.print_options, "24YN3YYYYYN9NNN1N");
  std::strcpy(p.init_string, padded("\\27E \\27(s10H", 40).c_str());
  std::strcpy(p.horizontal_offset, "-5 ");
  std::strcpy(p.vertical_offset, " 12");
  // The offsets are held twice, as text and as number, and loading derives the number from the
  // text. The two must agree here or the comparison after reading back fails.
  p.horizontal_offset_value = -5;
  p.vertical_offset_value = 12;
  p.printer_kind = '5';
  p.printer_port = '3';
  p.code_mode = 'M';
  // Rows step by 23 and hold five cells, so no two cells share a value and a misplaced code shows.
  // The largest would be 10 * 23 + 4 = 234; the first and last cells are then set to 255 and 0 to
  // cover both ends of a byte.
  for (int row = 0; row < 11; ++row)
    for (int cell = 0; cell < 5; ++cell) p.control_codes[row][cell] = static_cast<int16_t>(row * 23 + cell);
  p.control_codes[0][0] = 255;
  p.control_codes[10][4] = 0;
}

TEST_F(SettingsTest, SavedFileHoldsEveryRecordInOrderAndReadsBackTheSame) {
  write_host(root_ / "PROG" / "ZI93.OPT", "BC:\\OLD\nc99999\n");  // replaced whole
  fill_every_setting();
  g_ui.saved_cursor_start = 6;
  g_ui.saved_cursor_end = 7;
  hide_cursor();
  Settings saved;
  // The copy is taken before saving, so it would also reveal a save that altered the settings in
  // memory.
  std::memcpy(&saved, &g_settings, sizeof saved);
  ASSERT_EQ(save_settings(), 1);
  // Writing the file leaves the screen alone: the callers, which leave the
  // program for the federal program or for good, put the cursor back.
  EXPECT_EQ(g_screen.cursor_start, kCursorHidden);

  std::string text = read_host(root_ / "PROG" / "ZI93.OPT");
  std::string keys;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // Collecting the first character of each line gives the record order as one string, so a
    // missing, doubled or misplaced record fails in a single comparison.
    keys += line.substr(0, 1);
    if (line[0] == 'V') {
      EXPECT_EQ(line.size(), 167u);
    }
    if (line[0] == 'E') {
      // One key and ten numbers of two places make 21 characters; a colour written without its
      // leading blank would shorten the line.
      EXPECT_EQ(line.size(), 21u);
    }
  }
  EXPECT_EQ(keys, "ABbCcDEFGHIJKLMNOPQRSTUVx");
  EXPECT_EQ(leftover_temporaries((root_ / "PROG").string()), 0);

  // Everything is wiped before reading back, so a setting the file lost stays zero and cannot pass
  // on its old value. Rounding and the temporary directory are outside g_settings and are wiped
  // separately.
  std::memset(&g_settings, 0, sizeof g_settings);
  g_money_settings.rounding = 0;
  std::memset(g_return.work_file.temp_dir, 0, sizeof g_return.work_file.temp_dir);
  DosFile* file = dos_open("C:\\PROG\\ZI93.OPT", "r");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(load_settings(file), 1);
  EXPECT_EQ(std::memcmp(&saved, &g_settings, sizeof saved), 0);
  EXPECT_EQ(g_money_settings.rounding, 'Y');
  EXPECT_STREQ(g_return.work_file.temp_dir, "D:\\WORK");
}

enum class SaveFault { TemporaryBlocked, WriteFails };

class FailedSave : public SettingsTest, public ::testing::WithParamInterface<SaveFault> {};

// Both faults must give the same outcome: save_settings returns 0 and the earlier file is
// unchanged byte for byte.
TEST_P(FailedSave, LeavesThePreviousFileWhole) {
  const std::string previous = "BC:\\OLD\nc12345\n";
  write_host(root_ / "PROG" / "ZI93.OPT", previous);
  fill_every_setting();

  int result;
  if (GetParam() == SaveFault::TemporaryBlocked) {
    // The disk takes no change: the temporary cannot be created.
    g_dos_changes_left = 0;
    result = save_settings();
    g_dos_changes_left = -1;
  } else {
    // Writes past the first 40 bytes of any file fail, as on a full disk.
    struct rlimit old_limit;
    getrlimit(RLIMIT_FSIZE, &old_limit);
    // By default SIGXFSZ ends the process when a write passes the file size limit. With the signal
    // ignored the write fails with an error instead, which is the failure save_settings has to
    // notice. The saved file is sure to pass 40 bytes, as its V line alone has 167.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = old_limit;
    limit.rlim_cur = 40;
    setrlimit(RLIMIT_FSIZE, &limit);
    result = save_settings();
    // The limit holds for the whole process, so it is lifted before any check runs; otherwise the
    // test's own output to a file could fail too. Only the soft limit was lowered, so it may be
    // raised again.
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(leftover_temporaries((root_ / "PROG").string()), 0);
  }
  EXPECT_EQ(result, 0);
  EXPECT_EQ(read_host(root_ / "PROG" / "ZI93.OPT"), previous);
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedSave,
                         ::testing::Values(SaveFault::TemporaryBlocked, SaveFault::WriteFails),
                         [](const auto& info) {
                           return std::string(info.param == SaveFault::TemporaryBlocked
                                                  ? "TemporaryFileCannotBeCreated"
                                                  : "WriteFails");
                         });

// A link planted at the settings file is replaced by the new file; what it
// points at is never written.
TEST_F(SettingsTest, ALinkAtTheSettingsFileIsReplacedNotWrittenThrough) {
  // The link is made with host calls, so the save meets it as something already standing under its
  // file name. Writing through it would change victim, while replacing it leaves victim alone and
  // puts a plain file in its place.
  write_host(root_ / "victim", "not yours");
  fs::create_symlink(root_ / "victim", root_ / "PROG" / "ZI93.OPT");
  fill_every_setting();
  ASSERT_EQ(save_settings(), 1);
  EXPECT_EQ(read_host(root_ / "victim"), "not yours");
  EXPECT_FALSE(fs::is_symlink(root_ / "PROG" / "ZI93.OPT"));
  EXPECT_EQ(read_host(root_ / "PROG" / "ZI93.OPT").substr(0, 1), "A");
}

// A save killed before each of its file operations in turn (in a child
// process, through the platform's kill hook) leaves the old file or the new
// one whole, never neither.
TEST_F(SettingsTest, ASaveKilledAtAnyFileOperationLeavesAWholeFile) {
  const std::string previous = "BC:\\OLD\nc12345\n";
  fill_every_setting();
  write_host(root_ / "PROG" / "ZI93.OPT", previous);
  // One undisturbed save supplies the exact bytes of the new file, against which each killed save
  // is judged.
  ASSERT_EQ(save_settings(), 1);
  const std::string saved = read_host(root_ / "PROG" / "ZI93.OPT");
  int operations = 0;
  for (;; ++operations) {
    // The cap ends the test if the save never gets to finish, instead of looping for ever.
    ASSERT_LT(operations, 100);
    // The old file is put back each round, since a round killed late may already have left the new
    // one there.
    write_host(root_ / "PROG" / "ZI93.OPT", previous);
    // The child inherits the filled settings and the drive map, so it can save at once, and only
    // the child dies. It leaves through _exit so that the parent's test state is not torn down and
    // its buffered output is not written twice.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      g_dos_kill_after = operations;
      _exit(save_settings() == 1 ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    std::string now = read_host(root_ / "PROG" / "ZI93.OPT");
    EXPECT_TRUE(now == previous || now == saved) << operations;
    // A normal exit means the save finished before the kill count was reached. Every kill point
    // has then been tried, the new file must be in place, and the loop ends.
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      EXPECT_EQ(now, saved);
      break;
    }
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << operations;
  }
  // Guards against a kill hook that does nothing: the first round would then finish, and the test
  // would pass without a single kill.
  EXPECT_GT(operations, 3);
}

// ---- Moving the work file ---------------------------------------------------

// More than one copy buffer's worth, with a pattern that shows misplaced bytes.
std::string work_file_bytes() {
  std::string bytes(10000, '\0');
  // The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, but byte 256
  // is 1792 + 1, which leaves 1. A block copied to the wrong multiple of 256 therefore shows.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

std::string read_dos_file(DosFile* file) {
  std::string bytes;
  char buffer[1024];
  // The handle may stand anywhere after a move, so reading starts from the beginning. A failed
  // seek gives an empty string, which fails the caller's comparison.
  if (!dos_seek(file, 0, SEEK_SET)) return bytes;
  for (int got; (got = dos_read(file, buffer, sizeof buffer)) > 0;) bytes.append(buffer, got);
  return bytes;
}

class MoveWorkFile : public SettingsTest, public ::testing::WithParamInterface<int> {
 protected:
  // Work file mode 2 keeps the work file open; mode 1 closes it between uses.
  void start_work_file() {
    g_return.work_file.mode = GetParam();
    write_host(root_ / "PROG" / "TEMP!.S93", work_file_bytes());
    std::strcpy(g_return.work_file.path, "C:\\PROG\\TEMP!.S93");
    // In mode 1 the handle stays null, as SetUp left it, so the move has to open the old file by
    // its path.
    if (GetParam() == 2) g_return.work_file.file = dos_open(g_return.work_file.path, "r+b");
  }
};

TEST_P(MoveWorkFile, CarriesTheBytesAndDeletesTheOldFile) {
  fs::create_directory(root_ / "WORK");
  start_work_file();
  // Only temp_dir changes; the path still names the old place. That difference is what
  // move_work_file acts on, and on success it brings the path up to date.
  std::strcpy(g_return.work_file.temp_dir, "C:\\WORK");
  ASSERT_EQ(move_work_file(), 0);
  EXPECT_STREQ(g_return.work_file.path, "C:\\WORK\\TEMP!.S93");
  EXPECT_FALSE(fs::exists(root_ / "PROG" / "TEMP!.S93"));
  ASSERT_NE(g_return.work_file.file, nullptr);
  EXPECT_EQ(read_dos_file(g_return.work_file.file), work_file_bytes());
}

TEST_P(MoveWorkFile, KeepsTheOldFileWhenTheNewOneCannotBeMade) {
  start_work_file();
  std::strcpy(g_return.work_file.temp_dir, "C:\\NOWHERE");
  // The result is a message number for the caller to show, with 0 meaning success. On failure the
  // path, the bytes and the open or closed state must all be as before.
  EXPECT_EQ(move_work_file(), kMsgTempStorage);
  EXPECT_STREQ(g_return.work_file.path, "C:\\PROG\\TEMP!.S93");
  EXPECT_EQ(read_host(root_ / "PROG" / "TEMP!.S93"), work_file_bytes());
  if (GetParam() == 2) {
    ASSERT_NE(g_return.work_file.file, nullptr);
    EXPECT_EQ(read_dos_file(g_return.work_file.file), work_file_bytes());
  } else {
    EXPECT_EQ(g_return.work_file.file, nullptr);
  }
}

TEST_P(MoveWorkFile, TheSameDirectoryUnderAnotherSpellingKeepsTheContents) {
  start_work_file();
  // Both spellings reach the file that is already the work file. Creating the new file there would
  // empty the old one before it was copied, so the contents must come through both rounds.
  for (const char* directory : {"C:\\PROG", "c:\\prog"}) {
    SCOPED_TRACE(directory);
    std::strcpy(g_return.work_file.temp_dir, directory);
    EXPECT_EQ(move_work_file(), 0);
    EXPECT_EQ(read_host(root_ / "PROG" / "TEMP!.S93"), work_file_bytes());
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, MoveWorkFile, ::testing::Values(1, 2), [](const auto& info) {
  return std::string(info.param == 1 ? "ClosedBetweenUses" : "KeptOpen");
});

}  // namespace
