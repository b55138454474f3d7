// VorrHTTPTime2Int, VorrInt2HTTPTime: RFC 1123 dates, without the C
// library's locale or time zone.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/vorrutil/vorr_url.h"

namespace {

const char *const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's
// days_from_civil).
long long days_from_civil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  long long era = (y >= 0 ? y : y - 399) / 400;
  unsigned yoe = static_cast<unsigned>(y - era * 400);
  unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civil_from_days(long long z, long long &y, unsigned &m, unsigned &d) {
  z += 719468;
  long long era = (z >= 0 ? z : z - 146096) / 146097;
  unsigned doe = static_cast<unsigned>(z - era * 146097);
  unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<long long>(yoe) + era * 400;
  unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

bool digits(const char *s, int n, int &value) {
  value = 0;
  for (int i = 0; i < n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    value = value * 10 + (s[i] - '0');
  }
  return true;
}

int find_name(const char *s, const char *const *names, int count) {
  for (int i = 0; i < count; ++i)
    if (std::strncmp(s, names[i], 3) == 0) return i;
  return -1;
}

}  // namespace

long VorrHTTPTime2Int(const char *text) {
  // "Sun, 06 Nov 1994 08:49:37 GMT": exactly 29 characters.
  if (!text || std::strlen(text) != 29) return -1;
  const char *t = text;
  int day, year, hh, mm, ss;
  if (find_name(t, kDays, 7) < 0 || std::strncmp(t + 3, ", ", 2) != 0) return -1;
  if (!digits(t + 5, 2, day) || t[7] != ' ') return -1;
  int month = find_name(t + 8, kMonths, 12);
  if (month < 0 || t[11] != ' ' || !digits(t + 12, 4, year) || t[16] != ' ') return -1;
  if (!digits(t + 17, 2, hh) || t[19] != ':' || !digits(t + 20, 2, mm) || t[22] != ':' ||
      !digits(t + 23, 2, ss) || std::strcmp(t + 25, " GMT") != 0)
    return -1;
  static const int kLength[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  int longest = month == 1 && !leap ? 28 : kLength[month];
  // Second 60 stands for a leap second and counts as the next one.
  if (year < 1 || day < 1 || day > longest || hh > 23 || mm > 59 || ss > 60) return -1;
  long long days = days_from_civil(year, static_cast<unsigned>(month + 1), static_cast<unsigned>(day));
  return static_cast<long>(days * 86400 + hh * 3600 + mm * 60 + ss);
}

char *VorrInt2HTTPTime(long seconds) {
  long long days = seconds / 86400, rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  long long y;
  unsigned m, d;
  civil_from_days(days, y, m, d);
  if (y < 1 || y > 9999) return nullptr;
  int weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  char *out = static_cast<char *>(std::malloc(30));
  if (!out) return nullptr;
  std::snprintf(out, 30, "%s, %02u %s %04lld %02lld:%02lld:%02lld GMT", kDays[weekday], d,
                kMonths[m - 1], y, rest / 3600, rest / 60 % 60, rest % 60);
  return out;
}
