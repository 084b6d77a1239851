/*
 * Parses JSON into the library's value tree, sorts its numbers into classes and prints it back as
 * compact text. The parser feeds a builder that counts nesting and stores the literal "-0" as an
 * empty binary value with a reserved subtype. The classifying, reading and printing functions here
 * recognise that marker, so code that asks the library directly would see a binary value instead
 * of a number.
 */
#include "save/json_value.h"

#include <charconv>
#include <cmath>

#include "save/json_text.h"

namespace korvan {
namespace {

using DomBuilder = nlohmann::detail::json_sax_dom_parser<JsonValue>;

// The tree never holds binary data otherwise; this subtype marks the literal "-0".
constexpr std::uint64_t kMinusZeroSubtype = 0x2D30;  // "-0"

// The library's own tree builder, stopped as soon as the nesting reaches the limit, so
// hostile input such as a long run of "[" is refused without deep recursion anywhere.
class LimitedBuilder : public DomBuilder {
 public:
  // The `false` makes the builder record errors instead of throwing them. The functions below hide
  // the base's rather than override them, so sax_parse must be given a LimitedBuilder pointer;
  // through a DomBuilder pointer the depth limit and the "-0" marker would be bypassed.
  explicit LimitedBuilder(JsonValue& root) : DomBuilder(root, false) {}

  // Returning false makes the parser stop at once. The base is told of a new container only when
  // the depth is allowed.
  bool start_object(std::size_t n) { return enter() && DomBuilder::start_object(n); }
  bool start_array(std::size_t n) { return enter() && DomBuilder::start_array(n); }
  bool end_object() {
    --depth_;
    return DomBuilder::end_object();
  }
  bool end_array() {
    --depth_;
    return DomBuilder::end_array();
  }

  // The only signed literal without a negative value: kept apart from a plain 0.
  bool number_integer(number_integer_t v) {
    // The library reports literals with a minus sign through this call, so a 0 here was written
    // "-0". "-0.0" is a float and does not come this way.
    if (v != 0) return DomBuilder::number_integer(v);
    JsonValue::binary_t minus_zero({}, kMinusZeroSubtype);
    return DomBuilder::binary(minus_zero);
  }

 private:
  // Counts the container being opened: the 127th level gives 127 < 128 and passes, the 128th is
  // refused.
  bool enter() { return ++depth_ < kJsonDepthLimit; }
  std::size_t depth_ = 0;
};

// Recurses once per level, so a parsed tree goes at most 127 deep; a tree built in code has no
// such bound.
void dump_into(const JsonValue& v, std::string& out) {
  switch (v.type()) {
    case JsonValue::value_t::null:
    case JsonValue::value_t::discarded: out += "null"; return;
    case JsonValue::value_t::boolean: out += v.get<bool>() ? "true" : "false"; return;
    case JsonValue::value_t::number_unsigned:
    case JsonValue::value_t::number_integer: {
      // Room for the longest 64-bit integer, which takes 20 characters.
      char buf[24];
      auto r = v.is_number_unsigned() ? std::to_chars(buf, buf + sizeof buf, v.get<std::uint64_t>())
                                      : std::to_chars(buf, buf + sizeof buf, v.get<std::int64_t>());
      out.append(buf, r.ptr);
      return;
    }
    case JsonValue::value_t::number_float: append_f64(out, v.get<double>()); return;
    case JsonValue::value_t::string: append_json_string(out, v.get_ref<const std::string&>()); return;
    case JsonValue::value_t::array: {
      out += '[';
      bool first = true;
      for (const JsonValue& e : v) {
        if (!first) out += ',';
        first = false;
        dump_into(e, out);
      }
      out += ']';
      return;
    }
    case JsonValue::value_t::object: {
      out += '{';
      bool first = true;
      for (const auto& [k, e] : v.items()) {
        if (!first) out += ',';
        first = false;
        append_json_string(out, k);
        out += ':';
        dump_into(e, out);
      }
      out += '}';
      return;
    }
    case JsonValue::value_t::binary:
      out += is_json_minus_zero(v) ? "-0" : "null";  // no other binary value is ever built
      return;
  }
}

}  // namespace

std::optional<JsonValue> parse_json_strict(std::string_view text) {
  // The library skips a leading byte-order mark by itself and reads a NUL byte as the end
  // of the input; neither is JSON.
  if (text.starts_with("\xEF\xBB\xBF")) return std::nullopt;
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  JsonValue root;
  LimitedBuilder builder(root);
  bool ok = false;
  // Library exceptions become an ordinary refusal, so callers have only the empty result to test.
  try {
    ok = JsonValue::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                              /*strict=*/true, /*ignore_comments=*/false);
  } catch (const nlohmann::json::exception&) {
    ok = false;
  }
  // Both tests count: stopping at the depth limit records no error in the builder and shows only
  // in `ok`.
  if (!ok || builder.is_errored()) return std::nullopt;
  return root;
}

