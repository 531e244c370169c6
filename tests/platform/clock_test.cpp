// The DOS clock: the fixed reading's text format and the host clock.
#include <gtest/gtest.h>

#include "platform/clock.h"

namespace {

// The fixed reading outlives a test, so it is cleared after each one to keep it from leaking into
// the next.
class ClockTest : public ::testing::Test {
 protected:
  void TearDown() override { clear_fixed_clock(); }
};

// The two-digit year turns over between 79 and 80: 80 gives 1980, while 79 gives 2079. The year 00
// is 2000, a leap year, so its February 29 is accepted.
TEST_F(ClockTest, FixedReadingsParseWithTheCenturyWindowAndRealDates) {
  struct Case {
    const char* text;
    DosDateTime expected;
  } cases[] = {
      {"04/15/94 09:30", {1994, 4, 15, 9, 30, 0}},
      {"12/31/79 23:59", {2079, 12, 31, 23, 59, 0}},
      {"01/01/80 00:00", {1980, 1, 1, 0, 0, 0}},
      {"02/29/96 12:00", {1996, 2, 29, 12, 0, 0}},
      {"02/29/00 12:00", {2000, 2, 29, 12, 0, 0}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(set_fixed_clock(c.text), 1) << c.text;
    DosDateTime now;
    get_dos_date_time(&now);
    EXPECT_EQ(now.year, c.expected.year) << c.text;
    EXPECT_EQ(now.month, c.expected.month) << c.text;
    EXPECT_EQ(now.day, c.expected.day) << c.text;
    EXPECT_EQ(now.hour, c.expected.hour) << c.text;
    EXPECT_EQ(now.minute, c.expected.minute) << c.text;
    // The text has no seconds field, so a fixed reading sets them to 0.
    EXPECT_EQ(now.second, 0) << c.text;
  }
}

TEST_F(ClockTest, ABadTextIsRefusedAndKeepsTheReadingBefore) {
  ASSERT_EQ(set_fixed_clock("04/15/94 09:30"), 1);
  // The rows break one rule each: a day the month lacks (1995 is no leap year), a value out of
  // range, a missing leading zero, a wrong separator, or text too short or too long.
  for (const char* bad : {"02/29/95 12:00", "13/01/94 00:00", "00/10/94 00:00", "04/31/94 00:00",
                          "04/00/94 00:00", "04/15/94 24:00", "04/15/94 09:60", "4/15/94 09:30",
                          "04/15/94 09:30:00", "04-15-94 09:30", "04/15/94", "", "04/15/9a 09:30"})
    EXPECT_EQ(set_fixed_clock(bad), 0) << bad;
  EXPECT_EQ(set_fixed_clock(nullptr), 0);
  DosDateTime now;
  ASSERT_EQ(read_fixed_clock(&now), 1);
  EXPECT_EQ(now.year, 1994);
  EXPECT_EQ(now.day, 15);
  EXPECT_EQ(now.minute, 30);
}

TEST_F(ClockTest, WithoutAFixedReadingTheHostClockIsUsed) {
  ASSERT_EQ(set_fixed_clock("04/15/94 09:30"), 1);
  clear_fixed_clock();
  DosDateTime now;
  EXPECT_EQ(read_fixed_clock(&now), 0);
  get_dos_date_time(&now);
  // A reading left over from the fixed clock would show 1994 and fail here.
  EXPECT_GE(now.year, 2020);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
  EXPECT_GE(now.day, 1);
  EXPECT_LE(now.day, 31);
  EXPECT_LE(now.hour, 23);
  EXPECT_LE(now.minute, 59);
  EXPECT_LE(now.second, 59);
}

}  // namespace
