// External libraries: loading shared libraries (dlopen), routines that call their entry points
// through libffi, struct! values with a packed field layout, their paths and text, and free.
//
// Every argument of a routine is a 32-bit word except texts and structs, which are passed as
// host pointers; struct fields that hold a text or a struct reference are pointer-sized too, so
// native code on this host can follow them.
#include "natives/library.h"

#include <dlfcn.h>
#include <ffi.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "core/errors.h"
#include "core/gc.h"
#include "core/series.h"
#include "core/stack.h"
#include "core/symbols.h"
#include "eval/function.h"
#include "eval/natives.h"
#include "eval/path.h"
#include "natives/construction.h"
#include "syntax/mold.h"

namespace {

constexpr int kMaxRoutineArgs = 16;
constexpr int64_t kMaxStructBytes = kMaxSeriesLength;
constexpr int32_t kPointerBytes = int32_t(sizeof(void*));

// ---- type names ----

// The class of a type name, shared by routine arguments, return types and struct fields.
enum TypeClass : uint8_t { TC_NONE, TC_INTEGER, TC_CHAR, TC_LOGIC, TC_STRING, TC_STRUCT, TC_DECIMAL, TC_PAIR };

bool SameText(std::string_view a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (std::tolower(x) != std::tolower(y)) return false;
  }
  return true;
}

TypeClass ClassOfName(std::string_view name) {
  static const struct {
    TypeClass cls;
    const char* names[7];
  } kTable[] = {
      {TC_INTEGER, {"integer!", "integer", "int", "long", "int32", "word", nullptr}},
      {TC_CHAR, {"char!", "char", "byte", "int8", nullptr}},
      {TC_LOGIC, {"logic!", "logic", "bool", "boolean", nullptr}},
      {TC_STRING, {"string!", "string", "file!", "c-string", nullptr}},
      {TC_STRUCT, {"struct!", "struct", nullptr}},
      {TC_DECIMAL, {"decimal!", "decimal", "float", "double", nullptr}},
      {TC_PAIR, {"pair!", "pair", nullptr}},
  };
  for (const auto& row : kTable)
    for (const char* const* n = row.names; *n; ++n)
      if (SameText(name, *n)) return row.cls;
  return TC_NONE;
}

// The type name of a type block: its first value when that is a word, a lit-word, a string or a
// datatype; false when the block is empty or starts with anything else.
bool TypeNameOf(const Value& block, std::string* name) {
  if (RemainingLength(block) <= 0) return false;
  const Value& first = CellsAt(block)[0];
  switch (first.type) {
    case T_WORD:
    case T_LIT_WORD: *name = SymName(first.sym); return true;
    case T_STRING: *name = std::string(TextView(first)); return true;
    case T_DATATYPE: *name = DatatypeName(int(first.integer)); return true;
    default: return false;
  }
}

// The second value of a type block when it is a block (an inline struct spec).
const Value* InlineSpecOf(const Value& block) {
  if (RemainingLength(block) < 2) return nullptr;
  const Value& second = CellsAt(block)[1];
  return second.type == T_BLOCK ? &second : nullptr;
}

// ---- library records ----

struct LibraryRecord {
  void* handle;  // null once freed
  const char* name;
};

char* CopyText(std::string_view text) {
  auto* copy = static_cast<char*>(GcAllocAtomic(text.size() + 1));
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = 0;
  return copy;
}

// The text of a value from its position when it is string-like, else its formed text.
std::string TextOrForm(const Value& v) {
  if (IsAnyString(v.type)) return std::string(TextView(v));
  return MoldText(v, false);
}

// ---- struct records ----

struct FieldDesc {
  Sym name;
  const char* typeName;  // as written in the spec ("" when there is none)
  uint8_t valueType;     // the datatype a read gives and a write converts to
  int32_t offset;
  int32_t size;
};

