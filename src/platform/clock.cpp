// The DOS clock: the host's local time, or a fixed reading for scripted runs.
#include "platform/clock.h"

#include <ctime>

namespace {

// Answers clock readings from a stored fixed reading while its flag is set, and otherwise from the
// host's local time. Setting checks the whole text before storing anything, so a rejected text
// leaves the earlier state in force. Clearing drops only the flag.
struct FixedClock {
  int set;
  DosDateTime reading;
};

FixedClock g_fixed_clock;

int two_digits(const char* text, int* value) {
  if (text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9') return 0;
  *value = (text[0] - '0') * 10 + (text[1] - '0');
  return 1;
}

int days_in_month(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

}  // namespace

void get_dos_date_time(DosDateTime* out) {
  if (!out) return;
  if (g_fixed_clock.set) {
    *out = g_fixed_clock.reading;
    return;
  }
  time_t now = time(nullptr);
  struct tm local;
  // If the conversion fails, callers still get a valid date, the first one DOS can hold.
  if (!localtime_r(&now, &local)) {
    *out = DosDateTime{1980, 1, 1, 0, 0, 0};
    return;
  }
  out->year = local.tm_year + 1900;
  out->month = local.tm_mon + 1;
  out->day = local.tm_mday;
  out->hour = local.tm_hour;
  out->minute = local.tm_min;
  out->second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second
}

int set_fixed_clock(const char* text) {
  if (!text) return 0;
  int month, day, year, hour, minute;
  // The tests run left to right and stop at the first mismatch, so a short text is not read past
  // its NUL.
  if (!two_digits(text, &month) || text[2] != '/' || !two_digits(text + 3, &day) ||
      text[5] != '/' || !two_digits(text + 6, &year) || text[8] != ' ' ||
      !two_digits(text + 9, &hour) || text[11] != ':' || !two_digits(text + 12, &minute) ||
      text[14] != '\0')
    return 0;
  // Two-digit years 80 to 99 fall in the 1900s and 00 to 79 in the 2000s, so 79 becomes 2079.
  year += year >= 80 ? 1900 : 2000;
  // The month range must be tested first, because days_in_month indexes its table with month - 1.
  if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month) || hour > 23 ||
      minute > 59)
    return 0;
  g_fixed_clock.reading = DosDateTime{year, month, day, hour, minute, 0};
  g_fixed_clock.set = 1;
  return 1;
}

void clear_fixed_clock() { g_fixed_clock.set = 0; }

int read_fixed_clock(DosDateTime* out) {
  if (!g_fixed_clock.set) return 0;
  if (out) *out = g_fixed_clock.reading;
  return 1;
}
