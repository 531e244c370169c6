// The pop-up calculator: one step of each operator with the limits and the
// rounding to cents, and whole sessions typed on a line of the long form,
// stored by the line's kind with the rounding setting and Num Lock put back.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "editor/calculator.h"
#include "editor/return_fixture.h"
#include "money/money.h"
#include "store/return_in_memory.h"

namespace return_test {
namespace {

constexpr const char* kLimitMessage = "Calculator result exceeds Quillex limits";

struct Step {
  Amount result;
  char op;
  const char* entry;
  Amount expected;
  bool refused;
};

const Step kSteps[] = {
    {0, '+', "12.50", 1250, false},
    {1250, '+', "3", 1550, false},
    {1550, '-', "20", -450, false},
    {0, '+', "", 0, false},                 // an empty entry is 0
    {1000, '/', "0", 1000, false},          // no division by zero, no message
    {1000, '/', "4", 250, false},
    {250, '*', "3", 750, false},            // 3 times 2.50
    {0, '+', "0.333", 33, false},           // a third of a cent is dropped
    {33, '*', "1.00", 33, false},
    {100, '/', "3", 33, false},
    {200, '/', "3", 67, false},             // half a cent and more rounds up
    {-200, '/', "3", -67, false},           // away from zero when negative
    {99999999, '+', "0.01", 99999999, true},
    {0, '+', "999999.99", 99999999, false},
    {0, '+', "1000000", 0, true},
    {0, '-', "100000", 0, true},            // -10,000,000 cents is beyond the lower limit
    {0, '-', "99999.99", -9999999, false},
    {0, '+', "nan", 0, true},
};

void PrintTo(const Step& s, std::ostream* os) { *os << s.result << " " << s.op << " \"" << s.entry << "\""; }

class CalculatorStep : public ReturnFixture, public ::testing::WithParamInterface<Step> {};

TEST_P(CalculatorStep, AppliesTheOperatorWithinTheLimits) {
  const Step& s = GetParam();
  char entry[kCalculatorEntryWidth + 1];
  copy_text(entry, s.entry, kCalculatorEntryWidth);
  Amount result = s.result;
  apply_operator(s.op, entry, &result);
  EXPECT_EQ(result, s.refused ? s.result : s.expected);
  EXPECT_EQ(message_text(), s.refused ? kLimitMessage : "");
  EXPECT_EQ(std::string(entry), std::string(kCalculatorEntryWidth, ' '));
}

INSTANTIATE_TEST_SUITE_P(Table, CalculatorStep, ::testing::ValuesIn(kSteps));

class Calculator : public ReturnFixture {
 protected:
  static constexpr int kLine = line::f1::income_line_1;

