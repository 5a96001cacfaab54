// Sound output through SDL2 audio, in a module of its own (quirb-sdl.so) so that start-up does not
// load SDL. One sound plays at a time: a new one replaces it. SDL_AUDIODRIVER picks the driver.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/host_module.h"

namespace {

struct Player {
  SDL_AudioDeviceID device = 0;
  bool tried = false, ready = false;
  std::string why;  // why audio is not available
};
Player g_player;

void StopPlaying() {
  // Paused first: a playing device is given two buffers' time to drain when it closes.
  if (g_player.device) {
    SDL_PauseAudioDevice(g_player.device, 1);
    SDL_CloseAudioDevice(g_player.device);
  }
  g_player.device = 0;
}

void ShutDownAudio() {
  StopPlaying();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioReady() {
  if (!g_player.tried) {
    g_player.tried = true;
    // The interpreter keeps its own signal handling.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    g_player.ready = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (g_player.ready) std::atexit(ShutDownAudio);
    else g_player.why = std::string("no audio: ") + SDL_GetError();
  }
  return g_player.ready;
}

SDL_AudioFormat SampleFormat(int64_t bits) {
  switch (bits) {
    case 8: return AUDIO_U8;
    case 16: return AUDIO_S16LSB;
    case 32: return AUDIO_S32LSB;
    default: return 0;
  }
}

}  // namespace

QUIRB_MODULE_EXPORT void QuirbAudioStop() { StopPlaying(); }

// Starts playing raw samples; false (with the reason when there is one) when there is no audio
// or the format is not playable.
QUIRB_MODULE_EXPORT bool QuirbAudioPlay(int64_t rate, int64_t channels, int64_t bits, const uint8_t* data, size_t n,
                                        std::string* why) {
  StopPlaying();
  SDL_AudioFormat format = SampleFormat(bits);
  if (!format || rate <= 0 || rate > 1000000 || channels < 1 || channels > 8) return false;
  if (!AudioReady()) {
    *why = g_player.why;
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = int(rate);
  want.format = format;
  want.channels = uint8_t(channels);
  // A buffer of about 40 ms, so that starting and stopping are prompt at any rate.
  uint16_t samples = 256;
  while (samples < 4096 && samples < rate / 25) samples = uint16_t(samples * 2);
  want.samples = samples;
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device) {
    *why = std::string("cannot play: ") + SDL_GetError();
    return false;
  }
  size_t frame = size_t(channels) * size_t(bits / 8);
  n -= n % frame;
  if (n > 0xFFFFFFFFu) n = 0xFFFFFFFFu - 0xFFFFFFFFu % frame;
  SDL_QueueAudio(device, data, uint32_t(n));
  SDL_PauseAudioDevice(device, 0);
  g_player.device = device;
  return true;
}
