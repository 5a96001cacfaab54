// Day numbers from and to year, month and day (era arithmetic over 400-year cycles).
#include "core/calendar.h"

const char* const kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

namespace {
// Wide arithmetic so that any 64-bit inputs stay defined; results wrap back to 64 bits.
using Wide = __int128;
Wide FloorDiv(Wide a, Wide b) { return a >= 0 ? a / b : (a - (b - 1)) / b; }
}  // namespace

int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
  Wide y = year, m = month, d = day;
  if (m <= 2) y -= 1;
  Wide era = FloorDiv(y, 400);
  Wide yoe = y - era * 400;
  Wide doy = (m <= 2 ? (153 * (m + 9) + 2) / 5 : (153 * (m - 3) + 2) / 5) + d - 1;
  Wide doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<int64_t>(era * 146097 + doe - 719468);
}

CivilDate CivilFromDays(int64_t days) {
  Wide z = Wide(days) + 719468;
  Wide era = FloorDiv(z, 146097);
  Wide doe = z - era * 146097;
  Wide yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  Wide doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  Wide mp = (5 * doy + 2) / 153;
  int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  Wide year = era * 400 + yoe + (month <= 2 ? 1 : 0);
  return CivilDate{static_cast<int64_t>(year), month, day};
}