  // Opens the calculator on the line with the keys typed, then F9 or F10.
  static void run(const std::string& text, KeyCode last, int line = kLine) {
    g_keys.clear();
    for (char c : text) g_keys.push_back(c == '\n' ? kKeyEnter : static_cast<KeyCode>(static_cast<uint8_t>(c)));
    g_keys.push_back(last);
    calculator_on_line(1, line);
  }
};

// Keys of a typed text, Enter for a line feed.
std::vector<KeyCode> typed(const std::string& text) {
  std::vector<KeyCode> keys;
  for (char c : text) keys.push_back(c == '\n' ? kKeyEnter : static_cast<KeyCode>(static_cast<uint8_t>(c)));
  return keys;
}
std::vector<KeyCode> operator+(std::vector<KeyCode> a, const std::vector<KeyCode>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Session {
  const char* name;
  std::vector<KeyCode> keys;
  char rounding;
  Amount before;
  Amount after;
};

TEST_F(Calculator, StoresTheResultOfASessionIntoAnAmountLine) {
  const Session sessions[] = {
      {"add", typed("12.50+3\n") + std::vector<KeyCode>{kKeyF9}, 'N', 0, 1550},
      {"F9 rounds what it stores", typed("12.50+3\n") + std::vector<KeyCode>{kKeyF9}, 'Y', 0, 1600},
      {"F10 stores nothing", typed("12.50+3\n") + std::vector<KeyCode>{kKeyF10}, 'N', 700, 700},
      {"Esc stores nothing", typed("12.50+3\n") + std::vector<KeyCode>{kKeyEsc}, 'N', 700, 700},
      {"no step keeps the line's value", {kKeyF9}, 'N', 4321, 4321},
      {"the line's value is the first entry", typed("*2\n") + std::vector<KeyCode>{kKeyF9}, 'N', 4321, 8642},
      {"M adds to memory, F6 recalls it",
       typed("5\nM2\n") + std::vector<KeyCode>{kKeyF6, kKeyEnter, kKeyF9}, 'N', 0, 700},
      {"F5 takes from memory",
       typed("5\n") + std::vector<KeyCode>{kKeyF5} + typed("1\n") + std::vector<KeyCode>{kKeyF6, kKeyEnter, kKeyF9},
       'N', 0, -400},
      {"E blanks the entry", typed("9E1\n") + std::vector<KeyCode>{kKeyF9}, 'N', 0, 100},
  };
  for (const Session& s : sessions) {
    g_money_settings.rounding = s.rounding;
    set_main_amount(kLine, s.before);
    g_keys.assign(s.keys.begin(), s.keys.end());
    calculator_on_line(1, kLine);
    EXPECT_EQ(main_amount(kLine), s.after) << s.name;
    EXPECT_EQ(g_money_settings.rounding, s.rounding) << s.name;
  }
}

TEST_F(Calculator, ALimitKeepsThePreviousResult) {
  run("999999.99+0.01\n", kKeyF9);
  EXPECT_EQ(main_amount(kLine), 99999999);
  EXPECT_TRUE(message_seen(kLimitMessage));
}

TEST_F(Calculator, ANumberLineTakesWholeUnitsAndATextLineNothing) {
  ASSERT_EQ(load_form(1), 1);
  // The shipped forms have no number line; the amount line stands in for one.
  g_return.form_tables.lines[kLine].kind = static_cast<uint8_t>((g_return.form_tables.lines[kLine].kind & ~kKindCodeMask) | kKindN);
  run("12.99\n", kKeyF9);
  EXPECT_EQ(main_amount(kLine), 12);
  run("-12.99\n", kKeyF9);
  EXPECT_EQ(main_amount(kLine), -12);

  ASSERT_EQ(load_form(1), 1);
  const LineRecord& text = g_return.form_tables.lines[line::f1::taxpayer_first_name];
  std::string before(reinterpret_cast<const char*>(text.value), text.width);
  run("12\n", kKeyF9, line::f1::taxpayer_first_name);
  ASSERT_EQ(load_form(1), 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.value), text.width), before);
}

TEST_F(Calculator, ALineWithASupportingCopyTakesNoResultUnlessOverridden) {
  int statement = support_of(0, kLine);
  ASSERT_GE(statement, 1);
  make_resident(0);
  set_main_amount(kLine, 5000);
  run("12\n", kKeyF9);
  EXPECT_EQ(main_amount(kLine), 5000);
  EXPECT_EQ(message_text(), "Entry not permitted. Supporting form present.");

  g_return.store.main_flags[kLine] |= kLineOverride;
  run("12\n", kKeyF9);
  EXPECT_EQ(main_amount(kLine), 1200);
}

TEST_F(Calculator, NumLockIsOnWhileOpenAndAsBeforeAfterwards) {
  const uint16_t before_states[] = {0, kShiftCaps, kShiftNum, kShiftCaps | kShiftNum};
  for (uint16_t before : before_states) {
    g_shift = static_cast<uint16_t>(before | 0x03);  // both Shift keys held as well
    g_shift_while_reading.clear();
    run("1+2\n", kKeyF10);
    ASSERT_FALSE(g_shift_while_reading.empty());
    for (uint16_t state : g_shift_while_reading) EXPECT_TRUE(state & kShiftNum) << before;
    EXPECT_EQ(g_shift, before);
  }
}

// A damaged screens file can make the calculator's fields anything; the keys
// that close it close it all the same.
TEST_F(Calculator, ItsClosingKeysCloseItWhateverItsFieldsBecame) {
  const struct {
    const char* what;
    int kind;
    int width;
    const char* label;
    const char* typed;
  } damages[] = {
      {"a field checked as a return's name", kKindA, 8, "NAM", ""},
      {"an amount field too narrow for the typed figure", kKindDollar, 4, nullptr, "12345"},
  };
  const KeyCode closing[] = {kKeyEsc, kKeyF10, kKeyF9};
  g_money_settings.rounding = 'Y';
  g_fake_console.fallback_limit = 100;
  for (const auto& d : damages) {
    for (KeyCode key : closing) {
      ASSERT_EQ(load_form(kMenuForm), 1);
      // The memory field, first on the page, made an input line.
      LineRecord& field = g_return.menu_tables.lines[line::scrn1::calculator_memory];
      field.kind = static_cast<uint8_t>(d.kind);
      field.width = static_cast<uint8_t>(d.width);
      field.label = d.label;
      set_main_amount(kLine, 750);
      g_fake_console.fallback_reads = 0;
      run(d.typed, key);
      EXPECT_TRUE(g_keys.empty()) << d.what << " " << key;
      // F9 stores the line's value rounded; Esc and F10 store nothing.
      EXPECT_EQ(main_amount(kLine), key == kKeyF9 ? 800 : 750) << d.what << " " << key;
      EXPECT_EQ(g_money_settings.rounding, 'Y');
      g_return.catalog[kMenuForm].copy_count = 0;  // the good file again
    }
  }
}

}  // namespace
}  // namespace return_test
