// The start-up sequence.
#include "boot/startup.h"

#include <cctype>
#include <cstring>
#include <string>

#include <cstdio>
#include <cstdlib>

#include "boot/boot_scripts.h"
#include "boot/trap.h"
#include "core/calendar.h"
#include "core/errors.h"
#include "core/context.h"
#include "core/series.h"
#include "eval/eval.h"
#include "eval/function.h"
#include "eval/natives.h"
#include "syntax/loader.h"
#include "view/screen.h"

namespace {

void SetGlobal(const char* name, const Value& v) { ContextSet(g_global, Intern(name), v); }

// Each row of kNativeTable becomes a global function value named after the row, wrapping a fresh
// native record for that row. This runs first so that RegisterInfixOperators and ReRegister can
// find the natives by name.
void RegisterNatives() {
  for (int row = 0; row < kNativeCount; ++row) {
    Value v;
    SetGlobal(kNativeTable[row].name, *MakeFunctionValue(&v, NewNativeRecord(row)));
  }
}

// Each operator word gets a copy of its named native's record, marked infix and renamed, so the
// prefix native itself stays unchanged. For example, "+" becomes an infix copy of add. An operator
// whose native is missing, or whose word no longer holds a native, is skipped. "<>" and "!=" both
// copy not-equal?.
void RegisterInfixOperators() {
  static const char* const ops[][2] = {
      {"+", "add"},          {"-", "subtract"},     {"*", "multiply"},          {"/", "divide"},
      {"**", "power"},       {"//", "remainder"},   {"=", "equal?"},            {"<>", "not-equal?"},
      {"<", "lesser?"},      {">", "greater?"},     {"<=", "lesser-or-equal?"}, {">=", "greater-or-equal?"},
      {"and", "and~"},       {"or", "or~"},         {"xor", "xor~"},
      {"!=", "not-equal?"},  {"==", "strict-equal?"}, {"!==", "strict-not-equal?"}, {"=?", "same?"},
  };
  for (const auto& op : ops) {
    Value* native = ContextFind(g_global, Intern(op[1]));
    if (!native || native->type != T_NATIVE) continue;
    FunctionRecord* f = CopyRecord(native->func);
    f->isInfix = true;
    f->name = Intern(op[0]);
    Value v;
    SetGlobal(op[0], *MakeFunctionValue(&v, f));
  }
}

// Several words share one code, so they get equal datatype values: any-block!, series!, hash!,
// list!, map! and typeset! all use block!'s code 10.
void RegisterDatatypes() {
  static const struct {
    const char* name;
    int code;
  } words[] = {
      {"none!", 0},       {"logic!", 2},      {"integer!", 3},     {"decimal!", 4},     {"char!", 5},
      {"tuple!", 6},      {"pair!", 7},       {"string!", 8},      {"binary!", 9},      {"block!", 10},
      {"paren!", 16},     {"word!", 11},      {"set-word!", 12},   {"get-word!", 13},   {"lit-word!", 14},
      {"refinement!", 15}, {"path!", 17},     {"bitset!", 34},     {"any-block!", 10},  {"file!", 18},
      {"url!", 19},       {"email!", 20},     {"issue!", 21},      {"tag!", 22},        {"object!", 23},
      {"function!", 24},  {"native!", 25},    {"datatype!", 27},   {"error!", 28},      {"time!", 29},
      {"date!", 30},      {"money!", 31},     {"image!", 32},      {"series!", 10},     {"number!", 3},
      {"any-type!", 0},   {"unset!", 1},      {"any-function!", 24}, {"event!", 0},     {"port!", 0},
      {"struct!", 40},    {"library!", 38},   {"any-string!", 8},  {"hash!", 10},       {"list!", 10},
      {"map!", 10},       {"symbol!", 11},    {"typeset!", 10},    {"lit-path!", 37},   {"set-path!", 35},
      {"get-path!", 36},  {"action!", 25},    {"routine!", 39},    {"vector!", 33},     {"end!", 0},
      {"op!", 26},        {"date!", 30},
  };
  Value v;
  for (const auto& w : words) SetGlobal(w.name, *MakeDatatype(&v, w.code));
  // Position i of the datatypes block holds the datatype of code i, for every code from 0 through
  // T_STRUCT.
  Value all;
  MakeBlock(&all, 41);
  for (int code = 0; code <= T_STRUCT; ++code) AppendValue(all.series, *MakeDatatype(&v, code));
  SetGlobal("datatypes", all);
}

void RegisterConstants() {
  Value v;
  // crlf is a two-character string, while newline, tab and space are single chars.
  SetGlobal("true", *MakeLogic(&v, true));
  SetGlobal("false", *MakeLogic(&v, false));
  SetGlobal("none", *MakeNone(&v));
  SetGlobal("newline", *MakeChar(&v, '\n'));
  SetGlobal("tab", *MakeChar(&v, '\t'));
  SetGlobal("crlf", *MakeString(&v, "\r\n"));
  SetGlobal("space", *MakeChar(&v, ' '));
}

// The bitset holds 256 bits, one per byte value: the bit for byte c is bit c & 7 of byte c >> 3.
// For example, 'A' (65) sets bit 1 of byte 8. The value is built as a binary and then relabelled
// as a bitset.
void SetCharset(const char* name, const char* chars, size_t n) {
  uint8_t bits[32] = {0};
  for (size_t i = 0; i < n; ++i) {
    uint8_t c = uint8_t(chars[i]);
    bits[c >> 3] |= uint8_t(1 << (c & 7));
  }
  Value v;
  MakeBinary(&v, bits, sizeof bits);
  v.type = T_BITSET;
  SetGlobal(name, v);
}

void RegisterCharsets() {
  const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SetCharset("digit", "0123456789", 10);
  SetCharset("alpha", letters, 52);
  SetCharset("letter", letters, 52);
  // The first 26 letters are the capitals, so upper takes them and lower takes the 26 after them.
  SetCharset("upper", letters, 26);
  SetCharset("lower", letters + 26, 26);
  SetCharset("hex", "0123456789ABCDEFabcdef", 22);
  SetCharset("whitespace", " \t\r\n", 4);
  std::string punct;
  // punct is every printable ASCII character from '!' to '~' that is neither a letter nor a digit.
  for (int c = '!'; c <= '~'; ++c)
    if (!std::isalnum(c)) punct += char(c);
  SetCharset("punct", punct.data(), punct.size());
  SetCharset("crlf-chars", "\r\n", 2);
}

// Gives the first value the scanner makes of the text, so literals such as files, tuples and dates
// come out as the loader writes them. Callers pass text that loads to at least one value, because
// cells[0] is read without a check.
Value* FirstValueOf(Value* out, const char* text) {
  Value block;
  LoadText(&block, text);
  *out = block.series->cells[0];
  return out;
}

void Field(Context* ctx, const char* name, const Value& v) { ContextSet(ctx, Intern(name), v); }

Context* NewObjectContext() { return NewContext(g_global); }

// Builds a first system object so the boot spec can already refer to it. CompleteSystem later
// overwrites version, product and options. It reads standard only if standard has by then become
// an object.
void BuildFirstSystem() {
  Context* sys = NewObjectContext();
  Value v;
  Field(sys, "version", *MakeTuple(&v, 2, 7, 8, 255));
  Field(sys, "product", *MakeWord(&v, T_WORD, "core"));
  Field(sys, "platform", *MakeTuple(&v, 0, 3, 1, 255));
  Field(sys, "options", *MakeNone(&v));
  Field(sys, "standard", *MakeNone(&v));
  SetGlobal("system", *MakeObject(&v, sys));
}

}  // namespace

