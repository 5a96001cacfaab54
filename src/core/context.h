// Contexts: tables of names and values chained by a parent link. One structure serves as the
// global word table, the fields of objects and the frames of functions. Lookup ignores case and
// finds the newest entry of a name; a hash index from canon id to the newest slot keeps it O(1).
#pragma once
#include <cstdint>

#include "core/value.h"

enum ContextFlags : uint32_t {
  CTX_WATCHED = 1,  // a word's lookup cache relies on this context's names
};

struct Context {
  int32_t count;
  int32_t capacity;
  Sym* names;    // as spelled when added
  Sym* canons;   // lower-cased, for comparison
  Value* values;
  Context* parent;
  int32_t* index;  // open-addressed canon -> newest slot; null while the context is small
  uint32_t indexMask;
  uint32_t id;  // identifies the context in lookup caches
  uint32_t flags;
};

// Lookup caches in word cells are valid only while this number is unchanged. It moves whenever a
// watched context gains or loses names.
extern uint32_t g_lookupEpoch;

extern Context* g_global;   // the root of every lookup, holding natives and globals
extern Context* g_current;  // where unbound words are looked up and assigned

Context* NewContext(Context* parent, int32_t capacity = 16);
int32_t ContextAppend(Context* ctx, Sym name, const Value& v);
// The newest entry whose name matches, ignoring case; null when absent.
Value* ContextFind(const Context* ctx, Sym name);
Value* ContextFindCanon(const Context* ctx, Sym canon);
int32_t ContextFindIndex(const Context* ctx, Sym name);  // -1 when absent
// Overwrites the entry found by ContextFind, or appends one.
Value* ContextSet(Context* ctx, Sym name, const Value& v);
// Drops the entries from count on (used when a function frame is restored).
void ContextTruncate(Context* ctx, int32_t count);
// ContextFind on the context, then on each parent in turn.
Value* FindInChain(Context* ctx, Sym name);
inline Value* FindInChain(Context* ctx, const char* name) { return FindInChain(ctx, Intern(name)); }

// Looks a word up: from its binding when it has one, else from the current context. Repeated
// lookups of the same cell hit its cache.
Value* LookupWordSlow(Value* word, Context* start);
inline Value* LookupWord(Value* word) {
  Context* start = word->word.binding ? word->word.binding : g_current;
  if (word->word.cache_start == start->id && word->word.cache_epoch == g_lookupEpoch && word->word.cache_cell)
    return word->word.cache_cell;
  return LookupWordSlow(word, start);
}

// Binding walks over a block and its nested blocks, parens and paths; they change the binding of
// word!, set-word! and get-word! cells in place.
void BindAll(const Value& block, Context* ctx);     // every word
void BindKnown(const Value& block, Context* ctx);   // words whose name the context holds
// Words (lit-words too) the frame holds go to the frame; every word, set-word and get-word still
// unbound after that goes to the outer context.
void BindLexically(const Value& block, Context* frame, Context* outer);
// Words the context holds, or named by one of the spec's top-level set-words, or already bound
// to the context.
void BindSpec(const Value& block, Context* ctx);

// A name that comes to hold an infix operator is marked, so the evaluator asks about it.
inline void NoteInfix(Sym name, const Value& v) {
  if (v.flags & VF_INFIX) SetSymFlag(name, SYMF_INFIX);
}

// Sets a word's binding, dropping its lookup cache.
inline void BindWordCell(Value* w, Context* ctx) {
  w->word.binding = ctx;
  w->word.cache_cell = nullptr;
}

// The values a user function's frame held before its running call (one frame per function, so a
// recursive call must put the outer call's values back). A call saves them here and restores them
// when it returns. An error or throw that unwinds calls does not stop in each of them (that would
// make failing at a great depth slow): the trap it unwinds to restores everything saved since the
// trap was set (TrapGuard and the other guards of trap sites, through FrameSaveMark).
void SaveFrame(Context* frame);
void RestoreFrame();  // the newest saved frame, and the current context of its caller
void RestoreFramesTo(size_t depth);
size_t FrameSaveDepth();

// Put at every place that catches an error or throw, inside the try: when the guard is left by
// unwinding, the frames saved since it was made get their values back.
struct FrameSaveMark {
  size_t depth = FrameSaveDepth();
  ~FrameSaveMark() {
    if (FrameSaveDepth() > depth) RestoreFramesTo(depth);
  }
};
