// Printed values by line kind, with and without whole-dollar rounding, and
// the thousands separators that widen a printed amount.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "money/money.h"
#include "platform/bytes.h"
#include "print/value_format.h"

namespace {

// The case's text pointer decides which input counts: when it is not null the text is printed,
// otherwise the number is. Text cases therefore leave number at 0 and number cases leave text
// null.
struct Case {
  char kind;
  int width;
  int32_t number;     // for the number kinds
  const char* text;   // for A, B and Y
  char rounding;
  const char* printed;
};

std::string printed(const Case& c) {
  uint8_t value[160] = {};
  if (c.text) std::memcpy(value, c.text, std::strlen(c.text) + 1);
  else if (c.kind == 'I') put_u16le(value, static_cast<uint16_t>(c.number));
  else put_u32le(value, static_cast<uint32_t>(c.number));
  g_money_settings.rounding = c.rounding;
  char out[kFieldTextSize];
  format_value(c.kind, c.width, value, out);
  // Rounding is a global, so it goes back to N here and a case's Y cannot reach a later test.
  g_money_settings.rounding = 'N';
  return out;
}

// Width 10 just holds 1234567.89, and its two separators make 12 printed characters. A value too
// long for its width prints as stars, with the separator place left blank before them: one blank
// and six stars at width 6.
TEST(FormatValue, EveryKind) {
  const Case kCases[] = {
      {'A', 10, 0, "Smith     ", 'N', "Smith     "},
      {'A', 4, 0, "Smithers", 'N', "Smit"},
      {'B', 1, 0, "2", 'N', "2"},
      {'Y', 1, 0, "Y", 'N', "YES"},
      {'Y', 1, 0, "N", 'N', "NO"},
      {'Y', 1, 0, " ", 'N', "  "},
      {'I', 3, 0, nullptr, 'N', "  0"},
      {'I', 3, 42, nullptr, 'N', " 42"},
      {'I', 3, -7, nullptr, 'N', " -7"},
      // Amounts: two decimals, then the separators (at least one more place).
      {'$', 10, 123456789, nullptr, 'N', "1,234,567.89"},
      {'$', 10, 123456789, nullptr, 'Y', "1,234,567."},
      {'$', 10, 5, nullptr, 'Y', "        ."},
      {'$', 10, 50, nullptr, 'N', "        .50"},
      {'$', 10, 0, nullptr, 'N', "           "},
      {'$', 10, -123456, nullptr, 'N', "  -1,234.56"},
      {'$', 6, 123456789, nullptr, 'N', " ******"},
      // Z shows a zero, where $ shows nothing.
      {'Z', 10, 0, nullptr, 'N', "       0.00"},
      {'Z', 10, 0, nullptr, 'Y', "       0.  "},
      {'Z', 10, 1000000, nullptr, 'N', "  10,000.00"},
      {'%', 6, 575, nullptr, 'N', "  5.75"},
      {'@', 6, 0, nullptr, 'N', "      "},
      // Whole dollars: one separator place before the last four.
      {'X', 8, 12345600, nullptr, 'N', " 123,456."},
      {'X', 8, 99999, nullptr, 'N', "     999."},
      {'X', 8, -12345600, nullptr, 'N', "-123,456."},
      {'X', 8, 0, nullptr, 'N', "         "},
      {'N', 5, 1234, nullptr, 'N', " 1234"},
      {'N', 5, 0, nullptr, 'N', "     "},
      {'N', 3, 123456, nullptr, 'N', "***"},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(printed(c), c.printed) << c.kind << " width " << c.width << " value "
                                     << (c.text ? c.text : std::to_string(c.number)) << " rounding "
                                     << c.rounding;
}

TEST(InsertThousands, SeparatesEachGroupAndGrowsByOneAtLeast) {
  struct Sep {
    const char* in;
    const char* out;
  } const kCases[] = {
      {"  1234.00", "  1,234.00"},
      {"      .50", "       .50"},
      {"1234567890.12", "1,234,567,890.12"},
      {"   -1234.00", "   -1,234.00"},
      {"      ", "       "},
  };
  g_money_settings.rounding = 'N';
  for (const Sep& c : kCases) {
    // The text grows in place, so the buffer must be larger than the input: 1234567890.12 goes
    // from 13 characters to 16, and a text with no group to split still gains one blank.
    char text[kFieldTextSize];
    std::strcpy(text, c.in);
    insert_thousands(text);
    EXPECT_EQ(std::string(text), c.out) << c.in;
  }
}

}  // namespace
