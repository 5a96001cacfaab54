// The sound port and WAVE data. open sound:// makes the port object; insert of a sound object
// (or of WAVE bytes) plays its samples through SDL2 audio (the module of audio_sdl.cpp),
// asynchronously, and records the length in milliseconds in the port's state, which wait uses;
// close stops the sound. SDL_AUDIODRIVER picks the driver (tests use disk or dummy). One sound
// plays at a time: a new one replaces it.
#include "net/sound.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/context.h"
#include "core/host_module.h"
#include "core/series.h"
#include "eval/object.h"
#include "net/dialogue.h"
#include "net/port_object.h"
#include "net/protocols.h"

namespace {

uint32_t Le32(const uint8_t* p) {
  // The four bytes are read least significant first. For example, the bytes 0x44,0xAC,0,0 give
  // 44100.
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

Context* NewPlainObject(Value* out, int32_t capacity) {
  Context* ctx = NewContext(g_current, capacity);
  MakeObject(out, ctx);
  // Each new object binds the self symbol to itself.
  ContextAppend(ctx, SelfSymbol(), *out);
  return ctx;
}

// ---- playing, through the SDL module ----

Context* g_playing = nullptr;  // the port whose sound plays

void StopPlaying() {
  // The SDL module's stop function is looked up once and cached. g_playing is cleared even when no
  // stop function was found.
  static auto stop = reinterpret_cast<void (*)()>(HostModuleSymbol("quirb-sdl.so", "QuirbAudioStop"));
  if (g_playing && stop) stop();
  g_playing = nullptr;
}

// Starts playing raw samples; false when there is no audio or the format is not playable.
bool Play(Context* owner, int64_t rate, int64_t channels, int64_t bits, const uint8_t* data, size_t n) {
  using PlayFn = bool (*)(int64_t, int64_t, int64_t, const uint8_t*, size_t, std::string*);
  static auto play = reinterpret_cast<PlayFn>(HostModuleSymbol("quirb-sdl.so", "QuirbAudioPlay"));
  // Whatever plays is stopped first, so a new sound replaces the old one. If this start then
  // fails, g_playing stays null.
  StopPlaying();
  std::string why;
  if (!play || !play(rate, channels, bits, data, n, &why)) {
    if (DialogueTraceOn() && !why.empty()) TraceDialogue("sound", "", why);
    return false;
  }
  g_playing = owner;
  return true;
}

// An integer field, or `fallback` when the object lacks it.
int64_t IntegerField(const Value& object, const char* name, int64_t fallback) {
  const Value* v = FieldOf(object, name);
  if (v && v->type == T_INTEGER) return v->integer;
  // A positive decimal below 1e12 is truncated, so 44100.7 gives 44100. Zero, negative or larger
  // decimals use the fallback.
  if (v && v->type == T_DECIMAL && v->decimal > 0 && v->decimal < 1e12) return int64_t(v->decimal);
  return fallback;
}

}  // namespace

bool IsWaveData(const uint8_t* bytes, size_t n) {
  return n >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0;
}

bool WaveToSound(Value* out, const uint8_t* bytes, size_t n) {
  if (!IsWaveData(bytes, n)) return false;
  bool haveFormat = false;
  int64_t channels = 0, rate = 0, bits = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  while (pos + 8 <= n) {
    const uint8_t* chunk = bytes + pos;
    size_t size = Le32(chunk + 4);
    // This counts the bytes after the chunk's 8-byte header up to the end of the input.
    size_t available = n - pos - 8;
    if (size > available) size = available;  // a cut file keeps what it has
    // A "fmt " chunk shorter than 16 bytes is skipped. Of the format fields, channels sits 2 bytes
    // into the body, rate 4 and bits 14. A later "fmt " chunk overrides an earlier one.
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      channels = Le16(chunk + 10);
      rate = Le32(chunk + 12);
      bits = Le16(chunk + 22);
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0 && !data) {
      data = chunk + 8;
      dataSize = size;
    }
    // Chunks are padded to even lengths. A 15-byte chunk advances pos by 8 + 15 + 1 = 24.
    pos += 8 + size + (size & 1);
  }
  // A missing "data" chunk still gives a sound, with empty binary data. Only a missing format
  // fails.
  if (!haveFormat) return false;
  Context* ctx = NewPlainObject(out, 8);
  Value v;
  ContextAppend(ctx, Intern("type"), *MakeWord(&v, T_WORD, "sound"));
  ContextAppend(ctx, Intern("rate"), *MakeInteger(&v, rate));
  ContextAppend(ctx, Intern("channels"), *MakeInteger(&v, channels));
  ContextAppend(ctx, Intern("bits"), *MakeInteger(&v, bits));
  ContextAppend(ctx, Intern("volume"), *MakeDecimal(&v, 0.5));
  ContextAppend(ctx, Intern("data"), *MakeBinary(&v, data ? data : bytes, dataSize));
  return true;
}

