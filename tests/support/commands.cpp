/*
 * Builds shell lines with quoted arguments and runs them through popen, whose pipe carries only
 * standard output, so standard error goes by way of a temporary file in the program directory.
 */
#include "support/commands.h"

#include <sys/wait.h>

#include <cstdio>

#include "support/scenario.h"

CommandRun run_command(const std::string& line) {
  CommandRun run;
  if (FILE* pipe = popen(line.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    int raw = pclose(pipe);
    // A shell ended by a signal, or a failed pclose, gives -1; exit 3 gives 3.
    run.status = raw >= 0 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  return run;
}

std::string shell_quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    // Nothing can be escaped inside single quotes, so the quote closes them, adds \' and reopens:
    // it's becomes 'it'\''s'.
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

std::string ret_command(const ProgramDirectory& dir, const std::string& verb, const std::string& file,
                        const std::vector<std::string>& rest) {
  std::string line = std::string(ZI93_BUILD_DIR) + "/zi93-ret " + verb + " " + shell_quoted(dir.path()) + " " +
                     shell_quoted(dir.file(file));
  for (const std::string& arg : rest) line.append(" ").append(shell_quoted(arg));
  return line;
}

ToolRun run_tool(const ProgramDirectory& dir, const std::string& line) {
  // Being last, the redirection covers only the final command of a compound line.
  CommandRun run = run_command(line + " 2>" + shell_quoted(dir.file("tool-stderr.txt")));
  ToolRun result{run.status, run.out, dir.read_file("tool-stderr.txt")};
  dir.remove("tool-stderr.txt");
  return result;
}

ToolRun run_ret_tool(const ProgramDirectory& dir, const std::string& verb, const std::string& file,
                     const std::vector<std::string>& rest) {
  return run_tool(dir, ret_command(dir, verb, file, rest));
}