struct StructRecord {
  int32_t count;
  FieldDesc* fields;
  int32_t size;
  uint8_t* data;  // zero-filled, at least one byte; scanned, so addresses stored in it stay valid
  Value* side;    // per field: the kept text copy (string!) or the nested struct (struct!)
};

// A struct! cell always carries its record; an empty one stands in should a cell lack it.
StructRecord* StructOf(const Value& v) {
  static StructRecord empty{0, nullptr, 0, nullptr, nullptr};
  return v.handle ? static_cast<StructRecord*>(v.handle) : &empty;
}

// Computes the packed layout of a struct spec. The sizes of inline struct specs are remembered
// per block so that a spec sharing one inline block many times is measured once, and a spec that
// contains itself is refused instead of recursing for ever.
struct Layout {
  std::map<std::pair<const Series*, int32_t>, int64_t> sizes;  // -1 while being measured

  int64_t InlineSize(const Value& spec) {
    CheckStack();
    auto key = std::make_pair(static_cast<const Series*>(spec.series), ClampedIndex(spec));
    auto it = sizes.find(key);
    if (it != sizes.end()) {
      if (it->second < 0) RaiseError("invalid-arg", "struct!");
      return it->second;
    }
    sizes[key] = -1;
    int64_t size = Run(spec, nullptr);
    sizes[key] = size;
    return size;
  }

  // Lays out the fields of spec (appending their descriptors when fields is given) and returns
  // the total size in bytes.
  int64_t Run(const Value& spec, GcVector<FieldDesc>* fields) {
    int64_t offset = 0;
    const Value* cells = CellsAt(spec);
    int32_t n = RemainingLength(spec);
    for (int32_t i = 0; i < n; ++i) {
      const Value& name = cells[i];
      if ((name.type != T_WORD && name.type != T_LIT_WORD) || i + 1 >= n || cells[i + 1].type != T_BLOCK) continue;
      const Value& type = cells[++i];
      std::string typeName;
      TypeClass cls = TypeNameOf(type, &typeName) ? ClassOfName(typeName) : TC_NONE;
      int64_t size = 4;
      uint8_t valueType = T_INTEGER;
      switch (cls) {
        case TC_CHAR: size = 1, valueType = T_CHAR; break;
        case TC_LOGIC: valueType = T_LOGIC; break;
        case TC_STRING: size = kPointerBytes, valueType = T_STRING; break;
        case TC_DECIMAL: size = 8, valueType = T_DECIMAL; break;
        case TC_PAIR: size = 8, valueType = T_PAIR; break;
        case TC_STRUCT:
          // An inline struct is embedded whole, laid out exactly as it would be on its own;
          // without one the field holds a reference.
          if (const Value* inner = InlineSpecOf(type))
            size = InlineSize(*inner);
          else
            size = kPointerBytes, valueType = T_STRUCT;
          break;
        default: break;
      }
      if (fields) fields->push_back(FieldDesc{name.sym, CopyText(typeName), valueType, int32_t(offset), int32_t(size)});
      offset += size;
      if (offset > kMaxStructBytes) RaiseError("invalid-arg", "struct!");
    }
    return offset;
  }
};

int FindField(const StructRecord* s, Sym name) {
  Sym canon = SymCanon(name);
  for (int i = 0; i < s->count; ++i)
    if (SymCanon(s->fields[i].name) == canon) return i;
  return -1;
}

// The low 32 bits of a decimal truncated toward zero; not-a-number and infinities give 0.
uint32_t TruncatedWord(double d) {
  if (!std::isfinite(d)) return 0;
  double wrapped = std::fmod(std::trunc(d), 4294967296.0);
  return uint32_t(int64_t(wrapped));
}

// The 32-bit word of an integer-like value: integers by their low bits, decimals truncated,
// chars by their code, logic values 0 or 1, anything else 0.
uint32_t WordOf(const Value& v) {
  switch (v.type) {
    case T_INTEGER: return uint32_t(v.integer);
    case T_DECIMAL: return TruncatedWord(v.decimal);
    case T_CHAR: return uint32_t(v.integer & 0xFF);
    case T_LOGIC: return v.integer ? 1 : 0;
    default: return 0;
  }
}

