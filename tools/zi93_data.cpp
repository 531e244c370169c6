// zi93-data: the data files' tool: compiles the sources (--compile) and shows
// what a compiled definition holds (--show, --list).
#include <cstdio>
#include <string>

#include "datac/datac.h"

int main(int argc, char** argv) {
  std::string out, err;
  int status = run_data_tool(argc, argv, &out, &err);
  std::fputs(out.c_str(), stdout);
  std::fputs(err.c_str(), stderr);
  return status;
}
