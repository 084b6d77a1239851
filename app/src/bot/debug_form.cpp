/*
 * Turns floats and strings into debug text. A float is reduced to its shortest round-trip digits
 * and a decimal exponent, then laid out by hand, plainly from 1e-4 up to but excluding 1e16 and in
 * scientific form outside that; NaN, infinities and zero are answered before the split. Strings
 * are quoted and escaped byte by byte.
 */
#include "bot/debug_form.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace korvan::app {

namespace {

// The shortest decimal digits that read back to the value, and the power of ten of the first one.
struct Digits {
  std::string digits;
  int exponent = 0;
};

// Needs a finite value, since the printed text is cut at its 'e'. 0.25 prints as 2.5e-01 and
// yields digits "25" with exponent -1. Single precision has its own branch because 0.1f widened to
// double would print as 1.0000000149011612e-01.
Digits shortest_digits(double value, bool single_precision) {
  char buf[64];
  const auto r = single_precision
                     ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(value), std::chars_format::scientific)
                     : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  const std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
  const std::size_t e = text.find('e');
  Digits d;
  for (char c : text.substr(0, e))
    if (c >= '0' && c <= '9') d.digits += c;
  d.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

}  // namespace

std::string debug_float(double value, bool single_precision) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // The sign bit is also set on negative zero, which a test for value < 0 would miss, so -0.0
  // gives "-0.0".
  const std::string sign = std::signbit(value) ? "-" : "";
  const double magnitude = std::fabs(value);
  if (magnitude == 0.0) return sign + "0.0";
  const Digits d = shortest_digits(magnitude, single_precision);
  // The bounds in the value's own precision: 0.0001f is just below 1e-4 as a double.
  const bool tiny = single_precision ? static_cast<float>(magnitude) < 1e-4f : magnitude < 1e-4;
  const bool huge = single_precision ? static_cast<float>(magnitude) >= 1e16f : magnitude >= 1e16;
  if (tiny || huge) {
    // Scientific, as 1e-7 or 1.5e16.
    std::string out = sign;
    out += d.digits.front();
    if (d.digits.size() > 1) {
      out += '.';
      out.append(d.digits, 1);
    }
    out += 'e';
    return out += std::to_string(d.exponent);
  }
  std::string whole, fraction;
  if (d.exponent >= 0) {
    // Digits before the point: 12.5 has n = 2 and splits into "12" and "5", while 1500 has digits
    // "15" and n = 4, so it is padded to "1500" with fraction "0".
    const auto n = static_cast<std::size_t>(d.exponent) + 1;
    whole = d.digits.substr(0, std::min(n, d.digits.size()));
    if (whole.size() < n) whole.append(n - whole.size(), '0');
    fraction = d.digits.size() > n ? d.digits.substr(n) : "0";
  } else {
    whole = "0";
    // 0.00025 has digits "25" and exponent -4, so three zeros precede them.
    fraction = std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
  }
  return sign + whole + "." + fraction;
}

std::string debug_text(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          char buf[16];
          std::snprintf(buf, sizeof buf, "\\u{%x}", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += buf;
        } else {
          out += c;  // every other character, Cyrillic included, as it is
        }
    }
  }
  return out + "\"";
}

}  // namespace korvan::app
