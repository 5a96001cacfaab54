// The operating system outside the file system: environment variables, starting processes
// (launch, run), leaving the interpreter (quit, halt), and the natives that give fixed answers.
// Processes are started with an argument vector, never through a shell, so no text given to
// launch or run is ever interpreted by one.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/gc.h"
#include "core/series.h"
#include "eval/natives.h"
#include "syntax/mold.h"

extern char** environ;

namespace {

// launch: value /reboot /uninstall /link url /quit /secure-cmd /as-is /install
enum LaunchSlot { kLaunchUninstall = 2, kLaunchQuit = 5, kLaunchAsIs = 7, kLaunchInstall = 8 };

// Processes started here and not yet reaped. They are never waited for; each new start reaps the
// ones that have ended, so finished children do not pile up as zombies.
std::vector<pid_t> g_children;

void ReapChildren() {
  std::vector<pid_t> running;
  for (pid_t pid : g_children) {
    int status;
    if (::waitpid(pid, &status, WNOHANG) == 0) running.push_back(pid);
  }
  g_children.swap(running);
}

std::string FormText(const Value& v) {
  Value text;
  Form(&text, v);
  return std::string(text.series->text, size_t(text.series->length));
}

bool HasZero(const std::string& s) { return s.find('\0') != std::string::npos; }

// The text launch and run act on: a file!, url! or string from its position, none no text,
// anything else its formed text.
bool ArgumentText(const Value& v, std::string* text) {
  if (v.type == T_NONE) return false;
  if (v.type == T_FILE || v.type == T_URL || v.type == T_STRING)
    *text = std::string(TextView(v));
  else
    *text = FormText(v);
  return true;
}

// launch/as-is: the text is split into arguments here, the way a command line is read: white
// space separates them, double quotes group (and are dropped), and \" is a literal quote.
std::vector<std::string> SplitArguments(std::string_view text) {
  std::vector<std::string> out;
  std::string current;
  bool inArg = false, quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\\' && i + 1 < text.size() && text[i + 1] == '"') {
      current += '"';
      inArg = true;
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
      inArg = true;
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\n' || c == '\r')) {
      if (inArg) out.push_back(current);
      current.clear();
      inArg = false;
    } else {
      current += c;
      inArg = true;
    }
  }
  if (inArg) out.push_back(current);
  return out;
}

// Starts a program with an argument vector; true when it was started. The child gets the
// current environment (set-env included), standard input, output and error, and no other
// descriptor of this process; it is not waited for.
bool Spawn(const char* program, const std::vector<std::string>& args, bool searchPath) {
  for (const std::string& a : args)
    if (HasZero(a)) return false;  // a zero byte would silently cut the argument
  ReapChildren();
  // What this process printed so far comes before anything the child prints.
  std::fflush(stdout);
  std::fflush(stderr);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);  // ignored here (files.cpp); a child gets the usual handling
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid;
  int rc = searchPath ? posix_spawnp(&pid, program, &actions, &attr, argv.data(), environ)
                      : posix_spawn(&pid, program, &actions, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  g_children.push_back(pid);
  return true;
}

// Hands a text to the desktop's opener (the application associated with a file or url); does
// nothing when there is none.
void OpenWithDesktop(const std::string& text) { Spawn("xdg-open", {"xdg-open", text}, true); }

// The running executable's own path, for the new interpreter's argument 0.
std::string ExecutablePath() {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "quirb-view";
  return std::string(buf, size_t(n));
}

}  // namespace

// ---- environment ----

Value* N_get_env(Value* result, Value* args, int) {
  std::string name = FormText(args[0]);
  const char* value = HasZero(name) ? nullptr : std::getenv(name.c_str());
  return value ? MakeString(result, value) : MakeNone(result);
}

Value* N_set_env(Value* result, Value* args, int) {
  std::string name = FormText(args[0]), value = FormText(args[1]);
  // The host refuses names that are empty or hold "="; a zero byte would set another variable.
  if (!HasZero(name) && !HasZero(value)) ::setenv(name.c_str(), value.c_str(), 1);
  return MakeNone(result);
}

Value* N_list_env(Value* result, Value*, int) { return MakeBlock(result, 0); }

// ---- processes ----

// A new interpreter: the running executable with -s and the script text as one argument (with
// /as-is the text is split into several), after -i or -u for /install and /uninstall.
Value* N_launch(Value* result, Value* args, int count) {
  std::string text;
  bool hasText = ArgumentText(args[0], &text);
  std::vector<std::string> argv{ExecutablePath()};
  if (RefUsed(args, count, kLaunchInstall))
    argv.push_back("-i");
  else if (RefUsed(args, count, kLaunchUninstall))
    argv.push_back("-u");
  if (hasText) {
    argv.push_back("-s");
    if (RefUsed(args, count, kLaunchAsIs)) {
      for (std::string& a : SplitArguments(text)) argv.push_back(std::move(a));
    } else {
      argv.push_back(text);
    }
  }
  if (!Spawn("/proc/self/exe", argv, false)) OpenWithDesktop(hasText ? text : argv[0]);
  if (RefUsed(args, count, kLaunchQuit)) {
    std::fflush(stdout);
    std::exit(0);
  }
  return MakeNone(result);
}

Value* N_run(Value* result, Value* args, int) {
  std::string text;
  if (ArgumentText(args[0], &text)) OpenWithDesktop(text);
  return MakeNone(result);
}

// ---- leaving ----

Value* N_quit(Value*, Value*, int) {
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(0);
}

Value* N_halt(Value*, Value*, int) {
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(0);
}

// ---- fixed answers ----

Value* N_script_q(Value* result, Value*, int) { return MakeLogic(result, true); }
Value* N_input_q(Value* result, Value*, int) { return MakeLogic(result, false); }
Value* N_connected_q(Value* result, Value*, int) { return MakeLogic(result, false); }

// secure keeps no policy; protect, unprotect, encloak and decloak share this entry and leave
// their first argument as it is.
Value* N_secure(Value* result, Value* args, int) {
  *result = args[0];
  return result;
}

Value* N_protect(Value* result, Value* args, int) {
  *result = args[0];
  return result;
}

// update, access-os, browse, set-browser-path, do-browser and create-link share this entry.
Value* N_update(Value* result, Value*, int) { return MakeNone(result); }

Value* N_stats(Value* result, Value*, int) { return MakeNone(result); }
Value* N_trace(Value* result, Value*, int) { return MakeNone(result); }

Value* N_recycle(Value* result, Value*, int) {
  GC_gcollect();
  return MakeNone(result);
}
