#include "theme/colors.h"

#include <cstddef>
#include <cstdint>

#include "save/utf8.h"

namespace korvan::app {
namespace {

// The code points with the Unicode White_Space property.
bool is_unicode_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The whole well-formed character that `s` ends with, if it is white space: its length, else 0.
std::size_t trailing_space(std::string_view s) {
  // Step back over continuation bytes to the start of the last sequence.
  std::size_t start = s.size() - 1;
  while (start > 0 && s.size() - start < 4 && (static_cast<std::uint8_t>(s[start]) & 0xC0) == 0x80) --start;
  const Utf8Step c = utf8_next(s, start);
  return c.valid && start + c.len == s.size() && is_unicode_space(c.cp) ? c.len : 0;
}

std::string_view trim_unicode_space(std::string_view s) {
  while (!s.empty()) {
    const Utf8Step c = utf8_next(s, 0);
    if (!c.valid || !is_unicode_space(c.cp)) break;
    s.remove_prefix(c.len);
  }
  while (!s.empty()) {
    const std::size_t n = trailing_space(s);
    if (n == 0) break;
    s.remove_suffix(n);
  }
  return s;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

ui::Color parse_hex_color(std::string_view text) {
  std::string_view s = trim_unicode_space(text);
  while (!s.empty() && s.front() == '#') s.remove_prefix(1);
  if (s.size() != 6) return ACCENT;
  float channel[3];
  for (int i = 0; i < 3; ++i) {
    const int hi = hex_value(s[2 * i]), lo = hex_value(s[2 * i + 1]);
    if (hi < 0 || lo < 0) return ACCENT;
    channel[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return ui::rgba(channel[0], channel[1], channel[2], 1.0f);
}

}  // namespace korvan::app
