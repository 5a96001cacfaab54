// Files and directories: host paths of file! values, read, write and save on files, directory
// listings, the file-system queries and changes (exists?, size?, dir?, make-dir, rename, delete,
// change-dir), the path helpers (clean-path, split-path, dirize, suffix?) and the local-form
// converters.
// Ports, port specs and urls are handed to the port layer through g_portIo.
#include "natives/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/context.h"
#include "core/errors.h"
#include "core/series.h"
#include "eval/natives.h"
#include "graphics/image.h"
#include "natives/io_hooks.h"
#include "syntax/mold.h"

bool IsPortObject(const Value& v);  // types.cpp

PortIoHooks g_portIo = {nullptr, nullptr, nullptr};
bool (*g_ftpDirQuery)(const Value& url) = nullptr;

namespace {

// A write past the process's file-size limit would end the process by SIGXFSZ; ignored, the write
// fails like any other and is reported (write gives none, save and file ports raise).
const bool g_fileSizeSignalIgnored = [] {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  return ::sigaction(SIGXFSZ, &ignore, nullptr) == 0;
}();

// Argument slots of read and write (their rows in the native table).
enum ReadSlot { kReadBinary = 1, kReadLines = 5, kReadPart = 6, kReadSize = 7 };
enum WriteSlot { kWriteAppend = 5, kWriteLines = 7, kWritePart = 8, kWriteSize = 9 };
// save: where value /header header-data /bmp /png /all
enum SaveSlot { kSavePng = 5 };

bool IsFileOrString(const Value& v) { return v.type == T_FILE || v.type == T_STRING; }

std::string TextOf(const Value& v) { return std::string(TextView(v)); }

// Closes a stdio stream however the native leaves (an error may unwind through it).
struct FileCloser {
  std::FILE* f;
  ~FileCloser() {
    if (f) std::fclose(f);
  }
};

bool Stat(const std::string& path, struct stat* st) { return UsableHostPath(path) && ::stat(path.c_str(), st) == 0; }

// An integer from a /part size: integers as they are, decimals cut toward zero; -1 (no limit)
// for anything else.
int64_t PartSize(const Value& v) {
  if (v.type == T_INTEGER) return v.integer;
  if (v.type == T_DECIMAL && v.decimal == v.decimal) {
    if (v.decimal >= 9.2e18) return INT64_MAX;
    if (v.decimal <= -9.2e18) return INT64_MIN;
    return int64_t(v.decimal);
  }
  return -1;
}

// Reads a file's bytes into a new series: everything up to the end of the file, or at most
// `limit` bytes when limit is not negative. A file that shrinks or fails midway gives what was
// read; a file that grows is read as far as it goes. Null when the file cannot be opened.
Series* ReadFileBytes(const std::string& path, SeriesKind kind, int64_t limit) {
  if (!UsableHostPath(path)) return nullptr;
  std::FILE* f = std::fopen(path.c_str(), "rbe");
  if (!f) return nullptr;
  FileCloser closer{f};
  struct stat st;
  int64_t hint = (::fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode)) ? int64_t(st.st_size) : 0;
  if (limit >= 0 && hint > limit) hint = limit;
  Series* s = NewSeries(kind, hint > 0 && hint < kMaxSeriesLength ? hint : 64);
  for (;;) {
    int64_t want = s->capacity - s->length;
    if (want == 0) {
      EnsureCapacity(s, int64_t(s->length) + 1);  // raises out-of-memory past the series bound
      want = s->capacity - s->length;
    }
    if (limit >= 0 && want > limit - s->length) want = limit - s->length;
    if (want <= 0) break;
    size_t got = std::fread(s->bytes + s->length, 1, size_t(want), f);
    s->length += int32_t(got);
    if (got < size_t(want)) break;  // end of file or a read error: keep what arrived
  }
  s->bytes[s->length] = 0;
  return s;
}

// read/lines: one string per line feed; a carriage return before the line feed is dropped, and
// a final line feed does not start an empty last line.
Value* SplitLines(Value* out, const Series* data) {
  MakeBlock(out);
  const char* text = data->text;
  int32_t start = 0;
  for (int32_t i = 0; i < data->length; ++i) {
    if (text[i] != '\n') continue;
    int32_t end = i;
    if (end > start && text[end - 1] == '\r') --end;
    Value line;
    AppendValue(out->series, *MakeStringOfType(&line, T_STRING, text + start, size_t(end - start)));
    start = i + 1;
  }
  if (start < data->length) {
    Value line;
    AppendValue(out->series, *MakeStringOfType(&line, T_STRING, text + start, size_t(data->length - start)));
  }
  return out;
}

