// Rounding, the rate helpers, number text both ways, day numbers and paths.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "money/money.h"
#include "platform/dosfs.h"

namespace {

// The rounding setting is a process-wide global, so each test saves it and puts it back. A 'Y'
// left behind would change the results of later tests in the same run.
class Rounding : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = g_money_settings.rounding; }
  void TearDown() override { g_money_settings.rounding = saved_; }
  char saved_ = 'N';
};

TEST_F(Rounding, WholeDollarsHalfAwayFromZeroWhenOn) {
  g_money_settings.rounding = 'Y';
  // Amounts are in cents: 12350 is 123.50 and goes up to 12400, while 12349 goes down. The two
  // 32-bit limits end in 47 and 48 cents, both under half, so they round toward zero and stay in
  // range.
  struct Case {
    Amount in, out;
  } cases[] = {{12350, 12400}, {12349, 12300}, {-12350, -12400}, {-12349, -12300},
               {0, 0},         {50, 100},      {-49, 0},         {INT32_MAX, 2147483600},
               {INT32_MIN, -2147483600}};
  for (const Case& c : cases) EXPECT_EQ(round_amount(c.in), c.out) << c.in;
}

TEST_F(Rounding, UnchangedUnlessSettingIsY) {
  // Only a capital 'Y' turns rounding on; a small y, a blank and a zero byte all count as off.
  for (char setting : {'N', 'y', ' ', '\0'}) {
    g_money_settings.rounding = setting;
    for (Amount a : {12350, -12349, 1, INT32_MIN}) EXPECT_EQ(round_amount(a), a) << setting;
  }
}

TEST_F(Rounding, ApplyRateRoundsToCentThenDollarsWhenOn) {
  g_money_settings.rounding = 'N';
  // A rate has four implied decimals: 750 is 0.0750, so 100000 x 750 / 10000 = 7500. Half a cent
  // goes away from zero (1 x 5000 gives 1, -1 gives -1). The last case needs a product wider than
  // 32 bits even though its result fits.
  struct Case {
    Amount amount;
    Rate rate;
    Amount out;
  } cases[] = {{100000, 750, 7500}, {1, 5000, 1},     {-1, 5000, -1}, {3, 5000, 2},
               {1, 4999, 0},        {0, 750, 0},      {12345, 0, 0},  {-100000, 750, -7500},
               {100000, -750, -7500}, {123456789, 10000, 123456789}};
  for (const Case& c : cases)
    EXPECT_EQ(apply_rate(c.amount, c.rate), c.out) << c.amount << " x " << c.rate;

  // These products are whole cents already (7550, 7450, 7440), so only the step to whole dollars
  // shows.
  g_money_settings.rounding = 'Y';
  EXPECT_EQ(apply_rate(100000, 755), 7600);  // 75.50 -> 76.00
  EXPECT_EQ(apply_rate(100000, 745), 7500);  // 74.50 -> 75.00
  EXPECT_EQ(apply_rate(100000, 744), 7400);  // 74.40 -> 74.00
}

TEST(RateOf, HalfUpToFourDecimalsAndZeroForZeroDivisor) {
  // 2/3 is 0.66667 and becomes 6667. Negative quotients do not mirror positive ones: 1/3 gives
  // 3333 but -1/3 gives -3332. INT32_MAX over 1 is held at the limit instead of wrapping when
  // scaled by 10000.
  struct Case {
    int32_t a, b;
    Rate out;
  } cases[] = {{1, 3, 3333}, {2, 3, 6667}, {5, 0, 0},     {0, 7, 0},
               {1, 1, 10000}, {3, 2, 15000}, {-1, 3, -3332}, {INT32_MAX, 1, INT32_MAX}};
  for (const Case& c : cases) EXPECT_EQ(rate_of(c.a, c.b), c.out) << c.a << "/" << c.b;
}

std::string number_text(int32_t value, int width, int decimals) {
  char buffer[64];
  // With the buffer full of '#', the text may use width characters and a terminating zero; the
  // next byte must still be '#' afterwards.
  std::memset(buffer, '#', sizeof buffer);
  format_number(value, buffer, width, decimals);
  EXPECT_EQ(buffer[width + 1], '#') << "wrote past width + 1";
  return buffer;
}

