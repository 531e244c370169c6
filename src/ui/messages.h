// Numbered messages on row 24, status texts while work is in progress, and
// the yes/no question box.
#pragma once
#include <cstdint>

#include "store/message_codes.h"

void show_message(MessageCode code);

// Shows the message a failed work-file transfer left in the store, if any,
// and forgets it.
void show_store_trouble();
void show_status(const char* text);
void clear_status();
int ask_yes_no(const char* question);  // 1 yes, 0 no
