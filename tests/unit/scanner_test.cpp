// The scanner: literal forms, its edge cases, and garbage input.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/calendar.h"
#include "helpers.h"
#include "syntax/scanner.h"

// Scanning these texts and molding the values gives the same text back.
TEST(Scanner, RoundTrips) {
  // The cases cover the int64 maximum, character escapes, tuples of 3 up to 10 parts, signed
  // pairs, strings in both quote and brace forms, paths with each prefix and suffix, files, URLs,
  // emails, issues, tags, times with fractions and signs, and dates with and without time and
  // zone. They also cover money with cents.
  const char* cases[] = {
      "1", "-5", "0", "9223372036854775807", "1.5", "1.0", "-0.25", "1e+20", "1.5e-07",
      "#\"a\"", "#\"^/\"", "#\"^\"\"", "#\"^@\"", "#\"^[\"", "#\"^^\"", "#\"^~\"", "#\"^-\"",
      "1.2.3", "1.2.3.4", "1.2.3.4.5.6.7.8.9.10", "0.0.0", "10x20", "-3x4",
      "\"\"", "\"abc\"", "\"a^/b^-c\"", "\"^^\"", "\"a{b\"", "{a\"b}", "{x^{y\"}",
      "#{}", "#{0102FF}", "[]", "[1 2 [3 4] (5)]", "()", "(a b)",
      "word", "set:", ":get", "'lit", "/ref", "+", "-", "<", "<=", "<>", "//", "/", "**",
      "a/b/c", "a/b/c:", ":a/b", "'a/b", "a/1/b",
      "%file.txt", "%", "%/c/dir/", "http://example.com/a?b=1", "ftp://u@h/p", "a@b.com", "#issue", "#",
      "<tag a=1>", "<b>",
      "12:30", "12:30:45", "0:00:01.5", "-1:30", "100:00", "0:00", "-0:00:00.5",
      "1-Jan-2024", "15-Jan-2024/10:20", "1-Jan-2024/10:20:30+2:00", "1-Jan-2024/10:00:00.5-8:00",
      "29-Feb-2000/0:00", "31-Dec-1969", "1-Jan-0000",
      "$1.23", "$0.00", "-$0.50", "$1000000.99",
  };
  // The failure message names the text, so a broken case can be spotted among the many.
  for (const char* c : cases) EXPECT_EQ(Remold(c), c) << "text: " << c;
}

TEST(Scanner, Times) {
  Value v = First("12:30");
  ASSERT_EQ(v.type, T_TIME);
  // 12 × 3600 + 30 × 60 = 45000 seconds.
  EXPECT_EQ(v.time.secs, 45000);
  EXPECT_EQ(First("12:30PM").time.secs, 45000);
  // 12 AM is hour 0, so 12:30AM is only 30 minutes: 1800 seconds.
  EXPECT_EQ(First("12:30AM").time.secs, 1800);
  // PM adds twelve hours to hours below 12, in either letter case.
  EXPECT_EQ(First("1:15pm").time.secs, 13 * 3600 + 900);
  EXPECT_EQ(First("11:00am").time.secs, 11 * 3600);
  v = First("1:02:03.25");
  // 1 × 3600 + 2 × 60 + 3 = 3723 whole seconds. The .25 is kept apart as 250000000 nanoseconds.
  EXPECT_EQ(v.time.secs, 3723);
  EXPECT_EQ(v.time.nanos, 250000000);
  v = First("-1:30");
  EXPECT_EQ(v.time.secs, -5400);
  // Molding drops the AM/PM suffix and writes 24-hour times.
  EXPECT_EQ(Remold("12:30PM 12:30AM"), "12:30 0:30");
}

TEST(Scanner, Dates) {
  Value a = First("15-Jan-2024"), b = First("2024-01-15");
  ASSERT_EQ(a.type, T_DATE);
  ASSERT_EQ(b.type, T_DATE);
  EXPECT_EQ(a.date.day, b.date.day);
  // Both spellings give the same day number as DaysFromCivil for that day.
  EXPECT_EQ(a.date.day, DaysFromCivil(2024, 1, 15));
  EXPECT_FALSE(a.flags & VF_HAS_TIME);
  EXPECT_EQ(Remold("15/jan/2024 15-JAN-2024"), "15-Jan-2024 15-Jan-2024");
  // Only three letters of the month are read: a longer name ends the date early.
  EXPECT_EQ(Remold("15-January-2024"), "15-Jan-0000 uary-2024");
  Value t = First("1-Jan-2024/10:20:30+2:00");
  EXPECT_TRUE(t.flags & VF_HAS_TIME);
  EXPECT_EQ(t.date.secs, 10 * 3600 + 20 * 60 + 30);
  EXPECT_EQ(t.date.zone, 120);
  // The zone is kept in minutes: −5:30 is −330.
  EXPECT_EQ(First("2024-01-15T08:00-5:30").date.zone, -330);
  // The "T" separator is accepted. A "Z" zone is zero and is molded without a zone.
  EXPECT_EQ(Remold("2024-01-15T08:00Z"), "15-Jan-2024/8:00");
  EXPECT_EQ(Remold("2024-02-30"), "1-Mar-2024");  // days are not range-checked
  EXPECT_EQ(Remold("1-Foo-2024"), "1 -Foo-2024");  // unknown month: an integer
  EXPECT_EQ(Remold("2024-01"), "2024 -1");          // no second "-": an integer
}

