// Requesters and alerts: the parameter block of the file requester read into a dialog
// description, the chosen files written back into it, the script-facing request-file, and the
// alert box, during which window timers are held back.
#include "view/requesters.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/series.h"
#include "syntax/mold.h"
#include "view/host_gtk.h"
#include "view/view.h"

namespace {

// Keeps at most max bytes and can cut a UTF-8 sequence in half.
std::string Cut(std::string s, size_t max) {
  if (s.size() > max) s.resize(max);
  return s;
}

Value FileValue(const std::string& text) {
  Value v;
  MakeStringOfType(&v, T_FILE, text.data(), text.size());
  return v;
}

// The directory of a full path: the text before its last slash ("/" for a file at the root,
// "./" for a bare name).
std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "./";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The text after the last slash, or the whole path when it has no slash.
std::string BaseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The parameter block holds at least four cells: title, a cell not read here, directory, and a
// block whose first entry is the initial file. Optional cells follow: names and patterns blocks,
// the only flag and the save flag. A false result means the block was malformed, the host could
// not start, or the dialog returned nothing. The chosen directory and files are written back into
// cells 2 and 3.
bool LocalRequestFile(const Value& parms) {
  if (parms.type != T_BLOCK) return false;
  int32_t n = RemainingLength(parms);
  if (n < 4) return false;
  const Value* cells = CellsAt(parms);
  FileDialogSpec spec;
  // A title that is not a string of any kind gives the default prompt.
  spec.title = IsAnyString(cells[0].type) ? Cut(ValueText(cells[0]), 255) : "Select a File:";
  spec.directory = Cut(ValueText(cells[2]), 259);
  if (cells[3].type == T_BLOCK && RemainingLength(cells[3]) > 0)
    spec.file = Cut(ValueText(CellsAt(cells[3])[0]), 16639);
  if (n >= 6 && cells[4].type == T_BLOCK && cells[5].type == T_BLOCK) {
    int32_t k = std::min(RemainingLength(cells[4]), RemainingLength(cells[5]));
    size_t total = 0;
    // Names and patterns are paired up to the shorter block. The running length is checked before
    // each pair, so the pair that crosses 3839 is still added.
    for (int32_t i = 0; i < k && total <= 3839; ++i) {
      std::string name = Cut(MoldText(CellsAt(cells[4])[i], false), 127);
      std::string pattern = Cut(MoldText(CellsAt(cells[5])[i], false), 255);
      spec.filterNames.push_back(name + " (" + pattern + ")");
      spec.filterPatterns.push_back(pattern);
      total += name.size() + pattern.size() + 4 + pattern.size() + 1;
    }
  }
  if (spec.filterNames.empty()) {
    spec.filterNames.push_back("All Files (*.*)");
    spec.filterPatterns.push_back("*.*");
  }
  // An only flag that is true turns off multiple selection. A missing flag allows it.
  spec.multiple = !(n >= 7 && IsTruthy(cells[6]));
  spec.save = n >= 8 && IsTruthy(cells[7]);
  if (!HostInit(nullptr)) return false;
  std::vector<std::string> chosen;
  if (!HostFileDialog(spec, &chosen)) return false;

  std::string directory;
  Value files;
  MakeBlock(&files, int32_t(chosen.size()));
  // With several files, each is rebuilt from the first file's directory plus its base name. A lone
  // file is kept whole.
  if (chosen.size() > 1) {
    directory = DirectoryOf(chosen[0]);
    const char* sep = !directory.empty() && directory.back() == '/' ? "" : "/";
    for (const std::string& path : chosen)
      AppendValue(files.series, FileValue(Cut(directory + sep + BaseName(path), 519)));
  } else {
    directory = DirectoryOf(chosen[0]);
    AppendValue(files.series, FileValue(chosen[0]));
  }
  // Script code may have run while the dialog was up: write back only where there is room.
  if (parms.series->length - ClampedIndex(parms) < 4) return true;
  Value* out = parms.series->cells + ClampedIndex(parms);
  out[2] = FileValue(directory);
  out[3] = files;
  NoteEdit(parms.series);
  return true;
}

// Builds the eight-cell block that LocalRequestFile reads, using the fixed caption Select and the
// current directory. A file block given in the options is placed as the initial-files cell. Only
// the first entry of a filter block is used, named All Files.
Value* RequestFile(Value* out, const RequestFileOptions& options) {
  Value parms, v;
  MakeBlock(&parms, 8);
  Series* s = parms.series;
  if (options.title && options.title->type == T_STRING)
    AppendValue(s, *options.title);
  else
    AppendValue(s, *MakeString(&v, "Select a File:"));
  AppendValue(s, *MakeString(&v, "Select"));
  AppendValue(s, FileValue("."));
  Value files;
  if (options.file && options.file->type == T_BLOCK) {
    files = *options.file;
  } else {
    MakeBlock(&files, 1);
    if (options.file && options.file->type == T_FILE) AppendValue(files.series, *options.file);
  }
  AppendValue(s, files);
  Value names, patterns;
  MakeBlock(&names, 1);
  AppendValue(names.series, *MakeString(&v, "All Files"));
  MakeBlock(&patterns, 1);
  if (options.filter && options.filter->type == T_STRING) {
    AppendValue(patterns.series, *options.filter);
  } else if (options.filter && options.filter->type == T_BLOCK && RemainingLength(*options.filter) > 0) {
    AppendValue(patterns.series, CellsAt(*options.filter)[0]);
  } else {
    AppendValue(patterns.series, *MakeString(&v, "*.*"));
  }
  AppendValue(s, names);
  AppendValue(s, patterns);
  AppendValue(s, *MakeLogic(&v, options.only));
  AppendValue(s, *MakeLogic(&v, options.save));
  if (!LocalRequestFile(parms)) return MakeNone(out);
  const Value& chosen = s->cells[3];
  // Without only, the whole chosen block is returned. With it, the first file is returned, or none
  // if the block is empty.
  if (!options.only) return &(*out = chosen);
  if (chosen.type == T_BLOCK && RemainingLength(chosen) > 0) return &(*out = CellsAt(chosen)[0]);
  return MakeNone(out);
}

void Alert(const Value& message) {
  RequireDisplay();
  std::string text = MoldText(message, false);
  // The counter is raised only while the alert box is up and restored when it closes, so nested
  // alerts stack.
  ++g_modalDepth;
  HostAlert(text);
  --g_modalDepth;
}
