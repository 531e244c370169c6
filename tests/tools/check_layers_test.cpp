// The layer check: a file that reaches a header of a folder ranked above its
// own, directly or through other headers of the tree, fails it with the
// chain named; a folder without a rank fails it too; peers, lower folders
// and headers outside the tree pass.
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

// The exit status of one run of the script, and its output with stderr folded in by run().
struct CheckRun {
  int status;
  std::string output;
};

// Gives each test an empty tree of its own under root_. Tests fill it with write(), and run()
// points the script at it, so the real sources play no part in the result.
class LayerCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = make_temp_directory("zi93-layers-");
    // With root_ empty, write() would build its paths from the root of the file system, such as
    // /store/a.cpp, so the test has to stop here.
    ASSERT_FALSE(root_.empty());
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // The name is relative to root_. Empty text still creates the file, which is how the cases
  // supply a header that exists and includes nothing.
  void write(const std::string& name, const std::string& text) const {
    std::filesystem::path path = root_ + "/" + name;
    // An ofstream does not create missing folders, so without this step the file would silently
    // not be written.
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the text is in the file
    // before run() starts the script.
    std::ofstream(path) << text;
  }

  CheckRun run() const {
    // Folding stderr into the output lets a clean case require silence on both streams. The tree's
    // path goes in unquoted, so the prefix given in SetUp must hold no spaces or shell characters.
    std::string command =
        "bash " + std::string(ZI93_SOURCE_DIR) + "/tools/check_layers.sh " + root_ + " 2>&1";
    CommandRun ran = run_command(command);
    return CheckRun{ran.status, ran.out};
  }

  std::string root_;
};

