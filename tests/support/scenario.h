// Runs the whole program under zi93-script in a fresh copy of the program
// directory and parses the screens it dumps, for scenario tests.
#pragma once
#include <string>
#include <vector>

struct ScreenDump {
  int number = 0;
  int beeps = 0;
  int cursor_row = 0;     // 1-based
  int cursor_col = 0;
  bool cursor_on = false;
  std::vector<std::string> rows;   // 25 rows of UTF-8 text
  std::vector<std::string> attrs;  // 25 rows of 160 hex digits, with --attrs

  // The UTF-8 text of row r (1-based) from column c (1-based), n columns.
  std::string text(int row, int column, int count) const;
  // 1 when the text stands anywhere on the screen.
  bool contains(const std::string& needle) const;
  // The attribute byte at row, column (1-based); -1 without --attrs.
  int attr(int row, int column) const;
};

struct ScenarioResult {
  std::vector<ScreenDump> dumps;
  std::string ending;     // "waiting" or "exit"
  int exit_status = -1;   // zi93-script's exit status
  std::string output;     // everything it printed
  const ScreenDump& last() const { return dumps.back(); }
};

class ProgramDirectory {
 public:
  // A fresh temporary copy of the built program directory.
  ProgramDirectory();
  ~ProgramDirectory();
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write_file(const std::string& name, const std::string& contents) const;
  std::string read_file(const std::string& name) const;
  bool exists(const std::string& name) const;
  void remove(const std::string& name) const;

 private:
  std::string path_;
};

// Runs zi93-script on the directory with the keys; extra holds options
// such as {"--arg", "1"}.
ScenarioResult run_scenario(const ProgramDirectory& dir, const std::string& keys,
                            const std::vector<std::string>& extra = {});
