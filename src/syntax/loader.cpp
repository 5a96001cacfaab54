// LoadText: scans values until the end of the text or a stray closer, then splits the header.
#include "syntax/loader.h"

#include <strings.h>

#include "core/series.h"
#include "syntax/scanner.h"

Value* LoadText(Value* out, const char* text, Value* header) {
  MakeBlock(out);
  Series* s = out->series;
  const char* p = text;
  Value v;
  while (ScanValue(&v, &p)) AppendValue(s, v);
  s->flags |= SF_TAIL_NEWLINE;
  if (header) MakeNone(header);
  if (s->length >= 2 && s->cells[0].type == T_WORD && strcasecmp(SymName(s->cells[0].sym), "QUIRB") == 0 &&
      s->cells[1].type == T_BLOCK) {
    if (header) *header = s->cells[1];
    RemoveAt(s, 0, 2);
  }
  return out;
}
