/*
 * Reads a parsed state tree into typed records by recursion. There is one overload of read per
 * kind of target; the one for records walks the shared field list, which leads back into read for
 * each field, so nested records, lists and optionals need no code of their own. The first failure
 * stops the walk and its text travels up unchanged, while the half-filled state is dropped. Types,
 * names and numeric limits are checked here, but not how fields relate to each other.
 */
#include "save/state_json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "save/message_text.h"
#include "save/state_fields.h"

namespace korvan {
namespace {

using Error = std::optional<std::string>;

// "`a`", "`a` or `b`", "one of `a`, `b`, `c`".
template <class Names>
std::string expected_list(const Names& names) {
  std::string s;
  if (names.size() == 2) return "`" + std::string(names[0]) + "` or `" + std::string(names[1]) + "`";
  if (names.size() == 1) return "`" + std::string(names[0]) + "`";
  s = "one of ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i) s += ", ";
    s += '`';
    s += names[i];
    s += '`';
  }
  return s;
}

std::string float_text(double d) {
  if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
  if (std::isnan(d)) return "NaN";
  // Fixed notation of a double needs up to 309 digits before the point or about 325 after it, so
  // 400 characters hold any value and the conversion cannot run out of room.
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
  std::string s(buf, r.ptr);
  // 3.0 comes out as "3"; the suffix keeps it from reading like an integer in the refusal.
  if (s.find('.') == std::string::npos) s += ".0";
  return s;
}

// How a refusal names the value it found. Text from the file is cut and made safe.
std::string unexpected(const JsonValue& v) {
  switch (json_kind(v)) {
    case JsonKind::null: return "null";
    case JsonKind::boolean: return v.get<bool>() ? "boolean `true`" : "boolean `false`";
    case JsonKind::unsigned_int:
    case JsonKind::negative_int: return "integer `" + dump_json(v) + "`";
    case JsonKind::floating: return "floating point `" + message_text(float_text(v.get<double>())) + "`";
    case JsonKind::string: return "string \"" + message_text(v.get_ref<const std::string&>()) + "\"";
    case JsonKind::array: return "sequence";
    case JsonKind::object: return "map";
  }
  return "null";
}

// For a wrong kind of value, such as 3.0 where a u32 belongs. The right kind outside its range,
// such as 4294967296, is reported by invalid_value instead.
std::string invalid_type(const JsonValue& v, std::string_view expected) {
  return "invalid type: " + unexpected(v) + ", expected " + std::string(expected);
}
std::string invalid_value(const JsonValue& v, std::string_view expected) {
  return "invalid value: " + unexpected(v) + ", expected " + std::string(expected);
}

template <class E>
std::array<std::string_view, kEnumCount<E>> enum_names() {
  std::array<std::string_view, kEnumCount<E>> names{};
  // The cast needs enum values that run from 0 to kEnumCount - 1 without gaps.
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = snake_name(static_cast<E>(i));
  return names;
}

template <class E>
Error read_variant_name(const std::string& s, E& out) {
  if (auto e = parse_name<E>(s)) {
    out = *e;
    return std::nullopt;
  }
  return "unknown variant `" + message_text(s) + "`, expected " + expected_list(enum_names<E>());
}

// Names of a record's keys and what a missing key means, in table order.
struct KeyTable {
  // The views are kept for the whole run, so the keys given to a visitor must live that long, as
  // literals do.
  std::vector<std::string_view> keys;
  std::vector<fields::Missing> missing;
};

template <class Rec>
const KeyTable& key_table() {
  // Built once per record type, on first use, by visiting a dummy, so a key's index here equals
  // its turn in read_field.
  static const KeyTable table = [] {
    KeyTable t;
    Rec dummy{};
    auto collect = [&](std::string_view key, auto&, fields::Missing m) {
      t.keys.push_back(key);
      t.missing.push_back(m);
    };
    fields::visit(dummy, collect);
    return t;
  }();
  return table;
}

// Being members of one struct, the overloads can call one another whatever their order, as nested
// lists and records require.
struct Reader {
  Error read(const JsonValue& v, u32& out) {
    if (const auto n = json_unsigned(v)) {
      if (*n > std::numeric_limits<u32>::max()) return invalid_value(v, "u32");
      out = static_cast<u32>(*n);
      return std::nullopt;
    }
    // A negative integer is the right kind but out of range, hence a value refusal and not a type
    // one.
    if (json_signed(v)) return invalid_value(v, "u32");
    return invalid_type(v, "u32");
  }

  Error read(const JsonValue& v, i32& out) {
    if (const auto n = json_unsigned(v)) {
      if (*n > static_cast<std::uint64_t>(std::numeric_limits<i32>::max())) return invalid_value(v, "i32");
      out = static_cast<i32>(*n);
      return std::nullopt;
    }
    if (const auto n = json_signed(v)) {
      if (*n < std::numeric_limits<i32>::min()) return invalid_value(v, "i32");
      out = static_cast<i32>(*n);
      return std::nullopt;
    }
    return invalid_type(v, "i32");
  }

  Error read(const JsonValue& v, float& out) {
    // Integers are accepted too. Above 2^24 they may be rounded: 16777217 reads as 16777216.
    if (const auto n = json_unsigned(v)) out = static_cast<float>(*n);
    else if (const auto m = json_signed(v)) out = static_cast<float>(*m);
    else if (v.is_number_float()) out = narrow(v.get<double>());
    else return invalid_type(v, "f32");
    return std::nullopt;
  }

