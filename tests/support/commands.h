// Running the built command-line tools from tests: a shell line's output and
// exit status, and the zi93-ret command line for a return in a program
// directory.
#pragma once
#include <string>
#include <vector>

class ProgramDirectory;

struct CommandRun {
  int status = -1;  // the exit status; -1 when it did not start or end by itself
  std::string out;  // what it wrote to its standard output
};

// Runs the line through the shell and reads all it writes.
CommandRun run_command(const std::string& line);

// The text in single quotes for a shell line, its own quotes kept.
std::string shell_quoted(const std::string& text);

// "BUILD/zi93-ret VERB 'DIR' 'DIR/FILE' 'ARG'..." with no redirection; the
// verb may carry its options ("show --recalc").
std::string ret_command(const ProgramDirectory& dir, const std::string& verb, const std::string& file,
                        const std::vector<std::string>& rest = {});
