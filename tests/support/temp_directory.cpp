/*
 * Makes unique test directories and counts leftover temporaries by their name prefix.
 */
#include "support/temp_directory.h"

#include <dirent.h>

#include <cstdlib>
#include <cstring>
#include <vector>

std::string make_temp_directory(const std::string& prefix) {
  std::string pattern = "/tmp/" + prefix + "XXXXXX";
  // mkdtemp writes over the Xs in place, so it gets a writable copy ending in a NUL.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  return mkdtemp(name.data()) ? std::string(name.data()) : std::string();
}

int leftover_temporaries(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return 0;
  int count = 0;
  while (struct dirent* entry = readdir(dir)) count += std::strncmp(entry->d_name, ".zi93-", 6) == 0;
  closedir(dir);
  return count;
}
