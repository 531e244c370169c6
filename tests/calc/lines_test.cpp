// Line access by reference: little-endian values in the data areas, the
// shared page made the line's form's own, protection by LineFlags.
#include <gtest/gtest.h>

#include <cstring>

#include "calc/lines.h"
#include "store/catalog.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/return_in_memory.h"

namespace {

// Checks that a LineRef reaches its value by form number, byte offset and width, and its flags by
// line index. Since g_return is global, setup puts the sizes, cleared areas and page holder in
// place again before each test. Main form values are checked directly in main_data, while the
// other forms' lines take turns in one shared page whose current owner is page_holder.
class LineAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int form = 0; form < kFormCount; ++form) g_return.catalog[form] = FormEntry{};
    // Indexed by form number, so slot 0 has no data; form 7's 46 bytes are the bound the last test
    // runs into.
    const uint16_t sizes[kFormCount] = {0, 1248, 1248, 1248, 332, 128, 152, 46, 512, 154,
                                        338, 356, 284, 272, 28, 54, 28, 1662, 2556};
    for (int form = 0; form < kFormCount; ++form) g_return.catalog[form].data_size = sizes[form];
    ASSERT_TRUE(allocate_form_memory());
    std::memset(g_return.store.main_data, 0, sizeof g_return.store.main_data);
    std::memset(g_return.store.main_flags, 0, sizeof g_return.store.main_flags);
    std::memset(g_return.store.form_flags, 0, sizeof g_return.store.form_flags);
    g_return.active.page_holder = 0;
  }
};

TEST_F(LineAccess, MainFormAmountsAreLittleEndianInTheMainArea) {
  const LineRef wages{1, 20, 100, kKindDollar, 12};
  set_line_amount(wages, -123456);
  EXPECT_EQ(line_amount(wages), -123456);
  // The unsigned value is 0xFFFE1DC0, so byte 100 must hold 0xC0 and byte 103 must hold 0xFF.
  const uint32_t u = static_cast<uint32_t>(-123456);
  EXPECT_EQ(g_return.store.main_data[100], static_cast<uint8_t>(u));
  EXPECT_EQ(g_return.store.main_data[103], static_cast<uint8_t>(u >> 24));
}

TEST_F(LineAccess, ASupportingFormLineBringsItsFormIntoTheSharedPage) {
  const LineRef days{7, 2, 10, kKindI, 3};
  const LineRef credit{5, 0, 0, kKindDollar, 12};
  set_line_count(days, 250);
  EXPECT_EQ(g_return.active.page_holder, 7);
  set_line_amount(credit, 5000);     // form 7's page goes home, form 5's comes in
  EXPECT_EQ(g_return.active.page_holder, 5);
  EXPECT_EQ(line_count(days), 250);  // and back again, intact
  EXPECT_EQ(line_amount(credit), 5000);
}

TEST_F(LineAccess, TextsAreBlankPaddedToTheirWidth) {
  const LineRef name{1, 0, 4, kKindA, 6};
  set_line_text(name, "ANN");
  EXPECT_STREQ(line_text(name), "ANN   ");
  set_line_text(name, "ELIZABETH");
  EXPECT_STREQ(line_text(name), "ELIZAB");
}

TEST_F(LineAccess, AProtectedLineKeepsItsValue) {
  const LineRef deduction{1, 40, 200, kKindDollar, 12};
  set_line_amount(deduction, 700);
  // The flag sits at the line's index, 40, not at its data offset, 200.
  g_return.store.main_flags[40] = kLineOverride;
  // The result is what the line holds afterwards, so a refused 900 gives back the old 700.
  EXPECT_EQ(set_amount_unless_protected(deduction, 900), 700);
  g_return.store.main_flags[40] = 0;
  EXPECT_EQ(set_amount_unless_protected(deduction, 900), 900);
}

TEST_F(LineAccess, ASlotOutsideTheFormsDataIsNeitherReadNorWritten) {
  const LineRef bad{7, 0, 44, kKindDollar, 12};  // 44 + 4 > 46 bytes
  set_line_amount(bad, 1);
  EXPECT_EQ(line_amount(bad), 0);
}

}  // namespace
