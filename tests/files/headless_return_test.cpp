// The save and load without a screen, on the shipped forms: names that are
// not a bare DOS base name are refused by both, whoever calls them, and a
// save followed by a load gives back what the return held.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "calc/lines.h"
#include "editor/return_fixture.h"
#include "files/return_file.h"

namespace return_test {
namespace {

using HeadlessReturn = ReturnFixture;

TEST_F(HeadlessReturn, NamesThatAreNotBareBaseNamesAreRefusedBySaveAndLoad) {
  std::filesystem::create_directory(dir_.host("sub"));
  std::string directory = dir_.dos("sub");
  const char* refused[] = {"..\\X", "A\\B", "A/B", "A:B", "A.B", "ABCDEFGHI", "", "        ", " AB",
                           "A B", "A*B", "A?B"};
  for (const char* name : refused) {
    EXPECT_EQ(save_return_to(directory.c_str(), name, 1), kMsgInvalidValue) << name;
    EXPECT_EQ(load_return_from(directory.c_str(), name), kMsgInvalidValue) << name;
  }
  // Nothing was written, in the directory or beside it.
  EXPECT_TRUE(std::filesystem::is_empty(dir_.host("sub")));
  for (const auto& entry : std::filesystem::directory_iterator(dir_.host_root()))
    EXPECT_EQ(entry.path().extension().string().find("NY3"), std::string::npos) << entry.path();

  // Eight characters, and a blank-padded field's trailing blanks, are a name.
  for (const char* name : {"ABCDEFGH", "SMITH   ", "a-1_$"}) {
    EXPECT_EQ(save_return_to(directory.c_str(), name, 1), 0) << name;
  }
  EXPECT_TRUE(std::filesystem::exists(dir_.host("sub/ABCDEFGH.NY3")));
  EXPECT_TRUE(std::filesystem::exists(dir_.host("sub/SMITH.NY3")));
}

TEST_F(HeadlessReturn, ABlankFilingStatusComesBackBlank) {
  const LineRef status = ref::f1::filing_status;
  for (char value : {' ', '1', '4'}) {
    ASSERT_EQ(load_form(1), 1);
    ASSERT_EQ(select_copy(1, 0), 1);
    set_line_char(status, value);
    ASSERT_EQ(save_return_to(dir_.dos("").c_str(), "STATUS", 0), 0);
    ASSERT_EQ(load_return_from(dir_.dos("").c_str(), "STATUS"), 0);
    ASSERT_EQ(load_form(1), 1);
    ASSERT_EQ(select_copy(1, 0), 1);
    EXPECT_EQ(line_char(status), value);
    EXPECT_STREQ(g_return_id.name, "STATUS  ");
  }
}

}  // namespace
}  // namespace return_test
