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

// What a tool wrote to each of its streams, and its exit status.
struct ToolRun {
  int status = -1;  // as CommandRun's
  std::string out;  // its standard output
  std::string err;  // its standard error
};

// Runs the shell line with its standard error caught in a file of dir,
// which is removed again.
ToolRun run_tool(const ProgramDirectory& dir, const std::string& line);

// zi93-ret VERB on dir/FILE with the rest of the arguments, as ret_command
// writes it, both streams caught.
ToolRun run_ret_tool(const ProgramDirectory& dir, const std::string& verb, const std::string& file,
                     const std::vector<std::string>& rest = {});
