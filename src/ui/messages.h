// Numbered messages on row 24, status texts while work is in progress, and
// the yes/no question box.
#pragma once
#include <cstdint>

#include "store/message_codes.h"

void show_message(MessageCode code);
// Adds text on row 24 one blank after the message of the code shown there
// (what a fatal error is about), with the cursor after it.
void add_to_message(MessageCode code, const char* text);

// The most a notice shows, from column 3 to the end of the message area.
constexpr int kNoticeMax = 51;

// Shows a line of what a command has done where messages stand, without a
// beep, until the next key (as a message is kept); cut to kNoticeMax.
void show_notice(const char* text);

// Shows the message a failed work-file transfer left in the store, if any,
// and forgets it.
void show_store_trouble();
void show_status(const char* text);
void clear_status();
int ask_yes_no(const char* question);  // 1 yes, 0 no
