/*
 * Formats numbers and strings as JSON text and checks UTF-8. Floats and doubles share one
 * template: the standard library yields the shortest scientific digits, which are taken apart and
 * laid out again in plain or exponent notation. Everything is appended to the caller's string, so
 * a large save can be built in one buffer.
 */
#include "save/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "save/utf8.h"

namespace korvan {
namespace {

// Writes sign, digit string d1 d2 ... and decimal exponent e (value d1.d2... x 10^e).
void append_decimal(std::string& out, bool negative, std::string_view digits, int e) {
  if (negative) out += '-';
  const int n = static_cast<int>(digits.size());
  if (e >= -6 && e <= 12) {
    if (e >= 0) {
      // All digits lie before the point: "125" with exponent 4 is padded by 4 + 1 - 3 = 2 zeros to
      // "12500.0".
      if (n <= e + 1) {
        out.append(digits);
        out.append(static_cast<std::size_t>(e + 1 - n), '0');
        out += ".0";
      } else {
        // The point falls inside the digits: "125" with exponent 1 gives "12.5".
        out.append(digits.substr(0, static_cast<std::size_t>(e + 1)));
        out += '.';
        out.append(digits.substr(static_cast<std::size_t>(e + 1)));
      }
    } else {
      out += "0.";
      // "125" with exponent -3 takes two zeros after the point and gives "0.00125".
      out.append(static_cast<std::size_t>(-e - 1), '0');
      out.append(digits);
    }
    return;
  }
  // Outside -6..12: "125" with exponent 13 gives "1.25e+13", and "1" with -7 gives "1e-7".
  out += digits[0];
  if (n > 1) {
    out += '.';
    out.append(digits.substr(1));
  }
  out += 'e';
  out += e < 0 ? '-' : '+';
  char buf[8];
  auto r = std::to_chars(buf, buf + sizeof buf, e < 0 ? -e : e);
  out.append(buf, r.ptr);
}

// Splits the shortest scientific text "[-]d[.ddd]e[+-]x" into digits and exponent.
template <class F>
void append_number(std::string& out, F v) {
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  // Negative zero also compares equal to 0, so the sign is taken from signbit.
  if (v == 0) {
    out += std::signbit(v) ? "-0.0" : "0.0";
    return;
  }
  char buf[48];
  // The shortest digits depend on the type of `v`: 0.1f gives "1e-01", but widened to double first
  // it would give 1.0000000149011612e-01.
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
  bool negative = false;
  if (text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  const std::size_t epos = text.find('e');
  char digits[24];
  std::size_t nd = 0;
  for (std::size_t i = 0; i < epos; ++i)
    if (text[i] != '.') digits[nd++] = text[i];
  int e = 0;
  std::string_view exp = text.substr(epos + 1);
  const bool eneg = exp.front() == '-';
  // from_chars does not accept a leading plus, so the sign is removed and applied afterwards.
  if (exp.front() == '+' || exp.front() == '-') exp.remove_prefix(1);
  std::from_chars(exp.data(), exp.data() + exp.size(), e);
  append_decimal(out, negative, std::string_view(digits, nd), eneg ? -e : e);
}

}  // namespace

void append_f32(std::string& out, float f) { append_number(out, f); }
void append_f64(std::string& out, double d) { append_number(out, d); }

void append_json_string(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t i = 0;
  while (i < s.size()) {
    // Runs of plain ASCII are copied in one piece.
    std::size_t j = i;
    while (j < s.size()) {
      const unsigned char c = static_cast<unsigned char>(s[j]);
      if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
      ++j;
    }
    out.append(s.data() + i, j - i);
    i = j;
    if (i >= s.size()) break;
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      // A bad sequence is replaced and stepped over by st.len, so the loop moves on only if
      // utf8_next reports a length above zero there too.
      const Utf8Step st = utf8_next(s, i);
      if (st.valid) out.append(s.data() + i, st.len);
      else out += "\xEF\xBF\xBD";
      i += st.len;
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
    ++i;
  }
  out += '"';
}

bool is_valid_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    // ASCII fast path, eight bytes at a time.
    while (i + 8 <= s.size()) {
      std::uint64_t w;
      __builtin_memcpy(&w, s.data() + i, 8);
      // Tests the top bit of all eight bytes at once, whatever the byte order. A block with a
      // non-ASCII byte goes through utf8_next one character at a time until eight plain bytes
      // follow again.
      if (w & 0x8080808080808080ull) break;
      i += 8;
    }
    if (i >= s.size()) break;
    const Utf8Step st = utf8_next(s, i);
    if (!st.valid) return false;
    i += st.len;
  }
  return true;
}

}  // namespace korvan
