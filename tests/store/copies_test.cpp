// Copies of a multi-copy form swapped through the work file in both work-file
// modes, and the failures that must leave the resident copy where it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "settings/settings.h"
#include "store/catalog.h"
#include "store/copies.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/message_codes.h"
#include "store/return_in_memory.h"
#include "store_fixture.h"
#include "ui/screen.h"

namespace {

constexpr int kForm = 9;           // three copies allowed, 154 bytes of data
constexpr int kRecordBytes = 154 + 2;  // data area, then two LineFlags bytes

class Copies : public ::testing::Test {
 protected:
  // Sets up form 9 with a five-character text and an amount, and a copy table in which entries 1
  // to 3 are its copies. It assigns the table afresh, so a test may call it again to start over.
  void SetUp() override {
    Definition form9;
    form9.page(1).line(1, 1, 0, 5).line(2, 1, 5, 9).text(1, 1, "x");
    install_forms(dir_, {{kForm, form9.end()}, {5, Definition().page(1).line(1, 1, 1, 1).end()}});
    std::string path = dir_.dos("TEMP!.S93");
    std::strcpy(g_return.work_file.path, path.c_str());
    g_return.work_file.file = nullptr;
    std::strcpy(g_return.work_file.temp_dir, "C:\\");
    g_return.copies = CopyTable{};
    g_return.copies.entries[0] = CopyEntry{1, 1};
    for (int k = 1; k <= 3; ++k) {
      g_return.copies.entries[k] = CopyEntry{kForm, static_cast<uint8_t>(k)};
      // A position of -1 marks a copy that has no record in the work file yet. Zero could not
      // serve, as it is the position of the first record.
      g_return.copies.entries[k].work_file_position = -1;
    }
    g_return.copies.entries[4] = CopyEntry{5, 1};
    g_return.copies.entries[4].work_file_position = -1;
    g_return.copies.last_copy = 4;
    g_return.catalog[kForm].copy_count = 3;
    g_return.catalog[kForm].first_copy = 1;
    g_return.catalog[kForm].last_copy = 3;
  }
  // Clearing the pointer after closing lets this run twice, which happens when a test calls it
  // itself and the fixture then calls it again.
  void TearDown() override {
    if (g_return.work_file.file) dos_close(g_return.work_file.file);
    g_return.work_file.file = nullptr;
  }

  // Mode 2 works on a file that is opened once and stays open. In mode 1 nothing is opened here,
  // since the store opens the file for each transfer and closes it afterwards.
  void use_mode(int mode) {
    g_return.work_file.mode = mode;
    if (mode == 2) g_return.work_file.file = dos_open(g_return.work_file.path, "w+b");
  }
  // Makes copy 1 resident with the given values.
  static void start_with_copy_1(const char* text, int32_t cents) {
    // The form must be loaded first, because put_values writes through the value pointers that
    // loading sets. A failed ASSERT here leaves this helper only, not the test that called it.
    ASSERT_EQ(load_form(kForm), 1);
    init_form_data(kForm);
    g_return.catalog[kForm].resident_copy = 1;
    put_values(text, cents);
    // A flag on the second line shows later that the LineFlags bytes travel with the data area and
    // come back with it.
    g_return.store.form_flags[kForm][1] = kLineOverride | 3;
  }
  static void put_values(const char* text, int32_t cents) {
    // Copies exactly five characters without a NUL, so shorter texts are passed padded, as in
    // "BETA ".
    std::memcpy(g_return.form_tables.lines[0].value, text, 5);
    // The amount is stored low byte first: 300 cents become 2C 01 00 00.
    for (int i = 0; i < 4; ++i) g_return.form_tables.lines[1].value[i] = static_cast<uint8_t>(cents >> (8 * i));
  }
  static std::string text_value() { return std::string(reinterpret_cast<char*>(g_return.form_tables.lines[0].value), 5); }
  static int32_t amount_value() {
    const uint8_t* v = g_return.form_tables.lines[1].value;
    // The top byte is made unsigned before the shift, as shifting it as an int could run into the
    // sign bit.
    return static_cast<int32_t>(v[0] | v[1] << 8 | v[2] << 16 | static_cast<uint32_t>(v[3]) << 24);
  }
  // Returns -1 when there is no work file, which keeps a missing file apart from an empty one.
  int work_file_size() const {
    std::error_code error;
    auto size = std::filesystem::file_size(dir_.host("TEMP!.S93"), error);
    return error ? -1 : static_cast<int>(size);
  }
  // The store draws nothing: the failure waits for the screen in the work
  // file's record.
  static bool temp_storage_error_noted() {
    return g_return.work_file.trouble == kMsgTempStorage && message_row().find("Error with temp") == std::string::npos;
  }

