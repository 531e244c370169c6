// zi93-data's inspection commands on the built program directory.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string run(const std::string& args, int* status) {
  std::string command = std::string(ZI93_BUILD_DIR) + "/zi93-data " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  size_t n;
  while (pipe && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  int raw = pipe ? pclose(pipe) : -1;
  *status = raw >= 0 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

TEST(Inspect, RenderDrawsAMenuPageInTheDumpFormat) {
  int status = 0;
  std::string out = run(std::string("--render ") + ZI93_PROGRAM_DIR + " 0 2", &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(out.rfind("--- dump 1 beeps 0 cursor ", 0), 0u) << out;
  EXPECT_NE(out.find("MAIN MENU"), std::string::npos) << out;
}

TEST(Inspect, RenderRefusesAPageTheFormDoesNotHave) {
  int status = 0;
  std::string out = run(std::string("--render ") + ZI93_PROGRAM_DIR + " 0 30", &status);
  EXPECT_EQ(status, 1) << out;
}

TEST(Inspect, LinesListsEveryLineWithTwelveColumns) {
  int status = 0;
  std::string out = run(std::string("--lines ") + ZI93_PROGRAM_DIR, &status);
  EXPECT_EQ(status, 0) << out;
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    std::string row = out.substr(start, end - start);
    int fields = 0;
    bool in_field = false;
    for (char c : row) {
      if (c != ' ' && !in_field) ++fields;
      in_field = c != ' ';
    }
    EXPECT_EQ(fields, 12) << row;
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

}  // namespace
