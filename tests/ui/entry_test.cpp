// The field entry editor: typing into fields of each kind with the format
// tags, the editing keys and insert mode, storing by kind with the amount
// normalisation and rounding, the refusal on lines with a supporting form,
// movement over input lines and pages, and the checks of menu-form values.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "money/money.h"
#include "platform/console.h"
#include "platform/dosfs.h"
#include "settings/settings.h"
#include "store/catalog.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/return_in_memory.h"
#include "support/fake_console.h"
#include "support/temp_directory.h"
#include "ui/entry.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace {

// The values differ from one another, so an attribute check tells an editing colour from the
// colour the field has at rest.
constexpr uint8_t kClear = 0x10, kValue = 0x1E, kTitle = 0x1B, kMenuKey = 0x3E,
                  kKeyLabel = 0x71, kHighlight = 0x0F;

// Keys fed to the program. When they run out, F1 (a command key in every
// test) ends the entry, so a loop that refuses to end cannot hang a test.
std::deque<KeyCode>& g_keys = g_fake_console.keys;
// These names refer to the fake console's own members, so clearing one here also clears what the
// console counts or records.
int& g_bells = g_fake_console.bells;
std::vector<std::string>& g_messages_seen = g_fake_console.messages_seen;

// Stored text is blank-padded: a NUL left in it is a fault, not padding.
std::string without_blanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Joins special keys, typed characters and closing keys into one queue. The typed part must not be
// null, but may be empty.
std::vector<KeyCode> key_list(std::initializer_list<KeyCode> before, const char* typed,
                              std::initializer_list<KeyCode> after) {
  std::vector<KeyCode> keys(before);
  // The cast keeps characters above 127 from turning into negative key codes where char is signed.
  for (const char* c = typed; *c; ++c) keys.push_back(static_cast<uint8_t>(*c));
  keys.insert(keys.end(), after);
  return keys;
}

// Room for one value and for the number of lines in a test. add_line checks neither, so a test
// must stay within both.
constexpr int kSlotSize = 132;
constexpr int kMaxTestLines = 24;

// A menu form built in memory, each line with its own value slot.
class Entry : public ::testing::Test {
 protected:
  // Puts the globals that the editor reads into a known state, since g_return, g_ui and the
  // settings carry over from one test to the next. Tests add their lines after this, so the tables
  // start empty.
  void SetUp() override {
    install_fake_console(kKeyF1);

    std::memset(&g_return.menu_tables.records, 0, sizeof g_return.menu_tables.records);
    std::memset(&g_return.menu_tables.lines, 0, sizeof g_return.menu_tables.lines);
    std::memset(g_return.catalog[kMenuForm].page_first_record, 0, 31);
    std::memset(g_return.catalog[kMenuForm].page_first_line, 0, 31);
    std::memset(g_return.store.menu_flags, 0, sizeof g_return.store.menu_flags);
    // Zeroed slots give numeric lines the value zero without further work in add_line.
    std::memset(slots_, 0, sizeof slots_);
    g_return.catalog[kMenuForm].last_line = 0;
    g_return.catalog[kMenuForm].last_record = 0;
    g_return.catalog[kMenuForm].page_count = 0;
    std::strcpy(g_return.store.screens_file_name, "NYSCRN1.S93");

    g_attrs = AttributeSet{0x17, kClear, 0x1F, kValue, 0x1B, kTitle, 0x3F, 0x30, kMenuKey,
                           kKeyLabel, kHighlight};
    reset_key_bar();
    // A key in this list ends the entry. edit_field returns it negated, while edit_screen returns
    // it as a plain key.
    g_ui.command_keys[0] = kKeyEsc;
    g_ui.command_keys[1] = kKeyF1;
    g_ui.page_keys_move = 0;
    g_ui.last_field_exit = 0;
    g_ui.insert_mode = 0;
    g_ui.message_pending = 0;
    g_ui.last_lock_state = 0;
    g_settings.auto_advance = 'N';
    g_money_settings.rounding = 'N';
    // The tests expect 1 here after a value has been stored and 0 when the line was left alone.
    g_entry.stored = 0;
    reset_console_screen();
    select_form(kMenuForm);
  }

  void TearDown() override {
    remove_fake_console();
    // The rounding switch is global and is also read by the amount tests, which do not use this
    // fixture.
    g_money_settings.rounding = 'N';
  }

  // Adds a line holding the empty value of its kind; pages in ascending order.
  int add_line(int page, uint8_t row, uint8_t column, uint8_t kind, uint8_t width,
               const char* label = nullptr) {
    // Lines are numbered in the order they are added, and that number is also the index of the
    // line's slot and of its flag.
    int m = lines_;
    FormEntry& entry = g_return.catalog[kMenuForm];
    if (page != page_) {
      // Skipped pages get the same start as the new page, which makes them empty. If the first
      // line goes on page 3, the entries for pages 1, 2 and 3 are 0 and the entry for page 4
      // becomes 1.
      for (int p = page_ + 1; p <= page; ++p) entry.page_first_line[p] = static_cast<uint8_t>(m);
      page_ = page;
    }
    uint8_t* slot = slots_[m];
    // The mask takes off the highlight and not-input marks, so a marked text line also starts out
    // blank. Text and one-character kinds need blanks, as a NUL in them would count as stored
    // data.
    if ((kind & kKindCodeMask) == kKindA) std::memset(slot, ' ', width);
    if ((kind & kKindCodeMask) == kKindB || (kind & kKindCodeMask) == kKindY) slot[0] = ' ';
    // The record points into the fixture's own slots_, so the line is usable only while the test
    // runs. The next SetUp clears the table.
    g_return.menu_tables.lines[m] = LineRecord{row, column, kind, width, 0, 0, label, slot};
    entry.page_first_line[page + 1] = static_cast<uint8_t>(m + 1);
    entry.last_line = static_cast<uint8_t>(m);
    entry.page_count = static_cast<uint8_t>(page);
    ++lines_;
    return m;
  }

  // A screen record on the page (records are added after all lines of
  // earlier pages; pages in ascending order).
  void add_record(int page, uint8_t row, uint8_t column, const char* text) {
    int r = records_;
    FormEntry& entry = g_return.catalog[kMenuForm];
    // Fills the gap for skipped pages as add_line does, but with its own page counter, because
    // records and lines advance through the pages separately.
    if (page != record_page_) {
      for (int p = record_page_ + 1; p <= page; ++p)
        entry.page_first_record[p] = static_cast<uint8_t>(r);
      record_page_ = page;
    }
    // There is room for eight records of up to 31 characters each, and the copy is not checked.
    std::strcpy(texts_[r], text);
    g_return.menu_tables.records[r] = ScreenRecord{row, column, texts_[r]};
    entry.page_first_record[page + 1] = static_cast<uint8_t>(r + 1);
    entry.last_record = static_cast<uint8_t>(r);
    ++records_;
  }

