// The fuzz harness: libFuzzer's own main drives the inputs from its thread, while the
// interpreter lives on one long-lived thread with the program's large stack (the stack guard and
// the evaluator's nesting bounds are measured against it). Each input is handed across and the
// caller waits for it, so only one thread ever runs interpreter code. libFuzzer reports a
// time-out with the stack of its own thread, so just before that the interpreter thread is made to
// print its stack too.
#include "harness.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "boot/startup.h"
#include "core/context.h"
#include "core/errors.h"
#include "core/series.h"
#include "eval/eval.h"
#include "graphics/draw.h"

// The collector owns the heap, so leak reports would only list its blocks.
extern "C" const char* __asan_default_options() { return "detect_leaks=0:detect_stack_use_after_return=0"; }
extern "C" void __sanitizer_print_stack_trace();

namespace {

// Never destroyed: at exit the interpreter thread still waits on them.
std::mutex& g_mutex = *new std::mutex;
std::condition_variable& g_wake = *new std::condition_variable;
bool g_ready = false;
bool g_pending = false;
const uint8_t* g_data = nullptr;
size_t g_size = 0;
pthread_t g_interpreter;
int g_timeoutSeconds = 1200;  // libFuzzer's -timeout

// A signal nothing else here uses (libFuzzer takes SIGUSR1 and SIGUSR2, the collector SIGPWR
// and SIGXCPU).
constexpr int kStackSignal = SIGURG;

void PrintInterpreterStack(int) {
  static const char note[] = "\n==== the interpreter thread, running the input:\n";
  if (write(2, note, sizeof note - 1) < 0) return;
  __sanitizer_print_stack_trace();
}

void RunInput(const uint8_t* data, size_t size) {
  ContextGuard context;
  try {
    TrapGuard trap;
    FuzzOne(data, size);
  } catch (const ScriptError&) {
  } catch (const ThrowSignal&) {
  }
  g_exitState = EXIT_NONE;
  ResetDrawGeometry();
}

int Interpreter(void*) {
  g_interpreter = pthread_self();
  StartUp();
  std::unique_lock<std::mutex> lock(g_mutex);
  g_ready = true;
  g_wake.notify_all();
  for (;;) {
    g_wake.wait(lock, [] { return g_pending; });
    lock.unlock();
    RunInput(g_data, g_size);
    lock.lock();
    g_pending = false;
    g_wake.notify_all();
  }
}

// RunOnLargeStack waits for its thread, which never ends here, so it waits on a helper thread.
void* Host(void*) {
  RunOnLargeStack(Interpreter, nullptr);
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  for (int i = 1; i < *argc; ++i)
    if (std::strncmp((*argv)[i], "-timeout=", 9) == 0) g_timeoutSeconds = std::atoi((*argv)[i] + 9);
  struct sigaction action {};
  action.sa_handler = PrintInterpreterStack;
  sigaction(kStackSignal, &action, nullptr);
  // Loops in code the inputs reach stop early instead of running for ever.
  setenv("Q2_LOOP_LIMIT", "1000", 0);
  setenv("Q2_SKIP_VIEW", "1", 0);
  GcStart();
  pthread_t host;
  if (pthread_create(&host, nullptr, Host, nullptr) != 0) std::abort();
  pthread_detach(host);
  std::unique_lock<std::mutex> lock(g_mutex);
  g_wake.wait(lock, [] { return g_ready; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_lock<std::mutex> lock(g_mutex);
  g_data = data;
  g_size = size;
  g_pending = true;
  g_wake.notify_all();
  auto done = [] { return !g_pending; };
  if (g_timeoutSeconds > 1 && !g_wake.wait_for(lock, std::chrono::seconds(g_timeoutSeconds - 1), done))
    pthread_kill(g_interpreter, kStackSignal);
  g_wake.wait(lock, done);
  return 0;
}

void CollectBlocks(const Value& v, GcVector<Value>* out, size_t limit) {
  std::unordered_set<const Series*> seen;
  GcVector<Value> todo{v};
  while (!todo.empty() && out->size() < limit) {
    Value next = todo.back();
    todo.pop_back();
    if (!IsAnyBlock(next.type) || !seen.insert(next.series).second) continue;
    out->push_back(next);
    for (int32_t i = 0; i < next.series->length; ++i) todo.push_back(next.series->cells[i]);
  }
}

namespace {

[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "malformed cell: %s\n", what);
  std::abort();
}

void CheckCell(const Value& v) {
  if (v.type >= T_PORT) Broken("type code");
  if (IsAnyWord(v.type) && (v.sym == 0 || v.sym >= SymbolCount())) Broken("word name");
  if (!HasSeries(v.type)) return;
  const Series* s = v.series;
  if (!s) Broken("no series");
  if (s->length < 0 || s->length > s->capacity) Broken("series length");
  bool values = s->kind == SK_VALUES;
  if (values != HasValueSeries(v.type)) Broken("series kind");
  if (!values && s->bytes[s->length] != 0) Broken("no zero after the tail");
}

}  // namespace

void CheckCells(const Value& v) {
  std::unordered_set<const Series*> seen;
  GcVector<Value> todo{v};
  while (!todo.empty()) {
    Value next = todo.back();
    todo.pop_back();
    CheckCell(next);
    if (!HasValueSeries(next.type) || !seen.insert(next.series).second) continue;
    for (int32_t i = 0; i < next.series->length; ++i) todo.push_back(next.series->cells[i]);
  }
}
