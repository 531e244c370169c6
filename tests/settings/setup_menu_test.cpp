// The setup menu: the colour screen's texts, the fields of the shipped setup
// screens against the settings behind them, the work after the general
// screen, and the four screens driven through the whole program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "files/return_identity.h"
#include "money/money.h"
#include "platform/dosfs.h"
#include "settings/settings.h"
#include "screens/setup_menu.h"
#include "store/catalog.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/return_in_memory.h"
#include "support/scenario.h"
#include "support/temp_directory.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace {

namespace fs = std::filesystem;

std::string read_host(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_host(const fs::path& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary);
  out << contents;
}

std::string dos_name(const std::string& host_path) {
  // Works only while a mapped drive covers the host path; a path with no DOS form gives an empty
  // string.
  char dos[kDosPathMax];
  if (!host_to_dos_path(host_path.c_str(), dos, sizeof dos)) return "";
  return dos;
}

std::string padded(const std::string& text, size_t width) {
  std::string out = text.substr(0, width);
  out.resize(width, ' ');
  return out;
}

// The records of a settings file by key (the first of each).
std::map<char, std::string> records_of(const std::string& text) {
  std::map<char, std::string> records;
  std::istringstream lines(text);
  std::string line;
  // The first character is the key and the rest the payload; later lines with the same key are
  // ignored. Callers look up with [], so a missing record reads as an empty string and fails its
  // comparison.
  while (std::getline(lines, line))
    if (!line.empty() && !records.count(line[0])) records[line[0]] = line.substr(1);
  return records;
}

// ---- Colour numbers as the colour screen shows them -------------------------

TEST(ColourText, ReadsDigitsBetweenBlanksAndRefusesTheRest) {
  // Blanks and underscores both count as empty places, so "_9" is 9 and a field with no digits is
  // 0. Anything else that is not a number from 0 to 15 gives -1, the sign included.
  struct Case {
    const char* text;
    int number;
  } const kCases[] = {
      {"07", 7}, {"15", 15}, {"7 ", 7}, {" 7", 7}, {"_9", 9}, {"  ", 0}, {"__", 0}, {"00", 0},
      {"16", -1}, {"99", -1}, {"1a", -1}, {"-1", -1},
  };
  for (const Case& c : kCases) EXPECT_EQ(colour_number(c.text), c.number) << '"' << c.text << '"';
}

TEST(ColourText, WritesTwoDigitsThatReadBack) {
  // All sixteen colours go out and back. The buffer holds two digits and the ending zero, which is
  // the least colour_text needs.
  for (int number = 0; number <= 15; ++number) {
    char text[3];
    colour_text(number, text);
    EXPECT_EQ(std::strlen(text), 2u);
    EXPECT_EQ(colour_number(text), number);
  }
  char text[3];
  colour_text(7, text);
  EXPECT_STREQ(text, "07");
}

TEST(ColourText, TheScreenKeepsTheBoxBesideTheTexts) {
  // The screen's order is not that of the E record: the box is the seventh field here but the last
  // number in the record. A field number past the end gives -1.
  const int kExpected[kColourCount] = {
      kColourScreenBackground, kColourNormal, kColourEmphasis, kColourValue,    kColourMessage,
      kColourTitle,            kColourBox,    kColourMenuBackground, kColourMenuText, kColourMenuKey};
  for (int field = 0; field < kColourCount; ++field) EXPECT_EQ(colour_of_field(field), kExpected[field]) << field;
  EXPECT_EQ(colour_of_field(kColourCount), -1);
}

// ---- The shipped setup screens and the settings behind them -----------------