// Fills the fields of system that native code owns (after the boot spec).
void CompleteSystem() {
  // If the word system no longer holds an object, nothing is filled.
  Value* system = ContextFind(g_global, Intern("system"));
  if (!system || system->type != T_OBJECT) return;
  Context* sys = system->object;
  Value v;
  Field(sys, "words", *MakeObject(&v, g_global));

  Context* script = NewObjectContext();
  Field(script, "path", *FirstValueOf(&v, "%./"));
  Field(script, "args", *MakeBlock(&v));
  Field(script, "title", *MakeString(&v, "Untitled"));
  // script/header is the script field of system/standard when that exists, and none otherwise.
  Value* standard = ContextFind(sys, Intern("standard"));
  Value* header = standard && standard->type == T_OBJECT ? ContextFind(standard->object, Intern("script")) : nullptr;
  Field(script, "header", header ? *header : *MakeNone(&v));
  Field(script, "parent", *MakeNone(&v));
  Field(sys, "script", *MakeObject(&v, script));

  Context* options = NewObjectContext();
  Field(options, "boot", *MakeNone(&v));
  Field(options, "home", *MakeString(&v, "./"));
  Field(options, "args", *MakeBlock(&v));
  Field(options, "script", *MakeNone(&v));
  Field(options, "quiet", *MakeLogic(&v, false));
  Field(sys, "options", *MakeObject(&v, options));

  // These replace the four-part version tuple and the core product set by BuildFirstSystem, using
  // the loader's own reading of each literal.
  Field(sys, "version", *FirstValueOf(&v, "2.7.8.3.1"));
  Field(sys, "core", *FirstValueOf(&v, "2.7.8"));
  Field(sys, "build", *FirstValueOf(&v, "1-Jan-2011/16:39:07-8:00"));
  Field(sys, "product", *MakeWord(&v, T_WORD, "View"));
}

