// Mold and form: the writer's rules for each datatype.
#include <gtest/gtest.h>

#include "core/calendar.h"
#include "helpers.h"

// The flag picks mold (true), the loadable text, or form (false), the plain display text.
static std::string MoldOf(const Value& v) { return MoldText(v, true); }
static std::string FormOf(const Value& v) { return MoldText(v, false); }

// A string of up to 50 characters is quoted; from 51 characters it is braced, and a double quote
// also forces braces. Inside braces, braces are escaped with ^ unless they pair up in order. Two
// line breaks are written as ^/ inside quotes, while three switch to braces with raw line breaks.
// A caret is doubled, a tab becomes ^- and an escape becomes ^[.
TEST(Mold, StringsQuotesOrBraces) {
  Value s;
  std::string fifty(50, 'a'), fiftyOne(51, 'a');
  EXPECT_EQ(MoldOf(*MakeString(&s, fifty.c_str())), "\"" + fifty + "\"");
  EXPECT_EQ(MoldOf(*MakeString(&s, fiftyOne.c_str())), "{" + fiftyOne + "}");
  EXPECT_EQ(MoldOf(*MakeString(&s, "a\"{")), "{a\"^{}");   // counts differ: braces escaped
  EXPECT_EQ(MoldOf(*MakeString(&s, "a\"{}")), "{a\"{}}");  // balanced: kept
  EXPECT_EQ(MoldOf(*MakeString(&s, "a\"}{")), "{a\"^}^{}");  // out of order would end early
  EXPECT_EQ(MoldOf(*MakeString(&s, "1\n2\n")), "\"1^/2^/\"");
  EXPECT_EQ(MoldOf(*MakeString(&s, "1\n2\n3\n")), "{1\n2\n3\n}");
  EXPECT_EQ(MoldOf(*MakeString(&s, "x^\"")), "{x^^\"}");
  EXPECT_EQ(MoldOf(*MakeString(&s, "tab\there\x1b")), "\"tab^-here^[\"");
  EXPECT_EQ(FormOf(*MakeString(&s, "a\"b")), "a\"b");
  // Whatever a string holds, molding it and reading it back gives the same text.
  std::string all;
  for (int c = 1; c < 256; ++c) all += char(c);
  // A NUL and a reversed brace pair follow the 255 other byte values, the hardest cases for the
  // braced form.
  all += std::string(1, '\0') + "}{";
  MakeStringOfType(&s, T_STRING, all.data(), all.size());
  EXPECT_EQ(FormOf(First(MoldOf(s).c_str())), all);
}

// Money holds ten-thousandths of the unit, so 12345 is $1.23. A tuple's fourth part is left out
// when it is 255. INT64_MIN must print in full both as an integer and as money.
TEST(Mold, Numbers) {
  Value v;
  EXPECT_EQ(MoldOf(*MakeDecimal(&v, 1.0)), "1.0");
  EXPECT_EQ(MoldOf(*MakeDecimal(&v, 1e20)), "1e+20");
  EXPECT_EQ(MoldOf(*MakeDecimal(&v, 0.1)), "0.1");
  EXPECT_EQ(MoldOf(*MakeDecimal(&v, -2.5)), "-2.5");
  EXPECT_EQ(MoldOf(*MakeMoney(&v, 12345)), "$1.23");
  EXPECT_EQ(MoldOf(*MakeMoney(&v, 12399)), "$1.23");  // truncated, not rounded
  EXPECT_EQ(MoldOf(*MakeMoney(&v, -5000)), "-$0.50");
  EXPECT_EQ(MoldOf(*MakeMoney(&v, INT64_MIN)), "-$922337203685477.58");
  EXPECT_EQ(MoldOf(*MakeInteger(&v, INT64_MIN)), "-9223372036854775808");
  EXPECT_EQ(MoldOf(*MakePair(&v, -1, 2)), "-1x2");
  EXPECT_EQ(MoldOf(*MakeTuple(&v, 1, 2, 3, 255)), "1.2.3");
  EXPECT_EQ(MoldOf(*MakeTuple(&v, 1, 2, 3, 4)), "1.2.3.4");
  EXPECT_EQ(MoldOf(*MakeChar(&v, '"')), "#\"^\"\"");
  EXPECT_EQ(FormOf(*MakeChar(&v, 'x')), "x");
}