// C: is a fresh host folder holding the shipped NYSCRN3.S93, read as the
// menu form.
class SetupScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = make_temp_directory("zi93-setup-");
    ASSERT_FALSE(root_.empty());
    map_drive('C', root_.c_str());
    std::memset(&g_settings, 0, sizeof g_settings);
    g_money_settings.rounding = 0;
    g_return.work_file.mode = 0;
    std::memset(g_return.work_file.temp_dir, 0, sizeof g_return.work_file.temp_dir);
    // The handle is dropped without being closed, because TearDown has already closed the one an
    // earlier test left open.
    g_return.work_file.file = nullptr;
    g_return.work_file.path[0] = '\0';
  }

  void TearDown() override {
    if (g_return.work_file.file) dos_close(g_return.work_file.file);
    g_return.work_file.file = nullptr;
    map_drive('C', nullptr);
    fs::remove_all(root_);
  }

  void load_setup_screens() {
    // The definition is copied into the test folder because read_definition takes a DOS path, and
    // C: reaches only that folder.
    fs::copy_file(fs::path(ZI93_PROGRAM_DIR) / "NYSCRN3.S93", root_ / "NYSCRN3.S93");
    ASSERT_EQ(read_definition(kMenuForm, "C:\\NYSCRN3.S93"), 1);
  }

  int line_count(int page) const {
    const FormEntry& menu = g_return.catalog[kMenuForm];
    // A page's lines run from its own first line up to the first line of the next page, so page +
    // 1 must have an entry as well.
    return menu.page_first_line[page + 1] - menu.page_first_line[page];
  }

  fs::path root_;
};

TEST_F(SetupScreens, EveryFieldHoldsItsSetting) {
  load_setup_screens();
  Settings& s = g_settings;
  // A text slot's size is the whole array, ending zero included; a one-character slot has size 1
  // and no ending zero. The size is what decides whether a field fits its setting.
  auto text = [](char* t, int size) { return SettingSlot{reinterpret_cast<uint8_t*>(t), size, 'T'}; };
  auto one = [](char* c) { return SettingSlot{reinterpret_cast<uint8_t*>(c), 1, 'C'}; };
  // The settings hold colours as numbers, but the screen edits them as text, so each colour needs
  // a buffer of two digits and an ending zero.
  char colours[kColourCount][3] = {};
  // Slots are matched to the page's lines by position, so each table must follow the order of the
  // fields on the shipped screen. Swapping two entries would make a field edit the wrong setting.
  const SettingSlot general[] = {text(s.data_dir, sizeof s.data_dir),
                                 text(s.federal_data_dir, sizeof s.federal_data_dir),
                                 text(g_return.work_file.temp_dir, sizeof g_return.work_file.temp_dir),
                                 one(&g_money_settings.rounding),
                                 one(&s.auto_advance),
                                 one(&s.show_descriptions),
                                 one(&s.sort_order)};
  SettingSlot colour[kColourCount];
  for (int i = 0; i < kColourCount; ++i) colour[i] = text(colours[i], 3);
  const SettingSlot preparer[] = {one(&s.self_employed[0]),
                                  text(s.firm_name, sizeof s.firm_name),
                                  text(s.preparer_name, sizeof s.preparer_name),
                                  text(s.address, sizeof s.address),
                                  text(s.city, sizeof s.city),
                                  text(s.state, sizeof s.state),
                                  text(s.zip, sizeof s.zip),
                                  text(s.ein, sizeof s.ein),
                                  text(s.preparer_ssn, sizeof s.preparer_ssn),
                                  text(s.phone, sizeof s.phone),
                                  text(s.preparer_extra, sizeof s.preparer_extra)};
  const SettingSlot link[] = {text(s.federal_program_dir, sizeof s.federal_program_dir)};
  const SettingSlot title[] = {text(s.title_tag, sizeof s.title_tag)};
  struct Page {
    int page;
    const SettingSlot* slots;
    int count;
  } const kPages[] = {{3, general, 7}, {4, colour, kColourCount}, {5, preparer, 11}, {7, link, 1}, {11, title, 1}};
  for (const Page& p : kPages) {
    // Counting the lines first shows that no field is left without a setting; the call after it
    // shows that every slot was accepted by its line.
    EXPECT_EQ(line_count(p.page), p.count) << "page " << p.page;
    EXPECT_EQ(point_page_lines(p.page, p.slots, p.count), p.count) << "page " << p.page;
  }
  // The directories are checked as directories; the sort order and colour
  // numbers are found by their place on their pages.
  const int general_first = g_return.catalog[kMenuForm].page_first_line[3];
  for (int n = 0; n < 3; ++n) EXPECT_STREQ(g_return.menu_tables.lines[general_first + n].label, "DIR");
  EXPECT_STREQ(g_return.menu_tables.lines[g_return.catalog[kMenuForm].page_first_line[7]].label, "DIR");
  // The line holds the address of the setting itself, not of a copy, so typing in the field
  // changes the setting directly. Sort order is slot 6, hence the seventh line.
  EXPECT_EQ(g_return.menu_tables.lines[general_first + 6].value, reinterpret_cast<uint8_t*>(&s.sort_order));
}