void Store32(uint8_t* at, uint32_t w) { std::memcpy(at, &w, 4); }
int32_t Load32(const uint8_t* at) {
  int32_t w;
  std::memcpy(&w, at, 4);
  return w;
}
void StorePointer(uint8_t* at, const void* p) { std::memcpy(at, &p, sizeof p); }

Value* ReadField(Value* out, const StructRecord* s, int i) {
  const FieldDesc& f = s->fields[i];
  const uint8_t* at = s->data + f.offset;
  switch (f.valueType) {
    case T_LOGIC: return MakeLogic(out, Load32(at) != 0);
    case T_INTEGER: return MakeInteger(out, Load32(at));
    case T_DECIMAL: {
      double d;
      std::memcpy(&d, at, 8);
      return MakeDecimal(out, d);
    }
    case T_CHAR: return MakeChar(out, at[0]);
    case T_PAIR: return MakePair(out, Load32(at), Load32(at + 4));
    case T_STRING: {
      const Value& kept = s->side[i];
      if (kept.type != T_STRING) return MakeNone(out);
      return MakeStringOfType(out, T_STRING, kept.series->text, size_t(kept.series->length));
    }
    case T_STRUCT:
      if (s->side[i].type != T_STRUCT) return MakeNone(out);
      *out = s->side[i];
      return out;
    default: return MakeNone(out);
  }
}

void WriteField(StructRecord* s, int i, const Value& v) {
  const FieldDesc& f = s->fields[i];
  uint8_t* at = s->data + f.offset;
  switch (f.valueType) {
    case T_LOGIC: Store32(at, IsTruthy(v) ? 1 : 0); break;
    case T_INTEGER: Store32(at, WordOf(v)); break;
    case T_DECIMAL: {
      double d = v.type == T_DECIMAL ? v.decimal : (v.type == T_INTEGER ? double(v.integer) : 0.0);
      std::memcpy(at, &d, 8);
      break;
    }
    case T_CHAR: at[0] = (v.type == T_CHAR || v.type == T_INTEGER) ? uint8_t(v.integer) : 0; break;
    case T_PAIR:
      Store32(at, v.type == T_PAIR ? uint32_t(v.pair.x) : 0);
      Store32(at + 4, v.type == T_PAIR ? uint32_t(v.pair.y) : 0);
      break;
    case T_STRING:
      // The field owns a private copy; the old one is dropped (the collector reclaims it once
      // nothing else refers to it, so a copy of this block's bytes elsewhere stays valid).
      if (v.type == T_NONE) {
        MakeNone(&s->side[i]);
        StorePointer(at, nullptr);
      } else {
        std::string text = TextOrForm(v);
        MakeStringOfType(&s->side[i], T_STRING, text.data(), text.size());
        StorePointer(at, s->side[i].series->text);
      }
      break;
    case T_STRUCT:
      if (v.type == T_STRUCT) {
        s->side[i] = v;
        StorePointer(at, StructOf(v)->data);
      }
      break;
    default: break;
  }
}

Value* NewStruct(Value* result, const Value& spec) {
  GcVector<FieldDesc> fields;
  Layout layout;
  int64_t size = layout.Run(spec, &fields);
  auto* s = GcNew<StructRecord>();
  s->count = int32_t(fields.size());
  s->fields = static_cast<FieldDesc*>(GcAlloc(sizeof(FieldDesc) * (fields.empty() ? 1 : fields.size())));
  for (size_t i = 0; i < fields.size(); ++i) s->fields[i] = fields[i];
  s->size = int32_t(size);
  s->data = static_cast<uint8_t*>(GcAlloc(size_t(size > 0 ? size : 1)));  // cleared by the collector
  if (!s->data) RaiseError("invalid-arg", "struct!");
  s->side = static_cast<Value*>(GcAlloc(sizeof(Value) * (fields.empty() ? 1 : fields.size())));
  for (int i = 0; i < s->count; ++i) MakeNone(&s->side[i]);
  ClearCell(result)->type = T_STRUCT;
  result->handle = s;
  return result;
}