TEST(Scanner, NumbersPairsTuples) {
  // Pair parts are rounded half away from zero (2.5 → 3, −2.5 → −3, 2.4 → 2). A tuple part of 300
  // becomes 255, and a trailing dot is dropped. "1." and ".5" are decimals, and "12abc" splits
  // into the integer 12 and the word abc.
  EXPECT_EQ(Remold("10x2.5 10x2.4 10x-2.5 1.2 300.1.1 1.2. 1. .5 12abc"),
            "10x3 10x2 10x-3 1.2 255.1.1 1.2 1.0 0.5 12 abc");
  Value t = First("1.2.3");
  EXPECT_EQ(t.type, T_TUPLE);
  EXPECT_EQ(t.len, 3);
  // The slot just past the three given parts holds 255.
  EXPECT_EQ(t.tuple[3], 255);
  EXPECT_EQ(First("1.2.").len, 2);
  // A tuple keeps at most 10 parts.
  EXPECT_EQ(First("1.2.3.4.5.6.7.8.9.10.11.12").len, 10);
  EXPECT_EQ(First("1e3").type, T_DECIMAL);
  EXPECT_EQ(First("1e3").decimal, 1000.0);
  // Integers that overflow stop at the int64 limits instead of wrapping.
  EXPECT_EQ(First("99999999999999999999").integer, INT64_MAX);
  EXPECT_EQ(First("-99999999999999999999").integer, INT64_MIN);
  EXPECT_EQ(First("+7").integer, 7);
  // Money is held as an integer in ten-thousandths, rounded: 1.23456 becomes 12346, and −2 becomes
  // −20000.
  EXPECT_EQ(First("$1.23456").integer, 12346);
  EXPECT_EQ(First("$-2").integer, -20000);
  EXPECT_EQ(First("$abc").type, T_WORD);
  EXPECT_EQ(First("$").type, T_WORD);
}

TEST(Scanner, IssuesTagsWordsPaths) {
  Value c = First("#FF8000");
  ASSERT_EQ(c.type, T_TUPLE);
  // Six hex digits after "#" make a three-part tuple in either letter case.
  EXPECT_EQ(Remold("#FF8000 #ff8000"), "255.128.0 255.128.0");
  EXPECT_EQ(First("#FF800").type, T_ISSUE);
  EXPECT_EQ(First("#FF80001").type, T_ISSUE);
  std::string longIssue = "#" + std::string(70, 'z');
  // An issue is cut at 60 characters. The remaining 10 scan as a separate word.
  EXPECT_EQ(Remold(longIssue.c_str()), "#" + std::string(60, 'z') + " " + std::string(10, 'z'));

  Value sp = First("a/b/c:");
  EXPECT_EQ(sp.type, T_SET_PATH);
  EXPECT_EQ(sp.series->length, 3);
  EXPECT_EQ(First("'a/b").type, T_LIT_PATH);
  EXPECT_EQ(First(":a/b").type, T_GET_PATH);
  Value p = First("a//b");
  EXPECT_EQ(p.type, T_PATH);
  EXPECT_EQ(p.series->length, 2);
  Value q = First("a/1.5/-2");
  // A "1.5" inside a path stays a word, but "-2" is read as an integer.
  EXPECT_EQ(q.series->cells[1].type, T_WORD);  // "1.5" is a word in a path
  EXPECT_EQ(q.series->cells[2].type, T_INTEGER);
  EXPECT_EQ(q.series->cells[2].integer, -2);

  EXPECT_EQ(First("<b>").type, T_TAG);
  EXPECT_EQ(Remold("< b>"), "< b>");
  EXPECT_EQ(First("< b>").type, T_WORD);
  // With a space after "<", the text is two words, "<" and "b>", rather than a tag.
  EXPECT_EQ(CountOf("< b>"), 2);
  EXPECT_EQ(First("<=").type, T_WORD);
  EXPECT_EQ(First("<abc").type, T_WORD);  // no later ">"
  Value tag = First("<a\nhref=x>");
  EXPECT_EQ(tag.type, T_TAG);
  // A tag may span lines, and its line feed is kept.
  EXPECT_EQ(MoldText(tag, false), "<a\nhref=x>");

  EXPECT_EQ(First("joe@example.com").type, T_EMAIL);
  EXPECT_EQ(First("http://example.com").type, T_URL);
  EXPECT_EQ(First("/refine").type, T_REFINEMENT);
  EXPECT_EQ(First("/1").type, T_WORD);
  EXPECT_EQ(First("'").type, T_WORD);
  EXPECT_EQ(First(":").type, T_WORD);
  EXPECT_EQ(First("::").type, T_WORD);
  EXPECT_EQ(First("a:").type, T_SET_WORD);
  EXPECT_EQ(MoldText(First("Abc")), "Abc");  // the spelling is kept
}