TEST_F(SetupScreens, TextsArePaddedToTheirFieldAndAFieldTooWideGetsNoSetting) {
  load_setup_screens();
  std::strcpy(g_settings.federal_program_dir, "C:\\QUILX93");
  SettingSlot link = {reinterpret_cast<uint8_t*>(g_settings.federal_program_dir),
                      static_cast<int>(sizeof g_settings.federal_program_dir), 'T'};
  ASSERT_EQ(point_page_lines(7, &link, 1), 1);
  const LineRecord& line = g_return.menu_tables.lines[g_return.catalog[kMenuForm].page_first_line[7]];
  // Filling with blanks happens in the setting's own memory, up to the width of the field, which
  // is why the setting changes although nothing was typed.
  EXPECT_EQ(std::string(g_settings.federal_program_dir), padded("C:\\QUILX93", line.width));

  char small[4] = "ABC";
  // Four bytes leave room for three characters, fewer than the title field is wide. Padding or
  // typing to the full width would run past the array, so the slot is refused and counted as 0.
  SettingSlot too_small = {reinterpret_cast<uint8_t*>(small), sizeof small, 'T'};
  EXPECT_EQ(point_page_lines(11, &too_small, 1), 0);
  const LineRecord& title = g_return.menu_tables.lines[g_return.catalog[kMenuForm].page_first_line[11]];
  EXPECT_NE(title.value, reinterpret_cast<uint8_t*>(small));
  // The refused line still gets a valid, empty value of its own, so showing the page has something
  // to read and typing there cannot reach the small array.
  ASSERT_NE(title.value, nullptr);
  EXPECT_EQ(title.value[0], 0);
  EXPECT_STREQ(small, "ABC");
}

// ---- After the general screen ----------------------------------------------

TEST_F(SetupScreens, DirectoriesAreTidiedAndTheListIsReadAgain) {
  fs::create_directory(root_ / "WORK");
  std::strcpy(g_settings.data_dir, "c:\\data    ");
  std::strcpy(g_settings.federal_data_dir, "c:\\fed");
  std::strcpy(g_return.work_file.temp_dir, "c:\\work   ");
  g_return_directory.stale = 0;
  // The argument is the temporary directory as it was before the screen. The new one comes to the
  // same C:\WORK once its blanks are cut and its letters raised, so this call has nothing to move.
  apply_general_settings("C:\\WORK");
  EXPECT_STREQ(g_settings.data_dir, "C:\\DATA");
  EXPECT_STREQ(g_settings.federal_data_dir, "C:\\FED");
  EXPECT_STREQ(g_return.work_file.temp_dir, "C:\\WORK");
  // The data directory may have changed, so the list of returns is marked to be read again.
  EXPECT_EQ(g_return_directory.stale, 1);
  EXPECT_EQ(g_return.work_file.mode, 2);
}