// The nested structs being written, so that a struct that refers to itself is cut.
GcVector<const StructRecord*>& OpenStructs() {
  static GcVector<const StructRecord*> open;
  return open;
}

// ---- struct paths ----

int FieldOrRaise(const StructRecord* s, const Value& element) {
  int i = FindField(s, element.sym);
  if (i < 0) RaiseError("no-field", SymName(element.sym));
  return i;
}

Value* SelectField(Value* result, const Value& container, const Value& element) {
  if (element.type != T_WORD) RaiseError("invalid-path", "path");
  const StructRecord* s = StructOf(container);
  return ReadField(result, s, FieldOrRaise(s, element));
}

void AssignField(Value* holder, const Value& element, const Value& value) {
  if (element.type != T_WORD) RaiseError("invalid-path", "path");
  StructRecord* s = StructOf(*holder);
  WriteField(s, FieldOrRaise(s, element), value);
}

// ---- routines ----

struct RoutineRecord {
  LibraryRecord* library;
  void* entry;
  const char* name;
  int32_t argCount;
  uint8_t argClasses[kMaxRoutineArgs];
  uint8_t returnClass;
  Value returnTemplate;  // struct returns: the struct every call fills, or none
  ffi_type* argTypes[kMaxRoutineArgs];
  ffi_cif cif;
};

// Texts and structs travel as host pointers, everything else as a 32-bit word.
ffi_type* FfiTypeOf(uint8_t cls) { return cls == TC_STRING || cls == TC_STRUCT ? &ffi_type_pointer : &ffi_type_sint32; }

Value* MakeRoutine(Value* result, const Value& spec, LibraryRecord* lib, const Value& nameValue) {
  std::string name = TextOrForm(nameValue);
  void* entry = lib->handle && name.find('\0') == std::string::npos ? dlsym(lib->handle, name.c_str()) : nullptr;
  if (!entry) RaiseError("cannot-open", name.c_str());

  auto* r = GcNew<RoutineRecord>();
  r->library = lib;
  r->entry = entry;
  r->name = CopyText(name);
  r->returnClass = TC_NONE;
  MakeNone(&r->returnTemplate);
  Sym* argNames = static_cast<Sym*>(GcAllocAtomic(sizeof(Sym) * kMaxRoutineArgs));
  uint8_t* argKinds = static_cast<uint8_t*>(GcAllocAtomic(kMaxRoutineArgs));
  const Value* cells = CellsAt(spec);
  int32_t n = RemainingLength(spec);
  for (int32_t i = 0; i < n; ++i) {
    const Value& v = cells[i];
    if (i + 1 >= n || cells[i + 1].type != T_BLOCK) continue;
    const Value& type = cells[i + 1];
    std::string typeName;
    TypeClass cls = TypeNameOf(type, &typeName) ? ClassOfName(typeName) : TC_NONE;
    if (v.type == T_WORD || v.type == T_LIT_WORD) {
      ++i;
      if (r->argCount >= kMaxRoutineArgs) continue;
      argNames[r->argCount] = v.sym;
      argKinds[r->argCount] = v.type == T_WORD ? ARG_EVAL : ARG_LIT;
      r->argClasses[r->argCount++] = cls;
    } else if (v.type == T_SET_WORD && SymCanon(v.sym) == Intern("return")) {
      ++i;
      r->returnClass = cls;
      if (cls == TC_STRUCT)
        if (const Value* inner = InlineSpecOf(type)) NewStruct(&r->returnTemplate, *inner);
    }
  }
  for (int k = 0; k < r->argCount; ++k) r->argTypes[k] = FfiTypeOf(r->argClasses[k]);
  ffi_type* rtype = r->returnClass == TC_STRING || r->returnClass == TC_STRUCT ? &ffi_type_pointer : &ffi_type_sint32;
  if (ffi_prep_cif(&r->cif, FFI_DEFAULT_ABI, unsigned(r->argCount), rtype, r->argTypes) != FFI_OK)
    RaiseError("invalid-arg", "routine!");

  Value none;
  FunctionRecord* f = MakeNativeFromSpec(*MakeNone(&none));  // empty tables, filled below from the dialect
  f->isNative = false;
  f->isRoutine = true;
  f->spec = spec;
  f->routine = r;
  f->argCount = r->argCount;
  f->slotCount = r->argCount;
  f->argNames = argNames;
  f->argKinds = argKinds;
  return MakeFunctionValue(result, f);
}