namespace {

// Puts the native of the table row with that exact name back over whatever the word holds now.
void ReRegister(const char* name) {
  // A negative row means no native has that name, and the word is left as it is.
  int row = FindNativeRow(name);
  if (row < 0) return;
  Value v;
  SetGlobal(name, *MakeFunctionValue(&v, NewNativeRecord(row)));
}

// Loads a boot script (its header dropped) and evaluates it in the global context.
Value* RunBootScript(Value* result, const char* name) {
  Value block;
  // A boot script that is not embedded loads as empty text, so evaluating it does nothing.
  const char* text = BootScriptText(name);
  LoadText(&block, text ? text : "");
  return EvalBlock(result, block, 0, g_global);
}

Value* SystemField(const char* name) {
  Value* system = ContextFind(g_global, Intern("system"));
  if (!system || system->type != T_OBJECT) return nullptr;
  return ContextFind(system->object, Intern(name));
}

void CopyStandardFields() {
  Value* standard = SystemField("standard");
  if (!standard || standard->type != T_OBJECT) return;
  // Only fields present in system/standard are copied; a global whose field is absent keeps its
  // value.
  for (const char* name : {"face", "feel", "error", "port", "para", "font", "sound"})
    if (Value* v = ContextFind(standard->object, Intern(name))) SetGlobal(name, *v);
}

// Runs after CopyStandardFields, so its face and feel replace both the globals copied from
// system/standard and the two fields in system/standard itself. The face fields are appended in
// the order listed, into a context made for 32 entries.
void BuildDefaultFaceAndFeel() {
  Value none, v;
  MakeNone(&none);
  Context* feel = NewObjectContext();
  for (const char* name : {"detect", "over", "engage", "redo"}) Field(feel, name, none);
  Value feelObject;
  MakeObject(&feelObject, feel);

  Context* face = NewContext(g_global, 32);
  auto add = [&](const char* name, const Value& value) { ContextAppend(face, Intern(name), value); };
  add("pane", *MakeBlock(&v));
  add("feel", feelObject);
  add("offset", *MakePair(&v, 0, 0));
  add("size", *MakePair(&v, 100, 100));
  add("text", *MakeString(&v, ""));
  add("color", *MakeTuple(&v, 0, 0, 0, 255));
  for (const char* name : {"image", "draw", "effect", "font", "para", "edge", "data", "rate"}) add(name, none);
  for (const char* name : {"actors", "options", "flags", "state"}) add(name, *MakeBlock(&v));
  for (const char* name : {"edge", "parent", "action", "alt-action"}) add(name, none);
  Value faceObject;
  MakeObject(&faceObject, face);

  SetGlobal("face", faceObject);
  SetGlobal("feel", feelObject);
  Value* standard = SystemField("standard");
  if (standard && standard->type == T_OBJECT) {
    ContextSet(standard->object, Intern("face"), faceObject);
    ContextSet(standard->object, Intern("feel"), feelObject);
  }
}

// Screen size of the View screen face: the display's, or 1024x768 without a usable one.
void InitScreenSize() {
  Value* view = SystemField("view");
  if (!view || view->type != T_OBJECT) return;
  Value* screen = ContextFind(view->object, Intern("screen-face"));
  if (!screen || screen->type != T_OBJECT) return;
  int width = 0, height = 0;
  QueryScreenSize(&width, &height);
  Value size;
  // Each side is replaced on its own. For example, a reported 1920x200 becomes 1920x768, and
  // 300x900 becomes 1024x900.
  ContextSet(screen->object, Intern("size"), *MakePair(&size, width < 320 ? 1024 : width, height < 240 ? 768 : height));
}

}  // namespace