// The move reports its failure and the screen shows it; the old file stays
// the work file.
TEST_F(SetupScreens, AWorkFileThatCannotBeMovedIsToldAndStaysWhereItWas) {
  fs::create_directory(root_ / "OLD");
  std::strcpy(g_settings.data_dir, "C:\\");
  // The new directory does not exist, so the move cannot create its file there. The old directory
  // is handed to apply_general_settings below.
  std::strcpy(g_return.work_file.temp_dir, "C:\\NOWHERE");
  std::strcpy(g_return.work_file.path, "C:\\OLD\\TEMP!.S93");
  g_return.work_file.file = dos_open(g_return.work_file.path, "w+b");
  ASSERT_NE(g_return.work_file.file, nullptr);
  g_ui.message_pending = 0;

  apply_general_settings("C:\\OLD");

  EXPECT_STREQ(g_return.work_file.path, "C:\\OLD\\TEMP!.S93");
  EXPECT_TRUE(fs::exists(root_ / "OLD" / "TEMP!.S93"));
  EXPECT_EQ(g_ui.message_pending, 1);
  // The first character of a message entry is not part of the shown text, so the comparison starts
  // one further on. The message stands on row 24 from column 3.
  const std::string shown = message_entry(kMsgTempStorage) + 1;
  std::string row;
  for (int c = 0; c < static_cast<int>(shown.size()); ++c)
    row += static_cast<char>(read_char_at(24, 3 + c));
  EXPECT_EQ(row, shown);
}

TEST_F(SetupScreens, AChangedTemporaryDirectoryTakesTheOpenWorkFileAlong) {
  fs::create_directory(root_ / "OLD");
  fs::create_directory(root_ / "NEW");
  // The length 15 is given because the text holds a zero byte: 12 letters and blanks, then the
  // bytes 0, 1 and 2. Without it the string would stop after the letters and the copy of binary
  // bytes would go untested.
  const std::string contents = std::string("copy records\0\1\2", 15) + std::string(3000, 'x');
  std::strcpy(g_settings.data_dir, "C:\\");
  std::strcpy(g_return.work_file.temp_dir, "C:\\NEW");
  std::strcpy(g_return.work_file.path, "C:\\OLD\\TEMP!.S93");
  g_return.work_file.file = dos_open(g_return.work_file.path, "w+b");
  ASSERT_NE(g_return.work_file.file, nullptr);
  // The handle is left standing at the end of the file, so the move must go back to the start
  // itself to copy everything.
  ASSERT_EQ(dos_write(g_return.work_file.file, contents.data(), static_cast<int>(contents.size())),
            static_cast<int>(contents.size()));

  apply_general_settings("C:\\OLD");

  EXPECT_STREQ(g_return.work_file.path, "C:\\NEW\\TEMP!.S93");
  EXPECT_FALSE(fs::exists(root_ / "OLD" / "TEMP!.S93"));
  // The file is read from the host while the program still holds it open, so the copied bytes must
  // already have been handed to the host.
  EXPECT_EQ(read_host(root_ / "NEW" / "TEMP!.S93"), contents);
  // Mode 2 keeps the work file open for update at its new place.
  ASSERT_EQ(g_return.work_file.mode, 2);
  ASSERT_NE(g_return.work_file.file, nullptr);
  ASSERT_EQ(dos_seek(g_return.work_file.file, 0, SEEK_SET), 1);
  std::string back(contents.size(), '\0');
  EXPECT_EQ(dos_read(g_return.work_file.file, back.data(), static_cast<int>(back.size())),
            static_cast<int>(back.size()));
  EXPECT_EQ(back, contents);
  // Writing after reading shows that the file was opened for both at its new place, and not only
  // for reading.
  EXPECT_EQ(dos_write(g_return.work_file.file, "more", 4), 4);
}

TEST_F(SetupScreens, AnUnchangedTemporaryDirectoryLeavesTheWorkFileInPlace) {
  fs::create_directory(root_ / "WORK");
  std::strcpy(g_settings.data_dir, "C:\\");
  // The spelling differs from the old directory in case and trailing blanks only. It must count as
  // unchanged once tidied, or the work file would be copied onto itself.
  std::strcpy(g_return.work_file.temp_dir, "c:\\work  ");
  std::strcpy(g_return.work_file.path, "C:\\WORK\\TEMP!.S93");
  write_host(root_ / "WORK" / "TEMP!.S93", "abc");
  apply_general_settings("C:\\WORK");
  EXPECT_STREQ(g_return.work_file.path, "C:\\WORK\\TEMP!.S93");
  EXPECT_EQ(read_host(root_ / "WORK" / "TEMP!.S93"), "abc");
  EXPECT_EQ(g_return.work_file.file, nullptr);  // it was closed, and stays so
}

