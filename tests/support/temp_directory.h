// A new empty directory under /tmp for the files of one test, and the
// temporaries that files written whole may have left in a folder.
#pragma once
#include <string>

// Makes /tmp/PREFIXXXXXXX, the six Xs chosen to make it new, and returns its
// path; "" when it could not be made.
std::string make_temp_directory(const std::string& prefix);

// How many temporaries of files written whole (".zi93-" names) the folder
// holds: after any write, finished or failed, there must be none.
int leftover_temporaries(const std::string& folder);