bool RunModule(const char* name, const Value& block) {
  Value result;
  int32_t stopped = 0;
  // stopped receives the position of the top-level expression that was running, for
  // PrintErrorWhere.
  bool ok = EvalTrapped(&result, block, &stopped);
  if (!ok) {
    const ErrorInfo& e = LastError();
    std::fflush(stdout);
    std::fprintf(stderr, "** module %s stopped: %s %s %s\n", name, e.id.c_str(), e.arg1.c_str(), e.arg2.c_str());
    PrintErrorWhere(block, stopped);
  }
  // EvalTrapped stops at any pending exit, so a break, return or exit left by the module would
  // otherwise stop later evaluation.
  g_exitState = EXIT_NONE;
  return ok;
}

// The order matters. Natives must exist before operators copy them, and the first system must
// exist before the boot spec. CompleteSystem and the standard fields depend on what the spec set
// up, and the boot scripts run in that prepared world.
void StartUp() {
  // The global context has no parent and starts with room for 2048 words.
  g_global = NewContext(nullptr, 2048);
  g_current = g_global;
  RegisterNatives();
  RegisterInfixOperators();
  RegisterDatatypes();
  RegisterConstants();
  RegisterCharsets();
  BuildFirstSystem();

  // The functions the boot scripts define at the top level are helpers: a block handed to them
  // is evaluated among the caller's words.
  g_makingHelpers = true;
  Value spec;
  RunBootScript(&spec, "boot-spec");
  // Without a block from the boot spec, start-up ends here with only natives, operators,
  // datatypes, constants, charsets and the first system object.
  if (spec.type != T_BLOCK) {
    g_makingHelpers = false;
    return;
  }
  // Only the first four parts of the spec are evaluated, and parts that are not blocks are
  // skipped.
  for (int32_t i = 0; i < 4 && i < spec.series->length; ++i) {
    Value part = spec.series->cells[i];
    Value ignored;
    if (part.type == T_BLOCK) EvalBlock(&ignored, part, 0, g_global);
  }
  // These put the natives back over any definitions the spec gave the same words.
  for (const char* name : {"forall", "forskip", "round"}) ReRegister(name);
  CompleteSystem();
  CopyStandardFields();
  BuildDefaultFaceAndFeel();
  for (const char* name : {"mezzanine", "protocols", "graphics", "draw", "view"}) {
    Value ignored;
    RunBootScript(&ignored, name);
  }
  // When Q2_SKIP_VIEW is set to any value, even an empty one, the desktop and the three
  // re-registrations after it are skipped.
  if (!std::getenv("Q2_SKIP_VIEW")) {
    Value desktop;
    const char* text = BootScriptText("desktop");
    LoadText(&desktop, text ? text : "");
    // Run as a module, so an error stops only the desktop and is reported, and start-up goes on.
    if (desktop.type == T_BLOCK) RunModule("View Desktop", desktop);
    for (const char* name : {"alert", "unview", "request-file"}) ReRegister(name);
  }
  g_makingHelpers = false;
  InitScreenSize();
  // Done after every boot script, so these natives win over what the scripts defined under the
  // same names.
  for (const char* name : {"round", "forall", "forskip", "exists?", "rename", "delete", "with", "size?", "dir?",
                           "make-dir", "clean-path", "split-path", "dirize", "suffix?", "apply"})
    ReRegister(name);
  // An empty or unset variable runs nothing. Otherwise the file is loaded and run as a module
  // named by its path.
  const char* extra = std::getenv("Q2_EXTRA_MODULE");
  if (extra && *extra) {
    Value module;
    LoadFile(&module, extra);
    if (module.type == T_BLOCK) RunModule(extra, module);
  }
}