  // Blanks the whole field first and then copies the text without its NUL, so the slot stays
  // blank-padded. The text may not be longer than the line's width.
  void set_text(int line, const char* text) {
    const LineRecord& record = g_return.menu_tables.lines[line];
    std::memset(slots_[line], ' ', record.width);
    std::memcpy(slots_[line], text, std::strlen(text));
  }
  // Returns the full width with its padding, so expected values must carry their trailing blanks.
  std::string text(int line) const {
    return std::string(reinterpret_cast<const char*>(slots_[line]), g_return.menu_tables.lines[line].width);
  }
  // Writes four bytes, low byte first: 500 becomes F4 01 00 00.
  void set_int32(int line, int32_t value) {
    uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) slots_[line][i] = static_cast<uint8_t>(bits >> (8 * i));
  }
  // The reverse of set_int32. The bytes are joined as unsigned, so a high byte of 80 or more does
  // not overflow a signed shift.
  int32_t int32(int line) const {
    const uint8_t* s = slots_[line];
    return static_cast<int32_t>(static_cast<uint32_t>(s[0]) | static_cast<uint32_t>(s[1]) << 8 |
                                static_cast<uint32_t>(s[2]) << 16 |
                                static_cast<uint32_t>(s[3]) << 24);
  }
  // Integer lines use two bytes of the slot. The last cast turns the upper half of the range into
  // negative numbers, so F4 FF reads as -12.
  int16_t int16(int line) const {
    return static_cast<int16_t>(static_cast<uint16_t>(slots_[line][0] | slots_[line][1] << 8));
  }
  uint8_t byte(int line) const { return slots_[line][0]; }

  // Replaces the queue rather than adding to it, so keys left over from an earlier step cannot
  // leak into the next.
  static void feed(const std::vector<KeyCode>& keys) { g_keys.assign(keys.begin(), keys.end()); }

  // The field as the screen shows it.
  static std::string shown(int line) {
    const LineRecord& record = g_return.menu_tables.lines[line];
    return screen_text(record.row, record.column, record.width);
  }

 private:
  // Slots belong to the fixture object, and the line records point into them.
  uint8_t slots_[kMaxTestLines][kSlotSize];
  char texts_[8][32];
  int lines_ = 0;
  // Pages count from 1, so starting at 0 lets the gap loop write the entry of page 1 as well.
  int page_ = 0;
  int records_ = 0;
  int record_page_ = 0;
};

// --- typing into one field ---------------------------------------------------

struct FieldCase {
  // One run of the editor: the line, its value before, the keys, and what must come back, be
  // stored and be shown. Kinds A, B and Y use stored_text and the others use stored_value; the
  // unused one is null or 0.
  const char* name;
  uint8_t kind;
  uint8_t width;
  const char* label;
  const char* start_text;   // kind A: the stored text before editing
  int32_t start_value;      // other kinds
  std::vector<KeyCode> keys;
  char auto_advance;
  char rounding;
  // The key that edit_field returns. A full field that advances by itself returns Tab though no
  // Tab was typed.
  int result;
  const char* stored_text;  // kind A, B, Y: the slot afterwards
  int32_t stored_value;     // numeric kinds
  const char* shown;        // the field as left on screen; null = not checked
};
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

