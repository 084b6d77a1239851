// Pieces of JSON text shared by the state writer and the value-tree printer.
#pragma once

#include <string>
#include <string_view>

namespace korvan {

// An f32 as the save file writes it: shortest round-trip digits, plain notation for
// decimal exponents -6..12 (whole values end in ".0"), exponent form otherwise
// ("1e-7", "2.5e-8", "1e+13"); "0.0" and "-0.0"; NaN and infinities as null.
void append_f32(std::string& out, float f);
// The same rule for a double (shortest digits that read back as the same double).
void append_f64(std::string& out, double d);
// A JSON string: quote and backslash escaped, controls as \b \t \n \f \r or \u00xx,
// everything else (Cyrillic included) as raw UTF-8. Invalid UTF-8 becomes U+FFFD so the
// text is always valid.
void append_json_string(std::string& out, std::string_view s);

bool is_valid_utf8(std::string_view s);

}  // namespace korvan