JsonKind json_kind(const JsonValue& v) {
  switch (v.type()) {
    case JsonValue::value_t::boolean: return JsonKind::boolean;
    case JsonValue::value_t::number_unsigned: return JsonKind::unsigned_int;
    // A signed value of 0 or more can only come from code, since the parser turns "-0" into the
    // marker. An integer literal too large for 64 bits is stored by the library as a float and
    // classed as floating.
    case JsonValue::value_t::number_integer:
      return v.get<std::int64_t>() < 0 ? JsonKind::negative_int : JsonKind::unsigned_int;
    case JsonValue::value_t::number_float: return JsonKind::floating;
    case JsonValue::value_t::binary: return is_json_minus_zero(v) ? JsonKind::negative_int : JsonKind::null;
    case JsonValue::value_t::string: return JsonKind::string;
    case JsonValue::value_t::array: return JsonKind::array;
    case JsonValue::value_t::object: return JsonKind::object;
    default: return JsonKind::null;
  }
}

JsonValue json_minus_zero() { return JsonValue::binary({}, kMinusZeroSubtype); }

// Checks emptiness and subtype as well as the type, so other binary values are not taken for "-0".
bool is_json_minus_zero(const JsonValue& v) {
  if (!v.is_binary()) return false;
  const auto& b = v.get_binary();
  return b.empty() && b.has_subtype() && b.subtype() == kMinusZeroSubtype;
}

// A signed 5 built in code gives 5; "-0", -3, 5.0 and "5" give none.
std::optional<std::uint64_t> json_unsigned(const JsonValue& v) {
  if (v.is_number_unsigned()) return v.get<std::uint64_t>();
  if (v.type() == JsonValue::value_t::number_integer) {
    const std::int64_t n = v.get<std::int64_t>();
    if (n >= 0) return static_cast<std::uint64_t>(n);
  }
  return std::nullopt;
}

// A result of 0 always means the literal "-0"; a plain 0 gives none here and is read by
// json_unsigned. Every integer in a tree is thus answered by exactly one of the two.
std::optional<std::int64_t> json_signed(const JsonValue& v) {
  if (is_json_minus_zero(v)) return 0;
  if (v.type() == JsonValue::value_t::number_integer) {
    const std::int64_t n = v.get<std::int64_t>();
    if (n < 0) return n;
  }
  return std::nullopt;
}

JsonValue json_f32(float f) {
  // Has to come first: append_f32 would write "null", from which no number can be read, and `d`
  // would stay 0.
  if (!std::isfinite(f)) return JsonValue(nullptr);
  std::string text;
  append_f32(text, f);
  double d = 0;
  // Reads the written text back instead of casting: 0.1f becomes the double 0.1, where a cast
  // would give 0.10000000149011612.
  std::from_chars(text.data(), text.data() + text.size(), d);
  return JsonValue(d);
}

double json_number(const JsonValue& v) {
  switch (v.type()) {
    // Integers above 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
    case JsonValue::value_t::number_unsigned: return static_cast<double>(v.get<std::uint64_t>());
    case JsonValue::value_t::number_integer: return static_cast<double>(v.get<std::int64_t>());
    case JsonValue::value_t::number_float: return v.get<double>();
    default: return 0.0;  // "-0" included: an integer of value 0
  }
}

// Appends to `out` without clearing it.
void dump_json(const JsonValue& v, std::string& out) { dump_into(v, out); }

std::string dump_json(const JsonValue& v) {
  std::string out;
  dump_into(v, out);
  return out;
}

}  // namespace korvan