std::string LastSegment(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Writes all bytes; false when the host refused some of them.
bool PutBytes(std::FILE* f, const void* data, size_t n) { return n == 0 || std::fwrite(data, 1, n, f) == n; }

bool PutSeries(std::FILE* f, const Value& text) { return PutBytes(f, text.series->text, size_t(text.series->length)); }

// The directory part and the name of a path text, as split-path gives them.
Value* SplitPathText(Value* out, std::string_view text) {
  MakeBlock(out, 2);
  Value dir, name;
  size_t slash = text.find_last_of('/');
  if (slash == std::string_view::npos) {
    MakeStringOfType(&dir, T_FILE, "./", 2);
    MakeStringOfType(&name, T_FILE, text.data(), text.size());
  } else {
    MakeStringOfType(&dir, T_FILE, text.data(), slash + 1);
    MakeStringOfType(&name, T_FILE, text.data() + slash + 1, text.size() - slash - 1);
  }
  AppendValue(out->series, dir);
  AppendValue(out->series, name);
  return out;
}

// clean-path of an absolute text: "." segments dropped, ".." removing the segment before it.
std::string CleanSegments(std::string_view text) {
  std::vector<std::string_view> kept;
  size_t at = 0;
  while (at <= text.size()) {
    size_t slash = text.find('/', at);
    if (slash == std::string_view::npos) slash = text.size();
    std::string_view seg = text.substr(at, slash - at);
    at = slash + 1;
    if (seg.empty() || seg == ".") continue;
    if (seg == "..") {
      if (!kept.empty()) kept.pop_back();
      continue;
    }
    kept.push_back(seg);
  }
  std::string out;
  for (std::string_view seg : kept) {
    out += '/';
    out += seg;
  }
  return out.empty() ? "/" : out;
}

// ---- save's writing ----

// Writes all bytes to a descriptor; false, with errno set, when the host took fewer.
bool WriteAll(int fd, const char* data, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, data, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      if (w == 0) errno = EIO;
      return false;
    }
    data += w;
    n -= size_t(w);
  }
  return true;
}

// Writes the bytes to an open descriptor and closes it; 0, or the errno of the first step that
// failed. Local file systems refuse a write they have no room for at once and network ones say so
// at the close; no fsync, which would cost every save milliseconds of waiting for the disk.
int FillAndClose(int fd, std::string_view bytes) {
  int error = WriteAll(fd, bytes.data(), bytes.size()) ? 0 : errno;
  if (::close(fd) != 0 && !error && errno != EINTR) error = errno;
  return error;
}

// Creates a file of a new name beside path (in its directory); its descriptor, or -1.
int CreateBeside(const std::string& path, std::string* temp) {
  static unsigned serial = 0;
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temp = dir + "." + name + ".saving-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
    int fd = ::open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Replaces a file by a new one holding the bytes, made beside it and renamed over it only once
// every byte is written, so the old content stays whole when the new one cannot be written.
// The new file gets the old one's permissions and owner. -1 when this cannot be done here (no
// right to make files in the directory, or to keep the owner): the caller writes in place.
int ReplaceFile(const std::string& path, const struct stat* old, std::string_view bytes) {
  std::string temp;
  int fd = CreateBeside(path, &temp);
  // A full disk is no reason to give up the old content by rewriting it in place.
  if (fd < 0) return errno == ENOSPC || errno == EDQUOT ? errno : -1;
  if (old) {
    bool kept = ::fchmod(fd, old->st_mode & 0777) == 0 && (::fchown(fd, old->st_uid, old->st_gid) == 0 ||
                                                           (old->st_uid == ::geteuid() && old->st_gid == ::getegid()));
    if (!kept) {
      ::close(fd);
      ::unlink(temp.c_str());
      return -1;
    }
  }
  int error = FillAndClose(fd, bytes);
  if (!error && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
  if (error) ::unlink(temp.c_str());
  return error;
}

}  // namespace

// ---- host paths ----

std::string ScriptBaseDir() {
  static const Sym kSystem = Intern("system"), kScript = Intern("script"), kPath = Intern("path");
  const Value* system = g_global ? ContextFind(g_global, kSystem) : nullptr;
  if (!system || system->type != T_OBJECT || !system->object) return "./";
  const Value* script = ContextFind(system->object, kScript);
  if (!script || script->type != T_OBJECT || !script->object) return "./";
  const Value* path = ContextFind(script->object, kPath);
  if (!path || path->type != T_FILE) return "./";
  return TextOf(*path);
}

// change-dir's half of the base directory: system/script/path, when there is a script object.
void SetScriptBaseDir(const Value& dir) {
  static const Sym kSystem = Intern("system"), kScript = Intern("script"), kPath = Intern("path");
  const Value* system = g_global ? ContextFind(g_global, kSystem) : nullptr;
  if (!system || system->type != T_OBJECT || !system->object) return;
  const Value* script = ContextFind(system->object, kScript);
  if (script && script->type == T_OBJECT && script->object) ContextSet(script->object, kPath, dir);
}

std::string LocalPathOfText(const std::string& text) {
  // Host paths are POSIX paths: only a leading / makes one absolute (no drive letters here).
  if (!text.empty() && text[0] == '/') return text;
  if (text.empty() || text == "." || text == "./") return ScriptBaseDir();
  return ScriptBaseDir() + text;
}

std::string LocalPath(const Value& v) { return LocalPathOfText(IsFileOrString(v) ? TextOf(v) : std::string()); }

std::string AbsoluteHostPath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char* cwd = ::getcwd(nullptr, 0);
  if (!cwd) return std::string();
  std::string full = cwd;
  std::free(cwd);
  std::string_view rest = path;
  while (rest.starts_with("./")) rest.remove_prefix(2);
  if (rest == ".") rest = {};
  if (full.back() != '/') full += '/';
  return full.append(rest);
}

