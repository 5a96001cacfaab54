// Base 2, 16 and 64 encoders and the forgiving decoders behind debase and 64#{...}.
#include "syntax/base_encoding.h"

#include "core/series.h"

namespace {
// Index order is the digit value, the inverse of Base64DigitValue below, so a 6-bit value v
// encodes as kBase64Alphabet[v].
const char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const char kHexDigits[] = "0123456789ABCDEF";
}  // namespace

int Base64DigitValue(int c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

void Base64Decoder::Feed(int c, Series* out) {
  int d = Base64DigitValue(c);
  if (d < 0) return;
  // Masking to 14 bits keeps only what the next byte can need: before a feed at most 6 bits wait,
  // so at most 12 are held. Example "TQ": 'T' (19) leaves 6 bits, 'Q' (16) makes 12, and byte
  // (19<<6|16)>>4 = 77 is emitted with 4 bits left over.
  bits = ((bits << 6) | uint32_t(d)) & 0x3FFF;  // at most 7 + 6 bits are ever pending
  count += 6;
  if (count >= 8) {
    count -= 8;
    AppendByte(out, static_cast<uint8_t>((bits >> count) & 0xFF));
  }
}

// Capacity is reserved once from the exact output size: two digits a byte, eight digits a byte, or
// four characters for each started group of three bytes.
void EncodeBase(const uint8_t* bytes, size_t n, int base, Series* out) {
  if (base == 16) {
    EnsureCapacity(out, out->length + int64_t(n) * 2);
    for (size_t i = 0; i < n; ++i) {
      AppendByte(out, kHexDigits[bytes[i] >> 4]);
      AppendByte(out, kHexDigits[bytes[i] & 15]);
    }
    return;
  }
  if (base == 2) {
    EnsureCapacity(out, out->length + int64_t(n) * 8);
    for (size_t i = 0; i < n; ++i)
      for (int bit = 7; bit >= 0; --bit) AppendByte(out, (bytes[i] >> bit) & 1 ? '1' : '0');
    return;
  }
  EnsureCapacity(out, out->length + int64_t((n + 2) / 3) * 4);
  size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    uint32_t w = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
    for (int shift = 18; shift >= 0; shift -= 6) AppendByte(out, kBase64Alphabet[(w >> shift) & 63]);
  }
  // One or two bytes left over are zero-padded to a group. One byte 77 gives digits 19 and 16,
  // written "TQ==", while two bytes give three digits and one "=".
  if (n - i == 1) {
    uint32_t w = uint32_t(bytes[i]) << 16;
    AppendByte(out, kBase64Alphabet[(w >> 18) & 63]);
    AppendByte(out, kBase64Alphabet[(w >> 12) & 63]);
    AppendText(out, "==");
  } else if (n - i == 2) {
    uint32_t w = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8;
    AppendByte(out, kBase64Alphabet[(w >> 18) & 63]);
    AppendByte(out, kBase64Alphabet[(w >> 12) & 63]);
    AppendByte(out, kBase64Alphabet[(w >> 6) & 63]);
    AppendByte(out, '=');
  }
}

void DecodeBase(const uint8_t* text, size_t n, int base, Series* out) {
  if (base == 16) {
    EnsureCapacity(out, out->length + int64_t(n / 2));
    // Stepping two at a time while a whole pair remains drops an odd last character.
    for (size_t i = 0; i + 1 < n; i += 2) {
      int hi = HexDigitValue(text[i]), lo = HexDigitValue(text[i + 1]);
      AppendByte(out, static_cast<uint8_t>((hi < 0 ? 0 : hi) << 4 | (lo < 0 ? 0 : lo)));
    }
    return;
  }
  if (base == 2) {
    // Bits build up most significant first; every eighth accepted digit flushes a byte and
    // restarts the count.
    int value = 0, digits = 0;
    for (size_t i = 0; i < n; ++i) {
      if (text[i] != '0' && text[i] != '1') continue;
      value = value << 1 | (text[i] - '0');
      if (++digits == 8) {
        AppendByte(out, static_cast<uint8_t>(value));
        value = digits = 0;
      }
    }
    return;
  }
  Base64Decoder dec;
  for (size_t i = 0; i < n; ++i) dec.Feed(text[i], out);
}
