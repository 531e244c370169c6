// Helpers for the store tests: definition bytes written item by item, a
// scratch directory made the current DOS directory, and a catalogue of 19
// forms with their definitions file.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/console.h"
#include "platform/dosfs.h"
#include "settings/settings.h"
#include "store/catalog.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/return_in_memory.h"
#include "support/temp_directory.h"
#include "ui/screen.h"

// One definition in the item format, built item by item.
class Definition {
 public:
  Definition& page(int p) {
    bytes_ += '-';
    bytes_ += static_cast<char>(p);
    return *this;
  }
  // A screen text; menu = a menu item (code 11).
  Definition& text(int row, int column, const std::string& text, int colour_class = 0,
                   bool menu = false) {
    head(row, column, (menu ? 11 : 10) | colour_class << 4);
    bytes_ += text;
    bytes_ += '\xFF';
    return *this;
  }
  // A line; support < 0 with no label writes the single FF.
  Definition& line(int row, int column, int kind_code, int width, int colour_class = 0,
                   bool not_input = false, int support = -1, const char* label = nullptr) {
    head(row, column, kind_code | colour_class << 4);
    bytes_ += static_cast<char>(width | (not_input ? 0x80 : 0));
    if (support < 0 && !label) {
      bytes_ += '\xFF';
      return *this;
    }
    bytes_ += static_cast<char>(support < 0 ? 0 : support);
    if (label) bytes_ += label;
    bytes_ += '\xFF';
    return *this;
  }
  Definition& raw(const std::string& bytes) {
    bytes_ += bytes;
    return *this;
  }
  // The bytes with the "~" that ends a definition.
  std::string end() const { return bytes_ + '~'; }
  const std::string& bytes() const { return bytes_; }

 private:
  void head(int row, int column, int kind) {
    bytes_ += static_cast<char>(row);
    bytes_ += static_cast<char>(column);
    bytes_ += static_cast<char>(kind);
  }
  std::string bytes_;
};

// ZI93.S93: the 19-offset header, then the given definitions in form order.
inline std::string definitions_file(const std::map<int, std::string>& definitions) {
  std::string header(kDefinitionHeaderOffsets * 4, '\0');
  std::string body;
  for (const auto& [form, bytes] : definitions) {
    uint32_t offset = static_cast<uint32_t>(header.size() + body.size());
    for (int i = 0; i < 4; ++i) header[(form - 1) * 4 + i] = static_cast<char>(offset >> (8 * i));
    body += bytes;
  }
  return header + body;
}

// A scratch host directory, the current DOS directory while it lives.
class ScratchDirectory {
 public:
  explicit ScratchDirectory(bool make_current = true) : current_(make_current) {
    host_ = make_temp_directory("zs");
    char dos[kDosPathMax];
    EXPECT_EQ(host_to_dos_path(host_.c_str(), dos, kDosPathMax), 1);
    dos_ = dos;
    if (!current_) return;
    dos_current_directory(saved_, kDosPathMax);
    EXPECT_EQ(dos_change_directory(dos), 1);
  }
  ~ScratchDirectory() {
    if (current_) dos_change_directory(saved_);
    std::filesystem::remove_all(host_);
  }
  std::string host(const std::string& name) const { return host_ + "/" + name; }
  std::string dos(const std::string& name) const { return dos_ + "\\" + name; }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(host(name), std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(host(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  const std::string& host_root() const { return host_; }

 private:
  bool current_;
  std::string host_;
  std::string dos_;
  char saved_[kDosPathMax] = {};
};

// The catalogue row of form f: code, title, print code, max copies,
// description, each ended by a comma.
inline std::string catalogue_row(int form, int max_copies) {
  return "F" + std::to_string(form) + ",Form " + std::to_string(form) + ",Y," +
         std::to_string(max_copies) + ",Description " + std::to_string(form) + ",\n";
}

// Writes NYFORMS.S93 (forms 4 and 9 allow three copies) and ZI93.S93 with
// the definitions, then loads the catalogue and lays out the form memory as
// start-up does.
inline void install_forms(const ScratchDirectory& dir, const std::map<int, std::string>& definitions) {
  std::string catalogue;
  for (int form = 0; form < kFormCount; ++form)
    catalogue += catalogue_row(form, form == 4 || form == 9 ? 3 : 1);
  dir.write(kCatalogFileName, catalogue);
  dir.write(kDefinitionsFileName, definitions_file(definitions));
  load_form_catalog();
  allocate_form_memory();
  g_return.active.page_holder = 0;
  g_return.store.program_disk_on_b = 0;
  g_ui.message_pending = 0;
}

// The message row (row 24) as shown.
inline std::string message_row() {
  std::string row;
  for (int column = 0; column < kScreenCols; ++column)
    row += static_cast<char>(g_screen.cells[23][column].ch);
  return row;
}