// Typing starts on the first place of the field as shown. 123400 shows as "  1234.00" in nine
// places, so two Rights reach the 1 and typing 9 gives 9234.00. In the refused cases Del acts on
// the first typed digit: 1234567 needs ten places with its cents, while 234567.00 fits in nine.
// 25000000 dollars is past 32 bits in cents, and 5000000 is not. 99999 is past a 16-bit integer,
// and 9999 is not.
const FieldCase kFieldCases[] = {
    {"TypingAtStartReplacesAmount", kKindDollar, 9, nullptr, nullptr, 123400,
     key_list({}, "1", {kKeyEnter}), 'N', 'N', kKeyEnter, nullptr, 100, "     1.00"},
    {"TypingLaterOverwritesOnePlace", kKindDollar, 9, nullptr, nullptr, 123400,
     key_list({kKeyRight, kKeyRight}, "9", {kKeyEnter}), 'N', 'N', kKeyEnter, nullptr, 923400,
     "  9234.00"},
    {"OneDecimalIsCents", kKindDollar, 9, nullptr, nullptr, 0, key_list({}, "12.5", {kKeyTab}),
     'N', 'N', kKeyTab, nullptr, 1250, "    12.50"},
    {"NoPointIsDollars", kKindDollar, 9, nullptr, nullptr, 0, key_list({}, "12", {kKeyEnter}),
     'N', 'N', kKeyEnter, nullptr, 1200, "    12.00"},
    {"RoundingHalfDollarUp", kKindDollar, 9, nullptr, nullptr, 0,
     key_list({}, "12.50", {kKeyEnter}), 'N', 'Y', kKeyEnter, nullptr, 1300, "    13.00"},
    {"NegativeAmount", kKindDollar, 9, nullptr, nullptr, 0, key_list({}, "-7", {kKeyEnter}),
     'N', 'N', kKeyEnter, nullptr, -700, "    -7.00"},
    {"LetterInAmountIsRefused", kKindDollar, 9, nullptr, nullptr, 0,
     key_list({}, "1a2", {kKeyEnter}), 'N', 'N', kKeyEnter, nullptr, 1200, "    12.00"},
    // A number that does not fit is refused and read again as typed: Del
    // then edits the typed text, and only the number that fits is stored.
    {"AmountTooWideIsReadAgain", kKindDollar, 9, nullptr, nullptr, 4200,
     key_list({}, "1234567", {kKeyEnter, kKeyDel, kKeyEnter}), 'N', 'N', kKeyEnter, nullptr,
     23456700, "234567.00"},
    {"AmountPastTheRangeIsReadAgain", kKindDollar, 11, nullptr, nullptr, 4200,
     key_list({}, "25000000", {kKeyEnter, kKeyDel, kKeyEnter}), 'N', 'N', kKeyEnter, nullptr,
     500000000, " 5000000.00"},
    {"AmountAtTheRangeIsTaken", kKindDollar, 11, nullptr, nullptr, 0,
     key_list({}, "21474836.47", {kKeyEnter}), 'N', 'N', kKeyEnter, nullptr, INT32_MAX,
     "21474836.47"},
    {"IntegerPastItsRangeIsReadAgain", kKindI, 6, nullptr, nullptr, 0,
     key_list({}, "99999", {kKeyEnter, kKeyDel, kKeyEnter}), 'N', 'N', kKeyEnter, nullptr, 9999,
     nullptr},
    {"WholeDollarsDropCents", kKindX, 9, nullptr, nullptr, 0,
     key_list({}, "12.75", {kKeyEnter}), 'N', 'Y', kKeyEnter, nullptr, 1200, "      12."},
    {"PercentTakesPoint", kKindPercent, 6, nullptr, nullptr, 0,
     key_list({}, "7.5", {kKeyEnter}), 'N', 'N', kKeyEnter, nullptr, 750, "  7.50"},
    {"ClearedZeroFieldHoldsZero", kKindZ, 9, nullptr, nullptr, 5000,
     key_list({kKeyCtrlEnd}, "", {kKeyEnter}), 'N', 'N', kKeyEnter, nullptr, 0, "     0.00"},
    {"IntegerField", kKindI, 4, nullptr, nullptr, 0, key_list({}, "42", {kKeyEnter}), 'N', 'N',
     kKeyEnter, nullptr, 42, "  42"},
    {"NumberField", kKindN, 6, nullptr, nullptr, 0, key_list({}, "1234", {kKeyEnter}), 'N', 'N',
     kKeyEnter, nullptr, 1234, "  1234"},
    {"YesNoUpperCasesAnswer", kKindY, 1, nullptr, nullptr, 0, key_list({}, "y", {kKeyEnter}),
     'N', 'N', kKeyEnter, "Y", 0, "Y"},
    {"YesNoTakesLowerN", kKindY, 1, nullptr, nullptr, 0, key_list({}, "n", {kKeyEnter}), 'N',
     'N', kKeyEnter, "N", 0, "N"},
    {"YesNoRefusesOtherLetters", kKindY, 1, nullptr, nullptr, 0,
     key_list({}, "x1 ", {kKeyEnter}), 'N', 'N', kKeyEnter, " ", 0, " "},
    {"OneCharacterAutoAdvances", kKindB, 1, nullptr, nullptr, 0, key_list({}, "q", {}), 'Y',
     'N', kKeyTab, "q", 0, "q"},
    {"SsnGetsDashes", kKindA, 11, "SSN", "", 0, key_list({}, "123456789", {kKeyEnter}), 'N',
     'N', kKeyEnter, "123-45-6789", 0, "123-45-6789"},
    {"SsnIgnoresTypedDash", kKindA, 11, "SSN", "", 0, key_list({}, "123-45", {kKeyEnter}), 'N',
     'N', kKeyEnter, "123-45     ", 0, nullptr},
    {"DateGetsSlashes", kKindA, 8, "MDY", "", 0, key_list({}, "041594", {kKeyEnter}), 'N', 'N',
     kKeyEnter, "04/15/94", 0, "04/15/94"},
    {"DateIgnoresTypedSeparators", kKindA, 8, "DT1", "", 0,
     key_list({}, "04-15/94", {kKeyEnter}), 'N', 'N', kKeyEnter, "04/15/94", 0, nullptr},
    {"FullDateAutoAdvances", kKindA, 8, "MDY", "", 0, key_list({}, "041594", {}), 'Y', 'N',
     kKeyTab, "04/15/94", 0, nullptr},
    {"PhoneGetsDashes", kKindA, 12, "PH", "", 0, key_list({}, "5185551234", {kKeyEnter}), 'N',
     'N', kKeyEnter, "518-555-1234", 0, nullptr},
    {"EmployerIdGetsDash", kKindA, 10, "EID", "", 0, key_list({}, "123456789", {kKeyEnter}),
     'N', 'N', kKeyEnter, "12-3456789", 0, nullptr},
    {"TextWithoutDigitsHasNoSeparators", kKindA, 11, "SSN", "", 0,
     key_list({}, "N/A", {kKeyEnter}), 'N', 'N', kKeyEnter, "N/A        ", 0, nullptr},
    {"DeletePullsRestLeft", kKindA, 10, nullptr, "ABCDEFGHIJ", 0,
     key_list({kKeyRight, kKeyRight, kKeyDel}, "", {kKeyEnter}), 'N', 'N', kKeyEnter,
     "ABDEFGHIJ ", 0, nullptr},
    {"CtrlEndBlanksToEnd", kKindA, 10, nullptr, "ABCDEFGHIJ", 0,
     key_list({kKeyRight, kKeyRight, kKeyRight, kKeyCtrlEnd}, "", {kKeyEnter}), 'N', 'N',
     kKeyEnter, "ABC       ", 0, nullptr},
    {"BackspaceBlanksPlaceBefore", kKindA, 10, nullptr, "ABCDEFGHIJ", 0,
     key_list({kKeyRight, kKeyRight, kKeyBackspace}, "x", {kKeyEnter}), 'N', 'N', kKeyEnter,
     "AxCDEFGHIJ", 0, nullptr},
    {"InsertShiftsRight", kKindA, 10, nullptr, "ABCDEFGHIJ", 0,
     key_list({kKeyIns, kKeyRight}, "x", {kKeyEnter}), 'N', 'N', kKeyEnter, "AxBCDEFGHI", 0,
     nullptr},
    {"TypingAtStartEndsInsertMode", kKindA, 10, nullptr, "ABCDEFGHIJ", 0,
     key_list({kKeyIns}, "xy", {kKeyEnter}), 'N', 'N', kKeyEnter, "xy        ", 0, nullptr},
    {"RightStopsAtLastPlace", kKindA, 3, nullptr, "ABC", 0,
     key_list({kKeyRight, kKeyRight, kKeyRight, kKeyRight}, "z", {kKeyEnter}), 'N', 'N',
     kKeyEnter, "ABz", 0, nullptr},
    {"WideFieldTabMovesFive", kKindA, 30, nullptr, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", 0,
     key_list({kKeyTab}, "x", {kKeyEnter}), 'N', 'N', kKeyEnter,
     "ABCDExGHIJKLMNOPQRSTUVWXYZ0123", 0, nullptr},
    {"WideFieldTabPastEndMovesOn", kKindA, 30, nullptr, "ABC", 0,
     key_list({kKeyTab, kKeyTab, kKeyTab, kKeyTab, kKeyTab, kKeyTab}, "", {}), 'N', 'N',
     kKeyTab, "ABC                           ", 0, nullptr},
    {"WideFieldShiftTabBeforeStartMovesOn", kKindA, 30, nullptr, "ABC", 0,
     key_list({kKeyTab, kKeyShiftTab, kKeyShiftTab}, "", {}), 'N', 'N', kKeyShiftTab,
     "ABC                           ", 0, nullptr},
    {"WideFieldEndAndHome", kKindA, 30, nullptr, "HELLO", 0,
     key_list({kKeyEnd}, "!", {kKeyHome, 'J', kKeyEnter}), 'N', 'N', kKeyEnter,
     "JELLO!                        ", 0, nullptr},
};

class TypedField : public Entry, public ::testing::WithParamInterface<FieldCase> {};

