// The editor's "Prime" command: the federal program's saved returns offered
// in the file list, and the chosen one's figures transferred.
#pragma once

#include "store/message_codes.h"

// 0 after a complete transfer; kMsgLeftByUser when no file was chosen or
// the transfer failed (its message shown).
MessageCode import_prime_data();