Value* CallRoutine(Value* result, FunctionRecord* f, Value* args, int count) {
  auto* r = static_cast<RoutineRecord*>(f->routine);
  if (!r) RaiseError("invalid-arg", "routine!");
  // A freed library's entry points are gone: refuse the call rather than jump into unmapped code.
  if (!r->library->handle) RaiseError("cannot-open", r->name);

  // Everything the entry point reads lives until ffi_call returns: the words here, the texts
  // of string-like arguments in their series (reachable through args), formed texts in `formed`.
  uint32_t words[kMaxRoutineArgs];
  void* pointers[kMaxRoutineArgs];
  char empty[kMaxRoutineArgs][1];
  std::string formed[kMaxRoutineArgs];
  void* slots[kMaxRoutineArgs];
  for (int k = 0; k < r->argCount; ++k) {
    Value none;
    // An argument with no value given (missing, or unset at the end of the block) is none.
    const Value& v = k < count && args[k].type != T_UNSET ? args[k] : *MakeNone(&none);
    switch (r->argClasses[k]) {
      case TC_DECIMAL: RaiseError("invalid-arg", "decimal!");
      case TC_INTEGER:
      case TC_LOGIC:
      case TC_CHAR: words[k] = WordOf(v); break;
      case TC_STRING:
        if (IsAnyString(v.type)) {
          pointers[k] = const_cast<char*>(TextAt(v));
        } else if (v.type == T_NONE) {
          empty[k][0] = 0;
          pointers[k] = empty[k];
        } else {
          formed[k] = MoldText(v, false);
          pointers[k] = formed[k].data();
        }
        break;
      case TC_STRUCT: pointers[k] = v.type == T_STRUCT ? StructOf(v)->data : nullptr; break;
      default: words[k] = 0; break;
    }
    bool pointer = r->argTypes[k] == &ffi_type_pointer;
    slots[k] = pointer ? static_cast<void*>(&pointers[k]) : static_cast<void*>(&words[k]);
  }

  union {
    ffi_arg word;
    void* pointer;
  } ret;
  ret.word = 0;
  ffi_call(&r->cif, FFI_FN(r->entry), &ret, slots);

  switch (r->returnClass) {
    case TC_NONE: return MakeUnset(result);
    case TC_CHAR: return MakeChar(result, int(ret.word & 0xFF));
    case TC_LOGIC: return MakeLogic(result, int32_t(ret.word) != 0);
    case TC_STRING:
      if (!ret.pointer) return MakeNone(result);
      return MakeString(result, static_cast<const char*>(ret.pointer));
    case TC_STRUCT: {
      if (r->returnTemplate.type != T_STRUCT || !ret.pointer) return MakeNone(result);
      StructRecord* s = StructOf(r->returnTemplate);
      std::memcpy(s->data, ret.pointer, size_t(s->size));
      *result = r->returnTemplate;
      return result;
    }
    default: return MakeInteger(result, int32_t(ret.word));
  }
}

