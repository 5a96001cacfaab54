// Sound objects from RIFF/WAVE data, shared by the sound port and load.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/value.h"

// "RIFF" at byte 0 and "WAVE" at byte 8.
bool IsWaveData(const uint8_t* bytes, size_t n);
// A sound object (type 'sound, rate, channels, bits, volume 0.5, data as binary!) from the
// "fmt " and "data" chunks of WAVE bytes; false when the bytes are no readable WAVE file.
bool WaveToSound(Value* out, const uint8_t* bytes, size_t n);
// The sound object of a WAVE file; false when the file cannot be read or is no WAVE file.
bool LoadWaveFile(Value* out, const char* path);
