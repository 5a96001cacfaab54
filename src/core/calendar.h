// The civil calendar of date values: day numbers counted from 1-Jan-1970, proleptic Gregorian.
#pragma once
#include <cstdint>

// Day and month are not range-checked: 30 February is a day in March, day 0 the day before the 1st.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day);

struct CivilDate {
  int64_t year;
  int month;  // 1..12
  int day;    // 1..31
};
CivilDate CivilFromDays(int64_t days);

extern const char* const kMonthNames[12];  // "Jan" .. "Dec"
