// Fuzz target: molding and forming loaded values, and the walks over nested values (equality,
// ordering, copy/deep, sort) on structures that share and contain themselves. After the text is
// loaded, the link bytes that follow it put blocks and objects into each other, so cycles through
// blocks, parens and object fields appear; every walk must end with a result or a script error.
#include <string>

#include "core/compare.h"
#include "core/context.h"
#include "core/series.h"
#include "eval/natives.h"
#include "harness.h"
#include "syntax/loader.h"
#include "syntax/mold.h"

namespace {

// Links are few, so that shared (not cyclic) structure cannot blow the text up exponentially.
constexpr size_t kMaxBlocks = 16;
constexpr int kMaxLinks = 8;

void MoldAndReload(const Value& v) {
  std::string text = MoldText(v);
  MoldText(v, false);
  Value again;
  LoadText(&again, text.c_str());
  CheckCells(again);
  MoldText(again);
}

// An object whose one field holds v.
Value ObjectHolding(const Value& v) {
  Context* ctx = NewContext(g_global);
  Value self;
  MakeObject(&self, ctx);
  ContextAppend(ctx, Intern("self"), self);
  ContextAppend(ctx, Intern("field"), v);
  return self;
}

Value* CopyDeep(Value* out, const Value& v) {
  Value args[4];
  args[0] = v;
  MakeNone(&args[1]);
  MakeNone(&args[2]);
  MakeLogic(&args[3], true);
  return N_copy(out, args, 4);
}

Value* Sort(Value* out, const Value& v, bool reverse) {
  Value args[10];
  for (Value& a : args) MakeNone(&a);
  args[0] = v;
  if (reverse) MakeLogic(&args[9], true);
  return N_sort(out, args, 10);
}

}  // namespace

void FuzzOne(const uint8_t* data, size_t size) {
  FuzzReader in{data, size};
  std::string text = in.Until(0);
  Value block;
  LoadText(&block, text.c_str());
  CheckCells(block);
  MoldAndReload(block);
  for (int32_t i = 0; i < block.series->length && i < 64; ++i) MoldAndReload(block.series->cells[i]);

  GcVector<Value> blocks;
  CollectBlocks(block, &blocks, kMaxBlocks);
  bool objects = false;  // copy/deep copies objects, and objects are equal only to themselves
  for (int link = 0; link < kMaxLinks && in.at + 2 <= in.size; ++link) {
    uint8_t how = in.Byte();
    const Value& into = blocks[in.Byte() % blocks.size()];
    Value item = blocks[how % blocks.size()];
    if (how & 0x40) item.type = item.type == T_BLOCK ? T_PAREN : T_BLOCK;
    if (how & 0x80) {
      item = ObjectHolding(item);
      objects = true;
    }
    InsertAt(into.series, (how >> 4) & 3 ? into.series->length : 0, item);
  }
  CheckCells(block);

  MoldAndReload(block);
  Value copy, sorted;
  CopyDeep(&copy, block);
  MoldText(copy);
  for (const Value& a : blocks) {
    for (const Value& b : blocks) {
      ValuesEqual(a, b, false);
      ValuesEqual(a, b, true);
      CompareValues(a, b);
    }
  }
  if (!objects && (!ValuesEqual(block, copy, false) || !ValuesEqual(block, copy, true))) std::abort();
  Sort(&sorted, copy, in.Byte() & 1);
  MoldText(sorted);
}
