// Context storage, the hash index, chain lookup with per-cell caches, and the binding walks.
#include "core/context.h"


#include <algorithm>

#include "core/gc.h"
#include "core/series.h"
#include "core/stack.h"

uint32_t g_lookupEpoch = 1;
Context* g_global = nullptr;
Context* g_current = nullptr;

namespace {

uint32_t g_nextContextId = 1;

// Contexts up to this size are scanned; larger ones keep a hash index.
constexpr int32_t kIndexThreshold = 8;

uint32_t HashSym(Sym s) { return s * 2654435761u; }

void IndexInsert(Context* ctx, int32_t slot) {
  uint32_t i = HashSym(ctx->canons[slot]) & ctx->indexMask;
  for (;;) {
    int32_t at = ctx->index[i];
    if (at < 0 || ctx->canons[at] == ctx->canons[slot]) {
      ctx->index[i] = slot;  // a later duplicate replaces the earlier: newest first
      return;
    }
    i = (i + 1) & ctx->indexMask;
  }
}

void RebuildIndex(Context* ctx) {
  if (ctx->count <= kIndexThreshold) {
    ctx->index = nullptr;
    ctx->indexMask = 0;
    return;
  }
  uint32_t size = 16;
  while (size < uint32_t(ctx->capacity) * 2) size *= 2;
  ctx->index = static_cast<int32_t*>(GcAllocAtomic(sizeof(int32_t) * size));
  for (uint32_t i = 0; i < size; ++i) ctx->index[i] = -1;
  ctx->indexMask = size - 1;
  for (int32_t s = 0; s < ctx->count; ++s) IndexInsert(ctx, s);
}

void Changed(Context* ctx) {
  if (ctx->flags & CTX_WATCHED) ++g_lookupEpoch;
}

}  // namespace

Context* NewContext(Context* parent, int32_t capacity) {
  if (capacity < 1) capacity = 1;
  // One allocation: the context, its values, then its names with their canon ids after them.
  // Growing replaces the arrays with ones of their own.
  static_assert(sizeof(Context) % alignof(Value) == 0);
  auto* block = static_cast<uint8_t*>(
      GcAlloc(sizeof(Context) + (sizeof(Value) + 2 * sizeof(Sym)) * size_t(capacity)));
  Context* ctx = reinterpret_cast<Context*>(block);
  ctx->capacity = capacity;
  ctx->values = reinterpret_cast<Value*>(block + sizeof(Context));
  ctx->names = reinterpret_cast<Sym*>(ctx->values + capacity);
  ctx->canons = ctx->names + capacity;
  ctx->parent = parent;
  ctx->id = g_nextContextId++;
  if (ctx->id == 0) ctx->id = g_nextContextId++;  // 0 never matches a cache
  return ctx;
}

int32_t ContextAppend(Context* ctx, Sym name, const Value& v) {
  if (ctx->count == ctx->capacity) {
    int32_t cap = ctx->capacity * 2;
    auto* names = static_cast<Sym*>(GcAllocAtomic(2 * sizeof(Sym) * size_t(cap)));
    auto* canons = names + cap;
    auto* values = static_cast<Value*>(GcAlloc(sizeof(Value) * size_t(cap)));
    std::memcpy(names, ctx->names, sizeof(Sym) * size_t(ctx->count));
    std::memcpy(canons, ctx->canons, sizeof(Sym) * size_t(ctx->count));
    std::memcpy(static_cast<void*>(values), ctx->values, sizeof(Value) * size_t(ctx->count));
    ctx->names = names;
    ctx->canons = canons;
    ctx->values = values;
    ctx->capacity = cap;
    ctx->index = nullptr;  // rebuilt below at the new size
  }
  int32_t slot = ctx->count++;
  ctx->names[slot] = name;
  ctx->canons[slot] = SymCanon(name);
  ctx->values[slot] = v;
  NoteInfix(name, v);
  if (ctx->count > kIndexThreshold) {
    if (ctx->index) IndexInsert(ctx, slot);
    else RebuildIndex(ctx);
  }
  Changed(ctx);
  return slot;
}

static int32_t FindSlot(const Context* ctx, Sym canon) {
  if (ctx->index) {
    uint32_t i = HashSym(canon) & ctx->indexMask;
    for (;;) {
      int32_t at = ctx->index[i];
      if (at < 0) return -1;
      if (ctx->canons[at] == canon) return at;
      i = (i + 1) & ctx->indexMask;
    }
  }
  for (int32_t s = ctx->count - 1; s >= 0; --s)
    if (ctx->canons[s] == canon) return s;
  return -1;
}

int32_t ContextFindIndex(const Context* ctx, Sym name) { return FindSlot(ctx, SymCanon(name)); }

Value* ContextFindCanon(const Context* ctx, Sym canon) {
  int32_t s = FindSlot(ctx, canon);
  return s < 0 ? nullptr : &ctx->values[s];
}

Value* ContextFind(const Context* ctx, Sym name) {
  return ctx ? ContextFindCanon(ctx, SymCanon(name)) : nullptr;
}

Value* ContextSet(Context* ctx, Sym name, const Value& v) {
  if (Value* slot = ContextFind(ctx, name)) {
    *slot = v;
    NoteInfix(name, v);
    return slot;
  }
  return &ctx->values[ContextAppend(ctx, name, v)];
}