  ScratchDirectory dir_;
};

// SetUp and TearDown are called by hand so that both modes start from the same table, with no
// positions recorded.
TEST_F(Copies, CopiesSwapThroughTheWorkFileInBothModes) {
  for (int mode : {1, 2}) {
    SetUp();
    // The old file has to go before use_mode, because mode 2 opens its file there.
    std::filesystem::remove(dir_.host("TEMP!.S93"));
    use_mode(mode);
    start_with_copy_1("ALPHA", 100);
    auto closed_after_transfer = [&] { return mode == 2 || g_return.work_file.file == nullptr; };

    // The first swap appends copy 1; copy 2 was never written and starts empty.
    ASSERT_EQ(select_copy(kForm, 2), 1) << "mode " << mode;
    EXPECT_TRUE(closed_after_transfer()) << "mode " << mode;
    EXPECT_EQ(g_return.copies.entries[1].work_file_position, 0);
    // One record is 156 bytes. In mode 2 the file is still open at this point, so the swap must
    // have passed its bytes on rather than kept them in a buffer.
    EXPECT_EQ(work_file_size(), kRecordBytes) << "mode " << mode;
    EXPECT_EQ(g_return.catalog[kForm].resident_copy, 2);
    // Copy 2 has no record to read, so it gets blanks, a zero amount and cleared flags instead of
    // what copy 1 left in the shared tables.
    EXPECT_EQ(text_value(), "     ");
    EXPECT_EQ(amount_value(), 0);
    EXPECT_EQ(g_return.store.form_flags[kForm][1], 0);
    put_values("BETA ", 200);

    ASSERT_EQ(select_copy(kForm, 1), 1) << "mode " << mode;
    EXPECT_TRUE(closed_after_transfer());
    // Copy 2 is written for the first time when it is swapped out, and goes behind the first
    // record at byte 156.
    EXPECT_EQ(g_return.copies.entries[2].work_file_position, kRecordBytes);
    EXPECT_EQ(text_value(), "ALPHA");
    EXPECT_EQ(amount_value(), 100);
    EXPECT_EQ(g_return.store.form_flags[kForm][1], kLineOverride | 3);
    put_values("GAMMA", 300);

    // Later swaps rewrite the records in place.
    ASSERT_EQ(select_copy(kForm, 2), 1) << "mode " << mode;
    // Both copies now have positions, so the file stays at 312 bytes however often they are
    // swapped.
    EXPECT_EQ(work_file_size(), 2 * kRecordBytes) << "mode " << mode;
    EXPECT_EQ(text_value(), "BETA ");
    ASSERT_EQ(select_copy(kForm, 1), 1);
    EXPECT_EQ(text_value(), "GAMMA");
    EXPECT_EQ(amount_value(), 300);
    EXPECT_EQ(work_file_size(), 2 * kRecordBytes);
    EXPECT_TRUE(closed_after_transfer());
    // Closes the file of this round before the next SetUp sets the pointer to null, which would
    // otherwise lose an open file.
    TearDown();
  }
}

TEST_F(Copies, SomeSelectionsOnlyRecordTheResidentCopy) {
  use_mode(1);
  // The resident and copy numbers are places in the copy table, not copy numbers within a form:
  // form 5's single copy is entry 4.
  const struct {
    const char* what;
    int form;
    int resident;
    int copy;
  } cases[] = {{"a single-copy form", 5, 0, 4},
               {"no copy resident yet", kForm, 0, 2},
               {"the copy already resident", kForm, 3, 3}};
  for (const auto& c : cases) {
    g_return.catalog[c.form].resident_copy = static_cast<uint8_t>(c.resident);
    EXPECT_EQ(select_copy(c.form, c.copy), 1) << c.what;
    EXPECT_EQ(g_return.catalog[c.form].resident_copy, c.copy) << c.what;
    // A size of -1 shows that no file was even created, so these selections return before any
    // transfer.
    EXPECT_EQ(work_file_size(), -1) << c.what;
  }
}

TEST_F(Copies, AWorkFileThatCannotBeUsedLeavesTheCopyResident) {
  const struct {
    const char* what;
    int mode;
    const char* path;
  } cases[] = {{"mode 1, missing directory", 1, "C:\\ZSNONE\\NONE\\TEMP!.S93"},
               {"mode 2, file not open", 2, nullptr}};
  for (const auto& c : cases) {
    SetUp();
    // The mode is set directly, because use_mode would open the file that the second case needs to
    // be closed.
    g_return.work_file.mode = c.mode;
    if (c.path) std::strcpy(g_return.work_file.path, c.path);
    start_with_copy_1("ALPHA", 100);
    // Both notes are cleared first, so the error checked below must come from this swap.
    g_ui.message_pending = 0;
    g_return.work_file.trouble = 0;
    EXPECT_EQ(select_copy(kForm, 2), 0) << c.what;
    EXPECT_TRUE(temp_storage_error_noted()) << c.what;
    EXPECT_EQ(g_return.catalog[kForm].resident_copy, 1) << c.what;
    EXPECT_EQ(text_value(), "ALPHA") << c.what;
    EXPECT_EQ(g_return.store.form_flags[kForm][1], kLineOverride | 3) << c.what;
  }
}

TEST_F(Copies, AShortRecordIsNotReadIntoTheDataArea) {
  use_mode(1);
  start_with_copy_1("ALPHA", 100);
  ASSERT_EQ(select_copy(kForm, 2), 1);
  put_values("BETA ", 200);
  ASSERT_EQ(select_copy(kForm, 1), 1);
  // Copy 2's record covers bytes 156 to 311, and cutting the file at 166 leaves 10 of its 156
  // bytes. Copy 1 can still be written at 0, so the failure comes when copy 2 is read, and copy
  // 1's values must still be in place then.
  std::filesystem::resize_file(dir_.host("TEMP!.S93"), kRecordBytes + 10);
  g_ui.message_pending = 0;
  g_return.work_file.trouble = 0;
  EXPECT_EQ(select_copy(kForm, 2), 0);
  EXPECT_TRUE(temp_storage_error_noted());
  EXPECT_EQ(g_return.catalog[kForm].resident_copy, 1);
  EXPECT_EQ(text_value(), "ALPHA");
  // Mode 1 has to close the file on the failing path as well.
  EXPECT_EQ(g_return.work_file.file, nullptr);
}

}  // namespace
