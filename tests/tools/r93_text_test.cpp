// The readable text of zi93-r93 turned into a federal return file, and the
// lines it refuses.
#include <gtest/gtest.h>

#include <string>

#include "r93_text.h"

namespace {

// Builds strings with zero bytes inside, which a plain literal would cut short. Values such as
// 0xFE arrive as int and keep their low eight bits.
std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

TEST(R93Text, WritesEveryItemInTheRecordFraming) {
  std::string out, error;
  ASSERT_TRUE(r93_from_text("# a comment\n"
                            "  # one with an odd \" quote (\"NEW\n"
                            "header \"DOE\" date 04/10/94 time 08:05\n"
                            "form 43 2\n"
                            "text 46 \"NY \\\"C\\\"\" width 8\n"
                            "char 0 \"1\"\n"
                            "int 83 -2\n"
                            "amount 41 -12.5\n"
                            "end I\n"
                            "raw 0aFF\n",
                            &out, &error))
      << error;
  // A record starts with its whole length, low byte first, counting those two bytes themselves.
  // Here that is 2 + 14 for the H, date and time + 25 for the padded name = 41.
  std::string expected = bytes({41, 0}) + "H04/10/9408:05" + "DOE" + std::string(22, ' ');
  expected += bytes({5, 0, 'F', 43, 2});
  // The six characters of the text are padded to the width of 8 and followed by a zero byte: 2 + 5
  // + 8 + 1 = 16.
  expected += bytes({16, 0, 'D', 46, 0, 0, 0}) + "NY \"C\"  " + bytes({0});
  expected += bytes({8, 0, 'D', 0, 0, 1, 0, '1'});
  expected += bytes({9, 0, 'D', 83, 0, 3, 0, 0xFE, 0xFF});
  expected += bytes({11, 0, 'D', 41, 0, 5, 0, 0x1E, 0xFB, 0xFF, 0xFF});  // -1250 cents
  expected += bytes({3, 0, 'I', 0x0A, 0xFF});
  EXPECT_EQ(out, expected);
}

TEST(R93Text, RefusesLinesThatBreakTheFormat) {
  const char* bad[] = {
      "header DOE",          "form 300",           "text 1 NOQUOTE",       "text 1 \"open",
      "char 1 \"AB\"",       "int 1 40000",        "amount 1 1.234",       "amount 1 12a",
      "end X",               "raw 123",            "raw zz",               "bogus 1 2",
      "text 1 \"A\" width 250",
  };
  for (const char* line : bad) {
    std::string out, error;
    EXPECT_FALSE(r93_from_text(std::string("form 1\n") + line + "\n", &out, &error)) << line;
    EXPECT_EQ(error.substr(0, 7), "line 2:") << line << ": " << error;
  }
}

}  // namespace
