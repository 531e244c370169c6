// zi93-data: the data files' tool: compiles the sources (--compile), shows
// what a compiled definition holds (--show, --list), and lists or draws the
// forms through the program's own code (--lines, --render), and shows a
// help text as the viewer loads it (--topic).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data_inspect.h"
#include "datac/datac.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--lines") == 0) return list_form_lines(argv[2]);
  if (argc == 5 && std::strcmp(argv[1], "--render") == 0)
    return render_form_page(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  if (argc == 5 && std::strcmp(argv[1], "--topic") == 0)
    return show_help_topic(argv[2], argv[3], std::atoi(argv[4]));
  if (argc >= 2 && (std::strcmp(argv[1], "--lines") == 0 || std::strcmp(argv[1], "--render") == 0 ||
                    std::strcmp(argv[1], "--topic") == 0)) {
    std::fputs("usage: zi93-data --lines PROGRAM_DIR\n       zi93-data --render PROGRAM_DIR FORM PAGE\n"
               "       zi93-data --topic PROGRAM_DIR FILE TOPIC\n", stderr);
    return 2;
  }
  std::string out, err;
  int status = run_data_tool(argc, argv, &out, &err);
  std::fputs(out.c_str(), stdout);
  std::fputs(err.c_str(), stderr);
  return status;
}