bool UsableHostPath(const std::string& path) { return path.find('\0') == std::string::npos; }

std::string FullHostPath(const std::string& path) {
  char* full = UsableHostPath(path) ? ::realpath(path.c_str(), nullptr) : nullptr;
  if (!full) return path;
  std::string text(full);
  std::free(full);
  return text;
}

bool ListDirectory(Value* out, const std::string& path) {
  if (!UsableHostPath(path)) return false;
  DIR* dir = ::opendir(path.c_str());
  if (!dir) return false;
  MakeBlock(out);
  while (struct dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    bool isDir = ::stat((path + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    if (isDir) name += '/';
    Value file;
    AppendValue(out->series, *MakeStringOfType(&file, T_FILE, name.data(), name.size()));
  }
  ::closedir(dir);
  return true;
}

bool ReadDirectoryTarget(Value* out, const std::string& path) {
  struct stat st;
  if (!Stat(path, &st) || !S_ISDIR(st.st_mode)) return false;
  std::string last = LastSegment(path);
  bool listing = path.back() == '/' || path.back() == '\\' || last == "." || last == "..";
  if (!listing) RaiseError("cannot-open", FullHostPath(path).c_str());
  if (!ListDirectory(out, path)) MakeNone(out);
  return true;
}

int WriteFileWhole(const std::string& name, std::string_view bytes) {
  if (!UsableHostPath(name)) return EINVAL;
  std::string path = name;
  if (char* real = ::realpath(name.c_str(), nullptr)) {
    path = real;
    std::free(real);
  }
  struct stat st, link;
  bool exists = ::stat(path.c_str(), &st) == 0;
  bool replaceable = exists ? S_ISREG(st.st_mode) && st.st_nlink == 1 : ::lstat(path.c_str(), &link) != 0;
  int error = replaceable ? ReplaceFile(path, exists ? &st : nullptr, bytes) : -1;
  if (error < 0) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    error = fd < 0 ? errno : FillAndClose(fd, bytes);
  }
  return error;
}

bool IsPortTarget(const Value& v) {
  return IsPortObject(v) || v.type == T_BLOCK || v.type == T_OBJECT || v.type == T_URL;
}

// ---- read, write, save, query ----

Value* N_read(Value* result, Value* args, int count) {
  const Value& source = args[0];
  if (IsPortTarget(source)) return g_portIo.read ? g_portIo.read(result, args, count) : MakeNone(result);
  std::string path = LocalPath(source);
  if (ReadDirectoryTarget(result, path)) return result;
  int64_t limit = RefUsed(args, count, kReadPart) ? PartSize(args[kReadSize]) : -1;
  bool binary = RefUsed(args, count, kReadBinary);
  Series* data = ReadFileBytes(path, binary ? SK_BYTES : SK_TEXT, limit);
  if (!data) return MakeNone(result);
  if (binary) return MakeSeriesValue(result, T_BINARY, data);
  if (RefUsed(args, count, kReadLines)) return SplitLines(result, data);
  return MakeSeriesValue(result, T_STRING, data);
}

Value* N_write(Value* result, Value* args, int count) {
  const Value& dest = args[0];
  const Value& value = args[1];
  if (IsPortTarget(dest)) return g_portIo.write ? g_portIo.write(result, args, count) : MakeNone(result);
  std::string path = LocalPath(dest);
  if (!UsableHostPath(path)) return MakeNone(result);
  std::FILE* f = std::fopen(path.c_str(), RefUsed(args, count, kWriteAppend) ? "abe" : "wbe");
  if (!f) return MakeNone(result);
  FileCloser closer{f};
  bool ok = true;
  Value text;
  if (RefUsed(args, count, kWriteLines)) {
    if (value.type == T_BLOCK) {
      for (int32_t i = 0, n = RemainingLength(value); i < n && ok; ++i) {
        ok = PutSeries(f, *Form(&text, CellsAt(value)[i])) && PutBytes(f, "\n", 1);
      }
    } else {
      ok = PutSeries(f, *Form(&text, value)) && PutBytes(f, "\n", 1);
    }
  } else if (value.type == T_STRING || value.type == T_BINARY) {
    // A string is written from its position, a binary from the head of its series.
    const char* bytes = value.type == T_STRING ? TextAt(value) : value.series->text;
    int64_t n = value.type == T_STRING ? RemainingLength(value) : value.series->length;
    if (RefUsed(args, count, kWritePart)) {
      int64_t part = PartSize(args[kWriteSize]);
      if (part < 0) part = 0;
      if (part < n) n = part;
    }
    ok = PutBytes(f, bytes, size_t(n));
  } else {
    ok = PutSeries(f, *Mold(&text, value));
  }
  closer.f = nullptr;
  ok = (std::fclose(f) == 0) && ok;
  // Bytes the host did not take are reported like a file that cannot be opened.
  if (!ok) return MakeNone(result);
  *result = dest;
  return result;
}

Value* N_save(Value* result, Value* args, int count) {
  const Value& where = args[0];
  const Value& value = args[1];
  *result = where;
  // The path is used as written: relative to the working directory, not to the script.
  if (!IsAnyString(where.type)) return result;
  std::string path = TextOf(where);
  // Whatever did not reach the file is reported: a save never looks done when it is not.
  int error = 0;
  const ImageBuffer* image = PixelsOf(value);
  if (image && (RefUsed(args, count, kSavePng) || HasPngSuffix(path))) {
    if (!SaveImagePng(path.c_str(), *image, &error)) RaiseError("cannot-open", path.c_str(), std::strerror(error));
    return result;
  }
  std::string bytes;
  Value text;
  if (value.type == T_STRING) {
    bytes.assign(TextAt(value), size_t(RemainingLength(value)));
  } else if (value.type == T_BLOCK) {
    for (int32_t i = 0, n = RemainingLength(value); i < n; ++i) {
      if (i > 0) bytes += ' ';
      Mold(&text, CellsAt(value)[i]);
      bytes.append(text.series->text, size_t(text.series->length));
    }
  } else {
    Mold(&text, value);
    bytes.assign(text.series->text, size_t(text.series->length));
  }
  error = WriteFileWhole(path, bytes);
  if (error) RaiseError("cannot-open", path.c_str(), std::strerror(error));
  return result;
}

Value* N_query(Value* result, Value* args, int count) {
  if (IsPortObject(args[0]) && g_portIo.query) return g_portIo.query(result, args, count);
  return MakeNone(result);
}

// ---- file-system queries and changes ----

Value* N_exists_q(Value* result, Value* args, int) {
  struct stat st;
  return MakeLogic(result, Stat(LocalPath(args[0]), &st));
}

Value* N_size_q(Value* result, Value* args, int) {
  struct stat st;
  if (!Stat(LocalPath(args[0]), &st)) return MakeNone(result);
  return MakeInteger(result, int64_t(st.st_size));
}

Value* N_dir_q(Value* result, Value* args, int) {
  const Value& target = args[0];
  if (target.type == T_URL) {
    bool ftp = RemainingLength(target) >= 6 && strncasecmp(TextAt(target), "ftp://", 6) == 0;
    return MakeLogic(result, ftp && g_ftpDirQuery && g_ftpDirQuery(target));
  }
  struct stat st;
  return MakeLogic(result, Stat(LocalPath(target), &st) && S_ISDIR(st.st_mode));
}

Value* N_make_dir(Value* result, Value* args, int count) {
  const Value& target = args[0];
  *result = target;
  if (!IsFileOrString(target)) return result;
  std::string path = LocalPath(target);
  if (!UsableHostPath(path)) return result;
  if (RefUsed(args, count, 1)) {
    // Every ancestor first; the ones that exist already fail quietly.
    for (size_t i = 1; i < path.size(); ++i) {
      if (path[i] == '/') ::mkdir(path.substr(0, i).c_str(), 0777);
    }
  }
  ::mkdir(path.c_str(), 0777);
  return result;
}

// The process moves into the directory and the base directory follows, so relative names, save,
// started programs and the host all see the same current directory, which always ends in "/".
Value* N_change_dir(Value* result, Value* args, int) {
  std::string path = LocalPath(args[0]);
  std::string full = UsableHostPath(path) ? AbsoluteHostPath(path) : std::string();
  if (full.empty()) RaiseError("cannot-open", path.c_str());
  // ".." drops the name before it, as in clean-path, so the directory entered is the one named
  // by what-dir afterwards, also where a symbolic link led into the one left.
  std::string dir = CleanSegments(full);
  if (::chdir(dir.c_str()) != 0) {
    int error = errno;
    RaiseError("cannot-open", dir.c_str(), std::strerror(error));
  }
  if (dir.back() != '/') dir += '/';
  Value base;
  SetScriptBaseDir(*MakeStringOfType(&base, T_FILE, dir.data(), dir.size()));
  return MakeStringOfType(result, T_FILE, dir.data(), dir.size());
}

Value* N_rename(Value* result, Value* args, int) {
  *result = args[0];
  if (args[0].type != T_FILE || args[1].type != T_FILE) return result;
  // Both names are taken from the base directory: a bare new name moves the file there.
  std::string from = LocalPath(args[0]), to = LocalPath(args[1]);
  if (UsableHostPath(from) && UsableHostPath(to)) ::rename(from.c_str(), to.c_str());
  return result;
}

Value* N_delete(Value* result, Value* args, int) {
  *result = args[0];
  if (args[0].type != T_FILE) return result;
  // A file is unlinked; a directory, however it is spelled, is removed only when it is empty, so
  // a directory and what it holds never go by accident: that one is refused with an error.
  std::string path = LocalPath(args[0]);
  if (!UsableHostPath(path)) return result;
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    if (::rmdir(path.c_str()) != 0 && (errno == ENOTEMPTY || errno == EEXIST))
      RaiseError("cannot-open", FullHostPath(path).c_str(), "directory not empty");
  } else {
    ::unlink(path.c_str());
  }
  return result;
}

