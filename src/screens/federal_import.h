// The editor's "Prime" command: the federal program's saved returns offered
// in the file list, and the chosen one's figures transferred.
#pragma once

// 1 after a complete transfer, 27 otherwise.
int import_prime_data();