// ---- The screens through the whole program ----------------------------------

// The program runs with C: as the host's root, as dos_name reads it here.
class SetupMenuScenario : public ::testing::Test {
 protected:
  // With C: at the host's root, any absolute host path has a DOS form, which lets the tests type
  // the folders' real places into the screens.
  void SetUp() override { map_drive('C', "/"); }
  void TearDown() override { map_drive('C', nullptr); }
  // Makes the folder under the program directory and returns its DOS name, ready to be typed as
  // keys or compared with a saved record.
  std::string sub(const std::string& name) const {
    fs::create_directory(dir_.file(name));
    return dos_name(dir_.file(name));
  }
  // Each test has one program directory of its own. Running the program twice in it is what makes
  // a restart: the second run finds the options file the first one wrote.
  ProgramDirectory dir_;
};

TEST_F(SetupMenuScenario, TheFourScreensKeepTheirValuesAcrossARestart) {
  const std::string data = sub("DATA");
  const std::string federal = sub("FED");
  const std::string work = sub("WORK");
  std::string lower_data = data;
  // The directory is typed in small letters while the saved record is compared with the original
  // name, so the program has to raise the letters itself.
  for (char& c : lower_data) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // In the colour part the first Enter passes the background, 14 goes into the normal colour, and
  // five Enters lead past emphasis, value, message and title to the box, which gets 12. In the
  // preparer part the five Enters after JANE DOE lead past address, city, state and zip to the
  // employer number.
  const std::string keys =
      "41<C-End>" + lower_data + "<Enter><C-End>" + federal + "<Enter><C-End>" + work + "<Enter>" +
      // Rounding and auto-advance move on by themselves while auto-advance
      // is still on.
      "YNN<Enter>4<Esc>" +
      "2<Enter>14<Enter><Enter><Enter><Enter><Enter>12<Esc>" +
      "3X<Enter>ACME TAX<Enter>JANE DOE<Enter><Enter><Enter><Enter><Enter>123456789<Enter>"
      "987654321<Esc>" +
      "4ABCDE<Enter>Qq";
  ScenarioResult first = run_scenario(dir_, keys);
  ASSERT_EQ(first.ending, "exit") << first.output;

  std::map<char, std::string> saved = records_of(dir_.read_file("ZI93.OPT"));
  EXPECT_EQ(saved['B'], data);
  EXPECT_EQ(saved['A'], federal);
  EXPECT_EQ(saved['C'], work);
  // The record holds rounding first and the sort order second, although the screen asks for the
  // sort order last.
  EXPECT_EQ(saved['F'], "Y4NN");
  // Colour numbers are written right-justified in their two places.
  EXPECT_EQ(saved['E'], " 11415 71111 3 01512");
  EXPECT_EQ(saved['J'], "X");
  EXPECT_EQ(saved['L'], padded("ACME TAX", 30));
  EXPECT_EQ(saved['U'], padded("JANE DOE", 30));
  // Only digits were typed; the hyphens are added by the program. The employer number has ten
  // characters and is filled to the eleven of its field, which the social security number fills by
  // itself.
  EXPECT_EQ(saved['P'], padded("12-3456789", 11));
  EXPECT_EQ(saved['K'], "987-65-4321");
  EXPECT_EQ(saved['c'], "ABCDE");

  // The second run types no values, so whatever its screens show must have come from the options
  // file. Each dump is taken before Esc leaves the screen.
  ScenarioResult second = run_scenario(dir_, "41<dump><Esc>2<dump><Esc>3<dump><Esc>4<dump>");
  ASSERT_GE(second.dumps.size(), 4u) << second.output;
  const ScreenDump& general = second.dumps[0];
  EXPECT_EQ(general.text(8, 9, static_cast<int>(data.size())), data);
  EXPECT_EQ(general.text(10, 9, static_cast<int>(federal.size())), federal);
  EXPECT_EQ(general.text(12, 9, static_cast<int>(work.size())), work);
  EXPECT_EQ(general.text(14, 55, 1) + general.text(15, 55, 1) + general.text(16, 55, 1) + general.text(17, 55, 1),
            "YNN4");
  const ScreenDump& colours = second.dumps[1];
  // The colour fields stand one to a row from row 7, so row 13 is the seventh field, the box, and
  // row 16 the last, the menu key.
  EXPECT_EQ(colours.text(7, 31, 2), "01");
  EXPECT_EQ(colours.text(8, 31, 2), "14");
  EXPECT_EQ(colours.text(13, 31, 2), "12");
  EXPECT_EQ(colours.text(16, 31, 2), "15");
  const ScreenDump& preparer = second.dumps[2];
  EXPECT_EQ(preparer.text(7, 34, 1), "X");
  EXPECT_EQ(preparer.text(8, 34, 8), "ACME TAX");
  EXPECT_EQ(preparer.text(13, 34, 10), "12-3456789");
  EXPECT_EQ(preparer.text(14, 34, 11), "987-65-4321");
  const ScreenDump& title = second.dumps[3];
  // The tag shows in two places: beside the program's name in the top row and in its own field.
  EXPECT_EQ(title.text(1, 1, 10), "ZI93 ABCDE");
  EXPECT_TRUE(title.contains("Title tag  ABCDE"));
}

