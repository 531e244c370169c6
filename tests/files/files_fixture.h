// Helpers for the return-file tests: a scratch data directory holding a
// small catalogue of forms and the program's menu screens, a scripted
// keyboard, and return-file bytes written record by record.
#pragma once
#include <gtest/gtest.h>

#include <sys/time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/program.h"
#include "files/return_file.h"
#include "files/return_identity.h"
#include "files/return_memory.h"
#include "money/money.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dosfs.h"
#include "screens/return_dialogs.h"
#include "screens/return_list.h"
#include "settings/settings.h"
#include "store/catalog.h"
#include "store/copies.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/result_cells.h"
#include "store/return_in_memory.h"
#include "store/store_fixture.h"
#include "support/fake_console.h"
#include "support/started_program.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace files_test {

// The scripted keyboard under the names these tests use; once the keys run
// out every read gives Esc, which leaves each dialog and list. A screen that
// refuses Esc (a field whose check fails) would read it for ever; such a test
// is aborted after a thousand of them rather than left hanging.
constexpr int kFallbackReadLimit = 1000;
inline std::deque<KeyCode>& g_keys = g_fake_console.keys;
inline int& g_bells = g_fake_console.bells;
inline std::vector<std::string>& g_messages_seen = g_fake_console.messages_seen;

inline void type_keys(std::initializer_list<KeyCode> keys) { set_keys(keys); }
inline void type_text(const std::string& text) { add_text(text); }

// Little-endian bytes.
inline std::string le16(int value) {
  std::string s(2, '\0');
  s[0] = static_cast<char>(value & 0xFF);
  s[1] = static_cast<char>((value >> 8) & 0xFF);
  return s;
}
inline std::string le32(int32_t value) {
  std::string s(4, '\0');
  uint32_t u = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>(u >> (8 * i));
  return s;
}
inline std::string padded(const std::string& text, size_t width) {
  std::string s = text.substr(0, width);
  s.resize(width, ' ');
  return s;
}

