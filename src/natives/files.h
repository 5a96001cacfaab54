// File values and host paths: how a file! names a file of the host file system, shared by the
// file natives, load and do.
#pragma once
#include <string>
#include <string_view>

#include "core/value.h"

// The script base directory that relative paths are taken from: the text of system/script/path
// when it is a file!, otherwise "./" (the process's working directory, which change-dir moves
// together with system/script/path).
std::string ScriptBaseDir();

// The host path of a value: for a file! or string its text from the position, else the empty
// text; absolute text (starting with /) stays as it is, the empty text, "." and "./" give the
// base directory, and anything else is appended to the base directory. The result may hold a zero
// byte taken from the value: check it with UsableHostPath before handing it to the host.
std::string LocalPath(const Value& v);
// The same for a path text.
std::string LocalPathOfText(const std::string& text);

// A host path made absolute against the process's working directory (leading "./" dropped);
// empty when the working directory cannot be read. change-dir keeps that directory and the base
// directory the same, so this is where the file natives take a relative name.
std::string AbsoluteHostPath(const std::string& path);

// False for a path the host cannot be given as it is (it holds a zero byte, which would silently
// name another file).
bool UsableHostPath(const std::string& path);

// The host's absolute form of a path (for messages); the path itself when that fails.
std::string FullHostPath(const std::string& path);

// For a host path that names a directory: when the path asks for a listing (it ends with a
// separator, or its last segment is "." or ".."), the listing goes to *out (none when the
// directory cannot be opened) and the answer is true; otherwise "cannot-open" is raised with the
// full path. False, and *out untouched, when the path names no directory.
bool ReadDirectoryTarget(Value* out, const std::string& path);

// The entries of a directory, "." and ".." left out, as a block of file! names; the names of
// sub-directories end with "/". False when the directory cannot be opened.
bool ListDirectory(Value* out, const std::string& path);

// Whether read and write hand a target to the port layer instead of the file system: a port
// object, a port spec (a block or an object) or a url!.
bool IsPortTarget(const Value& v);

// dir? of an "ftp://" url asks the FTP client through this handler (installed by the protocol
// clients); while it is null such urls give false.
extern bool (*g_ftpDirQuery)(const Value& url);

// The bytes as the whole new content of a file (save's writing). A regular file, or a new one, is
// written beside the old one under another name and renamed over it once every byte is written,
// so the old content stays whole when the new one cannot be written; it keeps the old one's
// permissions and owner. A device, a file with several names, and a file that cannot be replaced
// so (no right to make files in its directory) are rewritten in place; a symbolic link keeps
// naming the file it named. 0, or the errno of what failed.
int WriteFileWhole(const std::string& path, std::string_view bytes);
