// Estimated text metrics and the caret: line heights and glyph widths by font size, run widths,
// and the layout walks behind size-text, textinfo, caret-to-offset and offset-to-caret. Positions
// of the caret natives count characters from the head of the face's text series.
#include "view/text_metrics.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/context.h"
#include "core/series.h"
#include "eval/object.h"

const uint8_t LineHeightTable[kGlyphSizes] = {
    9,  10, 11, 12, 14, 15, 16, 17,      // 8 to 15
    17, 19, 20, 21, 22, 23, 25, 26,      // 16 to 23
    27, 28, 30, 30, 31, 32, 33, 35,      // 24 to 31
    36, 37, 38, 39, 41, 41, 42, 43,      // 32 to 39
    44, 46, 47, 48, 49, 51, 52, 53, 53,  // 40 to 48
};

namespace {

// Font sizes past this are read as this, so that widths and their sums stay far from overflow.
constexpr int64_t kMaxFontSize = 1000000;
// Tab widths past this are read as this, for the same reason.
constexpr int64_t kMaxTabWidth = int64_t(1) << 30;

// Sums and differences of pair components saturate instead of wrapping.
int64_t Add(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
  return r;
}
int64_t Sub(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_sub_overflow(a, b, &r)) return b < 0 ? INT64_MAX : INT64_MIN;
  return r;
}

bool ContainsNoCase(std::string_view text, std::string_view word) {
  std::string lower(text);
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  return lower.find(word) != std::string::npos;
}

// The pair of a field, (0, 0) when it is missing or no pair.
void PairField(const Value& obj, const char* name, int64_t* x, int64_t* y) {
  const Value* v = ObjectFieldOfType(obj, name, T_PAIR);
  *x = v ? v->pair.x : 0;
  *y = v ? v->pair.y : 0;
}

// Where text starts inside a face: para/origin + font/offset.
void TextOrigin(const Value& face, int64_t* x, int64_t* y) {
  int64_t px = 0, py = 0, fx = 0, fy = 0;
  if (const Value* para = ObjectFieldOfType(face, "para", T_OBJECT)) PairField(*para, "origin", &px, &py);
  if (const Value* font = ObjectFieldOfType(face, "font", T_OBJECT)) PairField(*font, "offset", &fx, &fy);
  *x = Add(px, fx);
  *y = Add(py, fy);
}

// The face's text when it is a string, else null.
const Value* TextString(const Value& face) { return ObjectFieldOfType(face, "text", T_STRING); }

// The position just after the n-th line feed of the text (0 for n <= 0); with fewer line feeds,
// just after the last one, or 0 when there is none.
int32_t LineStart(const Series* s, int64_t n) {
  int32_t start = 0;
  for (int32_t i = 0; i < s->length && n > 0; ++i)
    if (s->text[i] == '\n') start = i + 1, --n;
  return start;
}

// Characters from a position to the next line feed or the end of the text.
int32_t LineLength(const Series* s, int32_t start) {
  int32_t i = start;
  while (i < s->length && s->text[i] != '\n') ++i;
  return i - start;
}

}  // namespace

FaceFont FaceFontOf(const Value& face) {
  FaceFont f{12, false};
  const Value* font = ObjectFieldOfType(face, "font", T_OBJECT);
  if (!font) return f;
  if (const Value* size = ObjectFieldOfType(*font, "size", T_INTEGER); size && size->integer > 0)
    f.size = std::min(size->integer, kMaxFontSize);
  if (const Value* name = ObjectFieldOfType(*font, "name", T_STRING)) {
    std::string_view n = TextView(*name);
    f.fixed = ContainsNoCase(n, "courier") || ContainsNoCase(n, "fixed") || ContainsNoCase(n, "mono");
  }
  return f;
}

int64_t EstimatedLineHeight(int64_t size) {
  if (size < 1) return 1;
  if (size <= 8) return size * 9 / 8;
  if (size <= 47) return LineHeightTable[size - kGlyphFirstSize];
  return std::min(size, kMaxFontSize) * 53 / 48;
}

int64_t EstimatedCharWidth(unsigned char code, const FaceFont& font) {
  int64_t s = std::min(font.size, kMaxFontSize);
  if (s < 1) return 0;
  if (font.fixed) return (7 * s + 6) / 12;
  int column = (code < 32 || code > 126 ? '?' : code) - 32;
  if (s <= 8) return s * GlyphWidthTable[0][column] / 8;
  if (s <= 47) return GlyphWidthTable[s - kGlyphFirstSize][column];
  return s * GlyphWidthTable[kGlyphSizes - 1][column] / 48;
}

int64_t RunWidth(std::string_view text, const FaceFont& font) {
  int64_t w = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    int64_t c = EstimatedCharWidth(static_cast<unsigned char>(text[i]), font);
    w += i == 0 ? c : std::max<int64_t>(0, c - 2);
  }
  return w;
}

int64_t PlainWidth(std::string_view text, const FaceFont& font) {
  int64_t w = 0;
  for (char c : text) w += EstimatedCharWidth(static_cast<unsigned char>(c), font);
  return w;
}