TEST_F(SetupMenuScenario, RefusedEntriesShowTheirMessageAndKeepTheCursor) {
  // The row is where the cursor must still stand after the refusal. For the sort order, six Enters
  // lead from row 8 over rows 10, 12, 14, 15 and 16 to row 17.
  struct Case {
    const char* name;
    const char* keys;
    const char* message;
    int row;
  } const kCases[] = {
      {"missing directory", "41<C-End>C:\\NO\\SUCH\\PLACE<Enter>", "Drive and/or path invalid.", 8},
      {"no drive letter", "41<Enter><C-End>9:\\<Enter>", "Drive and/or path invalid.", 10},
      {"sort order 5", "41<Enter><Enter><Enter><Enter><Enter><Enter>5", "Invalid value", 17},
      {"colour 16", "42<Enter>16", "Invalid value", 8},
      {"colour with a letter", "42<Enter><Enter>1x", "Invalid value", 9},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Every case starts from a fresh program directory, so no settings or files from one refusal
    // reach the next.
    ProgramDirectory dir;
    ScenarioResult r = run_scenario(dir, std::string(c.keys) + "<dump>");
    ASSERT_FALSE(r.dumps.empty()) << r.output;
    const ScreenDump& screen = r.dumps[0];
    EXPECT_EQ(screen.text(24, 3, static_cast<int>(std::strlen(c.message))), c.message);
    EXPECT_EQ(screen.cursor_row, c.row);
    EXPECT_TRUE(screen.cursor_on);
  }
}

TEST_F(SetupMenuScenario, AShortDirectoryBecomesItsDrivesRoot) {
  ScenarioResult r = run_scenario(dir_, "41<C-End>c<Enter><dump><Esc>Qq");
  ASSERT_EQ(r.ending, "exit") << r.output;
  // The blank after the root shows that the rest of the field was cleared. The entry is accepted,
  // so the cursor moves on to row 10, and the saved record ends at the root without blanks.
  EXPECT_EQ(r.dumps[0].text(8, 9, 4), "C:\\ ");
  EXPECT_EQ(r.dumps[0].cursor_row, 10);
  EXPECT_EQ(records_of(dir_.read_file("ZI93.OPT"))['B'], "C:\\");
}

