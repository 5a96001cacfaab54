// View logic that needs no window: the key table, timer periods, control kinds, face text, the
// hit test through nested panes and the layout of face text with estimated widths.
#include "view/view.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "core/context.h"
#include "helpers.h"

namespace {

Value Loaded(const char* text) { return First(text); }

Value Face(std::initializer_list<std::pair<const char*, Value>> fields) {
  Context* ctx = NewContext(nullptr);
  for (const auto& [name, value] : fields) ContextAppend(ctx, Intern(name), value);
  Value v;
  MakeObject(&v, ctx);
  return v;
}

Value Block(std::initializer_list<Value> values) {
  Value b;
  MakeBlock(&b);
  for (const Value& v : values) AppendValue(b.series, v);
  return b;
}

std::string Key(int vk, bool ctrl) {
  Value v;
  MapKey(&v, vk, ctrl);
  return MoldText(v);
}

}  // namespace

TEST(ViewKeys, Table) {
  struct Case {
    int vk;
    bool ctrl;
    const char* key;
  } cases[] = {
      {'C', true, "#\"^C\""}, {'A', true, "#\"^A\""}, {'Z', true, "#\"^Z\""}, {'C', false, "none"},
      {'0', true, "none"},    {0xBA, true, "none"},   {0xFF, false, "none"},  {112, false, "f1"},
      {123, true, "f12"},     {8, false, "#\"^H\""},  {8, true, "#\"^H\""},   {9, false, "#\"^-\""},
      {13, false, "#\"^M\""}, {27, false, "#\"^[\""}, {33, false, "page-up"}, {34, false, "page-down"},
      {35, false, "end"},     {36, false, "home"},    {37, true, "left"},     {38, false, "up"},
      {39, false, "right"},   {40, false, "down"},    {45, false, "insert"},  {46, false, "delete"},
      {32, false, "none"},    {16, true, "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(Key(c.vk, c.ctrl), c.key) << c.vk << " ctrl " << c.ctrl;
}

TEST(ViewTimers, PeriodsOfFacesAndTrees) {
  struct Case {
    const char* rate;
    int64_t ms;
  } cases[] = {{"4", 250},    {"0", 50},   {"-3", 50},   {"2.5", 400}, {"0.0", 50}, {"0:0:0.25", 250},
               {"0:0:0", 50}, {"none", 0}, {"\"x\"", 0}, {"2000", 1},  {"3", 333}};
  for (const Case& c : cases) {
    Value rate = Loaded(c.rate);
    if (rate.type == T_WORD) MakeNone(&rate);
    EXPECT_EQ(FaceTimerPeriod(Face({{"rate", rate}})), c.ms) << c.rate;
  }
  // The smallest non-zero period in the tree, through block and single-face panes.
  Value a = Face({{"rate", Loaded("10")}});
  Value b = Face({{"rate", Loaded("2")}});
  Value inner = Face({{"pane", b}});
  Value window = Face({{"pane", Block({a, inner})}});
  EXPECT_EQ(TreeTimerPeriod(window), 100);
  EXPECT_EQ(TreeTimerPeriod(Face({{"pane", Block({Face({})})}})), 0);
  // Deeper than 13 levels is not visited.
  Value deep = Face({{"rate", Loaded("1")}});
  for (int i = 0; i < 14; ++i) deep = Face({{"pane", deep}});
  EXPECT_EQ(TreeTimerPeriod(deep), 0);
  // A pane that holds its own face many times over is walked once, not ten to the thirteenth.
  Value loop = Face({{"rate", Loaded("5")}});
  Value many;
  MakeBlock(&many);
  for (int i = 0; i < 10; ++i) AppendValue(many.series, loop);
  ContextSet(loop.object, Intern("pane"), many);
  EXPECT_EQ(TreeTimerPeriod(loop), 200);
  Value found, key = Loaded("#\"^E\"");
  EXPECT_FALSE(FindKeyFace(loop, key, 0, &found));
  ContextSet(loop.object, Intern("keycode"), key);
  EXPECT_TRUE(FindKeyFace(Face({{"pane", loop}}), key, 0, &found));
  EXPECT_TRUE(SameObject(found, loop));
}

TEST(ViewFaces, ControlKindsAndText) {
  Value none;
  MakeNone(&none);
  struct Case {
    const char* style;
    int kind;
  } cases[] = {{"button", CK_BUTTON},   {"BTN-Enter", CK_BUTTON},  {"field", CK_FIELD},   {"area", CK_AREA},
               {"tog", CK_TOGGLE},      {"check-line", CK_CHECK},  {"rotary", CK_BUTTON}, {"radio-line", CK_RADIO},
               {"scroller", CK_SLIDER}, {"progress", CK_PROGRESS}, {"panel", CK_PANEL},   {"Group-Box", CK_PANEL},
               {"text", CK_CANVAS}};
  for (const Case& c : cases) {
    Value style;
    MakeWord(&style, T_WORD, c.style);
    EXPECT_EQ(ControlKindOf(Face({{"style", style}, {"effect", none}})), c.kind) << c.style;
  }
  EXPECT_EQ(ControlKindOf(Face({})), CK_CANVAS);
  EXPECT_EQ(ControlKindOf(Face({{"style", Loaded("'field")}, {"effect", Loaded("[gradient 0.0.0 1.1.1]")}})),
            CK_CANVAS);

  Value text = Loaded("\"abcdef\"");
  text.index = 2;
  EXPECT_EQ(FaceText(Face({{"text", text}})), "cdef");
  EXPECT_EQ(FaceText(Face({{"text", none}})), "");
  EXPECT_EQ(FaceText(Face({})), "");
  EXPECT_EQ(FaceText(Face({{"text", Loaded("%a/b")}})), "a/b");
  EXPECT_EQ(FaceText(Face({{"text", Loaded("[1 \"x\" 2.5]")}})), "1 x 2.5");
  Value big;
  MakeBlock(&big);
  for (int i = 0; i < 300; ++i) AppendValue(big.series, Loaded("ab"));
  EXPECT_EQ(FaceText(Face({{"text", big}})).size(), 511u);  // formed text is cut

  EXPECT_EQ(WindowTitle(Face({{"text", Loaded("\"Demo\"")}})), "QUIRB - Demo");
  EXPECT_EQ(WindowTitle(Face({{"text", Loaded("\"\"")}})), "QUIRB");
}

TEST(ViewHitTest, NestedPanes) {
  auto named = [](const char* text, const char* offset, const char* size) {
    return Face({{"text", Loaded(text)}, {"offset", Loaded(offset)}, {"size", Loaded(size)}});
  };
  Value a = named("\"a\"", "10x10", "80x60");
  Value c = named("\"c\"", "5x5", "20x20");
  Value b =
      Face({{"text", Loaded("\"b\"")}, {"offset", Loaded("50x40")}, {"size", Loaded("80x60")}, {"pane", Block({c})}});
  Value board = Face({{"pane", Block({a, b})}});
  struct Case {
    int64_t x, y;
    const char* hit;
    int64_t lx, ly;
  } cases[] = {{20, 20, "a", 10, 10}, {60, 50, "c", 5, 5},   {110, 90, "b", 60, 50},
               {85, 65, "b", 35, 25}, {5, 5, nullptr, 5, 5}, {130, 40, nullptr, 130, 40}};
  for (const Case& k : cases) {
    int64_t x = k.x, y = k.y;
    Value found;
    bool hit = HitTest(board, &x, &y, 0, &found);
    EXPECT_EQ(hit, k.hit != nullptr) << k.x << "x" << k.y;
    if (!hit || !k.hit) continue;
    EXPECT_EQ(FaceText(found), k.hit) << k.x << "x" << k.y;
    EXPECT_EQ(x, k.lx);
    EXPECT_EQ(y, k.ly);
  }
  // A single-face pane needs an offset to be hit.
  int64_t x = 15, y = 15;
  Value found;
  EXPECT_TRUE(HitTest(Face({{"pane", a}}), &x, &y, 0, &found));
  EXPECT_FALSE(HitTest(Face({{"pane", Face({{"size", Loaded("80x60")}})}}), &x, &y, 0, &found));
}

namespace {

Value Word(const char* name) {
  Value v;
  MakeWord(&v, T_WORD, name);
  return v;
}

// The text face of the layout tests: font size 12, a para object from a block of names and values
// (none: no para object).
Value TextFace(const char* para, const char* align, const char* valign) {
  Value font = Face({{"size", Loaded("12")}, {"align", Word(align)}, {"valign", Word(valign)}});
  if (!para) return Face({{"font", font}});
  Value block = Loaded(para);
  Context* p = NewContext(nullptr);
  for (int32_t i = 0; i + 1 < block.series->length; i += 2)
    ContextAppend(p, block.series->cells[i].sym, block.series->cells[i + 1]);
  Value paraObject;
  MakeObject(&paraObject, p);
  return Face({{"font", font}, {"para", paraObject}});
}

std::string Lines(const std::vector<TextLine>& lines) {
  std::string out;
  for (const TextLine& line : lines) {
    if (!out.empty()) out += " | ";
    out += std::to_string(line.y) + ":";
    for (const TextSegment& s : line.segments) out += " " + std::to_string(s.x) + "'" + s.text + "'";
  }
  return out;
}

}  // namespace

TEST(ViewTextLayout, TabsWrapAndAlignment) {
  const char* para = "[origin 2x2 margin 2x2 tabs 40 wrap? true]";
  const char* noWrap = "[origin 2x2 margin 2x2 tabs 40 wrap? false]";
  struct Case {
    const char* para;
    const char* align;
    const char* valign;
    const char* text;
    int w;
    const char* lines;
  } cases[] = {
      // The letter after a tab starts at the next stop.
      {noWrap, "left", "top", "a\tb", 200, "2: 2'a' 42'b'"},
      {noWrap, "left", "top", "\tb", 200, "2: 42'b'"},
      // a = 9, later letters 7, spaces 3: "aa aa" is 33 wide, one more "a" overflows 40.
      {para, "left", "top", "aa aa aa", 44, "2: 2'aa aa' | 16: 2'aa'"},
      // A word longer than the line breaks before the first character that overflows (m = 12,
      // later m = 10: 12, 22, 32, 42).
      {para, "left", "top", "mmmmmmm", 44, "2: 2'mmm' | 16: 2'mmm' | 30: 2'm'"},
      // One character wider than the line stays on its line (the width is at least 8).
      {para, "left", "top", "mm", 4, "2: 2'm' | 16: 2'm'"},
      // Line feeds: an empty paragraph is an empty line, a final line feed adds none.
      {noWrap, "left", "top", "a\n\nb\n", 200, "2: 2'a' | 16: | 30: 2'b'"},
      // Alignment within the available width (100 - 2 - 2 = 96); "aa" is 16 wide.
      {noWrap, "center", "top", "aa", 100, "2: 42'aa'"},
      {noWrap, "right", "top", "aa", 100, "2: 82'aa'"},
      // valign center means top; middle centres the block; bottom puts it on the margin.
      {noWrap, "left", "center", "a", 100, "2: 2'a'"},
      {noWrap, "left", "middle", "a", 100, "43: 2'a'"},
      {noWrap, "left", "bottom", "a", 100, "84: 2'a'"},
      // Without a para object: origin 0x0, margin 0x0, no wrapping.
      {nullptr, "left", "top", "aa aa aa", 10, "0: 0'aa aa aa'"},
  };
  for (const Case& c : cases) {
    Value face = TextFace(c.para, c.align, c.valign);
    EXPECT_EQ(Lines(LayoutFaceText(face, c.text, c.w, 100, 14)), c.lines)
        << c.text << " " << c.align << " " << c.valign;
  }
}