// A time is seconds plus nanoseconds. Seconds and fractions are written only when nonzero, and a
// negative length takes a leading minus. Date zones are in minutes: −480 writes -8:00 and 330
// writes +5:30.
TEST(Mold, TimesAndDates) {
  Value v;
  EXPECT_EQ(MoldOf(*MakeTime(&v, 1, 500000000)), "0:00:01.5");
  EXPECT_EQ(MoldOf(*MakeTime(&v, 0, 0)), "0:00");
  EXPECT_EQ(MoldOf(*MakeTime(&v, 3600, 0)), "1:00");
  EXPECT_EQ(MoldOf(*MakeTime(&v, -90, 0)), "-0:01:30");
  EXPECT_EQ(MoldOf(*MakeTime(&v, 0, 1000)), "0:00:00.000001");
  // Unnormalised parts, as addition leaves them, write the length they add up to.
  EXPECT_EQ(MoldOf(*MakeTime(&v, 2, 1200000000)), "0:00:03.2");
  int64_t day = DaysFromCivil(2024, 1, 15);
  EXPECT_EQ(MoldOf(*MakeDate(&v, day, false, 0, 0, 0)), "15-Jan-2024");
  EXPECT_EQ(MoldOf(*MakeDate(&v, day, true, 8 * 3600, 0, -480)), "15-Jan-2024/8:00-8:00");
  EXPECT_EQ(MoldOf(*MakeDate(&v, day, true, 8 * 3600 + 5, 0, 330)), "15-Jan-2024/8:00:05+5:30");
  EXPECT_EQ(MoldOf(*MakeDate(&v, day, true, 0, 250000000, 0)), "15-Jan-2024/0:00:00.25");
  // Without its has-time flag a date writes neither time nor zone.
  v.flags = 0;
  EXPECT_EQ(MoldOf(v), "15-Jan-2024");
}

// Three bytes stay inline. 32 bytes get one line of 64 digits between braces on their own lines,
// and 70 bytes give rows of 32, 32 and 6, four line breaks in all. With index 68 only the last two
// bytes, 0x44 and 0x45, are written, inline.
TEST(Mold, Binaries) {
  Value v;
  uint8_t bytes[70];
  for (int i = 0; i < 70; ++i) bytes[i] = uint8_t(i);
  EXPECT_EQ(MoldOf(*MakeBinary(&v, bytes, 3)), "#{000102}");
  std::string row1, row2, row3;
  for (int i = 0; i < 32; ++i) row1 += "0123456789ABCDEF"[i >> 4], row1 += "0123456789ABCDEF"[i & 15];
  EXPECT_EQ(MoldOf(*MakeBinary(&v, bytes, 32)), "#{\n" + row1 + "\n}");
  std::string all = MoldOf(*MakeBinary(&v, bytes, 70));
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 4);
  EXPECT_EQ(all.substr(0, 3), "#{\n");
  EXPECT_EQ(all.substr(all.size() - 6), "4445\n}");
  v.index = 68;  // from the position
  EXPECT_EQ(MoldOf(v), "#{4445}");
}

// A loaded text molds as a block ending in a line break and forms without its brackets. Form also
// drops nested block brackets and word markers but keeps parens.
TEST(Mold, BlocksWordsPaths) {
  EXPECT_EQ(Remold("[a b: :c 'd /e f/g]"), "[a b: :c 'd /e f/g]");
  Value loaded;
  LoadText(&loaded, "1 [2]");
  EXPECT_EQ(MoldOf(loaded), "[1 [2]\n]");  // a whole text molds with the final line break
  EXPECT_EQ(FormOf(loaded), "1 2");
  EXPECT_EQ(FormOf(First("[a b: :c 'd /e (f)]")), "a b c d e (f)");
  Value dt;
  EXPECT_EQ(MoldOf(*MakeDatatype(&dt, T_INTEGER)), "integer!");
  EXPECT_EQ(FormOf(*MakeDatatype(&dt, T_INTEGER)), "integer");
  EXPECT_EQ(MoldOf(*MakeDatatype(&dt, T_NONE)), "none!");
  Value n;
  EXPECT_EQ(MoldOf(*MakeNone(&n)), "none");
  EXPECT_EQ(MoldOf(*MakeUnset(&n)), "unset");
  EXPECT_EQ(MoldOf(*MakeLogic(&n, true)), "true");
  // Paths write integers and words; other elements as "?".
  Value path = First("a/b");
  Value s;
  AppendValue(path.series, *MakeString(&s, "x"));
  EXPECT_EQ(MoldOf(path), "a/b/?");
  EXPECT_EQ(FormOf(First("%a^b")), "a^b");
  EXPECT_EQ(MoldOf(First("%a^b")), "%a^^b");  // file text is taken as written, molded escaped
  EXPECT_EQ(MoldOf(First("a/:b/'c")), "a/b/c");  // path elements as bare names
}

// A block holding itself writes [...] at the repeat, and a paren writes (...), so molding
// terminates.
TEST(Mold, SelfContainingBlockIsCut) {
  Value b = First("[1 2]");
  AppendValue(b.series, b);
  EXPECT_EQ(MoldOf(b), "[1 2 [...]]");
  Value p = First("(1)");
  AppendValue(p.series, p);
  EXPECT_EQ(MoldOf(p), "(1 (...))");
}

// A bitset molds as its 32 bytes after "make bitset!", on one line of 64 digits, with byte 6 at
// digits 12–13.
TEST(Mold, Bitsets) {
  Value v;
  uint8_t bits[32] = {0};
  bits[6] = 0xFF;
  MakeBinary(&v, bits, 32);
  v.type = T_BITSET;
  std::string expect = "make bitset! #{\n000000000000FF";
  expect += std::string(50, '0') + "\n}";
  EXPECT_EQ(MoldOf(v), expect);
}