Value* SizeText(Value* out, const Value& face) {
  const Value* textValue = TextString(face);
  std::string_view text = textValue ? TextView(*textValue) : std::string_view();
  const FaceFont font = FaceFontOf(face);

  int64_t tab = 40;
  int64_t wrapWidth = -1;  // no wrapping
  if (const Value* para = ObjectFieldOfType(face, "para", T_OBJECT)) {
    if (const Value* tabs = ObjectFieldOfType(*para, "tabs", T_INTEGER); tabs && tabs->integer > 0)
      tab = std::min(tabs->integer, kMaxTabWidth);
    const Value* wrap = ObjectFieldOfType(*para, "wrap?", T_LOGIC);
    const Value* size = ObjectFieldOfType(face, "size", T_PAIR);
    if (wrap && wrap->integer && size && size->pair.x > 8) {
      int64_t ox, oy, mx, my;
      PairField(*para, "origin", &ox, &oy);
      PairField(*para, "margin", &mx, &my);
      wrapWidth = std::max<int64_t>(16, Sub(Sub(size->pair.x, ox), mx));
    }
  }

  int64_t x = 0, widest = 0, lines = 1;
  size_t lineStart = 0;  // where the current line began, for the look back at a wrap
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      widest = std::max(widest, x);
      x = 0, ++lines, lineStart = i + 1;
      continue;
    }
    if (c == '\t') {
      x = tab * (x / tab + 1);
      continue;
    }
    int64_t w = EstimatedCharWidth(c, font);
    if (x <= 0) {
      x += w;
      continue;
    }
    int64_t reduced = std::max<int64_t>(0, w - 2);
    x += reduced;
    if (wrapWidth < 0 || x <= wrapWidth) continue;
    // The line breaks: at the last space of this line when the word after it has begun,
    // otherwise before this character.
    size_t space = std::string_view::npos;
    for (size_t j = i; j > lineStart; --j)
      if (text[j - 1] == ' ') {
        space = j - 1;
        break;
      }
    if (space != std::string_view::npos && space + 1 != i) {
      int64_t after = 0;
      for (size_t j = space + 1; j <= i; ++j)
        if (text[j] != '\t')
          after += std::max<int64_t>(0, EstimatedCharWidth(static_cast<unsigned char>(text[j]), font) - 2);
      widest = std::max(widest, x - after);
    } else {
      widest = std::max(widest, x);
    }
    x = reduced, ++lines, lineStart = i;
  }
  return MakePair(out, std::max(x, widest), lines * EstimatedLineHeight(font.size));
}

bool TextInfo(const Value& face, const Value& lineInfo, const Value& line) {
  const Value* text = TextString(face);
  if (!text || lineInfo.type != T_OBJECT || !lineInfo.object) return false;
  Series* s = text->series;
  int64_t n = 0;
  if (line.type == T_INTEGER)
    n = line.integer;
  else if (line.type == T_STRING && line.series == s)
    n = line.index;

  int32_t start = LineStart(s, n);
  int32_t count = LineLength(s, start);
  FaceFont font = FaceFontOf(face);
  int64_t ox, oy;
  TextOrigin(face, &ox, &oy);

  Context* info = lineInfo.object;
  Value v;
  ContextSet(info, Intern("start"), *MakeSeriesValue(&v, T_STRING, s, start));
  ContextSet(info, Intern("num-chars"), *MakeInteger(&v, count));
  ContextSet(info, Intern("offset"), *MakePair(&v, ox, oy));
  int64_t width = PlainWidth(std::string_view(s->text + start, size_t(count)), font);
  ContextSet(info, Intern("size"), *MakePair(&v, width, EstimatedLineHeight(font.size)));
  return true;
}

Value* CaretToOffset(Value* out, const Value& face, const Value& offset) {
  const Value* text = TextString(face);
  if (!text) return MakePair(out, 0, 0);
  int64_t ox, oy;
  TextOrigin(face, &ox, &oy);
  Series* s = text->series;
  int64_t k;
  if (offset.type == T_STRING && offset.series == s)
    k = offset.index;
  else if (offset.type == T_INTEGER)
    k = Sub(offset.integer, 1);
  else
    return MakePair(out, ox, oy);
  k = std::clamp<int64_t>(k, 0, s->length);

  int64_t lines = 0;
  int64_t lineStart = 0;
  for (int64_t i = 0; i < k; ++i)
    if (s->text[i] == '\n') ++lines, lineStart = i + 1;
  FaceFont font = FaceFontOf(face);
  int64_t w = PlainWidth(std::string_view(s->text + lineStart, size_t(k - lineStart)), font);
  return MakePair(out, Add(w, ox), Add(lines * EstimatedLineHeight(font.size), oy));
}

Value* OffsetToCaret(Value* out, const Value& face, const Value& offset) {
  const Value* text = TextString(face);
  if (!text) {
    const Value* v = ObjectField(face, "text");
    if (v)
      *out = *v;
    else
      MakeNone(out);
    return out;
  }
  int64_t x = offset.type == T_PAIR ? offset.pair.x : 0;
  int64_t y = offset.type == T_PAIR ? offset.pair.y : 0;
  int64_t ox, oy;
  TextOrigin(face, &ox, &oy);
  FaceFont font = FaceFontOf(face);
  Series* s = text->series;

  int64_t n = std::max<int64_t>(0, Sub(y, oy)) / EstimatedLineHeight(font.size);
  int32_t pos = LineStart(s, n);
  int64_t w = 0;
  while (pos < s->length && s->text[pos] != '\n') {
    int64_t c = EstimatedCharWidth(static_cast<unsigned char>(s->text[pos]), font);
    if (w + c / 2 > Sub(x, ox)) break;
    w += c;
    ++pos;
  }
  return MakeSeriesValue(out, T_STRING, s, pos);
}