TEST_F(SetupMenuScenario, F2PutsBackTheDefaultColours) {
  // The colours differ from the defaults in three places, background 4, normal 14 and box 12,
  // which are the three the dump after F2 looks at.
  dir_.write_file("ZI93.OPT", "E04141507111103001512\n");
  ScenarioResult r = run_scenario(dir_, "42<dump><F2><dump><Esc>Q<dump>q", {"--attrs"});
  ASSERT_EQ(r.ending, "exit") << r.output;
  ASSERT_GE(r.dumps.size(), 3u);
  EXPECT_EQ(r.dumps[0].text(25, 9, 8), "F2Deflts");
  EXPECT_EQ(r.dumps[0].text(7, 31, 2), "04");
  // 0x47 is background 4 with colour 7, not the normal colour 14, so this place is drawn with the
  // clear attribute. After the defaults it must be 0x17.
  EXPECT_EQ(r.dumps[0].attr(23, 1), 0x47);
  const ScreenDump& restored = r.dumps[1];
  EXPECT_EQ(restored.text(7, 31, 2), "01");
  EXPECT_EQ(restored.text(8, 31, 2), "07");
  EXPECT_EQ(restored.text(13, 31, 2), "15");
  EXPECT_EQ(restored.cursor_row, 7);
  // Leaving the screen makes them the colours in use.
  EXPECT_EQ(r.dumps[2].attr(23, 1), 0x17);
  EXPECT_EQ(records_of(dir_.read_file("ZI93.OPT"))['E'], " 1 715 71111 3 01515");
}

// A saved return with two copies of the statement form: loading it swaps
// the first copy out to the work file.
std::string return_with_swapped_copy() {
  auto record = [](char type, const std::string& payload) {
    // A record's length counts its own two bytes and the type as well as the payload, low byte
    // first. The header's payload of 13 + 25 = 38 characters gives 41, stored as 29 00 in hex.
    const size_t length = payload.size() + 3;
    return std::string{static_cast<char>(length & 0xFF), static_cast<char>(length >> 8), type} + payload;
  };
  auto copy = [&](int form, int number, int next, int depth) {
    std::string p = {static_cast<char>(form), static_cast<char>(number), static_cast<char>(depth ? 1 : 0), 0, 0, 0};
    // The explicit length keeps the zero byte that ends the three blanks; without it the following
    // bytes would all move up by one.
    p += std::string("   \0", 4);
    p += static_cast<char>(next);
    p += static_cast<char>(depth);
    p += std::string(20, ' ') + '\0' + '\0';
    p += std::string("\xFF\xFF\xFF\xFF", 4);
    return record('F', p);
  };
  std::string bytes = record('H', "04/15/9409:30" + padded("SWAP TEST", 25));
  // The order matters: the first statement copy must be read before the second, because loading
  // the second is what sends the first to the work file.
  bytes += copy(1, 1, 0, 0) + copy(kStatementForm, 1, 2, 1) + copy(kStatementForm, 2, 2, 1);
  // The S record's length is just 3, so the 146 zero bytes after it are not counted in it.
  bytes += std::string{3, 0, 'S'} + std::string(146, '\0');
  return bytes;
}

TEST_F(SetupMenuScenario, ChangingTheTemporaryDirectoryCarriesTheReturnsWorkFile) {
  const std::string load = "12<Enter><F10>";
  // A separate run that only loads the return shows what its work file holds when nothing is
  // moved. The moved file must match it byte for byte.
  ProgramDirectory reference;
  reference.write_file("SWAP.NY3", return_with_swapped_copy());
  ASSERT_EQ(run_scenario(reference, load).ending, "waiting");
  const std::string work_file = reference.read_file("TEMP!.S93");
  // An empty work file would make the later comparison pass without proving anything.
  ASSERT_FALSE(work_file.empty()) << "the load swaps a copy out";

  dir_.write_file("SWAP.NY3", return_with_swapped_copy());
  const std::string work = sub("WORK");
  ScenarioResult r =
      run_scenario(dir_, load + "41<Enter><Enter><C-End>" + work + "<Enter><Esc>Q13<dump>");
  ASSERT_EQ(r.ending, "waiting") << r.output;
  EXPECT_EQ(read_host(fs::path(dir_.file("WORK")) / "TEMP!.S93"), work_file);
  EXPECT_FALSE(dir_.exists("TEMP!.S93"));
  // The return resumes from the work file's new place.
  EXPECT_TRUE(r.last().contains("[SWAP    ]")) << r.output;
  EXPECT_FALSE(r.last().contains("First load a tax return into memory"));
}

}  // namespace
