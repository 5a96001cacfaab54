// The modal requesters scripts open: the file requester (the parameter-block form and the
// script-facing one) and the alert box.
#pragma once
#include "core/value.h"

// local-request-file: runs the open or save dialog described by the parameter block; on success
// replaces its directory and files entries and returns true. False on cancel, for a block of
// fewer than four values, or when no dialog can be shown.
bool LocalRequestFile(const Value& parms);

struct RequestFileOptions {
  const Value* title;   // a string, or null
  const Value* file;    // a file! or block!, or null
  const Value* filter;  // a string or block!, or null
  bool only;
  bool save;
};
// request-file: a block of the chosen files, the first of them with /only, or none.
Value* RequestFile(Value* out, const RequestFileOptions& options);

// alert: shows the formed message in a modal box and returns when the user closes it.
void Alert(const Value& message);
