/*
 * Reads a colour text of six hex digits into an opaque colour, and answers ACCENT for whatever it
 * cannot read, so callers need no error path. The text is first trimmed by whole UTF-8 sequences,
 * since white space such as U+3000 takes several bytes; after that the parser works on single
 * bytes.
 */
#include "theme.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace korvan::app {
namespace {

// The code points with the Unicode White_Space property.
bool is_unicode_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// The code point encoded by exactly the bytes of `s`, if they are one well-formed UTF-8 sequence.
std::optional<char32_t> decode_one(std::string_view s) {
  if (s.empty() || s.size() > 4) return std::nullopt;
  const auto b0 = static_cast<std::uint8_t>(s[0]);
  // The lead byte's high bits give the length; a stray continuation byte gives 0, which no
  // non-empty input matches.
  std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  if (len != s.size()) return std::nullopt;
  if (len == 1) return b0;
  // Keeps the lead's payload bits: for E3 80 80 the mask is 0x0F, leaving 3, and two shifts by 6
  // make 0x3000.
  char32_t c = b0 & (0x7F >> len);
  for (std::size_t i = 1; i < len; ++i) {
    const auto b = static_cast<std::uint8_t>(s[i]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (b & 0x3F);
  }
  // Smallest code point each length may carry, indexed by length. C0 A0 would decode to 0x20,
  // below 0x80, so this overlong space is refused.
  static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kShortest[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  return c;
}

// An invalid lead counts as 1, leaving the refusal to decode_one.
std::size_t sequence_length(std::uint8_t lead) {
  return lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
}

std::string_view trim_unicode_space(std::string_view s) {
  while (!s.empty()) {
    const std::size_t n = std::min(sequence_length(static_cast<std::uint8_t>(s.front())), s.size());
    const auto c = decode_one(s.substr(0, n));
    if (!c || !is_unicode_space(*c)) break;
    s.remove_prefix(n);
  }
  while (!s.empty()) {
    // Step back over continuation bytes to the start of the last sequence.
    std::size_t start = s.size() - 1;
    while (start > 0 && s.size() - start < 4 && (static_cast<std::uint8_t>(s[start]) & 0xC0) == 0x80) --start;
    const auto c = decode_one(s.substr(start));
    if (!c || !is_unicode_space(*c)) break;
    s.remove_suffix(s.size() - start);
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
  // Counts bytes after the hashes; white space behind a hash is not trimmed, so "# aabbcc" leaves
  // seven and gives ACCENT.
  if (s.size() != 6) return ACCENT;
  float channel[3];
  for (int i = 0; i < 3; ++i) {
    const int hi = hex_value(s[2 * i]), lo = hex_value(s[2 * i + 1]);
    if (hi < 0 || lo < 0) return ACCENT;
    // "80" gives 8 * 16 + 0 = 128, about 0.502.
    channel[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return ui::rgba(channel[0], channel[1], channel[2], 1.0f);
}

}  // namespace korvan::app
