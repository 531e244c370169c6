// The compiler as the build runs it: sources sorted by their directives, the
// files written into the program and generated directories, the generated
// header, and the refusals that stop the build.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "datac_fixture.h"
#include "form_lines.h"
#include "support/temp_directory.h"

namespace fs = std::filesystem;

namespace {

// The header the build generated is valid C++ whatever the sources hold.
static_assert(kFixedSlotTable[0] == nullptr && kFixedSlotCount[0] == 0);

// A complete catalogue with all 19 rows, 00 to 18, for the tests that need a build to get past the
// catalogue. The code in a row matters too: the print test expects files named after A5, the code
// of form 5.
const char* kCatalog =
    "catalog\n"
    "00: MENU,Menus,N,1,Menus,\n01: A1,One,N,1,First,\n02: A2,Two,N,1,Second,\n03: A3,Three,N,1,Third,\n"
    "04: A4,Four,N,1,x,\n05: A5,Five,N,1,x,\n06: A6,Six,N,1,x,\n07: A7,Seven,N,1,x,\n08: A8,Eight,N,1,x,\n"
    "09: A9,Nine,N,1,x,\n10: A10,Ten,N,1,x,\n11: A11,Eleven,N,1,x,\n12: A12,Twelve,N,2,x,\n"
    "13: A13,Thirteen,N,2,x,\n14: A14,Fourteen,Y,1,x,\n15: A15,Fifteen,Y,1,x,\n16: A16,Sixteen,Y,1,x,\n"
    "17: A17,Seventeen,Y,30,x,\n18: A18,Eighteen,Y,5,x,\n";

// Gives each test its own directory tree. A test calls write() for its sources, then run(), which
// compiles whatever write() has collected, then read() for the results.
class Compiler : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = make_temp_directory("zi93datac");
    // An empty name would turn the paths below into /program and /generated at the root of the
    // file system. The fatal check leaves before they are created, and the test body is then
    // skipped.
    ASSERT_FALSE(root_.empty());
    fs::create_directories(root_ + "/program");
    fs::create_directories(root_ + "/generated");
  }
  void TearDown() override { fs::remove_all(root_); }

  // Stores a source and also adds it to the command line of the next run(). Writing a name again
  // replaces the file but lists its path a second time, unless paths_ is cleared first. The
  // temporary stream closes at the end of its statement, so the file is complete before the
  // compiler opens it.
  std::string write(const std::string& name, const std::string& text) {
    std::string path = root_ + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    paths_.push_back(path);
    return path;
  }
  // A file that cannot be opened gives an empty string, so a missing output shows up as a failed
  // comparison. Binary mode keeps the bytes as they were written.
  std::string read(const std::string& name) {
    std::ifstream in(root_ + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Calls the compiler in this process with the arguments a build would pass, and returns its exit
  // status: 0 for success, 1 for refused sources. The sources go in the order they were written,
  // which decides which of two duplicates counts as the second.
  int run(std::string* err) {
    std::vector<std::string> args = {"zi93-datac", "--program-dir", root_ + "/program", "--generated-dir",
                                     root_ + "/generated"};
    args.insert(args.end(), paths_.begin(), paths_.end());
    std::vector<const char*> argv;
    // The pointers refer to the strings inside args, so args must be complete before this loop and
    // stay unchanged until run_datac returns.
    for (const std::string& a : args) argv.push_back(a.c_str());
    return run_datac(static_cast<int>(argv.size()), argv.data(), err);
  }

  std::string root_;
  // Source paths in the order of the write() calls. They stay listed after a run, so a test that
  // runs again with other sources clears them first.
  std::vector<std::string> paths_;
};

// The area offers federal_dependent to forms 1 and 3 only, so form 2 places its field of that name
// at slot 10 itself. Form 3 mixes both ways: slot 4 for its own field, then two slots taken from
// the area by name.
TEST_F(Compiler, WritesEveryFileFromItsSources) {
  write("catalog.src", kCatalog);
  write("main.src", "area main forms 1 2 3\nslot filing_status B @0\nslot federal_dependent Y @1 forms 1 3\n");
  write("f1.src", "form 1\npage 1\n03|_ _\nfield B - - filing_status =filing_status\n"
                  "field Y - - federal_dependent =federal_dependent\n");
  write("f2.src", "form 2\npage 1\n03|_ _\nfield B - - filing_status =filing_status\n"
                  "field Y - - federal_dependent @10\n");
  write("f3.src", "form 3\npage 1\n03|___ _ _\nfield $ - - extra @4\nfield B - - filing_status =filing_status\n"
                  "field Y - - federal_dependent =federal_dependent\n");
  write("f5.src", "form 5\npage 1\n03|___\nfield $ 1 4 credit\n");
  write("menu.src", "screens 1\npage 1\n03|Hello\n");
  std::string err;
  ASSERT_EQ(run(&err), 0) << err;

  std::string definitions = read("program/ZI93.S93");
  // The file opens with 19 offsets of four bytes, 76 in all. A shorter file would make the reads
  // below run past its end.
  ASSERT_GE(definitions.size(), 76u);
  // Reads a form's little-endian offset from the highest byte down; 76 is stored as 76, 0, 0, 0.
  // The cast to uint8_t keeps a byte above 127 from being sign-extended into the bits already
  // gathered.
  auto offset = [&definitions](int form) {
    uint32_t value = 0;
    for (int k = 3; k >= 0; --k) value = value << 8 | static_cast<uint8_t>(definitions[static_cast<size_t>(form - 1) * 4 + k]);
    return value;
  };
  // Form 1 is the first with a source, so its definition begins right behind the offsets.
  EXPECT_EQ(offset(1), 76u);
  EXPECT_EQ(offset(4), 0u);   // no source: no definition
  EXPECT_EQ(offset(19), 0u);  // the 19th offset names no form
  DecodedDefinition def;
  std::string why;
  ASSERT_TRUE(decode_definition(definitions, offset(5), &def, &why)) << why;
  ASSERT_EQ(def.lines.size(), 1u);
  EXPECT_EQ(def.lines[0].support_form, 4);
  EXPECT_EQ(def.lines[0].label, "1");
  // A screens file has no offsets in front and starts directly with the mark of page 1. The text
  // follows with its row 3, column 1 and style byte 10, then its end byte and the end of the
  // file's items.
  EXPECT_EQ(read("program/NYSCRN1.S93"), bytes({'-', 1, 3, 1, 10}) + "Hello" + bytes({0xFF, '~'}));
  EXPECT_FALSE(fs::exists(root_ + "/program/NYSCRN2.S93"));

  // The line constants count a form's fields from 0 in source order, and the slot arrays follow
  // the same order: form 3 has extra, filing_status, federal_dependent, hence 4, 0, 1. The tables
  // are indexed by form number, so entry 0 comes first. Form 5 has one line but no slots, which
  // gives it a null table and a slot count of 0.
  std::string header = read("generated/form_lines.h");
  for (const char* part : {
           "namespace line::f1 {\nconstexpr int filing_status = 0;\nconstexpr int federal_dependent = 1;\n}",
           "namespace line::f3 {\nconstexpr int extra = 0;\nconstexpr int filing_status = 1;\n",
           "namespace line::f5 {\nconstexpr int credit = 0;\n}",
           "namespace slot::main {\nconstexpr int filing_status = 0;\nconstexpr int federal_dependent = 1;\n}",
           "int16_t kFixedSlots_1[] = {\n    0, 1};", "int16_t kFixedSlots_2[] = {\n    0, 10};",
           "int16_t kFixedSlots_3[] = {\n    4, 0, 1};",
           "kFixedSlotTable[19] = {\n    nullptr, kFixedSlots_1, kFixedSlots_2, kFixedSlots_3, nullptr, nullptr,",
           "kFixedSlotCount[19] = {\n    0, 2, 2, 3, 0, 0,", "kFormLineCount[19] = {\n    0, 2, 2, 3, 0, 1,",
           "#define ZI93_FORM_LINES_HAVE_MAIN_FORMS 1"}) {
    EXPECT_NE(header.find(part), std::string::npos) << part << "\n" << header;
  }
}

// The catalogue is acceptable by itself. That both directories stay empty shows that one refused
// source holds back the output of the others as well.
TEST_F(Compiler, RefusalsStopTheBuildAndWriteNothing) {
  write("catalog.src", kCatalog);
  write("bad.src", "form 6\npage 1\n03|___\nfield $ - - a @150\n");
  std::string err;
  EXPECT_EQ(run(&err), 1);
  EXPECT_NE(err.find(root_ + "/bad.src:4: error 22:"), std::string::npos) << err;
  EXPECT_TRUE(fs::is_empty(root_ + "/program"));
  EXPECT_TRUE(fs::is_empty(root_ + "/generated"));
}

TEST_F(Compiler, RefusesMissingAndDuplicateSources) {
  write("f4.src", "form 4\npage 1\n");
  write("again.src", "# the same form\nform 4\npage 1\n");
  std::string err;
  EXPECT_EQ(run(&err), 1);
  EXPECT_NE(err.find("again.src:2: error 4:"), std::string::npos) << err;

  // The earlier files stay on disk, but with paths_ cleared they are no longer given to the
  // compiler.
  paths_.clear();
  write("f4.src", "form 4\npage 1\n");
  err.clear();
  EXPECT_EQ(run(&err), 1);
  EXPECT_NE(err.find("error 31:"), std::string::npos) << err;  // no catalogue

  paths_.clear();
  write("odd.src", "# nothing\nscreen 1\n");
  err.clear();
  EXPECT_EQ(run(&err), 1);
  EXPECT_NE(err.find("odd.src:2: error 3:"), std::string::npos) << err;
}

TEST_F(Compiler, WritesThePrintFilesOfAPrintSourceAndRefusesTwoForOneFile) {
  write("catalog.src", kCatalog);
  write("f5.src", "form 5\npage 1\n03|___\nfield $ 1 4 credit\n");
  const std::string painting = "Credit ~~~~";
  // A painted print row must keep its width between the bars: 11 characters of painting and 69
  // spaces make 80 columns.
  const std::string print = "page 1\n02 |" + painting + std::string(80 - painting.size(), ' ') + "| credit\n";
  write("p5.src", "print 5 A5 sections 1 2 4\n" + print);
  std::string err;
  ASSERT_EQ(run(&err), 0) << err;
  EXPECT_EQ(read("program/A5.P93").substr(0, 3), "//1");
  EXPECT_EQ(read("program/GXA5.P93").substr(0, 3), "//4");
  EXPECT_EQ(read("program/A5L1.HP").substr(0, 3), "\x1B&l");

  // A second source for the same form, or one that writes the same laser
  // forms, stops the build.
  write("again.src", "print 5 B5 laser A5 sections 2\n" + print);
  // Clearing the text keeps a message of the first run from satisfying the search below. The
  // second source differs in its own code, B5, but repeats form 5 and the laser name A5.
  err.clear();
  EXPECT_EQ(run(&err), 1);
  EXPECT_NE(err.find("again.src:1: error 4:"), std::string::npos) << err;
}

// Wrong arguments give status 2, which sets them apart from refused sources with status 1. The
// first call names both directories but no source; the second uses an option that does not exist.
TEST_F(Compiler, UsageErrorsExitWithTwo) {
  std::string err;
  const char* no_sources[] = {"zi93-datac", "--program-dir", "/tmp", "--generated-dir", "/tmp"};
  EXPECT_EQ(run_datac(5, no_sources, &err), 2);
  const char* unknown[] = {"zi93-datac", "--output", "x", "a.src"};
  EXPECT_EQ(run_datac(4, unknown, &err), 2);
  EXPECT_NE(err.find("usage:"), std::string::npos);
}

}  // namespace