TEST(Scanner, StringsCharsBinaries) {
  // ^(41) is a hex code. tab and LINE are names. An unknown name such as zz is kept as the literal
  // text "(zz)".
  EXPECT_EQ(MoldText(First("\"^(41)^(tab)^(LINE)^(zz)\""), false), "A\t\n(zz)");
  EXPECT_EQ(MoldText(First("\"^(00000000000041)\""), false), "A");  // 14 characters at most
  EXPECT_EQ(MoldText(First("\"^(000000000000041)\""), false), "(000000000000041)");
  EXPECT_EQ(MoldText(First("{a{b}c}"), false), "a{b}c");
  EXPECT_EQ(MoldText(First("{a^}b}"), false), "a}b");
  // ^M is carriage return, ^a is code 1 and ^@ is a NUL byte. The expected string is built with an
  // explicit length of 4 so that the NUL is kept.
  EXPECT_EQ(MoldText(First("\"^M^a^@x\""), false), std::string("\r\x01\0x", 4));
  EXPECT_EQ(First("#\"\"").integer, 0);
  EXPECT_EQ(First("#\"").integer, 0);
  // The named escape esc is code 27.
  EXPECT_EQ(First("#\"^(esc)\"").integer, 27);
  // Inside a binary, a lone digit between spaces becomes a byte of its own with a leading zero,
  // and non-hex characters are skipped.
  EXPECT_EQ(Remold("#{41 4} #{4 1} #{zz41}"), "#{4104} #{0401} #{41}");
  // The 64# prefix is decoded in both the brace and the quoted form, and the result molds in the
  // plain hex binary form.
  EXPECT_EQ(Remold("64#{QUJD} 64#\"QUJDRA==\""), "#{414243} #{41424344}");
  // A brace string containing a line feed is molded as a quoted string with ^/.
  EXPECT_EQ(Remold("{line one\nline two}"), "\"line one^/line two\"");
}

TEST(Scanner, EndMarkersAndUnterminated) {
  // #[unset] inside a block is a value, not the end of the block.
  Value b = First("[1 #[unset] 2]");
  ASSERT_EQ(b.type, T_BLOCK);
  EXPECT_EQ(b.series->length, 3);
  EXPECT_EQ(b.series->cells[1].type, T_UNSET);
  // An unknown #[...] name molds as an issue.
  EXPECT_EQ(Remold("#[none] #[true] #[false] #[other]"), "none true false #other");
  // A stray closer at the top level ends the whole text; inside a block it ends the block.
  EXPECT_EQ(Remold("1 ] 2"), "1");
  // ")" closes the open "[" and scanning goes on at the top level.
  EXPECT_EQ(Remold("[1 ) 2]"), "[1] 2");
  // Blocks still open at the end of the text are closed.
  EXPECT_EQ(Remold("[1 [2"), "[1 [2]]");
  EXPECT_EQ(Remold("\"abc"), "\"abc\"");
  EXPECT_EQ(Remold("{a{b"), "\"a{b\"");
  EXPECT_EQ(Remold("#{41"), "#{41}");
  // A caret at the very end of the text is dropped.
  EXPECT_EQ(Remold("\"a^"), "\"a\"");
  // A stray "}" scans as none.
  EXPECT_EQ(Remold("} 1"), "none 1");
  // A ";" starts a comment running to the end of the line, even right after a value with no space.
  EXPECT_EQ(Remold("1 ; comment\n2;x"), "1 2");
}

TEST(Scanner, LongTokensAreCut) {
  std::string word(600, 'w');
  // Words are cut to 510 characters and scanning resumes after them.
  EXPECT_EQ(Remold(word.c_str()), std::string(510, 'w') + " " + std::string(90, 'w'));
  std::string file = "%" + std::string(520, 'f');
  // The file name is cut the same way, and the rest becomes a second value.
  EXPECT_EQ(CountOf(file.c_str()), 2);
  std::string deep(200000, '[');
  // 200000 nested openers scan to a single value without failing.
  EXPECT_EQ(CountOf(deep.c_str()), 1);
}

TEST(Scanner, NeverFailsOnGarbage) {
  // A fixed seed makes every run use the same inputs.
  std::mt19937 rng(12345);
  const char interesting[] = "[](){}\"^#%$<>:/'@.-+x0123456789eE;\n \t64AMPMZT";
  for (int round = 0; round < 3000; ++round) {
    size_t n = rng() % 300;
    // An exactly sized buffer, so reading past the text is caught by the address sanitizer.
    std::vector<char>* buf = new std::vector<char>(n + 1);
    for (size_t i = 0; i < n; ++i) {
      // Half of the characters come from the delimiter-heavy set and half are any byte from 1 to
      // 255. So a NUL never appears inside the text, only as the final terminator.
      int c = (rng() % 2) ? interesting[rng() % (sizeof interesting - 1)] : int(rng() % 255) + 1;
      (*buf)[i] = char(c);
    }
    (*buf)[n] = 0;
    Value block;
    // The round passes if loading and molding return; their results are not checked.
    LoadText(&block, buf->data());
    Value text;
    Mold(&text, block);
    delete buf;
  }
}
