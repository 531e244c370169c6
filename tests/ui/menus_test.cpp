// Menus on pages of the menu form: item navigation, the menu key loop with
// its command-key translation, and the form picker with marking mode.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "settings/settings.h"
#include "store/catalog.h"
#include "store/forms.h"
#include "store/return_in_memory.h"
#include "support/fake_console.h"
#include "ui/menus.h"
#include "ui/screen.h"

namespace {

constexpr uint8_t kMenu = 0x30, kMenuKey = 0x3E, kHighlight = 0x0F;

// Keys fed to the program; the screen is kept at every read so that tests
// can see what was shown while the menu waited.
std::deque<KeyCode>& g_keys = g_fake_console.keys;  // then Esc ends a runaway loop
// One screen is added for each key read, so g_shown[n] is the screen as it stood when key n was
// fetched, before that key had any effect.
std::vector<ConsoleScreen>& g_shown = g_fake_console.screens_read;
int& g_bells = g_fake_console.bells;

struct RecordLayout {
  int page;
  uint8_t place;
  uint8_t column;
  const char* text;
};

// The low bits of place hold the screen row and the flags sit above them: kItem | 4 is 0x24, an
// item on row 4. A record without this bit is plain text, which navigation skips.
constexpr uint8_t kItem = 0x20;
constexpr uint8_t kClass2 = 0x80;
constexpr uint8_t kClass3 = 0xC0;

// Record indices of the definition below.
enum : int {
  // These are positions in kDefinition, so adding or moving a row there means renumbering here.
  // Page 17 starts at record 13, and its four slots are records 17 to 20.
  kExit = 0, kYes = 1,                                      // page 1
  kTitle = 2, kAlpha = 3, kBeta = 4, kRule = 5, kGamma = 6, kDelta = 7,  // page 2
  kNothing = 8,                                             // page 3
  kOne = 9, kThree = 10, kFive = 11, kQuit = 12,            // page 4
  kPickFirstSlot = 17,                                      // page 17: 13..16 fixed
};

// Rows of one page must stand together, in ascending page order, because SetUp derives the page
// ranges from where the page number changes. The last three bytes of the "beta" text are a run:
// the escape, the count 3 and the character to repeat, drawn as "...".
const RecordLayout kDefinition[] = {
    {1, kItem | 4, 10, "Exit"},
    {1, kItem | 4, 20, "Yes"},
    {2, 3, 30, "MAIN MENU"},
    {2, kClass2 | kItem | 5, 10, "Alpha"},
    {2, kClass2 | kItem | 6, 10, "beta \xF2\x03."},
    {2, 6, 20, "----"},
    {2, kClass2 | kItem | 6, 30, "Gamma"},
    {2, kClass2 | kItem | 7, 10, "Delta"},
    {3, 5, 10, "No choices"},
    {4, kClass2 | kItem | 5, 10, "1 Save"},
    {4, kClass2 | kItem | 6, 10, "3 Print"},
    {4, kClass2 | kItem | 7, 10, "5 Forms"},
    {4, kClass2 | kItem | 8, 10, "Quit"},
    {17, 2, 10, "@,03,05,20,75"},
    {17, 3, 10, "FORMS"},
    {17, 4, 10, "-----"},
    {17, 5, 10, "Pick a form"},
    {17, 8, 10, "slot"},
    {17, 8, 40, "slot"},
    {17, 9, 10, "slot"},
    {17, 9, 40, "slot"},
};
constexpr int kRecords = sizeof kDefinition / sizeof kDefinition[0];

class Menus : public ::testing::Test {
 protected:
  void SetUp() override {
    install_fake_console();
    g_fake_console.keep_screens = true;

    // Records left by an earlier test point into that test's texts_, which went away with its
    // fixture object; clearing the table drops those pointers.
    std::memset(&g_return.menu_tables.records, 0, sizeof g_return.menu_tables.records);
    std::memset(g_return.catalog[kMenuForm].page_first_record, 0, 31);
    std::memset(g_return.catalog[kMenuForm].page_first_line, 0, 31);
    g_return.catalog[kMenuForm].last_line = 0;
    int page = -1;
    for (int r = 0; r < kRecords; ++r) {
      const RecordLayout& entry = kDefinition[r];
      std::strcpy(texts_[r], entry.text);
      g_return.menu_tables.records[r] = ScreenRecord{entry.place, entry.column, texts_[r]};
      if (entry.page != page) {
        page = entry.page;
        g_return.catalog[kMenuForm].page_first_record[page] = static_cast<uint8_t>(r);
      }
      // Written again for each record, so it ends up one past the page's last record. Page 2 holds
      // records 2 to 7 and leaves entry 3 at 8; page 4 leaves entry 5 at 13, although page 5 has
      // no records.
      g_return.catalog[kMenuForm].page_first_record[page + 1] = static_cast<uint8_t>(r + 1);
    }
    g_return.catalog[kMenuForm].last_record = kRecords - 1;

    g_attrs = AttributeSet{0x17, 0x10, 0x1F, 0x1E, 0x1B, 0x1B, 0x3F, kMenu, kMenuKey, 0x71,
                           kHighlight};
    for (KeyCode& key : g_ui.command_keys) key = 0;
    for (uint16_t& slot : g_ui.key_bar) slot = 0;
    g_ui.display_kind = 'C';
    g_ui.message_pending = 0;
    g_menu_position = 0;
    // A first character of '4' puts the form picker in marking mode; '1' keeps it out until a test
    // changes it.
    std::strcpy(g_settings.printer.print_options, "1");
    reset_console_screen();
    select_form(kMenuForm);
  }

