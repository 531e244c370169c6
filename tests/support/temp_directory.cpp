/*
 * Makes a unique directory with mkdtemp, which writes the chosen name over its template and so
 * needs a writable, NUL-terminated copy.
 */
#include "support/temp_directory.h"

#include <cstdlib>
#include <vector>

std::string make_temp_directory(const std::string& prefix) {
  std::string pattern = "/tmp/" + prefix + "XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  return mkdtemp(name.data()) ? std::string(name.data()) : std::string();
}
