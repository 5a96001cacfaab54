// Base 2, 16 and 64 text of bytes and back, shared by the molder, the scanner and enbase/debase.
#pragma once
#include <cstddef>
#include <cstdint>

struct Series;

// Appends the encoding of the bytes to a text series: base 16 upper-case pairs, base 2 eight
// digits a byte, any other base the padded base 64 of RFC 4648. No line breaks.
void EncodeBase(const uint8_t* bytes, size_t n, int base, Series* out);

// Appends the bytes that text in that base stands for; nothing is ever rejected. Base 16 takes
// pairs of characters (a non-digit counts as 0, an odd last character is ignored); base 2 skips
// all but 0 and 1 and drops fewer than eight digits left at the end; any other base reads base 64,
// skipping characters outside the alphabet and dropping leftover bits.
void DecodeBase(const uint8_t* text, size_t n, int base, Series* out);

// The value of a hexadecimal digit, or -1.
inline int HexDigitValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The 6-bit value of a base-64 character, or -1 for anything outside the alphabet ("=" included).
int Base64DigitValue(int c);

// Accumulates base-64 digits and emits whole bytes; leftover bits at the end are dropped.
struct Base64Decoder {
  uint32_t bits = 0;
  int count = 0;
  // Feeds one character; characters outside the alphabet are skipped.
  void Feed(int c, Series* out);
};