TEST(FormatNumber, RightJustifiedWithImpliedPoint) {
  // Zero is a blank field, and amounts under one have no digit before the point. INT32_MIN needs
  // exactly 12 characters with its sign and point, and has no positive 32-bit counterpart, so the
  // sign cannot simply be flipped in 32 bits.
  struct Case {
    int32_t value;
    int width, decimals;
    const char* text;
  } cases[] = {
      {0, 8, 2, "        "},        {12345, 8, 2, "  123.45"},
      {5, 6, 2, "   .05"},          {50, 6, 2, "   .50"},
      {-700, 6, 2, " -7.00"},       {-5, 4, 2, "-.05"},
      {1200, 6, 0, "  1200"},       {-1200, 6, 0, " -1200"},
      {INT32_MIN, 12, 2, "-21474836.48"}, {0, 0, 2, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(number_text(c.value, c.width, c.decimals), c.text) << c.value;
}

TEST(FormatNumber, ANumberWiderThanItsFieldIsAFieldOfStars) {
  EXPECT_EQ(number_text(123456, 4, 2), "****");
  EXPECT_EQ(number_text(123456, 7, 2), "1234.56");  // exactly fits
  // The digits and point take seven characters, so the minus sign is the eighth that does not fit.
  EXPECT_EQ(number_text(-123456, 7, 2), "*******");
  EXPECT_EQ(number_text(INT32_MAX, 10, 2), "**********");
}

std::string integer_text(int32_t value, int width) {
  char buffer[32];
  std::memset(buffer, '#', sizeof buffer);
  format_integer(value, buffer, width);
  EXPECT_EQ(buffer[width + 1], '#');
  return buffer;
}

// Unlike format_number, which leaves the field blank for zero, this one prints the digit.
TEST(FormatInteger, ZeroIsShownAsDigit) {
  EXPECT_EQ(integer_text(0, 4), "   0");
  EXPECT_EQ(integer_text(-32768, 6), "-32768");
  EXPECT_EQ(integer_text(42, 2), "42");
  EXPECT_EQ(integer_text(-42, 2), "**");  // too wide: never cut off
}

std::string whole_dollars_text(Amount amount, int width) {
  char buffer[32];
  std::memset(buffer, '#', sizeof buffer);
  format_whole_dollars(amount, buffer, width);
  EXPECT_EQ(buffer[width + 1], '#');
  return buffer;
}

// Cents are cut, not rounded: 12399 still shows 123. A zero amount is blank, but 50 cents shows
// "0." because the amount itself is not zero. The point takes a place too, so "12345." overflows a
// field of four.
TEST(FormatWholeDollars, CentsDroppedAndPointAfterLastDigit) {
  EXPECT_EQ(whole_dollars_text(0, 6), "      ");
  EXPECT_EQ(whole_dollars_text(12345, 6), "  123.");
  EXPECT_EQ(whole_dollars_text(12399, 6), "  123.");
  EXPECT_EQ(whole_dollars_text(-12345, 6), " -123.");
  EXPECT_EQ(whole_dollars_text(50, 4), "  0.");
  EXPECT_EQ(whole_dollars_text(1234500, 4), "****");
}

TEST(ParseNumber, AmountKindsScaleToCents) {
  // Missing decimals are filled and a third one is cut: "1,234.5" gives 123450, "1.239" gives 123.
  // The opening parenthesis makes a number negative; a closing one alone does not. With two points
  // the last one counts, so "1.2.3" reads as 12.3.
  struct Case {
    const char* text;
    char kind;
    int32_t value;
  } cases[] = {
      {"1,234.5", '$', 123450}, {"(12)", '$', -1200},   {"1.239", '$', 123},
      {"$ 12.", 'X', 1200},     {"-7.05", 'Z', -705},   {"12", '%', 1200},
      {"12%", '%', 1200},       {"12.5%", '%', 12},     {".5", '@', 50},
      {"1.2.3", '$', 1230},     {"12)", '$', 1200},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_number(c.text, c.kind), c.value) << c.text;
}

// Here points and percent signs are skipped and nothing is scaled, so "1.239" becomes 1239.
TEST(ParseNumber, OtherKindsTakeDigitsAsTheyAre) {
  EXPECT_EQ(parse_number("1.239", 'N'), 1239);
  EXPECT_EQ(parse_number("-12", 'I'), -12);
  EXPECT_EQ(parse_number("12%", 'N'), 12);
}

TEST(ParseNumber, EmptyTextIsZeroForEveryKind) {
  for (char kind : {'$', '%', 'Z', '@', 'X', 'I', 'N', 'A'}) {
    EXPECT_EQ(parse_number("", kind), 0) << kind;
    EXPECT_EQ(parse_number("   ", kind), 0) << kind;
  }
}

// Too many digits are held at the 32-bit limit of the number's sign. The long fraction must not
// push the value up either: digits past the cents are dropped, leaving 100.
TEST(ParseNumber, OverlongDigitRunsDoNotWrapSign) {
  EXPECT_EQ(parse_number("99999999999999999999999", '$'), INT32_MAX);
  EXPECT_EQ(parse_number("-99999999999999999999999", 'N'), INT32_MIN);
  EXPECT_EQ(parse_number("1.0000000000000000000000001", '$'), 100);
}

// Only differences are checked, so the day counted from is left open. 1992 has a February 29,
// hence 2 days from 02-28 to 03-01 and 366 + 365 = 731 over two years. Dashes, slashes and points
// all separate.
TEST(DayNumber, DifferencesCountDaysAcrossYearsAndLeapDay) {
  EXPECT_EQ(day_number("01-01-93") - day_number("12-31-92"), 1);
  EXPECT_EQ(day_number("03-01-92") - day_number("02-28-92"), 2);
  EXPECT_EQ(day_number("03-01-93") - day_number("02-28-93"), 1);
  EXPECT_EQ(day_number("04/15/94") - day_number("04.15.93"), 365);
  EXPECT_EQ(day_number("01-01-94") - day_number("01-01-92"), 731);
}

// Zero means the text gave no day, so a caller must test for it before subtracting.
TEST(DayNumber, InvalidMonthOrEarlyYearIsZero) {
  for (const char* text : {"13-01-93", "00-01-93", "01-01-19", "", "01-01", "AB-CD-EF"})
    EXPECT_EQ(day_number(text), 0) << text;
}

std::string path_of(const char* directory, const char* name, const char* extension) {
  // make_path is given no size, so the buffer behind it must hold kDosPathMax characters.
  char out[kDosPathMax];
  make_path(out, directory, name, extension);
  return out;
}

TEST(MakePath, BackslashOnlyAfterLongerDirectories) {
  // "B:" and "C:\" are joined as they stand; longer directories get a backslash. Blanks are
  // removed everywhere, even inside a name, and before the length is judged: "C: " counts as "C:".
  struct Case {
    const char* directory;
    const char* name;
    const char* extension;
    const char* path;
  } cases[] = {
      {"C:\\", "ZI93", ".OPT", "C:\\ZI93.OPT"},
      {"B:", "SMITH", ".NY3", "B:SMITH.NY3"},
      {"C:\\DATA", "SMITH", ".NY3", "C:\\DATA\\SMITH.NY3"},
      {"", "TEMP!", ".S93", "TEMP!.S93"},
      {" C:\\TAX DATA ", "SMITH   ", " .NY3", "C:\\TAXDATA\\SMITH.NY3"},
      {"C: ", "A", ".B", "C:A.B"},
  };
  for (const Case& c : cases) EXPECT_EQ(path_of(c.directory, c.name, c.extension), c.path);
}

TEST(MakePath, OverlongPartsAreCutToPathLimit) {
  std::string directory = "C:\\" + std::string(200, 'D');
  std::string path = path_of(directory.c_str(), "NAME", ".EXT");
  // One character less than the limit leaves room for the terminating zero.
  EXPECT_EQ(path.size(), static_cast<size_t>(kDosPathMax - 1));
  EXPECT_EQ(path.substr(0, 3), "C:\\");
}

}  // namespace

namespace {

TEST(SaturateAmount, HoldsWideResultsToTheAmountRange) {
  EXPECT_EQ(saturate_amount(123456), 123456);
  // The limit is widened to 64 bits before 1 is added; in 32 bits the sum would overflow before
  // the call.
  EXPECT_EQ(saturate_amount(static_cast<int64_t>(INT32_MAX) + 1), INT32_MAX);
  EXPECT_EQ(saturate_amount(static_cast<int64_t>(INT32_MIN) - 1), INT32_MIN);
  EXPECT_EQ(saturate_amount(-5), -5);
}

}  // namespace
