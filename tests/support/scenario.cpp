/*
 * Runs the program from a file of keys in a temporary copy of its directory and turns the printed
 * text back into screens. ProgramDirectory owns the copy for its lifetime; run_scenario puts the
 * keys there, runs zi93-script through run_command and parses the output line by line. A dump line
 * is followed by 25 screen rows and, with --attrs, by 25 rows of attributes. Lookups in a
 * ScreenDump take 1-based positions and count characters, not bytes, in the text rows.
 */
#include "support/scenario.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/commands.h"
#include "support/temp_directory.h"

namespace fs = std::filesystem;

namespace {

// Byte offset of the column-th character (0-based) of a UTF-8 row.
size_t utf8_offset(const std::string& row, int column) {
  size_t i = 0;
  for (int c = 0; c < column && i < row.size(); ++c) {
    // Bytes of the form 10xxxxxx continue a character, so C3 A9 is stepped over as one column. A
    // row that is too short gives its size, which leaves text() with a shorter or empty string.
    ++i;
    while (i < row.size() && (static_cast<unsigned char>(row[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

}  // namespace

std::string ScreenDump::text(int row, int column, int count) const {
  if (row < 1 || row > static_cast<int>(rows.size())) return "";
  const std::string& r = rows[static_cast<size_t>(row - 1)];
  size_t from = utf8_offset(r, column - 1);
  size_t to = utf8_offset(r, column - 1 + count);
  return r.substr(from, to - from);
}

bool ScreenDump::contains(const std::string& needle) const {
  for (const std::string& r : rows)
    if (r.find(needle) != std::string::npos) return true;
  return false;
}

int ScreenDump::attr(int row, int column) const {
  if (attrs.empty() || row < 1 || row > 25 || column < 1 || column > 80) return -1;
  // A cell is two hex digits: column 3 starts at offset 4, and "1F" gives 31.
  return std::stoi(attrs[static_cast<size_t>(row - 1)].substr(static_cast<size_t>(column - 1) * 2, 2),
                   nullptr, 16);
}

ProgramDirectory::ProgramDirectory() {
  path_ = make_temp_directory("zi93t");
  for (const auto& entry : fs::directory_iterator(ZI93_PROGRAM_DIR)) {
    if (!entry.is_regular_file()) continue;
    std::string name = entry.path().filename().string();
    // Only the program's own files: never a settings file or a return that
    // someone left in the build tree.
    if (name == "ZI93.OPT" || name.find(".NY3") != std::string::npos || name.find("TEMP!") == 0)
      continue;
    fs::copy_file(entry.path(), fs::path(path_) / name);
  }
}

ProgramDirectory::~ProgramDirectory() {
  std::error_code ignored;
  // With an error code, a failed removal does not throw out of the destructor.
  if (!path_.empty() && std::getenv("ZI93_KEEP_TEST_DIRS") == nullptr) fs::remove_all(path_, ignored);
}

void ProgramDirectory::write_file(const std::string& name, const std::string& contents) const {
  std::ofstream out(file(name), std::ios::binary);
  out << contents;
}

std::string ProgramDirectory::read_file(const std::string& name) const {
  std::ifstream in(file(name), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool ProgramDirectory::exists(const std::string& name) const { return fs::exists(file(name)); }

void ProgramDirectory::remove(const std::string& name) const {
  std::error_code ignored;
  fs::remove(file(name), ignored);
}

ScenarioResult run_scenario(const ProgramDirectory& dir, const std::string& keys,
                            const std::vector<std::string>& extra) {
  std::string keys_path = dir.path() + "/.keys";
  {
    // The stream closes at the end of this block, so the keys are written out before the command
    // reads them.
    std::ofstream out(keys_path, std::ios::binary);
    out << keys;
  }
  std::string command = shell_quoted(std::string(ZI93_BUILD_DIR) + "/zi93-script");
  for (const std::string& e : extra) command += " " + shell_quoted(e);
  command += " " + shell_quoted(dir.path()) + " " + shell_quoted(keys_path) + " 2>&1";

  ScenarioResult result;
  CommandRun run = run_command(command);
  result.output = run.out;
  result.exit_status = run.status;
  std::remove(keys_path.c_str());

  std::istringstream lines(result.output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("--- dump ", 0) == 0) {
      ScreenDump dump;
      char on[4] = "";
      // %3s stores at most three characters and a NUL, which just fits the buffer.
      std::sscanf(line.c_str(), "--- dump %d beeps %d cursor %d,%d %3s", &dump.number, &dump.beeps,
                  &dump.cursor_row, &dump.cursor_col, on);
      dump.cursor_on = std::strcmp(on, "on") == 0;
      // Rows are taken by count, so screen text that looks like a marker line is not read as one;
      // r is tested first so that no 26th line is swallowed.
      for (int r = 0; r < 25 && std::getline(lines, line); ++r) dump.rows.push_back(line);
      bool with_attrs = false;
      // The fields read from the dump line do not tell whether attributes follow, so the caller's
      // options decide.
      for (const std::string& e : extra) with_attrs = with_attrs || e == "--attrs";
      if (with_attrs)
        for (int r = 0; r < 25 && std::getline(lines, line); ++r) dump.attrs.push_back(line);
      result.dumps.push_back(dump);
    } else if (line == "--- end waiting ---") {
      result.ending = "waiting";
    } else if (line.rfind("--- end exit ", 0) == 0) {
      result.ending = "exit";
    }
  }
  return result;
}
