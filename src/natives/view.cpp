// View natives: the system/view object, showing and closing windows, the event loop, face text
// access, the placeholders that the layout dialect replaces, and the requesters.
#include "view/view.h"

#include "core/context.h"
#include "eval/natives.h"
#include "eval/object.h"
#include "view/host_gtk.h"
#include "view/requesters.h"
#include "view/screen.h"

namespace {

void AddIfMissing(Context* ctx, const char* name, const Value& v) {
  // A name already present keeps its value, so settings a script made before are never
  // overwritten.
  if (!ContextFind(ctx, Intern(name))) ContextAppend(ctx, Intern(name), v);
}

// A screen face for a system/view made here: a copy of the face prototype (or a bare object)
// with an empty pane and the screen's size.
Value MakeScreenFace() {
  Value face, v;
  const Value* proto = ContextFind(g_global, Intern("face"));
  // Copies the global face when it is an object, so the screen face takes its fields; otherwise it
  // starts from an empty context under g_global.
  Context* ctx = proto && proto->type == T_OBJECT ? CloneContext(proto->object, g_global) : NewContext(g_global);
  MakeObject(&face, ctx);
  ContextSet(ctx, Intern("pane"), *MakeBlock(&v));
  int w = 0, h = 0;
  QueryScreenSize(&w, &h);
  // Each dimension falls back on its own below 320 wide or 240 high: 0 by 0 gives 1024x768, 300 by
  // 1080 gives 1024x1080, and 1920 by 1080 is kept.
  ContextSet(ctx, Intern("size"), *MakePair(&v, w < 320 ? 1024 : w, h < 240 ? 768 : h));
  return face;
}

}  // namespace

Value* N_init_view_system(Value* result, Value*, int) {
  Value* system = ContextFind(g_global, Intern("system"));
  // Without a system object nothing is set up; the result is none in every case.
  if (!system || system->type != T_OBJECT) return MakeNone(result);
  Value none, v;
  MakeNone(&none);
  Value* view = ContextFind(system->object, Intern("view"));
  // A fresh view object is built only when system/view is missing or not an object; an existing
  // one is kept whole.
  if (!view || view->type != T_OBJECT) {
    Context* ctx = NewContext(g_global);
    ContextAppend(ctx, Intern("screen-face"), MakeScreenFace());
    for (const char* name : {"focal-face", "caret", "highlight-start", "highlight-end"})
      ContextAppend(ctx, Intern(name), none);
    Context* info = NewContext(g_global);
    for (const char* name : {"start", "num-chars", "offset", "size"}) ContextAppend(info, Intern(name), none);
    ContextAppend(ctx, Intern("line-info"), *MakeObject(&v, info));
    ContextSet(system->object, Intern("view"), *MakeObject(&v, ctx));
    view = ContextFind(system->object, Intern("view"));
  }
  Context* ctx = view->object;
  // These three are ensured on new and existing views alike; screen-size defaults to 1024x768
  // whatever size was queried for the screen face.
  AddIfMissing(ctx, "screen-gob", none);
  AddIfMissing(ctx, "screen-size", *MakePair(&v, 1024, 768));
  AddIfMissing(ctx, "screen-offset", *MakePair(&v, 0, 0));
  return MakeNone(result);
}

Value* N_show(Value* result, Value* args, int) {
  ShowFace(args[0]);
  *result = args[0];
  return result;
}

Value* N_hide(Value* result, Value* args, int) {
  HideFace(args[0]);
  *result = args[0];
  return result;
}

Value* N_unview(Value* result, Value* args, int count) {
  Unview(args, count);
  return MakeNone(result);
}

Value* N_do_events(Value* result, Value*, int) {
  // Returns at once when the host is not ready or no window is open, so calling it with nothing
  // shown does not block.
  if (!HostReady() || !AnyWindowOpen()) return MakeNone(result);
  g_viewRunning = true;
  while (g_viewRunning && AnyWindowOpen()) HostWaitAndHandle();
  return MakeNone(result);
}

Value* N_get_face(Value* result, Value* args, int) {
  const Value* text = FaceField(args[0], "text");
  if (!text) return MakeNone(result);
  *result = *text;
  return result;
}

Value* N_set_face(Value* result, Value* args, int) {
  // Returns the new text, not the face.
  SetFaceField(args[0], "text", args[1]);
  *result = args[1];
  return result;
}

Value* N_stylize(Value* result, Value* args, int) {
  *result = args[0];
  return result;
}

Value* N_view(Value* result, Value*, int) { return MakeNone(result); }

Value* N_layout(Value* result, Value*, int) { return MakeNone(result); }

Value* N_alert(Value* result, Value* args, int) {
  Alert(args[0]);
  return MakeNone(result);
}

Value* N_local_request_file(Value* result, Value* args, int) { return MakeLogic(result, LocalRequestFile(args[0])); }

// request-file /title title-line /file name /filter filt /keep /only /path /save
Value* N_request_file(Value* result, Value* args, int count) {
  RequestFileOptions options{};
  // Each refinement and its argument take consecutive slots: /title is slot 0 with its text in 1,
  // /file 2 and 3, /filter 4 and 5, /only 7 and /save 9.
  if (RefUsed(args, count, 0)) options.title = &args[1];
  if (RefUsed(args, count, 2)) options.file = &args[3];
  if (RefUsed(args, count, 4)) options.filter = &args[5];
  options.only = RefUsed(args, count, 7);
  options.save = RefUsed(args, count, 9);
  return RequestFile(result, options);
}