  void TearDown() override { remove_fake_console(); }

  static void keys(std::initializer_list<KeyCode> list) { g_keys.assign(list); }

  static uint8_t attr_at(int row, int column) { return g_screen.cells[row - 1][column - 1].attr; }

 private:
  char texts_[kRecords][24];
};

std::string shown_text(const ConsoleScreen& screen, int row, int column, int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += static_cast<char>(screen.cells[row - 1][column - 1 + i].ch);
  return text;
}

// --- navigation ----------------------------------------------------------

TEST_F(Menus, NavigationOverItemsOfAPage) {
  // The got values are computed while the table is built, before the first check. Page 3 has only
  // the text record 8, so first_item gives 9 and last_item gives 7: first greater than last means
  // no items.
  struct {
    const char* what;
    int got;
    int expected;
  } cases[] = {
      {"first", first_item(2), kAlpha},
      {"last", last_item(2), kDelta},
      {"next skips texts", next_item(2, kBeta), kGamma},
      {"next past the page wraps to first", next_item(2, kDelta), kAlpha},
      {"previous skips texts", previous_item(2, kGamma), kBeta},
      {"previous into another page gives last", previous_item(2, kAlpha), kDelta},
      {"previous below record 0 gives last", previous_item(1, kExit), kYes},
      {"next wraps past the last record", next_item(kPickPage, kRecords - 1), first_item(kPickPage)},
      {"no items: first is after the page", first_item(3), kNothing + 1},
      {"no items: last is before the page", last_item(3), kNothing - 1},
      {"next in row", next_item_in_row(2, kBeta), kGamma},
      {"next in row wraps within the page", next_item_in_row(2, kGamma), kBeta},
      {"previous in row", previous_item_in_row(2, kGamma), kBeta},
      {"previous in row wraps", previous_item_in_row(2, kBeta), kGamma},
      {"alone in its row", next_item_in_row(2, kAlpha), kAlpha},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

// --- read_menu_key -------------------------------------------------------

struct MenuKeyCase {
  const char* name;
  int page;
  int16_t start;
  std::vector<KeyCode> keys;
  KeyCode result;
  int16_t position;
};
void PrintTo(const MenuKeyCase& c, std::ostream* os) { *os << c.name; }

class MenuKeys : public Menus, public ::testing::WithParamInterface<MenuKeyCase> {};

// An empty queue makes the console supply Esc, so a loop that reads too far still ends. The
// emptiness check catches the opposite, a loop that returns before using its keys, and the bell
// count shows that ignored keys stay silent.
TEST_P(MenuKeys, ChoosesItems) {
  const MenuKeyCase& c = GetParam();
  g_menu_position = c.start;
  g_keys.assign(c.keys.begin(), c.keys.end());
  EXPECT_EQ(read_menu_key(c.page), c.result);
  EXPECT_EQ(g_menu_position, c.position);
  EXPECT_TRUE(g_keys.empty()) << "keys left unread";
  EXPECT_EQ(g_bells, 0);
}

// Start 0 is a record of page 1, so on page 2 the focus begins at Alpha. DownAndTab goes on to
// beta and Gamma, and Enter gives 'G'. EndThenHome visits Delta and Alpha, then Right moves to
// beta: unlike in the picker, Right can leave the row here.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKeys,
    ::testing::Values(
        MenuKeyCase{"LetterChoosesItem", 2, 0, {'g'}, 'G', kGamma},
        MenuKeyCase{"LowerCaseKeyByLowerLetter", 2, 0, {'b'}, 'B', kBeta},
        MenuKeyCase{"LowerCaseKeyByUpperLetter", 2, 0, {'B'}, 'B', kBeta},
        MenuKeyCase{"EnterUpperCasesTheKey", 2, kBeta, {kKeyEnter}, 'B', kBeta},
        MenuKeyCase{"DownAndTab", 2, 0, {kKeyDown, kKeyTab, kKeyEnter}, 'G', kGamma},
        MenuKeyCase{"UpFromFirstWrapsToLast", 2, 0, {kKeyUp, kKeyEnter}, 'D', kDelta},
        MenuKeyCase{"EndThenHome", 2, 0, {kKeyEnd, kKeyHome, kKeyRight, kKeyEnter}, 'B', kBeta},
        MenuKeyCase{"StartsAtMenuPosition", 2, kGamma, {kKeyEnter}, 'G', kGamma},
        MenuKeyCase{"PositionOffThePageStartsAtFirst", 2, kNothing, {kKeyEnter}, 'A', kAlpha},
        MenuKeyCase{"UnmatchedLetterIgnored", 2, 0, {'z', kKeyF1, kKeyDown, kKeyEsc}, kKeyEsc, kBeta},
        MenuKeyCase{"F10Returned", 2, 0, {kKeyF10}, kKeyF10, kAlpha},
        MenuKeyCase{"TextRecordKeyNotAnItem", 3, 0, {'n', 'N', kKeyEnter, kKeyDown, kKeyF10}, kKeyF10,
                    kNothing + 1},
        MenuKeyCase{"PageWithoutItemsEndsOnlyWithEsc", 3, 0, {kKeyEnter, kKeyHome, kKeyEsc}, kKeyEsc,
                    kNothing + 1}),
    [](const auto& test) { return std::string(test.param.name); });

// With this list '+' and F11 both choose '5', Alt-Q chooses 'Q' and F8 chooses '1'. F2 is not
// listed and gets '3' through its label.
TEST_F(Menus, CommandKeysAndLabelledFunctionKeysBecomeItemKeys) {
  g_ui.command_keys[0] = '+';
  g_ui.command_keys[1] = alt_letter_key('Q');
  g_ui.command_keys[2] = kKeyF8;
  g_ui.command_keys[3] = kKeyF11;
  set_key_label(kKeyF2, kLabelSave);
  struct {
    KeyCode key;
    KeyCode result;
  } cases[] = {{kKeyF2, '3'}, {'+', '5'}, {kKeyF11, '5'}, {alt_letter_key('Q'), 'Q'}, {kKeyF8, '1'}};
  for (const auto& c : cases) {
    keys({c.key});
    EXPECT_EQ(read_menu_key(4), c.result) << c.key;
  }

  // Without a label or a place in the list the same keys choose nothing.
  for (KeyCode& key : g_ui.command_keys) key = 0;
  reset_key_bar();
  for (KeyCode key : {kKeyF2, KeyCode('+'), alt_letter_key('Q'), kKeyF8}) {
    // Esc follows because an ignored key leaves the loop waiting; had the key chosen an item, that
    // item's key would be returned instead.
    keys({key, kKeyEsc});
    EXPECT_EQ(read_menu_key(4), kKeyEsc) << key;
  }
}

// The focus starts on Alpha, Down moves it to beta and 'd' chooses Delta, so g_shown[1] has beta
// focused and the live screen Delta.
TEST_F(Menus, ItemColoursFollowTheFocus) {
  keys({kKeyDown, 'd'});
  EXPECT_EQ(read_menu_key(2), 'D');
  ASSERT_EQ(g_shown.size(), 2u);
  // While waiting: the focused item in the highlight colour with a space on
  // each side, its run-length escape expanded.
  const ConsoleScreen& waiting = g_shown[1];
  EXPECT_EQ(shown_text(waiting, 6, 9, 10), " beta ... ");
  // Columns 9 and 18 are the spaces around the eight characters of "beta ...", which start at
  // column 10; the highlight covers both.
  EXPECT_EQ(waiting.cells[5][8].attr, kHighlight);
  EXPECT_EQ(waiting.cells[5][17].attr, kHighlight);
  // After the choice: the left item is back in menu colours with its key
  // letter standing out, the chosen one highlighted.
  EXPECT_EQ(attr_at(6, 10), kMenuKey);
  EXPECT_EQ(attr_at(6, 11), kMenu);
  EXPECT_EQ(attr_at(6, 9), kMenu);
  EXPECT_EQ(attr_at(7, 10), kHighlight);
  EXPECT_EQ(attr_at(5, 10), kMenuKey);
}

// --- pick_form -----------------------------------------------------------

class Picker : public Menus {
 protected:
  // Menus::SetUp has to come first, as it rewrites the slot records. The titles go into the
  // catalogue before set_pick_slot uses them as slot texts, and clear_pick_slots(3) then empties
  // the unused fourth slot.
  void SetUp() override {
    Menus::SetUp();
    const char* titles[] = {"IT-201-ATT", "IT-214", "IT-219"};
    const char* descriptions[] = {"Other tax credits", "Real property tax credit",
                                  "Resident credit"};
    for (int i = 0; i < 3; ++i) {
      g_return.catalog[4 + i].title = titles[i];
      g_return.catalog[4 + i].description = descriptions[i];
    }
    clear_pick_marks();
    ASSERT_EQ(set_pick_slot(0, 4, 1), 1);
    ASSERT_EQ(set_pick_slot(1, 5, 0), 1);
    ASSERT_EQ(set_pick_slot(2, 6, 0), 1);
    clear_pick_slots(3);
  }

  static int slot_record(int n) { return kPickFirstSlot + n; }
};

TEST_F(Picker, SlotsBecomeItemsOfTheirClass) {
  const ScreenRecord* records = g_return.menu_tables.records;
  EXPECT_STREQ(records[slot_record(0)].text, "IT-201-ATT");
  EXPECT_EQ(records[slot_record(0)].place, kClass3 | kItem | 8);
  EXPECT_EQ(records[slot_record(1)].place, kClass2 | kItem | 8);
  // Class and row remain but the item bit is gone, 0x89 instead of 0xA9, so navigation passes over
  // the empty slot.
  EXPECT_EQ(records[slot_record(3)].place, kClass2 | 9);
  EXPECT_STREQ(records[slot_record(3)].text, "");
  EXPECT_EQ(g_pick_form_numbers[2], 6);
  EXPECT_EQ(set_pick_slot(4, 7, 1), 0) << "the page has four slots";

  // A shorter list later leaves no stale item behind.
  clear_pick_slots(1);
  EXPECT_EQ(records[slot_record(1)].place, kClass2 | 8);
  EXPECT_EQ(last_item(kPickPage), slot_record(0));
}

struct PickCase {
  const char* name;
  char print_choice;
  std::vector<KeyCode> keys;
  int result_slot;  // -1 = cancelled
  // Form numbers, not slots: slot 0 holds form 4, slot 1 form 5 and slot 2 form 6.
  std::vector<int> marked_forms;
};
void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class PickKeys : public Picker, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickKeys, ChoosesAndMarksForms) {
  const PickCase& c = GetParam();
  g_settings.printer.print_options[0] = c.print_choice;
  g_keys.assign(c.keys.begin(), c.keys.end());
  int item = pick_form(kPickPage);
  EXPECT_TRUE(g_keys.empty()) << "keys left unread";
  if (c.result_slot < 0) {
    EXPECT_EQ(item, -1);
  } else {
    EXPECT_EQ(item, slot_record(c.result_slot));
    EXPECT_EQ(picked_form(kPickPage, item), 4 + c.result_slot);
  }
  for (int form = 0; form < kFormCount; ++form) {
    bool expected = false;
    for (int m : c.marked_forms) expected = expected || m == form;
    EXPECT_EQ(g_pick_marks[form] != 0, expected) << "form " << form;
  }
}

// Right goes from slot 0 to 1 and wraps to 0, as row 8 has two items; Down follows record order,
// 0, 1, 2. In marking mode Space, '+' and '-' also move the focus on, so '+', '-', '+' marks form
// 4, clears form 5 and marks form 6. Enter marks the focused form if nothing is marked yet, and
// Esc returns -1 but keeps the marks.
INSTANTIATE_TEST_SUITE_P(
    Keys, PickKeys,
    ::testing::Values(
        PickCase{"RightMovesWithinRow", '1', {kKeyRight, kKeyRight, kKeyEnter}, 0, {}},
        PickCase{"TabThenEnter", '1', {kKeyTab, kKeyEnter}, 1, {}},
        PickCase{"DownGoesToNextRow", '1', {kKeyDown, kKeyDown, kKeyEnter}, 2, {}},
        PickCase{"LeftAloneInRow", '1', {kKeyEnd, kKeyLeft, kKeyEnter}, 2, {}},
        PickCase{"UpFromFirstGoesToLast", '1', {kKeyUp, kKeyEnter}, 2, {}},
        PickCase{"EscCancels", '1', {kKeyDown, kKeyEsc}, -1, {}},
        PickCase{"F10Cancels", '4', {kKeyF10}, -1, {}},
        PickCase{"SpaceIgnoredOutsideMarkingMode", '1', {' ', '+', kKeyEnter}, 0, {}},
        PickCase{"EnterMarksFocusedFormWhenNoneMarked", '4', {kKeyDown, kKeyEnter}, 1, {5}},
        PickCase{"EnterKeepsExistingMarks", '4', {' ', kKeyEnter}, 1, {4}},
        PickCase{"SpaceTogglesBack", '4', {' ', kKeyUp, ' ', kKeyEsc}, -1, {}},
        PickCase{"PlusSetsMinusClears", '4', {'+', '-', '+', kKeyEsc}, -1, {4, 6}},
        PickCase{"MinusOnUnmarkedStaysClear", '4', {'-', kKeyEsc}, -1, {}}),
    [](const auto& test) { return std::string(test.param.name); });

// Down moves the focus from slot 0 to slot 1, Space marks form 5 and moves on to slot 2, and Up
// returns to slot 1; g_shown has one screen for each of these states.
TEST_F(Picker, ShowsDescriptionAndMarksOfTheFocusedForm) {
  g_settings.printer.print_options[0] = '4';
  keys({kKeyDown, ' ', kKeyUp, kKeyEsc});
  EXPECT_EQ(pick_form(kPickPage), -1);
  EXPECT_EQ(g_menu_position, slot_record(1));
  ASSERT_EQ(g_shown.size(), 4u);

  const ConsoleScreen& first = g_shown[0];
  EXPECT_EQ(shown_text(first, 6, 32, 18), "Other tax credits ");
  EXPECT_EQ(first.cells[5][31].attr, kMenuKey);
  EXPECT_EQ(shown_text(g_shown[1], 6, 32, 25), "Real property tax credit ");
  EXPECT_EQ(g_shown[1].cells[7][38].ch, ' ') << "not marked yet";

  // After Space the form is marked and the focus has moved on: the marked
  // item is drawn back in the menu-key colour at once.
  EXPECT_EQ(g_shown[2].cells[7][39].attr, kMenuKey);
  EXPECT_EQ(g_shown[2].cells[7][38].ch, ' ');

  // Back on the marked form: the check mark stands before it and the item is
  // in the marked focus colour.
  const ConsoleScreen& back = g_shown[3];
  EXPECT_EQ(back.cells[7][38].ch, kCheckMark);
  EXPECT_EQ(back.cells[7][39].attr, 0x0E);
}

// A menu on black gets the focus colour 0x70. One on another background gets black with the menu's
// own foreground, 0x34 giving 0x04, except that black text turns grey, 0x30 giving 0x07. The
// marked colour keeps that background and takes the key colour's foreground, 0x3E giving 0x0E; a
// grey or black key foreground becomes F, and the 'M' display case has 0x78.
TEST_F(Picker, FocusColoursFollowTheMenuColours) {
  struct {
    uint8_t menu, menu_key;
    char display;
    uint8_t plain, marked;
  } cases[] = {
      {0x07, 0x0F, 'M', 0x70, 0x78}, {0x07, 0x07, 'C', 0x70, 0x7F},
      {0x02, 0x0E, 'C', 0x70, 0x7E}, {0x30, 0x3F, 'C', 0x07, 0x0F},
      {0x34, 0x3E, 'C', 0x04, 0x0E}, {0x3B, 0x30, 'C', 0x0B, 0x0F},
  };
  for (const auto& c : cases) {
    g_attrs.menu = c.menu;
    g_attrs.menu_key = c.menu_key;
    g_ui.display_kind = c.display;
    // Screens pile up from case to case; without this the count of 2 checked below would fail from
    // the second case on.
    g_shown.clear();
    g_menu_position = 0;
    keys({kKeyTab, kKeyEsc});  // slot 0 is listed as present, slot 1 is not
    pick_form(kPickPage);
    ASSERT_EQ(g_shown.size(), 2u);
    // Slot 0 has no pick mark here; being listed as present, which gives it kClass3, is enough for
    // the marked colour.
    EXPECT_EQ(g_shown[0].cells[7][9].attr, c.marked) << int(c.menu) << "/" << int(c.menu_key);
    EXPECT_EQ(g_shown[1].cells[7][39].attr, c.plain) << int(c.menu) << "/" << int(c.menu_key);
  }
}

}  // namespace