void ContextTruncate(Context* ctx, int32_t count) {
  if (count >= ctx->count) return;
  std::memset(static_cast<void*>(ctx->values + count), 0, sizeof(Value) * size_t(ctx->count - count));
  ctx->count = count;
  RebuildIndex(ctx);
  Changed(ctx);
}

Value* FindInChain(Context* ctx, Sym name) {
  Sym canon = SymCanon(name);
  for (Context* c = ctx; c; c = c->parent)
    if (Value* v = ContextFindCanon(c, canon)) return v;
  return nullptr;
}

Value* LookupWordSlow(Value* word, Context* start) {
  Sym canon = SymCanon(word->sym);
  for (Context* c = start; c; c = c->parent) {
    c->flags |= CTX_WATCHED;  // a name added here later must invalidate the cache below
    if (Value* v = ContextFindCanon(c, canon)) {
      word->word.cache_cell = v;
      word->word.cache_start = start->id;
      word->word.cache_epoch = g_lookupEpoch;
      return v;
    }
  }
  return nullptr;
}

// ---- binding walks ----

namespace {

enum class Walk { All, Known, Spec, Unbound };

// Deepest nesting of blocks a binding walk enters; deeper raises stack-overflow. Making nested
// objects walks each spec with everything nested in it, so a nesting n deep costs n * n / 2
// steps: this bound keeps that to seconds, where a million levels would take hours.
constexpr int kMaxBindDepth = 10000;

struct BindWalk {
  Walk mode;
  Context* ctx;
  const Sym* setWords;  // canon ids of the spec's set-words (Walk::Spec)
  int setWordCount;
  SeriesSet seen;  // each series is walked once, so cycles end
  int depth = 0;
  bool lits = false;  // lit-words are bound too

  bool Wants(const Value& w) const {
    if (mode == Walk::All) return true;
    if (mode == Walk::Unbound) return !w.word.binding;
    if (ContextFind(ctx, w.sym)) return true;
    if (mode == Walk::Known) return false;
    if (w.word.binding == ctx) return true;
    Sym canon = SymCanon(w.sym);
    for (int i = 0; i < setWordCount; ++i)
      if (setWords[i] == canon) return true;
    return false;
  }

  void Run(Series* s) {
    if (!seen.Insert(s)) return;
    CheckStack();
    if (depth >= kMaxBindDepth) RaiseStackOverflow();
    ++depth;
    for (int32_t i = 0; i < s->length; ++i) {
      Value* v = &s->cells[i];
      int t = v->type;
      if (t == T_WORD || t == T_SET_WORD || t == T_GET_WORD || (lits && t == T_LIT_WORD)) {
        if (Wants(*v)) BindWordCell(v, ctx);
      } else if (HasValueSeries(t)) {
        Run(v->series);
      }
    }
    --depth;
  }
};

}  // namespace

void BindAll(const Value& block, Context* ctx) { BindWalk{Walk::All, ctx, nullptr, 0, {}}.Run(block.series); }

void BindKnown(const Value& block, Context* ctx) { BindWalk{Walk::Known, ctx, nullptr, 0, {}}.Run(block.series); }

void BindLexically(const Value& block, Context* frame, Context* outer) {
  BindWalk known{Walk::Known, frame, nullptr, 0, {}};
  known.lits = true;
  known.Run(block.series);
  BindWalk{Walk::Unbound, outer, nullptr, 0, {}}.Run(block.series);
}

void BindSpec(const Value& block, Context* ctx) {
  constexpr int kMaxSetWords = 512;
  Sym setWords[kMaxSetWords];
  int n = 0;
  Series* s = block.series;
  for (int32_t i = 0; i < s->length && n < kMaxSetWords; ++i)
    if (s->cells[i].type == T_SET_WORD) setWords[n++] = SymCanon(s->cells[i].sym);
  BindWalk{Walk::Spec, ctx, setWords, n, {}}.Run(s);
}

// ---- saved frames ----

namespace {

struct FrameSave {
  Context* frame;
  Context* current;
  int32_t count;
  size_t at;  // first of its values in g_savedValues
};
GcVector<FrameSave> g_frameSaves;  // globals: the collector sees their storage
GcVector<Value> g_savedValues;

}  // namespace

void SaveFrame(Context* frame) {
  g_frameSaves.push_back(FrameSave{frame, g_current, frame->count, g_savedValues.size()});
  g_savedValues.insert(g_savedValues.end(), frame->values, frame->values + frame->count);
}

void RestoreFrame() {
  const FrameSave& f = g_frameSaves.back();
  if (f.frame->count > f.count) ContextTruncate(f.frame, f.count);
  std::copy(g_savedValues.begin() + ptrdiff_t(f.at), g_savedValues.end(), f.frame->values);
  g_current = f.current;
  // The storage past the end is still scanned: clear it, or it would keep old values alive.
  std::fill(g_savedValues.begin() + ptrdiff_t(f.at), g_savedValues.end(), Value{});
  g_savedValues.resize(f.at);
  g_frameSaves.pop_back();
}

void RestoreFramesTo(size_t depth) {
  while (g_frameSaves.size() > depth) RestoreFrame();
}

size_t FrameSaveDepth() { return g_frameSaves.size(); }
