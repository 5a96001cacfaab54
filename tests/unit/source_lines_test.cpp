// Line tables of code loaded from files: the line of each value, nested blocks, and blocks
// changed after loading.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/series.h"
#include "syntax/loader.h"
#include "syntax/source_lines.h"

namespace {

// Loads a text from a file of its own, whose name is left in *path.
Value LoadFromFile(const std::string& text, std::string* path) {
  char name[] = "/tmp/quirb-lines-XXXXXX";
  int fd = mkstemp(name);
  EXPECT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size()));
  close(fd);
  Value block;
  LoadFile(&block, name);
  unlink(name);
  *path = name;
  return block;
}

// The line recorded for a position, or -1 when the series has no table.
int32_t LineOf(const Series* s, int32_t pos) {
  SourceLine where;
  return SourceLineOf(s, pos, &where) ? where.line : -1;
}

}  // namespace

TEST(SourceLines, EachValueHasItsLine) {
  std::string path;
  // "#!" line, header, CRLF line ends, a comment, a string and a tag over two lines, nested blocks.
  Value block = LoadFromFile(
      "#!/usr/bin/env quirb-view\r\nQUIRB [\r\n]\r\na b ; c\r\n{x\r\ny} c\r\n\r\n<t\r\nu> d [e\r\n f [g]] (h\ni)",
      &path);
  Series* s = block.series;
  ASSERT_EQ(s->length, 8);
  const int32_t lines[] = {4, 4, 5, 6, 8, 9, 9, 10};
  for (int32_t i = 0; i < s->length; ++i) EXPECT_EQ(LineOf(s, i), lines[i]) << "value " << i;
  SourceLine where;
  ASSERT_TRUE(SourceLineOf(s, 0, &where));
  EXPECT_EQ(where.file, path);

  Series* inner = s->cells[6].series;  // [e f [g]]
  EXPECT_EQ(LineOf(inner, 0), 9);
  EXPECT_EQ(LineOf(inner, 1), 10);
  EXPECT_EQ(LineOf(inner->cells[2].series, 0), 10);
  Series* paren = s->cells[7].series;  // (h i)
  EXPECT_EQ(LineOf(paren, 1), 11);
}

TEST(SourceLines, LongRunsAndGaps) {
  // More than 127 values on a line and more than 127 lines between values take several bytes.
  std::string text;
  for (int i = 0; i < 200; ++i) text += "v ";
  text += std::string(300, '\n') + "w" + std::string(20000, '\n') + "x y";
  std::string path;
  Series* s = LoadFromFile(text, &path).series;
  ASSERT_EQ(s->length, 203);
  EXPECT_EQ(LineOf(s, 0), 1);
  EXPECT_EQ(LineOf(s, 199), 1);
  EXPECT_EQ(LineOf(s, 200), 301);
  EXPECT_EQ(LineOf(s, 201), 20301);
  EXPECT_EQ(LineOf(s, 202), 20301);
}

TEST(SourceLines, OnlyUnchangedLoadedBlocks) {
  std::string path;
  Value block = LoadFromFile("\n[]\na\nb\nc", &path);
  Series* s = block.series;
  ASSERT_EQ(s->length, 4);
  EXPECT_EQ(LineOf(s->cells[0].series, 0), -1);  // an empty block has nothing to place
  RemoveAt(s, 0, 1);
  EXPECT_EQ(LineOf(s, 2), 2);  // shorter: values no longer match lines, the block's start does
  Value v;
  MakeInteger(&v, 1);
  AppendValue(s, v);
  EXPECT_EQ(LineOf(s, 0), 2);  // longer, within its buffer: the same
  for (int i = 0; i < 100; ++i) AppendValue(s, v);
  EXPECT_EQ(LineOf(s, 0), -1);  // grown into a fresh buffer: no table

  Value typed;
  LoadText(&typed, "a\nb");
  EXPECT_EQ(LineOf(typed.series, 1), -1);  // code not from a file
  Value text;
  MakeString(&text, "abc");
  EXPECT_EQ(LineOf(text.series, 0), -1);
  EXPECT_EQ(LineOf(nullptr, 0), -1);
}