// Sets up one line from the case, runs the editor over the keys, then checks the returned key, the
// slot, the screen and the cursor in turn.
TEST_P(TypedField, StoresAndShowsValue) {
  const FieldCase& c = GetParam();
  g_settings.auto_advance = c.auto_advance;
  g_money_settings.rounding = c.rounding;
  int line = add_line(1, 5, 20, c.kind, c.width, c.label);
  // A start text is given for kind A. Kinds B and Y keep the blank that add_line put in, since
  // writing a number would replace it with a NUL.
  if (c.start_text) set_text(line, c.start_text);
  else if (c.kind != kKindY && c.kind != kKindB) set_int32(line, c.start_value);
  draw_screen(kMenuForm, 1, 0);
  feed(c.keys);

  EXPECT_EQ(edit_field(line), c.result);
  // An empty queue shows that each key was read. Keys running out too early would show in the
  // result instead, as the fallback F1 comes back negated.
  EXPECT_TRUE(g_keys.empty()) << "entry ended early";
  switch (c.kind) {
    case kKindA: EXPECT_EQ(text(line), c.stored_text); break;
    case kKindB:
    case kKindY: EXPECT_EQ(byte(line), static_cast<uint8_t>(c.stored_text[0])); break;
    // Integer lines are read as two bytes, because that is all the editor's value is expected to
    // fill.
    case kKindI: EXPECT_EQ(int16(line), c.stored_value); break;
    default: EXPECT_EQ(int32(line), c.stored_value); break;
  }
  if (c.shown) {
    EXPECT_EQ(shown(line), c.shown);
  }
  EXPECT_EQ(g_entry.stored, 1);
  // Cell [4][19] is row 5, column 20, the first place of the field.
  EXPECT_EQ(g_screen.cells[4][19].attr, kValue) << "field left in its editing colour";
  EXPECT_EQ(g_screen.cursor_start, kCursorHidden);
}

// The names of the cases become the test names, so they must be unique and free of blanks and
// signs.
INSTANTIATE_TEST_SUITE_P(Fields, TypedField, ::testing::ValuesIn(kFieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks the colours at two moments: during the wait for a key, from inside the key reader, and
// after the entry has ended.
TEST_F(Entry, FieldIsDrawnInEditingColourWhileTyped) {
  int plain = add_line(1, 5, 20, kKindDollar, 6);
  int marked = add_line(1, 6, 20, kKindDollar | kKindHighlighted, 6);
  feed({});
  edit_field(plain);  // ended by F1 from the empty queue
  // Column 19 is the space before the field. It is coloured during editing and must go back with
  // the field.
  EXPECT_EQ(g_screen.cells[4][18].attr, kValue);
  // Watch the colour while the key is being read: the field was drawn, with a
  // space on each side, before the wait.
  g_console_driver.read_key = [] {
    // The checks run inside the read itself, the one moment when the editing colour can be seen.
    // Columns 19 and 26 are the spaces on either side of the six places from 20 to 25.
    EXPECT_EQ(g_screen.cells[4][18].attr, kKeyLabel);
    EXPECT_EQ(g_screen.cells[4][19].attr, kKeyLabel);
    EXPECT_EQ(g_screen.cells[4][25].attr, kKeyLabel);
    // The cursor counts from 0 here, so 4 and 19 are row 5, column 20, where the field starts.
    EXPECT_EQ(g_screen.cursor_row, 4);
    EXPECT_EQ(g_screen.cursor_col, 19);
    EXPECT_NE(g_screen.cursor_start, kCursorHidden);
    // Enter ends the entry on the first read, so this function is called once per edit.
    return kKeyEnter;
  };
  edit_field(plain);
  g_console_driver.read_key = [] {
    // A highlighted line has an editing colour of its own, and afterwards it returns to the menu
    // key colour, not the value colour.
    EXPECT_EQ(g_screen.cells[5][19].attr, kHighlight);
    return kKeyEnter;
  };
  edit_field(marked);
  EXPECT_EQ(g_screen.cells[5][19].attr, kMenuKey);
}

TEST_F(Entry, InsertIndicatorFollowsInsertMode) {
  int line = add_line(1, 5, 20, kKindA, 10);
  set_text(line, "ABCDEFGHIJ");
  draw_screen(kMenuForm, 1, 0);
  // Enter ends the entry but not insert mode, which lives in g_ui and outlasts the field.
  feed({kKeyIns, kKeyEnter});
  edit_field(line);
  EXPECT_EQ(g_ui.insert_mode, 1);
  // The indicator takes columns 65 to 67 of row 24. Cell [23][64] is the first of them.
  EXPECT_EQ(screen_text(24, 65, 3), "INS");
  EXPECT_EQ(g_screen.cells[23][64].attr, kTitle);

  // Insert mode carries over to the next field until typing at a short
  // field's first place ends it.
  feed({kKeyRight, 'x', kKeyEnter});
  edit_field(line);
  EXPECT_EQ(g_ui.insert_mode, 1);
  // Inserting at the second place pushes the rest right, and the J in the last place falls off the
  // field.
  EXPECT_EQ(text(line), "AxBCDEFGHI");
  // Typing at the first place replaces the whole text. It also switches insert mode off, which
  // blanks the indicator in the clear colour.
  feed({'y', kKeyEnter});
  edit_field(line);
  EXPECT_EQ(g_ui.insert_mode, 0);
  EXPECT_EQ(screen_text(24, 65, 3), "   ");
  EXPECT_EQ(g_screen.cells[23][64].attr, kClear);
}

// The three editing keys must all be refused, while the movement key still leaves the line. The
// slot and the stored flag prove that nothing was written on the way out.
TEST_F(Entry, SupportingFormRefusesEveryEdit) {
  int line = add_line(1, 5, 20, kKindDollar, 9);
  set_int32(line, 123400);
  // The number of the attached copy sits beside the override mark in the same byte, and a value
  // other than zero in it blocks the edit.
  g_return.store.menu_flags[line] = 3;  // copy 3 is attached
  draw_screen(kMenuForm, 1, 0);
  feed({'5', kKeyBackspace, kKeyDel, kKeyDown});
  EXPECT_EQ(edit_field(line), kKeyDown);
  EXPECT_EQ(int32(line), 123400);
  EXPECT_EQ(g_entry.stored, 0);
  EXPECT_TRUE(message_seen("Entry not permitted. Supporting form present."));

  // An override mark alone does not stop typing.
  g_return.store.menu_flags[line] = kLineOverride;
  feed({'5', kKeyEnter});
  edit_field(line);
  // With the override mark and no copy number, 5 replaces the shown 1234.00 and is stored as 500
  // cents.
  EXPECT_EQ(int32(line), 500);
}

// Feeds each key with an Enter behind it. If the key ends the entry, the Enter is left in the
// queue; if not, the bell rings once and the Enter ends the entry instead.
TEST_F(Entry, KeysThatEndEntry) {
  struct KeyCase {
    KeyCode key;
    int page_keys_move;
    int result;  // 0 = the key does not end entry
  };
  // The label turns F2 into a command key, so it comes back negated as Esc does. F3 gets no label
  // and is refused.
  set_key_label(kKeyF2, kLabelSave);
  const KeyCase cases[] = {
      {kKeyEsc, 0, -kKeyEsc},    {kKeyF2, 0, -kKeyF2},      {kKeyF3, 0, 0},
      {kKeyPgDn, 0, 0},          {kKeyPgDn, 1, kKeyPgDn},   {kKeyPgUp, 1, kKeyPgUp},
      {kKeyUp, 0, kKeyUp},       {kKeyDown, 0, kKeyDown},   {kKeyHome, 0, kKeyHome},
      {kKeyEnd, 0, kKeyEnd},     {kKeyShiftTab, 0, kKeyShiftTab},
  };
  int line = add_line(1, 5, 20, kKindDollar, 9);
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.key);
    // The page keys end the entry only with this switch on. The table has PgDn both ways to show
    // the difference.
    g_ui.page_keys_move = static_cast<uint8_t>(c.page_keys_move);
    // The count must restart for each key, as the cases share one console.
    g_bells = 0;
    feed({c.key, kKeyEnter});
    int result = edit_field(line);
    if (c.result != 0) {
      EXPECT_EQ(result, c.result);
      EXPECT_EQ(g_keys.size(), 1u);
    } else {
      EXPECT_EQ(result, kKeyEnter);
      EXPECT_EQ(g_bells, 1);
    }
  }
}

