// Value cells, series edits, interning and the calendar.
#include <gtest/gtest.h>

#include "core/calendar.h"
#include "core/series.h"
#include "core/symbols.h"
#include "core/value.h"

TEST(Value, ConstructorsAndTruthiness) {
  Value v;
  EXPECT_FALSE(IsTruthy(*MakeNone(&v)));
  EXPECT_FALSE(IsTruthy(*MakeUnset(&v)));
  EXPECT_FALSE(IsTruthy(*MakeLogic(&v, false)));
  EXPECT_TRUE(IsTruthy(*MakeLogic(&v, true)));
  EXPECT_TRUE(IsTruthy(*MakeInteger(&v, 0)));
  EXPECT_TRUE(IsTruthy(*MakeString(&v, "")));
  EXPECT_TRUE(IsTruthy(*MakeBlock(&v)));
  MakeChar(&v, 0x141);
  EXPECT_EQ(v.integer, 0x41);
  // A tuple with alpha 255 has three elements, any other alpha four.
  EXPECT_EQ(MakeTuple(&v, 1, 2, 3, 255)->len, 3);
  EXPECT_EQ(MakeTuple(&v, 1, 2, 3, 0)->len, 4);
  EXPECT_STREQ(DatatypeName(T_INTEGER), "integer!");
  EXPECT_STREQ(DatatypeName(T_PORT), "port!");
  EXPECT_STREQ(DatatypeName(T_STRUCT), "struct!");
}

TEST(Value, TypeClasses) {
  EXPECT_TRUE(IsSeriesType(T_IMAGE));
  EXPECT_FALSE(IsSeriesType(T_PATH));
  EXPECT_TRUE(IsAnyString(T_TAG));
  EXPECT_FALSE(IsAnyString(T_BINARY));
  EXPECT_TRUE(IsAnyFunction(T_ROUTINE));
  EXPECT_TRUE(IsAnyPath(T_LIT_PATH));
  EXPECT_TRUE(IsAnyWord(T_REFINEMENT));
}

TEST(Series, GrowthAndEdits) {
  Series* s = NewSeries(SK_TEXT, 1);
  for (char c : std::string("hello")) AppendByte(s, uint8_t(c));
  EXPECT_STREQ(s->text, "hello");
  EXPECT_EQ(s->capacity, 8);  // doubled from 1
  Value ch;
  InsertAt(s, 99, *MakeChar(&ch, '!'));  // beyond the tail appends
  InsertAt(s, -3, *MakeChar(&ch, '>'));  // negative inserts at the head
  EXPECT_STREQ(s->text, ">hello!");
  EXPECT_EQ(RemoveAt(s, 5, 100), 5);  // only up to the tail
  EXPECT_STREQ(s->text, ">hell");
  EXPECT_EQ(RemoveAt(s, 5, 1), 5);  // at the tail: nothing
  EXPECT_EQ(RemoveAt(s, -2, 1), 4);
  EXPECT_STREQ(s->text, "hell");
  EXPECT_EQ(RemoveAt(s, 1, 0), 4);

  Series* b = NewSeries(SK_VALUES, 0);
  Value n;
  for (int i = 0; i < 20; ++i) AppendValue(b, *MakeInteger(&n, i));
  EXPECT_EQ(b->length, 20);
  EXPECT_EQ(b->capacity, 32);
  InsertAt(b, 0, *MakeInteger(&n, -1));
  EXPECT_EQ(b->cells[0].integer, -1);
  EXPECT_EQ(b->cells[20].integer, 19);
  RemoveAt(b, 0, 5);
  EXPECT_EQ(b->cells[0].integer, 4);
  EXPECT_EQ(b->cells[b->length].type, T_NONE);  // vacated cells are cleared
}

TEST(Symbols, InternIsExactAndCanonFolds) {
  Sym a = Intern("abc"), b = Intern("abc"), c = Intern("ABC");
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(SymCanon(c), a);
  EXPECT_TRUE(SameName(Intern("Print"), Intern("PRINT")));
  EXPECT_STREQ(SymName(c), "ABC");
}

TEST(Calendar, DayNumbers) {
  EXPECT_EQ(DaysFromCivil(1970, 1, 1), 0);
  EXPECT_EQ(DaysFromCivil(2000, 3, 1), 11017);
  EXPECT_EQ(DaysFromCivil(1969, 12, 31), -1);
  EXPECT_EQ(DaysFromCivil(2020, 2, 30), DaysFromCivil(2020, 3, 1));
  CivilDate d = CivilFromDays(-1);
  EXPECT_EQ(d.year, 1969);
  EXPECT_EQ(d.month, 12);
  EXPECT_EQ(d.day, 31);
  d = CivilFromDays(11016);
  EXPECT_EQ(d.year, 2000);
  EXPECT_EQ(d.month, 2);
  EXPECT_EQ(d.day, 29);
  for (int64_t z : {-800000, -1, 0, 59, 60, 11016, 2932896}) {
    CivilDate c = CivilFromDays(z);
    EXPECT_EQ(DaysFromCivil(c.year, c.month, c.day), z);
  }
  // Out-of-range days and months roll over; day 0 is the last day of the month before.
  EXPECT_EQ(DaysFromCivil(2000, 3, 0), DaysFromCivil(2000, 2, 29));
  EXPECT_EQ(DaysFromCivil(1970, 1, 0), -1);
  EXPECT_EQ(DaysFromCivil(1900, 3, 0), DaysFromCivil(1900, 2, 28));  // 1900 is no leap year
  EXPECT_EQ(DaysFromCivil(2020, 12, 31) - DaysFromCivil(2020, 1, 1) + 1, 366);
  // Years before the common era and far ahead keep the round trip.
  for (int64_t y : {-4713, -1, 0, 1, 1600, 2400, 99999}) {
    CivilDate c = CivilFromDays(DaysFromCivil(y, 2, 29));
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    EXPECT_EQ(c.year, y);
    EXPECT_EQ(c.month, leap ? 2 : 3);
    EXPECT_EQ(c.day, leap ? 29 : 1);
  }
  // Every day of four centuries maps back to itself, one day after the other.
  int64_t start = DaysFromCivil(1900, 1, 1);
  CivilDate prev = CivilFromDays(start - 1);
  for (int64_t z = start; z < start + 146097; ++z) {
    CivilDate c = CivilFromDays(z);
    ASSERT_EQ(DaysFromCivil(c.year, c.month, c.day), z);
    ASSERT_TRUE(c.day == prev.day + 1 || (c.day == 1 && (c.month == prev.month % 12 + 1)));
    prev = c;
  }
}