bool LoadWaveFile(Value* out, const char* path) {
  std::FILE* f = std::fopen(path, "rbe");
  if (!f) return false;
  uint8_t head[12];
  // The rest of the file is read only when its first 12 bytes look like WAVE.
  bool wave = std::fread(head, 1, sizeof head, f) == sizeof head && IsWaveData(head, sizeof head);
  std::string bytes;
  if (wave) {
    bytes.assign(reinterpret_cast<const char*>(head), sizeof head);
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, got);
  }
  std::fclose(f);
  return wave && WaveToSound(out, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

bool IsSoundPort(const Value& v) {
  // Objects carrying __sys or __smtp fields are never sound ports. A sound port needs a truthy
  // __port and the scheme word sound.
  if (v.type != T_OBJECT || FieldOf(v, "__sys") || FieldOf(v, "__smtp")) return false;
  const Value* mark = FieldOf(v, "__port");
  const Value* scheme = FieldOf(v, "scheme");
  return mark && IsTruthy(*mark) && scheme && IsAnyWord(scheme->type) && SameName(scheme->sym, Intern("sound"));
}

Value* OpenSoundPort(Value* result, const Value& url) {
  Context* ctx = NewPlainObject(result, 16);
  Value none;
  MakeNone(&none);
  // Every field starts as none, so field lookups on the port always find an entry.
  for (const char* name : {"scheme", "host", "port-id", "user", "pass", "target", "path", "url", "data", "state",
                           "size", "status", "__port", "locals"})
    ContextAppend(ctx, Intern(name), none);
  Value v;
  SetField(*result, "scheme", *MakeWord(&v, T_WORD, "sound"));
  SetField(*result, "url", url);
  SetField(*result, "__port", *MakeLogic(&v, true));
  return result;
}

void SoundInsert(const Value& port, const Value& value) {
  Value sound = value;
  if (value.type == T_BINARY) {
    // Binary that is not readable WAVE data is ignored without raising.
    if (!WaveToSound(&sound, reinterpret_cast<const uint8_t*>(TextAt(value)), size_t(RemainingLength(value)))) return;
  }
  const Value* data = sound.type == T_OBJECT ? FieldOf(sound, "data") : nullptr;
  if (!data || (data->type != T_BINARY && !IsAnyString(data->type))) return;
  SetField(port, "data", *data);
  int64_t rate = IntegerField(sound, "rate", 0);
  // Missing fields default to rate 0, one channel and 16 bits.
  int64_t channels = IntegerField(sound, "channels", 1);
  int64_t bits = IntegerField(sound, "bits", 16);
  int64_t bytes = RemainingLength(*data);
  // For example, 44100 Hz, 2 channels and 16 bits give 176400 bytes a second, so 352800 bytes make
  // state 2000 ms. An insane format leaves state 0.
  bool sane = rate > 0 && rate <= 10000000 && channels >= 1 && channels <= 64 && bits >= 1 && bits <= 64;
  int64_t perSecond = sane ? rate * channels * bits / 8 : 0;
  int64_t ms = perSecond > 0 ? bytes * 1000 / perSecond : 0;
  Value v;
  // The length is stored before playing, so state holds it even if Play fails.
  SetField(port, "state", *MakeInteger(&v, ms));
  Play(port.object, rate, channels, bits, reinterpret_cast<const uint8_t*>(TextAt(*data)), size_t(bytes));
}

void CloseSoundPort(const Value& port) {
  // A port stops the sound only when it is the one playing. Setting state to none keeps wait from
  // pausing for it.
  if (g_playing && g_playing == port.object) StopPlaying();
  Value none;
  SetField(port, "state", *MakeNone(&none));
}