// ---- makers ----

Value* MakeRoutineMaker(Value* result, Value* args, int count) {
  Value none;
  MakeNone(&none);
  const Value& spec = count > 1 ? args[1] : none;
  const Value& lib = count > 2 ? args[2] : none;
  const Value& name = count > 3 ? args[3] : none;
  if (lib.type != T_LIBRARY || !lib.handle) RaiseError("invalid-arg", "library!");
  if (spec.type != T_BLOCK) RaiseError("invalid-arg", "routine!");
  return MakeRoutine(result, spec, static_cast<LibraryRecord*>(lib.handle), name);
}

Value* MakeStructMaker(Value* result, Value* args, int count) {
  Value none;
  MakeNone(&none);
  if (count < 2) RaiseError("invalid-arg", "struct!");
  return MakeStructValue(result, args[1], count > 2 ? args[2] : none);
}

const bool g_libraryRegistered = [] {
  RegisterMaker(T_ROUTINE, MakeRoutineMaker);
  RegisterMaker(T_STRUCT, MakeStructMaker);
  RegisterPathHandler(T_STRUCT, PathHandler{SelectField, AssignField});
  g_routineCaller = CallRoutine;
  return true;
}();

}  // namespace

Value* LoadLibraryValue(Value* result, const Value& nameValue) {
  std::string name(TextView(nameValue));
  void* handle = nullptr;
  // A name with a zero byte would load some other library than the one named.
  if (!name.empty() && name.find('\0') == std::string::npos) {
    handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle && name.find('.') == std::string::npos) handle = dlopen((name + ".so").c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  if (!handle) RaiseError("cannot-open", name.c_str());
  auto* lib = GcNew<LibraryRecord>();
  lib->handle = handle;
  lib->name = CopyText(name);
  ClearCell(result)->type = T_LIBRARY;
  result->handle = lib;
  return result;
}

Value* MakeStructValue(Value* result, const Value& spec, const Value& init) {
  if (spec.type != T_BLOCK) RaiseError("invalid-arg", "struct!");
  Value made;
  NewStruct(&made, spec);
  StructRecord* s = StructOf(made);
  if (init.type == T_BLOCK) {
    const Value* cells = CellsAt(init);
    int32_t n = RemainingLength(init);
    for (int i = 0; i < s->count && i < n; ++i) WriteField(s, i, cells[i]);
  } else if (init.type == T_BINARY && RemainingLength(init) == s->size) {
    std::memcpy(s->data, TextAt(init), size_t(s->size));
  }
  *result = made;
  return result;
}

void WriteStruct(Series* out, const Value& v) {
  CheckStack();
  const StructRecord* s = StructOf(v);
  GcVector<const StructRecord*>& open = OpenStructs();
  for (const StructRecord* o : open)
    if (o == s) {
      AppendText(out, "make struct! [...]");
      return;
    }
  open.push_back(s);
  struct Pop {
    GcVector<const StructRecord*>& open;
    ~Pop() { open.pop_back(); }
  } pop{open};
  AppendText(out, "make struct! [");
  for (int i = 0; i < s->count; ++i) {
    if (i) AppendByte(out, ' ');
    AppendText(out, SymName(s->fields[i].name));
    AppendText(out, " [");
    AppendText(out, s->fields[i].typeName);
    AppendByte(out, ']');
  }
  AppendText(out, "] [");
  for (int i = 0; i < s->count; ++i) {
    if (i) AppendByte(out, ' ');
    Value field;
    WriteValue(out, *ReadField(&field, s, i), true);
  }
  AppendByte(out, ']');
}

Value* N_free(Value* result, Value* args, int) {
  if (args[0].type == T_LIBRARY) {
    auto* lib = static_cast<LibraryRecord*>(args[0].handle);
    if (lib && lib->handle) {
      dlclose(lib->handle);
      lib->handle = nullptr;
    }
  }
  return MakeNone(result);
}