// ---- path helpers ----

Value* N_clean_path(Value* result, Value* args, int) {
  const Value& target = args[0];
  if (!IsFileOrString(target)) {
    *result = target;
    return result;
  }
  std::string text = TextOf(target);
  if (text.empty() || text[0] != '/') {
    // A relative name names what the file natives would open: a file of the current directory.
    text = AbsoluteHostPath(LocalPathOfText(text));
    if (text.empty()) {
      *result = target;
      return result;
    }
  }
  std::string clean = CleanSegments(text);
  return MakeStringOfType(result, T_FILE, clean.data(), clean.size());
}

Value* N_split_path(Value* result, Value* args, int) {
  const Value& target = args[0];
  if (!IsFileOrString(target)) return MakeBlock(result, 0);
  return SplitPathText(result, TextView(target));
}

Value* N_dirize(Value* result, Value* args, int) {
  const Value& target = args[0];
  if (target.type != T_FILE && target.type != T_URL && target.type != T_STRING) {
    *result = target;
    return result;
  }
  std::string text = TextOf(target);
  if (text.empty() || text.back() != '/') text += '/';
  return MakeStringOfType(result, target.type, text.data(), text.size());
}

Value* N_suffix_q(Value* result, Value* args, int) {
  const Value& target = args[0];
  if (target.type != T_FILE && target.type != T_URL && target.type != T_STRING) return MakeNone(result);
  std::string_view text = TextView(target);
  for (size_t i = text.size(); i-- > 0;) {
    if (text[i] == '/') break;
    if (text[i] == '.') return MakeStringOfType(result, T_FILE, text.data() + i, text.size() - i);
  }
  return MakeNone(result);
}

// Host paths are already the language's paths: both converters copy the text as it is.
Value* N_to_local_file(Value* result, Value* args, int) {
  const Value& path = args[0];
  if (!IsFileOrString(path)) {
    *result = path;
    return result;
  }
  return MakeStringOfType(result, T_STRING, TextAt(path), size_t(RemainingLength(path)));
}

Value* N_to_quirb_file(Value* result, Value* args, int) {
  const Value& path = args[0];
  if (!IsFileOrString(path)) {
    *result = path;
    return result;
  }
  return MakeStringOfType(result, T_FILE, TextAt(path), size_t(RemainingLength(path)));
}