TEST_F(Entry, UnchangedFieldIsNotStoredAgain) {
  // With rounding on, storing the shown 1234.56 again would round it.
  g_money_settings.rounding = 'Y';
  // The stored 123456 would become 123500 if the shown text were read back and rounded, so an
  // unchanged value shows that the store was skipped.
  int line = add_line(1, 5, 20, kKindDollar, 9);
  set_int32(line, 123456);
  draw_screen(kMenuForm, 1, 0);
  feed({kKeyTab});
  EXPECT_EQ(edit_field(line), kKeyTab);
  EXPECT_EQ(int32(line), 123456);
  EXPECT_EQ(g_entry.stored, 0);
}

// With no place to type in, the digit and the Backspace are passed over without a bell, and the
// line keeps its value until Enter leaves it.
TEST_F(Entry, ZeroWidthLineOnlyEnds) {
  int line = add_line(1, 5, 20, kKindDollar, 0);
  set_int32(line, 777);
  feed({'1', kKeyBackspace, kKeyEnter});
  EXPECT_EQ(edit_field(line), kKeyEnter);
  EXPECT_EQ(int32(line), 777);
  EXPECT_EQ(g_entry.stored, 0);
  EXPECT_EQ(g_bells, 0);
}

// --- amount normalisation ---------------------------------------------------

struct AmountCase {
  // The length of this text is the width of the field. The result replaces it in place and has the
  // same length.
  const char* text;
  char kind;
  char rounding;
  const char* expected;
};
void PrintTo(const AmountCase& c, std::ostream* os) {
  *os << '"' << c.text << "\" " << c.kind << (c.rounding == 'Y' ? " rounded" : "");
}

// Rounding carries and works on the size of the number: 99.50 gives 100.00 and -99.50 gives
// -100.00. A result that does not fit becomes stars: 1234.5 in six places needs seven as 1234.50,
// while in eight places it fits. A blank text stays blank for $, % and X but becomes 0.00 for Z
// and @. Kind X cuts the cents even with rounding on, so 12.75 gives 12.
const AmountCase kAmountCases[] = {
    {"     12.5", '$', 'N', "    12.50"},
    {"12       ", '$', 'N', "    12.00"},
    {"      12.", '$', 'N', "    12.00"},
    {"    12.34", '$', 'N', "    12.34"},
    {"   12.345", '$', 'Y', "    12.34"},  // extra decimals dropped, never rounded
    {"    12.50", '$', 'Y', "    13.00"},
    {"    12.49", '$', 'Y', "    12.00"},
    {"    12.50", 'Z', 'Y', "    13.00"},
    {"    12.50", '%', 'Y', "    12.50"},
    {"    12.50", '@', 'Y', "    12.50"},
    {"    99.50", '$', 'Y', "   100.00"},
    {"     9.50", '$', 'Y', "    10.00"},
    {"   -99.50", '$', 'Y', "  -100.00"},
    {"9.50", '$', 'Y', "****"},  // 10.00 would not fit
    {"1234567", '$', 'N', "*******"},
    {"  1234.5", '$', 'N', " 1234.50"},
    {"   1234.5", '$', 'N', "  1234.50"},
    {"1234.5", '$', 'N', "******"},
    {"     ", '$', 'N', "     "},
    {"     ", '%', 'N', "     "},
    {"     ", 'X', 'N', "     "},
    {"     ", 'Z', 'N', " 0.00"},
    {"     ", '@', 'N', " 0.00"},
    {"   12", 'X', 'Y', "  12."},
    {"12.75", 'X', 'Y', "  12."},
    {"  12.", 'X', 'N', "  12."},
    {"1.234", 'X', 'N', "   1."},
    {"12", 'X', 'N', "**"},
};

// Stands apart from the Entry fixture because the function works on a plain string. It therefore
// has to put the global rounding switch back itself.
class AmountText : public ::testing::TestWithParam<AmountCase> {
 protected:
  void TearDown() override { g_money_settings.rounding = 'N'; }
};

