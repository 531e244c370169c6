// The in-place helpers on blank-padded field texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "money/money.h"

namespace {

// A text in a buffer with guard bytes after its NUL, so that a helper that
// writes beyond the text shows up.
struct Field {
  // The copy below has no bound, so 40 bytes must hold a case's text, its NUL and at least one
  // guard byte.
  char bytes[40];
  explicit Field(const char* text) {
    // Filling first leaves '#' in the bytes that the text and its NUL do not take.
    std::memset(bytes, '#', sizeof bytes);
    std::strcpy(bytes, text);
  }
  std::string str() const { return bytes; }
  // The NUL of a text of this length sits at bytes[length], so the first guard byte is the one
  // after it: bytes[3] for "AB".
  bool guard_intact(size_t length) const { return bytes[length + 1] == '#'; }
};

TEST(TextHelpers, InPlaceEditsKeepOrCutAsDocumented) {
  using Edit = void (*)(char*);
  struct Case {
    const char* name;
    Edit edit;
    const char* in;
    const char* out;
  } cases[] = {
      {"remove_spaces", remove_spaces, " 1 2  3 ", "123"},
      {"remove_spaces", remove_spaces, "   ", ""},
      {"trim_right", trim_right, "AB C   ", "AB C"},
      {"trim_right", trim_right, "    ", ""},
      {"trim_right", trim_right, "", ""},
      {"right_justify", right_justify, "12.5  ", "  12.5"},
      {"right_justify", right_justify, " A B  ", "   A B"},
      {"right_justify", right_justify, "    ", "    "},
      {"right_justify", right_justify, "  XY", "  XY"},
      {"zero_fill_left", zero_fill_left, "   12 ", "00012 "},
      {"zero_fill_left", zero_fill_left, "   ", "000"},
      {"blank_statement_reference", blank_statement_reference, "See Statement 3", "               "},
      {"blank_statement_reference", blank_statement_reference, "See Stmt", "        "},
      {"blank_statement_reference", blank_statement_reference, "See Stm", "See Stm"},
      {"blank_statement_reference", blank_statement_reference, " See Stmt", " See Stmt"},
  };
  for (const Case& c : cases) {
    Field f(c.in);
    c.edit(f.bytes);
    EXPECT_EQ(f.str(), c.out) << c.name << "(\"" << c.in << "\")";
    // The guard is looked up by the input's length, because a shortened text leaves old bytes
    // behind its new NUL. For " 1 2  3 " that is bytes[9], although the result ends at 3.
    EXPECT_TRUE(f.guard_intact(std::strlen(c.in))) << c.name;
  }
}

// A left shift succeeds when the characters it pushes out are blanks, and a right shift drops
// characters at the end but must be smaller than the length. That is why 0 fails on the empty
// text. A refused shift returns -1 and leaves the text as it was.
TEST(TextHelpers, ShiftsMoveWithinLengthOrFail) {
  using Shift = int (*)(char*, int);
  struct Case {
    const char* name;
    Shift shift;
    const char* in;
    int n;
    int result;
    const char* out;
  } cases[] = {
      {"shift_left", shift_left, "  AB", 2, 0, "AB  "},
      {"shift_left", shift_left, "   AB", 1, 0, "  AB "},
      {"shift_left", shift_left, " AB", 2, -1, " AB"},
      {"shift_left", shift_left, "AB", 0, 0, "AB"},
      {"shift_right", shift_right, "ABCD", 1, 0, " ABC"},
      {"shift_right", shift_right, "ABCD", 3, 0, "   A"},
      {"shift_right", shift_right, "ABCD", 4, -1, "ABCD"},
      {"shift_right", shift_right, "", 0, -1, ""},
  };
  for (const Case& c : cases) {
    Field f(c.in);
    EXPECT_EQ(c.shift(f.bytes, c.n), c.result) << c.name << "(\"" << c.in << "\", " << c.n << ")";
    EXPECT_EQ(f.str(), c.out) << c.name << "(\"" << c.in << "\", " << c.n << ")";
    EXPECT_TRUE(f.guard_intact(std::strlen(c.in)));
  }
}

TEST(TextHelpers, FillAndCopyWriteAtMostNAndNul) {
  Field f("");
  fill_text(f.bytes, '_', 5);
  EXPECT_EQ(f.str(), "_____");
  // Five fill characters take bytes 0 to 4 and the NUL byte 5, so byte 6 must still be a guard.
  EXPECT_EQ(f.bytes[6], '#');

  Field g("");
  copy_text(g.bytes, "ABCDEFG", 3);
  EXPECT_EQ(g.str(), "ABC");
  EXPECT_EQ(g.bytes[4], '#');
  // A source shorter than the limit ends the copy early, and its NUL replaces the old "C".
  copy_text(g.bytes, "XY", 10);
  EXPECT_EQ(g.str(), "XY");
}

TEST(TextHelpers, PositionsAndCounts) {
  // The result is the index just after the last nonblank character, or 0 for a blank text.
  EXPECT_EQ(end_of_text("AB   "), 2);
  EXPECT_EQ(end_of_text("ABCDE"), 4);  // at most length - 1
  EXPECT_EQ(end_of_text("     "), 0);
  EXPECT_EQ(find_char("A-B-C", 0, '-'), 1);
  // The search includes its start index: from 2 it passes over the '-' at 1 and finds the one at
  // 3. A start beyond the text finds nothing.
  EXPECT_EQ(find_char("A-B-C", 2, '-'), 3);
  EXPECT_EQ(find_char("A-B-C", 4, '-'), -1);
  EXPECT_EQ(find_char("A-B", 9, '-'), -1);
  EXPECT_EQ(count_spaces(" A B "), 3);
  EXPECT_EQ(count_spaces(""), 0);
}

}  // namespace