// Each case is a small tree and one piece of the report expected for it. A tree may earn more than
// one report: where calc/a.cpp reaches ui/u.h through store/s.h, both files break the order, so
// the same tree stands twice, once for each message.
TEST_F(LayerCheck, HeadersAboveTheFilesRankFailWithTheirChain) {
  const struct {
    const char* what;
    // Pairs of a path below root_ and the contents of that file.
    std::vector<std::pair<std::string, std::string>> files;
    const char* reported;  // nullptr: the tree is clean
  } cases[] = {
      {"clean", {{"store/a.cpp", "#include \"store/a.h\"\n#include <cstdio>\n"}, {"store/a.h", ""}},
       nullptr},
      {"direct", {{"calc/a.cpp", "#include \"ui/screen.h\"\n"}, {"ui/screen.h", ""}},
       "calc/a.cpp: includes ui/screen.h (rank 9 above rank 4)"},
      {"spaced directive", {{"money/a.cpp", "  #  include \"app/program.h\"  // why\n"}}, "app/program.h"},
      {"through another folder",
       {{"federal/a.cpp", "#include \"settings/s.h\"\n"}, {"settings/s.h", "#include \"editor/e.h\"\n"},
        {"editor/e.h", ""}},
       "federal/a.cpp: includes settings/s.h -> editor/e.h"},
      {"a path from beside the file", {{"calc/a.cpp", "#include \"../ui/screen.h\"\n"}, {"ui/screen.h", ""}},
       "calc/a.cpp: includes ui/screen.h"},
      {"angle brackets", {{"store/a.cpp", "#include <editor/copies.h>\n"}}, "store/a.cpp: includes editor/copies.h"},
      {"extra steps in the path", {{"money/a.cpp", "#include \"./ui//screen.h\"\n"}}, "money/a.cpp: includes ui/screen.h"},
      {"a header beside the file", {{"calc/a.cpp", "#include \"b.h\"\n"}, {"calc/b.h", "#include \"ui/x.h\"\n"}},
       "calc/a.cpp: includes calc/b.h -> ui/x.h"},
      {"a generated header", {{"store/a.cpp", "#include \"form_lines.h\"\n"}}, nullptr},
      {"a system header with a folder", {{"platform/a.cpp", "#include <sys/stat.h>\n"}}, nullptr},
      {"the screens themselves", {{"editor/a.cpp", "#include \"ui/menus.h\"\n"}, {"ui/menus.h", ""}},
       nullptr},
      // One step up each rank.
      {"money reads settings", {{"money/a.cpp", "#include \"settings/s.h\"\n"}, {"settings/s.h", ""}},
       "money/a.cpp: includes settings/s.h"},
      {"store reads settings", {{"store/a.cpp", "#include \"settings/s.h\"\n"}, {"settings/s.h", ""}},
       "store/a.cpp: includes settings/s.h"},
      {"settings reads calc", {{"settings/a.cpp", "#include \"calc/c.h\"\n"}, {"calc/c.h", ""}},
       "settings/a.cpp: includes calc/c.h"},
      {"calc reads files", {{"calc/a.cpp", "#include \"files/f.h\"\n"}, {"files/f.h", ""}},
       "calc/a.cpp: includes files/f.h"},
      {"files reads print", {{"files/a.cpp", "#include \"print/p.h\"\n"}, {"print/p.h", ""}},
       "files/a.cpp: includes print/p.h"},
      {"print reads help", {{"print/a.cpp", "#include \"help/h.h\"\n"}, {"help/h.h", ""}},
       "print/a.cpp: includes help/h.h"},
      {"help reads engine", {{"help/a.cpp", "#include \"engine/e.h\"\n"}, {"engine/e.h", ""}},
       "help/a.cpp: includes engine/e.h"},
      {"engine reads ui", {{"engine/a.cpp", "#include \"ui/u.h\"\n"}, {"ui/u.h", ""}},
       "engine/a.cpp: includes ui/u.h"},
      {"ui reads editor", {{"ui/a.cpp", "#include \"editor/e.h\"\n"}, {"editor/e.h", ""}},
       "ui/a.cpp: includes editor/e.h"},
      {"ui reads screens", {{"ui/a.cpp", "#include \"screens/s.h\"\n"}, {"screens/s.h", ""}},
       "ui/a.cpp: includes screens/s.h"},
      {"screens reads app", {{"screens/a.cpp", "#include \"app/p.h\"\n"}, {"app/p.h", ""}},
       "screens/a.cpp: includes app/p.h (rank 11 above rank 10)"},
      {"peers: federal and print",
       {{"federal/a.cpp", "#include \"print/p.h\"\n"}, {"print/p.h", "#include \"federal/f.h\"\n"},
        {"federal/f.h", ""}},
       nullptr},
      {"peers: editor and screens",
       {{"editor/a.cpp", "#include \"screens/s.h\"\n"}, {"screens/s.h", "#include \"editor/e.h\"\n"},
        {"editor/e.h", ""}},
       nullptr},
      {"downward", {{"app/a.cpp", "#include \"platform/x.h\"\n"}, {"platform/x.h", ""}}, nullptr},
      {"a folder without a rank", {{"misc/a.cpp", ""}}, "misc/a.cpp: folder misc has no rank"},
      {"a file directly in the tree", {{"main.cpp", "#include \"app/p.h\"\n"}, {"app/p.h", ""}}, nullptr},
      {"a chain through a lower file",
       {{"calc/a.cpp", "#include \"store/s.h\"\n"}, {"store/s.h", "#include \"ui/u.h\"\n"}, {"ui/u.h", ""}},
       "calc/a.cpp: includes store/s.h -> ui/u.h"},
      {"the lower file itself",
       {{"calc/a.cpp", "#include \"store/s.h\"\n"}, {"store/s.h", "#include \"ui/u.h\"\n"}, {"ui/u.h", ""}},
       "store/s.h: includes ui/u.h (rank 9 above rank 2)"},
  };
  // Every case runs even after another has failed, because the checks in the loop are EXPECTs.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one directory. Files left by the case before would bring their own reports
    // and fail a case that expects a clean tree.
    std::filesystem::remove_all(root_);
    // remove_all takes away root_ itself, so it is made again.
    std::filesystem::create_directories(root_);
    for (const auto& [name, text] : c.files) write(name, text);
    CheckRun r = run();
    if (c.reported) {
      // The status must be exactly 1, so that a script that failed to run with some other code
      // does not pass for one that found a fault.
      EXPECT_EQ(r.status, 1) << r.output;
      // A search for a part is enough here: some cases spell out the ranks or the whole chain,
      // others just the header reached.
      EXPECT_NE(r.output.find(c.reported), std::string::npos) << r.output;
    } else {
      EXPECT_EQ(r.status, 0) << r.output;
      // A clean tree must also print nothing, so a warning with status 0 fails the case.
      EXPECT_EQ(r.output, "");
    }
  }
}

}  // namespace
