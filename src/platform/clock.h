// The DOS date and time. A fixed clock (the scripted runner's) replaces the
// host clock when set.
#pragma once

struct DosDateTime {
  int year;    // four digits, e.g. 1994
  int month;   // 1..12
  int day;     // 1..31
  int hour;    // 0..23
  int minute;  // 0..59
  int second;  // 0..59
};

void get_dos_date_time(DosDateTime* out);
// Parses "MM/DD/YY HH:MM" (years 80..99 are 19YY, 00..79 are 20YY). 1/0.
int set_fixed_clock(const char* text);
void clear_fixed_clock();
// The fixed clock's reading in *out; 1 when a fixed clock is set, else 0.
int read_fixed_clock(DosDateTime* out);
