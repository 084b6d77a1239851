#include "theme/theme.h"

#include <array>
#include <cstring>
#include <optional>

namespace korvan::app {
namespace {

struct Replacement {
  char32_t from;
  std::string_view to;
};

// Every character here is a three-byte UTF-8 sequence led by 0xE2, which is what the scan looks for.
// Only the bullet has a glyph in the font; it becomes the middle dot all the same, so that lists
// read alike wherever they come from.
constexpr std::array<Replacement, 14> kReplacements = {{
    {U'\u2190', "<-"},
    {U'\u2191', "вверх"},
    {U'\u2192', "->"},
    {U'\u2193', "вниз"},
    {U'\u2022', "\u00b7"},
    {U'\u25cf', "\u00b7"},
    {U'\u25a0', "#"},
    {U'\u25a1', "#"},
    {U'\u25b2', "^"},
    {U'\u25ba', ">"},
    {U'\u25bc', "v"},
    {U'\u25c4', "<"},
    {U'\u2713', "+"},
    {U'\u2714', "+"},
}};

constexpr char kLead = '\xe2';

// The replacement for the three bytes at i, if they spell a character of the table.
std::optional<std::string_view> replacement_at(std::string_view s, std::size_t i) {
  if (i + 2 >= s.size()) return std::nullopt;
  const auto b1 = static_cast<unsigned char>(s[i + 1]), b2 = static_cast<unsigned char>(s[i + 2]);
  if ((b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return std::nullopt;
  const char32_t cp = 0x2000 | (char32_t(b1 & 0x3F) << 6) | char32_t(b2 & 0x3F);
  for (const Replacement& r : kReplacements)
    if (r.from == cp) return r.to;
  return std::nullopt;
}

// The first byte offset at which a table character starts, or npos.
std::size_t first_replaced(std::string_view s) {
  for (std::size_t i = s.find(kLead); i != std::string_view::npos; i = s.find(kLead, i + 1))
    if (replacement_at(s, i)) return i;
  return std::string_view::npos;
}

std::string replace_from(std::string_view s, std::size_t first) {
  std::string out;
  out.reserve(s.size() + 8);
  out.append(s.substr(0, first));
  std::size_t i = first;
  while (i < s.size()) {
    if (s[i] == kLead) {
      if (const auto to = replacement_at(s, i)) {
        out.append(*to);
        i += 3;
        continue;
      }
    }
    out.push_back(s[i++]);
  }
  return out;
}

}  // namespace

std::string font_safe_text(std::string_view text) {
  const std::size_t first = first_replaced(text);
  return first == std::string_view::npos ? std::string(text) : replace_from(text, first);
}

std::string font_safe_text(std::string&& text) {
  const std::size_t first = first_replaced(text);
  return first == std::string_view::npos ? std::move(text) : replace_from(text, first);
}

bool set_first_text(ui::Text& text, std::string_view value) {
  if (text.sections.empty()) return false;
  std::string& current = text.sections.front().value;
  const std::size_t first = first_replaced(value);
  if (first == std::string_view::npos) {
    if (current == value) return false;
    current.assign(value);
    return true;
  }
  std::string safe = replace_from(value, first);
  if (current == safe) return false;
  current = std::move(safe);
  return true;
}

bool set_text_color(ui::Text& text, ui::Color color) {
  if (text.sections.empty() || text.sections.front().color == color) return false;
  text.sections.front().color = color;
  return true;
}

}  // namespace korvan::app
