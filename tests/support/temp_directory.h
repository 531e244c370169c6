// A new empty directory under /tmp for the files of one test.
#pragma once
#include <string>

// Makes /tmp/PREFIXXXXXXX, the six Xs chosen to make it new, and returns its
// path; "" when it could not be made.
std::string make_temp_directory(const std::string& prefix);
