// Objects: contexts wrapped in object! cells, made by evaluating a spec block with the new
// context current; cloning copies a prototype's fields and re-creates its functions.
#pragma once
#include "core/context.h"
#include "core/value.h"

// make object! spec (proto null) or make proto spec: a new object whose parent is the current
// context, self first, then the prototype's fields, then the spec's set-words. A spec that is not
// a block is not evaluated.
Value* MakeObjectFromSpec(Value* result, Context* proto, const Value& spec);
// with proto spec: a clone of the prototype whose fields are set from a spec of set-words
// (evaluated) and words (each taking the next element as it is, a paren evaluated).
Value* MakeObjectWith(Value* result, Context* proto, const Value& spec);

// A new context (parent given, room for `extra` more fields) holding the prototype's fields in
// order: strings, binaries, blocks and parens copied (blocks deeply), functions re-created to work
// on the new context, every other value shared. The copied self field still holds the prototype.
Context* CloneContext(Context* proto, Context* parent, int32_t extra = 0);

// A copy of a block of code: its blocks, parens and paths are copied at every depth (strings and
// other series are shared); words bound to `from` are bound to `to` in the copy.
Series* CopyCode(Series* s, Context* from = nullptr, Context* to = nullptr);

// The name of the field that holds the object itself.
Sym SelfSymbol();
inline bool IsSelfName(Sym name) { return name == SelfSymbol(); }  // exactly "self"

// Reflection blocks, each a new block. withSelf: the word self first, then every other field name
// (first of an object); without: the field names except self (words-of). The words are unbound.
Value* ObjectWordsBlock(Value* result, const Context* ctx, bool withSelf);
// The values of the fields except self; withObject puts the object itself first (second of an
// object).
Value* ObjectValuesBlock(Value* result, Context* ctx, bool withObject);
// Alternating set-words and values of the fields except self (third of an object, body-of).
Value* ObjectBodyBlock(Value* result, const Context* ctx);

// A field of an object value, or null when the value is no object or lacks the field.
const Value* ObjectField(const Value& obj, const char* name);
// The same, or null when the field holds a value of another type.
const Value* ObjectFieldOfType(const Value& obj, const char* name, int type);
