// The clock: `now` and its refinements, read from the host's time in whole seconds and broken
// down in the host's local zone (or UTC).
#include <ctime>

#include "core/calendar.h"
#include "eval/natives.h"

namespace {

enum NowSlot { kYear, kMonth, kDay, kTime, kZone, kDate, kWeekday, kYearday, kPrecise, kUtc };

int64_t SecondsOf(const std::tm& t) {
  int64_t day = DaysFromCivil(int64_t(t.tm_year) + 1900, t.tm_mon + 1, t.tm_mday);
  return day * 86400 + t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec;
}

}  // namespace

// /precise is accepted: the clock is read in whole seconds either way.
Value* N_now(Value* result, Value* args, int count) {
  std::time_t clock = std::time(nullptr);
  bool utc = RefUsed(args, count, kUtc);
  tzset();  // the zone rules in force now, even when TZ changed since the last call
  std::tm t{};
  int32_t zone = 0;
  bool ok = utc ? gmtime_r(&clock, &t) != nullptr : localtime_r(&clock, &t) != nullptr;
  if (ok && !utc) {
    std::tm u{};
    if (gmtime_r(&clock, &u)) zone = int32_t((SecondsOf(t) - SecondsOf(u)) / 60);
  }
  if (!ok) {
    // The host could not break the time down: year 1900, month 1, day 0 at midnight, which is
    // 31-Dec-1899, a Sunday and the 365th day of its year.
    t = std::tm{};
    t.tm_yday = 364;
  }
  int64_t year = int64_t(t.tm_year) + 1900;
  int64_t day = DaysFromCivil(year, t.tm_mon + 1, t.tm_mday);
  int64_t secs = t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec;

  if (RefUsed(args, count, kYear)) return MakeInteger(result, year);
  if (RefUsed(args, count, kMonth)) return MakeInteger(result, t.tm_mon + 1);
  if (RefUsed(args, count, kDay)) return MakeInteger(result, t.tm_mday);
  if (RefUsed(args, count, kWeekday)) return MakeInteger(result, t.tm_wday == 0 ? 7 : t.tm_wday);
  if (RefUsed(args, count, kYearday)) return MakeInteger(result, t.tm_yday + 1);
  if (RefUsed(args, count, kZone)) return MakeTime(result, int64_t(zone) * 60, 0);
  if (RefUsed(args, count, kTime)) return MakeTime(result, secs, 0);
  if (RefUsed(args, count, kDate)) return MakeDate(result, day, false, 0, 0, 0);
  return MakeDate(result, day, true, secs, 0, zone);
}
