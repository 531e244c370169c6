// zi93-data --topic on the built help files: the lines as the viewer loads
// them, with the anchors before the lines they mark.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

std::string run_topic(const std::string& args, int* status) {
  std::string command = std::string(ZI93_BUILD_DIR) + "/zi93-data --topic " + ZI93_PROGRAM_DIR + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  size_t n;
  while (pipe && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  int raw = pipe ? pclose(pipe) : -1;
  *status = raw >= 0 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

TEST(TopicInspect, ShowsAFormsTopicWithItsAnchorsAndHighlights) {
  int status = 0;
  std::string out = run_topic("ZI93.H93 15", &status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_EQ(out.rfind("anchor 1\n|`TAX COMPUTATION - NEW YORK AGI OVER $100,000`\n", 0), 0u) << out;
  // Dictionary words come out as the words they stand for.
  EXPECT_NE(out.find("the State tax"), std::string::npos) << out;
}

TEST(TopicInspect, ReportsWhatTheViewerWouldShowInstead) {
  int status = 0;
  EXPECT_NE(run_topic("ZI93.H93 19", &status).find("Help not available for this topic"), std::string::npos);
  EXPECT_EQ(status, 1);
  EXPECT_NE(run_topic("NONE.H93 0", &status).find("Help file must be installed on hard drive"), std::string::npos);
  EXPECT_EQ(status, 1);
}

}  // namespace