TEST_P(AmountText, Normalises) {
  const AmountCase& c = GetParam();
  g_money_settings.rounding = c.rounding;
  // A copy that may be changed, since the function writes into its argument and the cases are
  // string literals.
  char text[32];
  std::strcpy(text, c.text);
  normalise_amount_text(text, c.kind);
  EXPECT_STREQ(text, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Amounts, AmountText, ::testing::ValuesIn(kAmountCases));

// --- movement over lines and pages --------------------------------------------

// Page 1: lines 0 (not input) and 1, 2 on row 5, line 3 on row 6, line 4 (not
// input). Page 2: lines 5, 6. Page 3: line 7 (not input) only.
class Movement : public Entry {
 protected:
  // The base SetUp has to come first: it clears the tables, and would wipe out lines added before
  // it.
  void SetUp() override {
    Entry::SetUp();
    add_line(1, 5, 10, kKindA | kKindNotInput, 3);
    add_line(1, 5, 20, kKindA, 3);
    add_line(1, 5, 30, kKindA, 3);
    add_line(1, 6, 10, kKindA, 3);
    add_line(1, 7, 10, kKindA | kKindNotInput, 3);
    add_line(2, 5, 10, kKindA, 3);
    add_line(2, 6, 10, kKindA, 3);
    add_line(3, 5, 10, kKindA | kKindNotInput, 3);
  }
};

// Checks the movement functions as plain lookups, without keys. They are all called while the
// table is built, before the first comparison is made.
TEST_F(Movement, LineAndPageFunctions) {
  struct Case {
    const char* what;
    int got;
    int expected;
  };
  const Case cases[] = {
      {"first_input_line 1", first_input_line(kMenuForm, 1), 1},
      {"last_input_line 1", last_input_line(kMenuForm, 1), 3},
      {"next_input_line 1 from 1", next_input_line(kMenuForm, 1, 1), 2},
      {"next_input_line 1 off the page", next_input_line(kMenuForm, 1, 3), 1},
      {"next_input_line 2 wraps", next_input_line(kMenuForm, 2, 6), 5},
      {"previous_input_line 2", previous_input_line(kMenuForm, 2, 6), 5},
      {"previous_input_line 1 before line 0", previous_input_line(kMenuForm, 1, 1), 3},
      {"previous_input_line 2 off the page", previous_input_line(kMenuForm, 2, 5), 6},
      {"next_row_line skips the same row", next_row_line(kMenuForm, 1, 1), 3},
      {"next_row_line off the page", next_row_line(kMenuForm, 1, 3), 1},
      {"next_row_line past the last line", next_row_line(kMenuForm, 2, 6), 5},
      {"next_page 1", next_page(kMenuForm, 1), 5},
      {"next_page after the last", next_page(kMenuForm, 3), 1},
      {"previous_page 2", previous_page(kMenuForm, 2), 1},
      {"previous_page before the first", previous_page(kMenuForm, 1), 7},
      {"page_of_line 4", page_of_line(kMenuForm, 4), 1},
      {"page_of_line 6", page_of_line(kMenuForm, 6), 2},
      {"page_of_line 7", page_of_line(kMenuForm, 7), 3},
      {"page_of_line beyond the form", page_of_line(kMenuForm, 99), 3},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST_F(Movement, EditScreenMovesAndTurnsPages) {
  add_record(1, 3, 10, "FIRST PAGE");
  add_record(2, 3, 10, "SECOND PAGE");
  // Without this switch PgDn and PgUp would be refused inside the field and the test would not
  // leave page 1.
  g_ui.page_keys_move = 1;
  // A mark that belongs to neither page. It must be gone at the end, which shows that drawing a
  // page clears the area first.
  g_screen.cells[9][9].ch = '#';  // row 10, inside the page area
  feed({'a', kKeyTab, 'b', kKeyDown, 'c', kKeyTab, 'd', kKeyPgDn, 'e', kKeyUp, 'f', kKeyPgUp,
        kKeyEnd, 'g', kKeyHome, kKeyShiftTab, 'h', kKeyEsc});
  EXPECT_EQ(edit_screen(kMenuForm, 1), kKeyEsc);
  EXPECT_TRUE(g_keys.empty());
  EXPECT_EQ(text(1), "d  ");  // Tab from line 3 wrapped to the page's first line
  EXPECT_EQ(text(2), "b  ");
  EXPECT_EQ(text(3), "h  ");  // Shift-Tab from the first line to the page's last
  EXPECT_EQ(text(5), "e  ");  // PgDn to page 2; Up wrapped to its last line
  EXPECT_EQ(text(6), "f  ");
  EXPECT_EQ(text(0), "   ");
  EXPECT_EQ(text(4), "   ");
  EXPECT_EQ(screen_text(3, 10, 10), "FIRST PAGE");  // PgUp drew page 1 again
  EXPECT_EQ(g_screen.cells[9][9].ch, ' ');
}

TEST_F(Movement, WrapReturnsLastFieldExit) {
  g_ui.last_field_exit = '+';
  for (KeyCode key : {kKeyTab, kKeyEnter}) {
    feed({key, key, key, 'x'});
    EXPECT_EQ(edit_screen(kMenuForm, 1), '+');
    EXPECT_EQ(g_keys.size(), 1u);
  }
}

// edit_field hands a command key back negated, and edit_screen must turn it round before returning
// it, also from a line other than the first.
TEST_F(Movement, CommandKeyReturnsPositive) {
  set_key_label(kKeyF2, kLabelGo);
  feed({kKeyTab, kKeyF2});
  EXPECT_EQ(edit_screen(kMenuForm, 1), kKeyF2);
}

// --- checks of menu-form values -----------------------------------------------

class MenuChecks : public Entry {
 protected:
  // Gives the path checks a real drive D: a fresh directory holding one subdirectory, SUB. Other
  // drive letters are not mapped here.
  void SetUp() override {
    Entry::SetUp();
    root_ = make_temp_directory("entry_test_");
    // Stops the setup if no directory was made. With an empty root the next step would create SUB
    // in the current directory.
    ASSERT_FALSE(root_.empty());
    std::filesystem::create_directories(root_ / "SUB");
    map_drive('D', root_.c_str());
  }
  // The drive is unmapped before its directory is removed, and the base fixture, set up first, is
  // taken down last.
  void TearDown() override {
    map_drive('D', nullptr);
    std::filesystem::remove_all(root_);
    Entry::TearDown();
  }

 private:
  std::filesystem::path root_;
};

struct PathCase {
  // The tag on the line selects the check: DIR asks for a usable path, and TO also compares it
  // with the line before.
  const char* label;
  const char* typed;
  bool accepted;
  const char* stored;  // trimmed
  // Null means that no message at all may appear.
  const char* message;
};
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.label << " \"" << c.typed << '"'; }

// A lone letter or a letter with a colon is completed to a root, so d becomes D:\, and the stored
// text is the completed one. A longer path is kept as typed, and d:\sub finds SUB whatever the
// case. The line before holds D:\SUB, so TO refuses d:\sub but takes D:\, on the same drive.
const PathCase kPathCases[] = {
    {"DIR", "", true, "", nullptr},
    {"DIR", "d", true, "D:\\", nullptr},
    {"DIR", "D:", true, "D:\\", nullptr},
    {"DIR", "e:\\", true, "E:\\", nullptr},  // a drive root is not looked for
    {"DIR", "D:\\SUB", true, "D:\\SUB", nullptr},
    {"DIR", "d:\\sub", true, "d:\\sub", nullptr},
    {"DIR", "D:\\NOPE", false, "D:\\NOPE", "Drive and/or path invalid."},
    {"DIR", "1:\\SUB", false, "1:\\SUB", "Drive and/or path invalid."},
    {"TO", "d:\\sub", false, "d:\\sub", "TO drive cannot be same as FROM drive"},
    {"TO", "D:\\NOPE", false, "D:\\NOPE", "Drive and/or path invalid."},
    {"TO", "d", true, "D:\\", nullptr},
};

class PathCheck : public MenuChecks, public ::testing::WithParamInterface<PathCase> {};

// Goes from the first line to the checked one, types the path and tries to leave. Where the screen
// ends up, told by the key it returns, shows whether the line let go.
TEST_P(PathCheck, AcceptsOrHoldsLine) {
  const PathCase& c = GetParam();
  int from = add_line(1, 5, 20, kKindA, 20);
  int checked = add_line(1, 6, 20, kKindA, 20, c.label);
  int next = add_line(1, 7, 20, kKindA, 5);
  set_text(from, "D:\\SUB");
  draw_screen(kMenuForm, 1, 0);
  // Accepted: Tab reaches the next line and Esc returns from there. Held:
  // Esc on the same line is refused again, and the F1 after it returns.
  std::vector<KeyCode> keys = {kKeyTab};
  // The field starts out blank, so an empty path needs an editing key of its own in place of typed
  // characters.
  if (c.typed[0] == 0) keys.push_back(kKeyCtrlEnd);
  for (const char* p = c.typed; *p; ++p) keys.push_back(static_cast<uint8_t>(*p));
  keys.push_back(kKeyTab);
  keys.push_back(kKeyEsc);
  feed(keys);

  // A held line would refuse Esc for ever. The F1 that comes once the queue is empty gets out
  // because help keys skip the checks.
  KeyCode result = edit_screen(kMenuForm, 1);
  EXPECT_EQ(result, c.accepted ? kKeyEsc : kKeyF1);
  EXPECT_EQ(without_blanks(text(checked)), c.stored);
  EXPECT_EQ(without_blanks(shown(checked)), c.stored);
  if (c.message) {
    EXPECT_TRUE(message_seen(c.message));
  } else {
    EXPECT_TRUE(g_messages_seen.empty());
  }
  // The line after stays blank in both outcomes, which shows that none of the typed keys strayed
  // into it.
  EXPECT_EQ(text(next), "     ");
}

INSTANTIATE_TEST_SUITE_P(Paths, PathCheck, ::testing::ValuesIn(kPathCases));

// A checked line is known by the screens file, the page and its place on the page, not by a label.
struct SettingCase {
  const char* screens_file;
  int page;
  int lines;   // on the page
  int place;   // the checked line, from the page's first
  const char* typed;
  bool accepted;
};
void PrintTo(const SettingCase& c, std::ostream* os) {
  *os << c.screens_file << " page " << c.page << " line " << c.place << " \"" << c.typed << '"';
}

// The near misses show that the file, page and place must all match. On page 4 of the third file
// the first line takes 15 but not 16, while the first file takes 16 there. On page 3 the last of
// seven lines refuses 0 and 5, but the line before it takes 9. The file name is compared without
// regard to case, as the lower-case row is refused too.
const SettingCase kSettingCases[] = {
    {"NYSCRN3.S93", 3, 7, 6, "3", true},
    {"nyscrn3.s93", 3, 7, 6, "5", false},
    {"NYSCRN3.S93", 3, 7, 6, "0", false},
    {"NYSCRN3.S93", 3, 7, 5, "9", true},
    {"NYSCRN3.S93", 4, 10, 0, "15", true},
    {"NYSCRN3.S93", 4, 10, 0, "16", false},
    {"NYSCRN3.S93", 4, 10, 9, "7", true},
    {"NYSCRN3.S93", 4, 10, 9, "1a", false},
    {"NYSCRN3.S93", 4, 11, 10, "99", true},
    {"NYSCRN1.S93", 4, 10, 0, "16", true},
    {"NYSCRN2.S93", 8, 5, 0, "3", true},
    {"NYSCRN2.S93", 8, 5, 0, "4", false},
    {"NYSCRN2.S93", 8, 5, 1, "0", false},
    {"NYSCRN2.S93", 8, 5, 2, "7", true},
    {"NYSCRN2.S93", 8, 5, 4, "9", true},
    {"NYSCRN2.S93", 8, 5, 4, "x", false},
    {"NYSCRN3.S93", 8, 5, 0, "4", true},
};

class SettingCheck : public Entry, public ::testing::WithParamInterface<SettingCase> {};

// Builds the page with as many lines as the case asks for, tabs to the checked one and types the
// value. An accepted line lets Enter and then Esc through; a held one refuses both, and the
// fallback F1 ends the screen.
TEST_P(SettingCheck, AcceptsOrHoldsLine) {
  const SettingCase& c = GetParam();
  std::strcpy(g_return.store.screens_file_name, c.screens_file);
  // This extra line makes the line numbers differ from the places on the page, so a check that
  // used the number alone would pick the wrong line.
  add_line(c.page - 1, 4, 10, kKindA, 2);  // a line of the page before
  int first = -1;
  for (int i = 0; i < c.lines; ++i) {
    int line = add_line(c.page, static_cast<uint8_t>(5 + i), 10, kKindA, 2);
    // The other lines hold 1 so that the Tabs on the way do not get stuck on a check.
    set_text(line, "1");
    if (first < 0) first = line;
  }
  draw_screen(kMenuForm, c.page, 0);
  // One Tab for each line before the checked one; a place of 0 needs none, as the screen starts on
  // the page's first line.
  std::vector<KeyCode> keys(static_cast<size_t>(c.place), kKeyTab);
  for (const char* p = c.typed; *p; ++p) keys.push_back(static_cast<uint8_t>(*p));
  keys.push_back(kKeyEnter);
  keys.push_back(kKeyEsc);
  feed(keys);

  EXPECT_EQ(edit_screen(kMenuForm, c.page), c.accepted ? kKeyEsc : kKeyF1);
  EXPECT_EQ(without_blanks(text(first + c.place)), c.typed);
  EXPECT_EQ(message_seen("Invalid value"), !c.accepted);
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingCheck, ::testing::ValuesIn(kSettingCases));

// The line holds a path that the DIR check would refuse, yet each help key must leave the screen
// at once and without a message.
TEST_F(MenuChecks, HelpKeysSkipTheChecks) {
  int dir = add_line(1, 5, 20, kKindA, 20, "DIR");
  set_text(dir, "D:\\NOPE");
  draw_screen(kMenuForm, 1, 0);
  for (KeyCode key : {kKeyF1, kKeyAltF1, alt_digit_key('1')}) {
    SCOPED_TRACE(key);
    // Adds the key to the command keys, so that it ends the entry and the case turns on the check
    // alone.
    g_ui.command_keys[2] = key;
    g_messages_seen.clear();
    feed({key});
    EXPECT_EQ(edit_screen(kMenuForm, 1), key);
    EXPECT_TRUE(g_messages_seen.empty());
  }
}

}  // namespace

// --- typing a line with no screen ---------------------------------------------

// A text typed into a blank field by type_line_text against the same keys
// typed into the field editor, then Enter; where the editor refuses the
// value it is rubbed out (Ctrl-End, Enter), which type_line_text does with "".
struct LineTextCase {
  // The line and the text to be typed into it, together with the two settings that change how
  // typing ends and how an amount is stored.
  uint8_t kind;
  uint8_t width;
  const char* label;
  const char* text;
  char auto_advance;
  char rounding;
};
void PrintTo(const LineTextCase& c, std::ostream* os) {
  *os << '"' << c.text << "\" kind " << int{c.kind} << " width " << int{c.width}
      << (c.label ? c.label : "") << " advance " << c.auto_advance << " rounding " << c.rounding;
}

// The cases with automatic advance have texts that fill their field, such as 041594 in a date, so
// the entry ends before the text or the closing Enter is used up. Others hold characters the kind
// refuses, or amounts and integers that do not fit and must be turned down by both routes.
const LineTextCase kLineTextCases[] = {
    {kKindDollar, 9, nullptr, "12.5", 'N', 'N'},
    {kKindDollar, 9, nullptr, "-7", 'N', 'N'},
    {kKindDollar, 9, nullptr, "$1,234", 'N', 'N'},
    {kKindDollar, 9, nullptr, "1x2", 'N', 'N'},
    {kKindDollar, 9, nullptr, "123456789", 'N', 'N'},
    {kKindDollar, 9, nullptr, "123456789", 'Y', 'N'},
    {kKindDollar, 9, nullptr, "12.50", 'N', 'Y'},
    {kKindDollar, 9, nullptr, "99999.50", 'N', 'Y'},
    {kKindDollar, 11, nullptr, "99999999999", 'N', 'N'},
    {kKindDollar, 9, nullptr, "", 'N', 'N'},
    {kKindZ, 9, nullptr, "", 'N', 'N'},
    {kKindZ, 9, nullptr, "3.456", 'N', 'Y'},
    {kKindX, 9, nullptr, "12.34", 'N', 'N'},
    {kKindPercent, 6, nullptr, "5.5", 'N', 'N'},
    {kKindAt, 6, nullptr, "3", 'N', 'N'},
    {kKindI, 4, nullptr, "42", 'N', 'N'},
    {kKindI, 6, nullptr, "99999", 'N', 'N'},
    {kKindN, 6, nullptr, "12a4", 'N', 'N'},
    {kKindY, 1, nullptr, "y", 'N', 'N'},
    {kKindY, 1, nullptr, "q", 'N', 'N'},
    {kKindY, 1, nullptr, "nY", 'Y', 'N'},
    {kKindB, 1, nullptr, "q", 'Y', 'N'},
    {kKindA, 11, "SSN", "123456789", 'N', 'N'},
    {kKindA, 11, "SSN", "123-45-6789", 'N', 'N'},
    {kKindA, 11, "SSN", "12345678901", 'Y', 'N'},
    {kKindA, 8, "MDY", "041594", 'Y', 'N'},
    {kKindA, 8, "DT2", "4/15/94", 'N', 'N'},
    {kKindA, 12, "PH", "5185551234", 'N', 'N'},
    {kKindA, 10, "EID", "123456789", 'N', 'N'},
    {kKindA, 3, nullptr, "ABCDE", 'N', 'N'},
    {kKindA, 10, nullptr, "Main St -/", 'N', 'N'},
    {kKindA, 30, nullptr, "a text long enough for Tab", 'N', 'N'},
    {kKindA, 10, nullptr, "", 'N', 'N'},
};

class LineTextTyping : public Entry, public ::testing::WithParamInterface<LineTextCase> {
 protected:
  // Returns the raw bytes of the slot in the size its kind uses, so that texts and numbers can be
  // compared in the same way.
  std::string slot_bytes(int line) const {
    const LineRecord& record = g_return.menu_tables.lines[line];
    return std::string(reinterpret_cast<const char*>(record.value), line_slot_size(record));
  }
};

// Runs the same text through both routes on two lines that differ only in their row, then compares
// the slots byte by byte. A change to the editor's rules therefore has to be made in
// type_line_text as well.
TEST_P(LineTextTyping, StoresWhatTheFieldEditorStores) {
  const LineTextCase& c = GetParam();
  g_settings.auto_advance = c.auto_advance;
  g_money_settings.rounding = c.rounding;
  int edited = add_line(1, 5, 20, c.kind, c.width, c.label);
  int typed = add_line(1, 6, 20, c.kind, c.width, c.label);

  std::vector<KeyCode> keys;
  // An empty text gives the editor nothing to do, so Backspace stands in as an edit that leaves
  // the field blank.
  if (c.text[0] == 0) keys.push_back(kKeyBackspace);
  for (const char* p = c.text; *p; ++p) keys.push_back(static_cast<uint8_t>(*p));
  // The first Enter stores an accepted value, and the two keys after it stay unread. If the value
  // is refused, they blank the field and store that instead.
  keys.insert(keys.end(), {kKeyEnter, kKeyCtrlEnd, kKeyEnter});
  feed(keys);
  edit_field(edited);
  // A message on the screen is the sign that the editor turned the value down; refused single keys
  // ring the bell without one.
  bool editor_refused = !g_messages_seen.empty();

  // Starts at -1, a count that cannot occur, so a function that failed to set it would not pass
  // for one with no refusals.
  int refused_keys = -1;
  int stored = type_line_text(typed, c.text, c.auto_advance, &refused_keys);
  EXPECT_EQ(stored == 0, editor_refused);
  // The refusal's message rings too; otherwise each bell is a key refused.
  if (!editor_refused) {
    // Both routes must refuse the same number of keys, not just end with the same value.
    EXPECT_EQ(refused_keys, g_bells);
  }
  if (!stored) {
    int blank_refusals = -1;
    // Does what Ctrl-End and Enter did in the editor, so that both slots hold the blank value of
    // their kind before they are compared.
    EXPECT_EQ(type_line_text(typed, "", c.auto_advance, &blank_refusals), 1);
    EXPECT_EQ(blank_refusals, 0);
  }
  EXPECT_EQ(slot_bytes(typed), slot_bytes(edited));
}

INSTANTIATE_TEST_SUITE_P(Lines, LineTextTyping, ::testing::ValuesIn(kLineTextCases));

// A line that a supporting form hangs on takes no key, as in the editor.
TEST_F(Entry, TypedTextLeavesALineWithACopyAlone) {
  // Both digits are refused, so the count is 2 and the amount stays at 4200. The function still
  // returns 1, because no value was typed that could be turned down.
  int line = add_line(1, 5, 20, kKindDollar, 9);
  set_int32(line, 4200);
  g_return.store.menu_flags[line] = 1;
  int refused_keys = 0;
  EXPECT_EQ(type_line_text(line, "17", 'N', &refused_keys), 1);
  EXPECT_EQ(refused_keys, 2);
  EXPECT_EQ(int32(line), 4200);
}
