// Value slots of the fixed layouts: named slots shared through an area, the
// places that follow each other, and the overlaps and overflows refused.
#include <gtest/gtest.h>

#include "datac_fixture.h"

namespace {

// Compiles short form and area sources and compares the byte offsets given to their lines, or the
// error code and source line with which they are refused. The FixedLayout fixture parses this area
// before each test and compile() passes it on, so a field written =name takes the area's place,
// while @number and @+ set a place of the form's own. nyc_days and yonkers_flag may both sit at 20
// because no form has both. Area refusals and packed form 7 are tested without the fixture.
const char* kMainArea =
    "area main forms 1 2 3\n"
    "slot filing_status  B    @0\n"
    "slot taxpayer_name  A9   @+\n"
    "slot wages          $    @+\n"
    "slot nyc_days       I    @20  forms 1 3\n"
    "slot yonkers_flag   Y    @20  forms 2\n";

class FixedLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    int ok = 0;
    areas_.push_back(area_from_text(kMainArea, &diag_, &ok));
    ASSERT_TRUE(ok) << diag_.text;
  }
  DefinitionResult compile(int form, const std::string& fields, const std::string& painting = "03|_ ___ ___ ___\n") {
    return compile_text("form " + std::to_string(form) + "\npage 1\n" + painting + fields, areas_);
  }
  std::vector<SlotArea> areas_;
  Diagnostics diag_;
};

TEST_F(FixedLayout, AreaPlacesFollowEachOtherAligned) {
  const std::vector<AreaSlot>& slots = areas_[0].slots;
  ASSERT_EQ(slots.size(), 5u);
  EXPECT_EQ(slots[1].offset, 1);   // after the 1-byte flag
  EXPECT_EQ(slots[2].offset, 12);  // 10 bytes of text end at 11; 32-bit values start even
  EXPECT_EQ(slots[3].offset, 20);
}

TEST_F(FixedLayout, SharedSlotsAreTheSamePlaceInEveryForm) {
  const std::string fields =
      "field B - - filing_status =filing_status\n"
      "field $ 1 - wages =wages\n"
      "field I - - days =nyc_days\n"
      "field $ 2 - own_amount\n";
  DefinitionResult one = compile(1, fields);
  DefinitionResult three = compile(3, fields);
  ASSERT_TRUE(one.ok) << one.diag.text;
  ASSERT_TRUE(three.ok) << three.diag.text;
  // The first three lines take the area's places 0, 12 and 20; own_amount names no place and
  // follows the 2-byte count at 20, giving 22.
  EXPECT_EQ(one.compiled.slots, (std::vector<int16_t>{0, 12, 20, 22}));
  EXPECT_EQ(three.compiled.slots, one.compiled.slots);
}

TEST_F(FixedLayout, DefaultPlacesFollowThePreviousLine) {
  // Form 6 keeps its first lines in consecutive 4-byte slots from the start.
  DefinitionResult r = compile_text("form 6\npage 1\n03|___ ___ ___ _\n04|___\n"
                                    "field $ - - a\nfield $ - - b\nfield % - - c\nfield B - - d\nfield I - - e\n");
  ASSERT_TRUE(r.ok) << r.diag.text;
  // a, b and c take 4 bytes each, so d lands at 12. Its single byte ends at 13, and the count e
  // moves up to the even offset 14.
  EXPECT_EQ(r.compiled.slots, (std::vector<int16_t>{0, 4, 8, 12, 14}));
}

