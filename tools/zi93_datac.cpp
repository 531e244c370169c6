// zi93-datac: compiles the data sources into the program directory's data
// files and the generated line header (run by the build).
#include <cstdio>
#include <string>

#include "datac/datac.h"

int main(int argc, char** argv) {
  std::string err;
  int status = run_datac(argc, argv, &err);
  std::fputs(err.c_str(), stderr);
  return status;
}