  // Nearest f32, with magnitudes beyond the f32 range rounding to infinity as IEEE
  // conversion does (spelled out: an out-of-range conversion is undefined in C++).
  static float narrow(double d) {
    constexpr double kMax = std::numeric_limits<float>::max();
    // Halfway between the largest f32 and 2^128; ties go to the even neighbour, infinity.
    constexpr double kHalfway = 3.4028235677973366e38;
    if (std::isnan(d) || std::fabs(d) <= kMax) return static_cast<float>(d);
    const float inf = std::numeric_limits<float>::infinity();
    // 3.4028235e38 lies above kMax yet below halfway, so it becomes the largest float; 3.5e38
    // becomes infinity.
    if (std::fabs(d) >= kHalfway) return d < 0 ? -inf : inf;
    return d < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
  }

  Error read(const JsonValue& v, bool& out) {
    if (!v.is_boolean()) return invalid_type(v, "a boolean");
    out = v.get<bool>();
    return std::nullopt;
  }

  Error read(const JsonValue& v, std::string& out) {
    if (!v.is_string()) return invalid_type(v, "a string");
    out = v.get_ref<const std::string&>();
    return std::nullopt;
  }

  template <class E>
  Error read(const JsonValue& v, E& out) requires fields::kIsNamedEnum<E> {
    if (v.is_string()) return read_variant_name(v.get_ref<const std::string&>(), out);
    // The map form is a single key, the name, with null as its value; a plain string means the
    // same.
    if (v.is_object()) {
      if (v.size() != 1) return invalid_value(v, "map with a single key");
      const auto it = v.begin();
      if (Error e = read_variant_name(it.key(), out)) return e;
      if (!it.value().is_null()) return invalid_type(it.value(), "unit");
      return std::nullopt;
    }
    return invalid_type(v, "string or map");
  }

  template <class T>
  Error read(const JsonValue& v, std::optional<T>& out) {
    if (v.is_null()) {
      out.reset();
      return std::nullopt;
    }
    // Read aside first, so a failure leaves `out` as it was.
    T inner{};
    if (Error e = read(v, inner)) return e;
    out = std::move(inner);
    return std::nullopt;
  }

  template <class T>
  Error read(const JsonValue& v, std::vector<T>& out) {
    if (!v.is_array()) return invalid_type(v, "a sequence");
    out.clear();
    out.reserve(v.size());
    for (const JsonValue& e : v) {
      T item{};
      if (Error err = read(e, item)) return err;
      out.push_back(std::move(item));
    }
    return std::nullopt;
  }

  Error read(const JsonValue& v, std::map<TechId, float>& out) {
    if (!v.is_object()) return invalid_type(v, "a map");
    out.clear();
    // Techs that the object leaves out get no entry; none is filled in with 0 points.
    for (const auto& [key, value] : v.items()) {
      TechId tech{};
      if (Error e = read_variant_name(key, tech)) return e;
      float points = 0;
      if (Error e = read(value, points)) return e;
      out[tech] = points;
    }
    return std::nullopt;
  }

  // Reads the value for key number `index` of the record.
  template <class Rec>
  Error read_field(Rec& rec, std::size_t index, const JsonValue& v) {
    Error err;
    std::size_t i = 0;
    // The fields differ in type, so the index is matched while visiting all of them, and the read
    // overload is chosen for each at compile time.
    auto field = [&](std::string_view, auto& f, fields::Missing) {
      if (i++ == index) err = read(v, f);
    };
    fields::visit(rec, field);
    return err;
  }

  template <class Rec>
  Error read(const JsonValue& v, Rec& rec) requires fields::kIsRecord<Rec> {
    const KeyTable& table = key_table<Rec>();
    const std::size_t n = table.keys.size();
    const auto name = [] { return "struct " + std::string(fields::kRecordName<Rec>); };
    // Starting from the defaults means that a key that may be missing needs no further work.
    rec = Rec{};
    // A missing research section stands for the research of a new game.
    if constexpr (std::is_same_v<Rec, GameState>) rec.research = default_research_state();
    if (v.is_object()) {
      // Indexed by key number, so a record may have at most 32 keys; BuildingState has 19.
      std::array<bool, 32> seen{};
      for (const auto& [key, value] : v.items()) {
        std::size_t k = 0;
        while (k < n && table.keys[k] != key) ++k;
        // Unknown keys are refused rather than skipped, so a misspelt optional key cannot pass as
        // a missing one.
        if (k == n) return "unknown field `" + message_text(key) + "`, expected " + expected_list(table.keys);
        seen[k] = true;
        if (Error e = read_field(rec, k, value)) return e;
      }
      for (std::size_t k = 0; k < n; ++k)
        if (!seen[k] && table.missing[k] == fields::Missing::required)
          return "missing field `" + std::string(table.keys[k]) + "`";
      return std::nullopt;
    }
    if (v.is_array()) {
      const std::size_t len = v.size();
      for (std::size_t k = 0; k < n && k < len; ++k)
        if (Error e = read_field(rec, k, v[k])) return e;
      // Each field past the end must be defaulted. GameStats needs four elements: with three,
      // buildings_placed gives "invalid length 3, expected struct GameStats with 6 elements".
      for (std::size_t k = len; k < n; ++k)
        if (table.missing[k] != fields::Missing::defaulted)
          return "invalid length " + std::to_string(len) + ", expected " + name() + " with " + std::to_string(n) +
                 " elements";
      // Checked last, so a bad value among the first n is reported before the excess length.
      if (len > n) return "invalid length " + std::to_string(len) + ", expected fewer elements in array";
      return std::nullopt;
    }
    return invalid_type(v, name());
  }
};

}  // namespace

SaveResult<GameState> read_state_json(const JsonValue& v) {
  GameState s;
  Reader r;
  if (Error e = r.read(v, s)) return SaveResult<GameState>::failure(*e);
  return s;
}

}  // namespace korvan
