// The layer check: a lower layer that reaches a screen header, directly or
// through other headers of the tree, fails it with the chain named; the
// dialogs of the return files and headers outside the tree are left alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/commands.h"
#include "support/temp_directory.h"

namespace {

struct CheckRun {
  int status;
  std::string output;
};

// Holds a small source tree in a temporary directory: write() fills it and run() hands its root to
// the script.
class LayerCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = make_temp_directory("zi93-layers-");
    // With an empty root_, write() would turn "store/a.cpp" into "/store/a.cpp", so the test stops
    // here.
    ASSERT_FALSE(root_.empty());
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  void write(const std::string& name, const std::string& text) const {
    std::filesystem::path path = root_ + "/" + name;
    // Opening a file for writing does not create its folders, so "store/" has to be there first.
    std::filesystem::create_directories(path.parent_path());
    // The unnamed stream closes at the end of the statement, so the text is written out before the
    // script runs.
    std::ofstream(path) << text;
  }

  CheckRun run() const {
    // Error output is joined in, so a report is found on either stream and a clean run has to be
    // silent on both.
    std::string command =
        "bash " + std::string(ZI93_SOURCE_DIR) + "/tools/check_layers.sh " + root_ + " 2>&1";
    CommandRun ran = run_command(command);
    return CheckRun{ran.status, ran.out};
  }

  std::string root_;
};

// Some cases name a header that they do not write, such as app/program.h, so the include path
// alone must be enough to fail. Reported paths are expected in plain form: "./ui//screen.h" as
// ui/screen.h.
TEST_F(LayerCheck, ScreenHeadersReachedFromBelowFailWithTheirChain) {
  const struct {
    const char* what;
    // Pairs of a path below the root and the text of that file.
    std::vector<std::pair<std::string, std::string>> files;
    const char* reported;  // nullptr: the tree is clean
  } cases[] = {
      {"clean", {{"store/a.cpp", "#include \"store/a.h\"\n#include <cstdio>\n"}, {"store/a.h", ""}},
       nullptr},
      {"direct", {{"calc/a.cpp", "#include \"ui/screen.h\"\n"}, {"ui/screen.h", ""}},
       "calc/a.cpp: includes ui/screen.h"},
      {"spaced directive", {{"money/a.cpp", "  #  include \"app/program.h\"  // why\n"}}, "app/program.h"},
      {"through another folder",
       {{"federal/a.cpp", "#include \"settings/s.h\"\n"}, {"settings/s.h", "#include \"editor/e.h\"\n"},
        {"editor/e.h", ""}},
       "federal/a.cpp: includes settings/s.h -> editor/e.h"},
      {"a format file of the return files",
       {{"files/return_identity.cpp", "#include \"ui/menus.h\"\n"}, {"ui/menus.h", ""}},
       "files/return_identity.cpp: includes ui/menus.h"},
      {"a dialog of the return files",
       {{"files/return_dialogs.cpp", "#include \"ui/menus.h\"\n"}, {"ui/menus.h", ""}}, nullptr},
      {"a path from beside the file", {{"calc/a.cpp", "#include \"../ui/screen.h\"\n"}, {"ui/screen.h", ""}},
       "calc/a.cpp: includes ui/screen.h"},
      {"angle brackets", {{"store/a.cpp", "#include <editor/copies.h>\n"}}, "store/a.cpp: includes editor/copies.h"},
      {"extra steps in the path", {{"money/a.cpp", "#include \"./ui//screen.h\"\n"}}, "money/a.cpp: includes ui/screen.h"},
      {"a header beside the file", {{"calc/a.cpp", "#include \"b.h\"\n"}, {"calc/b.h", "#include \"ui/x.h\"\n"}},
       "calc/a.cpp: includes calc/b.h -> ui/x.h"},
      {"a generated header", {{"store/a.cpp", "#include \"form_lines.h\"\n"}}, nullptr},
      {"the screens themselves", {{"editor/a.cpp", "#include \"ui/menus.h\"\n"}, {"ui/menus.h", ""}},
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Files left from the case before would spoil the next one: calc/a.cpp of "direct" would make
    // a later clean tree fail.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    for (const auto& [name, text] : c.files) write(name, text);
    CheckRun r = run();
    if (c.reported) {
      // Exactly 1 is asked for, since a script that bash cannot find ends with 127 and must not
      // pass for a finding.
      EXPECT_EQ(r.status, 1) << r.output;
      // A search, not a comparison, because a case may give just part of the report, as "spaced
      // directive" does with the header alone.
      EXPECT_NE(r.output.find(c.reported), std::string::npos) << r.output;
    } else {
      EXPECT_EQ(r.status, 0) << r.output;
      EXPECT_EQ(r.output, "");
    }
  }
}

}  // namespace
