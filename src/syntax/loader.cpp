// LoadText: scans values until the end of the text or a stray closer, then splits the header.
#include "syntax/loader.h"

#include <strings.h>

#include <cstdio>
#include <string>

#include "core/context.h"
#include "core/errors.h"
#include "core/series.h"
#include "syntax/scanner.h"
#include "syntax/source_lines.h"

namespace {

// ScanValue returns false at the end of text or at a closer with no open block, so anything after
// a stray ")" or "]" is not loaded.
Value* LoadValues(Value* out, const char* text, Value* header, LineRecorder* lines) {
  MakeBlock(out);
  Series* s = out->series;
  const char* p = text;
  Value v;
  while (ScanValue(&v, &p, lines)) AppendValue(s, v);
  // Marks the loaded block so that molding it puts a newline before its closer, when it is not
  // empty.
  s->flags |= SF_TAIL_NEWLINE;
  if (header) MakeNone(header);
  size_t from = 0;
  // The header is taken only from the first two values, matched without case, and removed before
  // the line table is attached.
  if (s->length >= 2 && s->cells[0].type == T_WORD && strcasecmp(SymName(s->cells[0].sym), "QUIRB") == 0 &&
      s->cells[1].type == T_BLOCK) {
    if (header) *header = s->cells[1];
    RemoveAt(s, 0, 2);
    from = 2;
  }
  if (lines) lines->Attach(s, from);  // the header's two values come first
  return out;
}

}  // namespace

Value* LoadText(Value* out, const char* text, Value* header) { return LoadValues(out, text, header, nullptr); }

Value* LoadFile(Value* out, const char* path, Value* header) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) RaiseError("cannot-open", path);
  std::string text;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  const char* start = text.c_str();
  // Scanning starts at the newline ending the "#!" line, while the recorder is given the whole
  // text, so line numbers still count from the file's first line.
  if (text.compare(0, 2, "#!") == 0) {
    size_t eol = text.find('\n');
    start += eol == std::string::npos ? text.size() : eol;
  }
  LineRecorder lines(text.c_str(), path);
  return LoadValues(out, start, header, &lines);
}

void RecordScriptHeader(const Value& header) {
  Value* system = FindInChain(g_global, "system");
  if (!system || system->type != T_OBJECT) return;
  Value* script = ContextFind(system->object, Intern("script"));
  if (!script || script->type != T_OBJECT) return;
  ContextSet(script->object, Intern("header"), header);
  Value title;
  MakeString(&title, "Untitled");
  if (HasValueSeries(header.type)) {
    Series* h = header.series;
    for (int32_t i = 0; i + 1 < h->length; ++i) {
      const Value& w = h->cells[i];
      if (w.type == T_SET_WORD && SymCanon(w.sym) == Intern("title")) {
        const Value& v = h->cells[i + 1];
        // Only a file, url or string title is kept; any other value resets it to "Untitled", and
        // when several title: fields exist the last one wins.
        title = (v.type == T_FILE || v.type == T_URL || v.type == T_STRING) ? v : *MakeString(&title, "Untitled");
      }
    }
  }
  ContextSet(script->object, Intern("title"), title);
}