TEST_F(FixedLayout, RefusesSlotsThatBreakTheLayout) {
  // An own amount at 10 covers bytes 10 to 13 and meets taxpayer_name (1 to 10) and wages (12 to
  // 15), although that source uses neither: shared places stay reserved. In form 6 the flag at 148
  // ends at 149, so the next amount starts at 150 and would end at 154, past that form's data.
  struct Case {
    const char* name;
    int form;
    std::string fields;
    // Source line the error must name, with the form line as 1.
    int line;
    DatacError code;
  } cases[] = {
      {"slot of forms 1 and 3 used by form 2", 2,
       "field B - - - @100\nfield $ 1 - - @104\nfield I - - - =nyc_days\nfield $ - - - @108\n", 6, kErrSlotUnknown},
      {"no such slot", 1, "field B - - - @100\nfield $ 1 - - =salary\nfield $ - - - @108\nfield $ - - - @112\n", 5,
       kErrSlotUnknown},
      {"amount line on a text slot", 1,
       "field B - - - @100\nfield $ 1 - - =taxpayer_name\nfield $ - - - @108\nfield $ - - - @112\n", 5, kErrSlotKind},
      {"two lines on one byte", 1, "field B - - - @100\nfield $ 1 - - @104\nfield $ - - - @106\nfield $ - - - @112\n", 6,
       kErrSlotOverlap},
      {"own slot over a shared one", 1,
       "field B - - - @100\nfield $ 1 - - @10\nfield $ - - - @108\nfield $ - - - @112\n", 5, kErrSlotOverlap},
      {"one shared slot for two lines", 1,
       "field B - - - =filing_status\nfield $ 1 - - =wages\nfield $ - - - =wages\nfield $ - - - @112\n", 6,
       kErrSlotOverlap},
      {"past the data size", 1,
       "field B - - - @100\nfield $ 1 - - @1245\nfield $ - - - @108\nfield $ - - - @112\n", 5, kErrDataSize},
      {"default place past the data size", 6,
       "field B - - - @148\nfield $ 1 - - @+\nfield $ - - - @0\nfield $ - - - @4\n", 5, kErrDataSize},
      {"second slot flag", 1, "field B - - - @100 @101\nfield $ 1 - -\nfield $ - - -\nfield $ - - -\n", 4, kErrSyntax},
  };
  for (const Case& c : cases) {
    DefinitionResult r = compile(c.form, c.fields);
    EXPECT_FALSE(r.ok) << c.name;
    // The text must begin with file, line and code, so an earlier complaint about another line
    // fails the case too.
    std::string prefix = "t.src:" + std::to_string(c.line) + ": error " + std::to_string(static_cast<int>(c.code)) + ":";
    EXPECT_EQ(r.diag.text.rfind(prefix, 0), 0u) << c.name << ": " << r.diag.text;
  }
}

TEST(SlotArea, RefusesAreasThatBreakTheLayout) {
  // A slot without a forms list belongs to every form of its area, so the amount a, on bytes 0 to
  // 3, collides with b at 3 in form 2 alone. An amount at 150 needs the bytes up to 153, more than
  // the smallest data size among forms 6 and 8 allows.
  struct Case {
    const char* name;
    std::string source;
    int line;
    DatacError code;
  } cases[] = {
      {"packed form in an area", "area extra forms 1 4\n", 1, kErrArea},
      {"slot form outside the area", "area main forms 1 2\nslot a $ @0 forms 3\n", 2, kErrArea},
      {"overlap within a form", "area main forms 1 2 3\nslot a $ @0\nslot b B @3 forms 2\n", 3, kErrSlotOverlap},
      {"past the smallest data size", "area side forms 6 8\nslot a $ @150\n", 2, kErrDataSize},
      {"slot name twice", "area main forms 1 2\nslot a $ @0\nslot a $ @4\n", 3, kErrName},
      {"unknown kind", "area main forms 1\nslot a Q @0\n", 2, kErrKind},
      {"text without a width", "area main forms 1\nslot a A @0\n", 2, kErrKind},
  };
  for (const Case& c : cases) {
    Diagnostics diag;
    SlotArea area;
    int ok = parse_area_source("area.src", split_source_lines(c.source), &area, &diag);
    EXPECT_FALSE(ok) << c.name;
    std::string prefix = "area.src:" + std::to_string(c.line) + ": error " + std::to_string(static_cast<int>(c.code)) + ":";
    EXPECT_EQ(diag.text.rfind(prefix, 0), 0u) << c.name << ": " << diag.text;
  }
}

}  // namespace

namespace {

TEST(LineRefs, EveryNamedLineOfAPackedFormHasItsOffset) {
  // Packed: a 9-character text takes 10 bytes, the amount starts at the next
  // even offset, the flag follows it.
  DefinitionResult r = compile_text("form 7\npage 1\n03|_________ ___ _\n"
                                    "field A - - employer\nfield $ - - wages\nfield B - - -\n");
  ASSERT_TRUE(r.ok) << r.diag.text;
  // The unnamed flag gets a place too: the amount fills bytes 10 to 13, so the flag sits at 14.
  EXPECT_EQ(r.compiled.offsets, (std::vector<int16_t>{0, 10, 14}));
  CompiledSet set;
  set.forms[7] = r.compiled;
  // The form number is the index into both arrays, and this marks the entry as filled before the
  // header is built.
  set.have_form[7] = 1;
  std::string header = build_line_header(set);
  EXPECT_NE(header.find("inline constexpr LineRef employer{7, 0, 0, 0, 9};"), std::string::npos) << header;
  EXPECT_NE(header.find("inline constexpr LineRef wages{7, 1, 10, 5, 3};"), std::string::npos) << header;
}

}  // namespace
