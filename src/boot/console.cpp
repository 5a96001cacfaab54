// The console loop. Piped input is read line by line; on a terminal, lines are edited with
// libedit, Tab completes words and file names, an entry that leaves a block, paren or braced
// string open goes on over further lines, and the history is kept in ~/.quirb_history.
#include "boot/console.h"

#include <dirent.h>
#include <editline/readline.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "boot/trap.h"
#include "core/context.h"
#include "eval/eval.h"
#include "syntax/loader.h"
#include "syntax/mold.h"
#include "syntax/scanner.h"

namespace {

constexpr size_t kLineMax = 8191;
constexpr int kHistoryMax = 1000;
// The scanner's delimiters: they end the word Tab completes, and no file! can hold them.
constexpr const char* kDelimiters = " \t\n\r\"[](){};";

// One entry: a line, or on a terminal the lines up to where the entry closes.
void EvalEntry(const std::string& text) {
  if (text.empty() || text[0] == '\n') return;
  Value block, result;
  if (!ConsoleLoad(&block, text.c_str())) return;
  ConsoleEval(&result, block);
  // A break, return or exit left pending, or a context left current by an error, must not
  // carry over to the next line.
  g_exitState = EXIT_NONE;
  g_current = g_global;
  if (result.type >= T_LOGIC) {
    std::string molded = MoldText(result);
    std::printf("== %s\n", molded.c_str());
  }
  std::fflush(stdout);
}

// ---- completion ----

bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && strncasecmp(s.c_str(), prefix.c_str(), prefix.size()) == 0;
}

// The newest entry of a name in one context, by spelling in any case; null when absent.
Value* FieldNamed(Context* ctx, const std::string& name) {
  for (int32_t i = ctx->count - 1; i >= 0; --i)
    if (strcasecmp(SymName(ctx->names[i]), name.c_str()) == 0) return &ctx->values[i];
  return nullptr;
}

// Names of a context that have a value and start with the prefix, each once.
void AddNames(Context* ctx, const std::string& before, const std::string& prefix, std::vector<std::string>* out) {
  std::unordered_set<Sym> seen;
  for (int32_t i = ctx->count - 1; i >= 0; --i) {
    if (!seen.insert(ctx->canons[i]).second) continue;
    std::string name = SymName(ctx->names[i]);
    if (ctx->values[i].type != T_UNSET && StartsWithNoCase(name, prefix)) out->push_back(before + name);
  }
}

// A word (with an optional ":" or "'" in front) or a path whose leading words name objects: the
// words of the system, or the fields of the object the path leads to.
void CompleteWord(const std::string& word, std::vector<std::string>* out) {
  size_t start = (word[0] == ':' || word[0] == '\'') ? 1 : 0;
  size_t slash = word.rfind('/');
  if (slash == std::string::npos || slash == start) {
    AddNames(g_global, word.substr(0, start), word.substr(start), out);
    return;
  }
  Context* ctx = g_global;
  for (size_t at = start; at < slash;) {
    size_t next = word.find('/', at);
    Value* v = FieldNamed(ctx, word.substr(at, next - at));
    if (!v || v->type != T_OBJECT) return;
    ctx = v->object;
    at = next + 1;
  }
  AddNames(ctx, word.substr(0, slash + 1), word.substr(slash + 1), out);
}

// "%" and a path: the entries of its directory that start with the last part, but for names a
// file! cannot be written with.
void CompleteFile(const std::string& word, std::vector<std::string>* out) {
  std::string path = word.substr(1);
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string prefix = path.substr(dir.size());
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == ".." || name.compare(0, prefix.size(), prefix) != 0) continue;
    if (name[0] == '.' && (prefix.empty() || prefix[0] != '.')) continue;
    if (name.find_first_of(kDelimiters) != std::string::npos) continue;
    struct stat st;
    bool isDir = ::stat((dir.empty() ? name : dir + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    out->push_back("%" + dir + name + (isDir ? "/" : ""));
  }
  closedir(d);
}

char** Complete(const char* text, int, int) {
  rl_attempted_completion_over = 1;  // never fall back to libedit's own file names
  std::string word = text;
  if (word.empty()) return nullptr;
  std::vector<std::string> found;
  if (word[0] == '%') CompleteFile(word, &found);
  else CompleteWord(word, &found);
  if (found.empty()) return nullptr;
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  // A lone directory is completed without the space, so its entries can follow.
  rl_completion_append_character = found.size() == 1 && found[0].back() == '/' ? '\0' : ' ';
  // The first entry is what replaces the word: the longest prefix all matches share.
  size_t common = found[0].size();
  for (const std::string& f : found) {
    size_t n = 0;
    while (n < common && n < f.size() && std::tolower(uint8_t(f[n])) == std::tolower(uint8_t(found[0][n]))) ++n;
    common = n;
  }
  size_t first = found.size() == 1 ? 0 : 1;
  auto** matches = static_cast<char**>(std::malloc(sizeof(char*) * (found.size() + first + 1)));
  if (first) matches[0] = strndup(found[0].c_str(), common);
  for (size_t i = 0; i < found.size(); ++i) matches[first + i] = strdup(found[i].c_str());
  matches[found.size() + first] = nullptr;
  return matches;
}

// ---- history ----

// Lines typed on the terminal, kept across sessions in ~/.quirb_history (none without HOME).
class History {
 public:
  History() {
    stifle_history(kHistoryMax);
    const char* home = std::getenv("HOME");
    if (!home || !*home) return;
    path_ = std::string(home) + "/.quirb_history";
    read_history(path_.c_str());
    if (HIST_ENTRY* e = history_get(history_base + history_length - 1)) last_ = e->line;
  }

  void Add(const std::string& line) {
    if (line.find_first_not_of(" \t") == std::string::npos || line == last_) return;
    last_ = line;
    add_history(line.c_str());
    if (path_.empty()) return;
    // The file may hold what the user typed, passwords included: only the user may read it.
    int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT, 0600);
    if (fd >= 0) ::close(fd);
    write_history(path_.c_str());
  }

 private:
  std::string path_;
  std::string last_;
};

void RunTerminalConsole() {
  rl_readline_name = "quirb";
  rl_basic_word_break_characters = kDelimiters;
  rl_attempted_completion_function = Complete;
  History history;
  std::string entry;
  for (;;) {
    char* line = readline(entry.empty() ? ">> " : ".. ");
    if (!line) {
      std::putchar('\n');
      std::fflush(stdout);
      // End of input at the continuation prompt drops the unfinished entry; at ">> " it ends.
      if (entry.empty()) return;
      entry.clear();
      continue;
    }
    std::string text(line);
    std::free(line);
    history.Add(text);
    if (!entry.empty()) entry += '\n';
    entry += text;
    if (TextLeavesOpen(entry.c_str())) continue;
    EvalEntry(entry);
    entry.clear();
  }
}

}  // namespace

void RunConsole() {
  if (isatty(0)) {
    RunTerminalConsole();
    return;
  }
  char buf[kLineMax + 1];
  for (;;) {
    std::fputs(">> ", stdout);
    std::fflush(stdout);
    if (!std::fgets(buf, sizeof buf, stdin)) return;
    EvalEntry(buf);
  }
}
