// Strict UTF-8 decoding (no overlong forms, no surrogates, nothing above U+10FFFF).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace korvan {

struct Utf8Step {
  char32_t cp;      // the code point, or U+FFFD when the bytes are not valid UTF-8
  std::size_t len;  // bytes taken (1 for an invalid byte)
  bool valid;
};

inline Utf8Step utf8_next(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  const Utf8Step bad{0xFFFD, 1, false};
  if (c < 0x80) return {c, 1, true};
  std::size_t n;
  char32_t cp;
  char32_t min;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    cp = c & 0x1F;
    min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    cp = c & 0x0F;
    min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    cp = c & 0x07;
    min = 0x10000;
  } else return bad;
  if (i + n > s.size()) return bad;
  for (std::size_t k = 1; k < n; ++k) {
    const unsigned char t = b(i + k);
    if ((t & 0xC0) != 0x80) return bad;
    cp = (cp << 6) | (t & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return bad;
  return {cp, n, true};
}

}  // namespace korvan