// A return file written record by record.
class ReturnBytes {
 public:
  ReturnBytes& record(char type, const std::string& payload) {
    bytes_ += le16(static_cast<int>(payload.size()) + 3);
    bytes_ += type;
    bytes_ += payload;
    return *this;
  }
  ReturnBytes& header(const std::string& description, const std::string& date = "04/15/94",
                      const std::string& time = "09:30") {
    return record('H', date + time + padded(description, 25));
  }
  struct Copy {
    int form;
    int number = 1;
    int parent_form = 0;
    int parent_copy = 0;
    int parent_line = 0;
    int second_line = 0;
    std::string label = "   ";
    int next = 0;
    int depth = 0;
    std::string description = "";
  };
  ReturnBytes& copy(const Copy& c) {
    std::string p;
    p += static_cast<char>(c.form);
    p += static_cast<char>(c.number);
    p += static_cast<char>(c.parent_form);
    p += static_cast<char>(c.parent_copy);
    p += static_cast<char>(c.parent_line);
    p += static_cast<char>(c.second_line);
    std::string label = c.label.substr(0, 3);
    label.resize(4, '\0');
    p += label;
    p += static_cast<char>(c.next);
    p += static_cast<char>(c.depth);
    p += padded(c.description, 20);
    p += '\0';
    p += '\0';      // reserved
    p += le32(-1);  // work-file position
    return record('F', p);
  }
  ReturnBytes& line(int index, int kind_byte, int flags, const std::string& value) {
    return record('D',
                  le16(index) + static_cast<char>(kind_byte) + static_cast<char>(flags) + value);
  }
  ReturnBytes& results(const std::string& cells = std::string(kResultCellsSize, '\0')) {
    bytes_ += le16(3);
    bytes_ += 'S';
    bytes_ += cells;
    return *this;
  }
  ReturnBytes& raw(const std::string& bytes) {
    bytes_ += bytes;
    return *this;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// Kind codes as the definitions write them.
constexpr int kA = 0, kB = 1, kY = 2, kI = 3, kN = 4, kDollar = 5, kPercent = 6, kZ = 7, kAt = 8,
              kX = 9;

// The main form 1: one line of every kind, with its fixed slots. Line 5 is
// highlighted and line 9 is not an input line, so their kind bytes carry
// the definition's flag bits.
enum MainLine {
  kMainName = 0,  // A 10
  kMainCode,      // B
  kMainAnswer,    // Y
  kMainCount,     // I
  kMainNumber,    // N
  kMainAmount,    // $ (kind byte 0x45)
  kMainRate,      // %
  kMainZero,      // Z
  kMainAt,        // @
  kMainDollars,   // X (kind byte 0x89)
  kMainNote,      // A 6
  kMainSpare,     // $
};
inline constexpr int16_t kMainSlots[] = {0, 11, 12, 14, 16, 20, 24, 28, 32, 36, 40, 48};

inline std::string main_form_definition() {
  return Definition()
      .page(1)
      .text(2, 2, "MAIN")
      .line(3, 10, kA, 10)
      .line(4, 10, kB, 1)
      .line(5, 10, kY, 1)
      .line(6, 10, kI, 5)
      .line(7, 10, kN, 8)
      .line(8, 10, kDollar, 10, 1)
      .line(9, 10, kPercent, 6)
      .line(10, 10, kZ, 10)
      .line(11, 10, kAt, 10)
      .line(12, 10, kX, 10, 0, true)
      .line(13, 10, kA, 6)
      .line(14, 10, kDollar, 10)
      .end();
}

// Form 4 (three copies): A 5, $, Y. Form 9 (three copies): $, I. Form 5
// (one copy): B, $.
inline std::string schedule_definition() {
  return Definition()
      .page(1)
      .text(2, 2, "SCHEDULE")
      .line(3, 10, kA, 5)
      .line(4, 10, kDollar, 10)
      .line(5, 10, kY, 1)
      .end();
}
inline std::string worksheet_definition() {
  return Definition()
      .page(1)
      .text(2, 2, "WORKSHEET")
      .line(3, 10, kDollar, 10)
      .line(4, 10, kI, 4)
      .end();
}
inline std::string summary_definition() {
  return Definition()
      .page(1)
      .text(2, 2, "SUMMARY")
      .line(3, 10, kB, 1)
      .line(4, 10, kDollar, 10)
      .end();
}

// A scratch data directory made current, with the fixture's forms, the
// program's menu screens and a work file, the settings pointing there, a
// scripted keyboard and a fixed clock.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    install_fake_console();
    g_fake_console.fallback_limit = kFallbackReadLimit;
    saved_layouts_ = g_fixed_layouts;
    g_fixed_layouts.slots[1] = kMainSlots;
    g_fixed_layouts.counts[1] = static_cast<int>(sizeof kMainSlots / sizeof kMainSlots[0]);
    set_fixed_clock("04/15/94 09:30");
    reset_console_screen();
    set_default_attributes('C');
    g_ui.message_pending = 0;
    g_critical_error_hook = critical_error_handler;
    g_program_place.last_device_error = 255;

    ASSERT_EQ(copy_program_files(dir_.host_root(), {"NYSCRN1.S93"}), 1);
    install_forms(dir_, {{1, main_form_definition()},
                         {4, schedule_definition()},
                         {5, summary_definition()},
                         {9, worksheet_definition()}});
    copy_text(g_return.store.screens_file_name, "NYSCRN1.S93", 12);
    g_return.catalog[kMenuForm].copy_count = 0;
    load_form(kMenuForm);

    copy_text(g_settings.data_dir, data_dir().c_str(), kDirectoryWidth);
    copy_text(g_return.work_file.temp_dir, data_dir().c_str(), kDirectoryWidth);
    copy_text(g_settings.federal_data_dir, data_dir().c_str(), kDirectoryWidth);
    g_settings.sort_order = '2';
    g_settings.show_descriptions = 'Y';
    g_settings.auto_advance = 'N';
    g_money_settings.rounding = 'N';
    g_return.work_file.mode = 2;
    make_path(g_return.work_file.path, g_return.work_file.temp_dir, kWorkFileName, kWorkFileExtension);
    g_return.work_file.file = dos_open(g_return.work_file.path, "w+b");
    g_return_directory.stale = 1;
    g_return_directory.count = 0;
    std::memset(g_return_directory.empty_row_text, 0, sizeof g_return_directory.empty_row_text);
    reset_return();
  }

  void TearDown() override {
    g_dos_writes_left = -1;
    g_dos_changes_left = -1;
    if (g_return.work_file.file) dos_close(g_return.work_file.file);
    g_return.work_file.file = nullptr;
    g_fixed_layouts = saved_layouts_;
    remove_fake_console();
    clear_fixed_clock();
    map_drive('Q', nullptr);
    map_drive('E', nullptr);
  }

  std::string data_dir() const {
    char dos[kDosPathMax];
    dos_current_directory(dos, kDosPathMax);
    return dos;
  }

  void set_name(const char* name) { copy_text(g_return_id.name, name, 8); }

  // Loads NAME.NY3 of the data directory into a reset return: 1 when it
  // loaded, 0 after its message.
  int load(const char* name) {
    reset_return();
    set_name(name);
    return load_return() == 0;
  }

  // Sets a file's time to the given local date and time.
  void set_file_time(const std::string& name, int year, int month, int day, int hour, int minute,
                     int second) const {
    struct tm when = {};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    when.tm_isdst = -1;
    struct timeval times[2] = {{mktime(&when), 0}, {mktime(&when), 0}};
    utimes(dir_.host(name).c_str(), times);
  }

  ScratchDirectory dir_;

 private:
  FixedLayouts saved_layouts_;
};

}  // namespace files_test
