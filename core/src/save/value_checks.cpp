/*
 * Small tests and conversions on single JSON values, from which the section checks are built. A
 * value that does not fit gives false, null or an empty optional, and the caller chooses the
 * message. Real numbers go through number_value, narrow_to_f32 and f32_value before a range is
 * tested, so limits apply to the rounded f32 and not to the text in the save. Counts and ids take
 * a separate integer path through unsigned_value, which never passes through floating point.
 */
#include "save/value_checks.h"

#include <cmath>
#include <limits>

namespace korvan {

using nlohmann::json;

std::optional<double> number_value(const json& v) {
  // Tested first because is_number_integer is also true for unsigned values, and reading a large
  // one as int64 would turn it negative.
  if (v.is_number_unsigned()) return static_cast<double>(v.get<std::uint64_t>());
  if (v.is_number_integer()) return static_cast<double>(v.get<std::int64_t>());
  if (v.is_number_float()) return v.get<double>();
  if (is_json_minus_zero(v)) return 0.0;
  return std::nullopt;
}

float narrow_to_f32(double d) {
  constexpr double kMax = std::numeric_limits<float>::max();
  // Halfway between the largest f32 and 2^128; a tie rounds to even, which is the infinity.
  constexpr double kOverflow = 0x1.ffffffp+127;
  if (std::isnan(d)) return std::numeric_limits<float>::quiet_NaN();
  const double mag = std::fabs(d);
  // Only here is the cast defined: a double beyond the float range must not be cast directly, so
  // the cases below pick the result by hand.
  if (mag <= kMax) return static_cast<float>(d);
  const float sign = d < 0 ? -1.0f : 1.0f;
  // Just above the largest f32 the nearest float is still that maximum: 3.4028235e38 gives it,
  // while 1e39 goes on to infinity.
  if (mag < kOverflow) return sign * std::numeric_limits<float>::max();
  return sign * std::numeric_limits<float>::infinity();
}

std::optional<double> f32_value(const json& v) {
  const auto d = number_value(v);
  if (!d) return std::nullopt;
  const float f = narrow_to_f32(*d);
  // Numbers too large for an f32 are refused here, so 1e39 yields nothing.
  if (!std::isfinite(f)) return std::nullopt;
  return static_cast<double>(f);
}

bool is_f32_number(const json& v) { return f32_value(v).has_value(); }

// Judged after rounding: -1e-50 becomes -0.0 and passes.
bool is_non_negative(const json& v) {
  const auto d = f32_value(v);
  return d && *d >= 0.0;
}

// A tiny value such as 1e-50 rounds to 0 and fails.
bool is_positive(const json& v) {
  const auto d = f32_value(v);
  return d && *d > 0.0;
}

bool is_fraction(const json& v) {
  const auto d = f32_value(v);
  // The upper limit lies slightly above 1 to tolerate float rounding.
  return d && *d >= 0.0 && *d <= 1.000001;
}

std::optional<u64> unsigned_value(const json& v) { return json_unsigned(v); }

bool is_u32_count(const json& v) {
  const auto n = unsigned_value(v);
  return n && *n <= std::numeric_limits<u32>::max();
}

bool is_id_counter(const json& v) { return is_u32_count(v) && *unsigned_value(v) >= 1; }

bool is_boolean(const json& v) { return v.is_boolean(); }

bool is_text(const json& v) { return v.is_string(); }

std::optional<i32> i32_value(const json& v) {
  constexpr auto lo = std::numeric_limits<i32>::min();
  constexpr auto hi = std::numeric_limits<i32>::max();
  // A value that json_unsigned accepts is settled in this branch: 2147483648 is one too large and
  // yields nothing.
  if (const auto n = json_unsigned(v)) {
    if (*n <= static_cast<std::uint64_t>(hi)) return static_cast<i32>(*n);
    return std::nullopt;
  }
  if (const auto n = json_signed(v)) {
    if (*n >= lo) return static_cast<i32>(*n);
  }
  return std::nullopt;
}

std::optional<u32> u32_value(const json& v) {
  if (!is_u32_count(v)) return std::nullopt;
  return static_cast<u32>(*unsigned_value(v));
}

// The pointer leads into obj and is good only while obj lives unchanged. Null covers both a
// missing key and a value that is not an object.
const json* member(const json& obj, std::string_view key) {
  if (!obj.is_object()) return nullptr;
  const auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

// Equal size plus the presence of every listed key rules out extra ones, provided that keys has no
// repeats.
bool has_exact_keys(const json& obj, std::initializer_list<std::string_view> keys) {
  if (!obj.is_object() || obj.size() != keys.size()) return false;
  for (auto k : keys)
    if (!obj.contains(k)) return false;
  return true;
}

bool all_f32_numbers(const json& obj, std::initializer_list<std::string_view> keys) {
  for (auto k : keys) {
    const json* v = member(obj, k);
    if (!v || !is_f32_number(*v)) return false;
  }
  return true;
}

bool all_u32_counts(const json& obj, std::initializer_list<std::string_view> keys) {
  for (auto k : keys) {
    const json* v = member(obj, k);
    if (!v || !is_u32_count(*v)) return false;
  }
  return true;
}

bool check_inventory_value(const json& v, bool strict) {
  if (!v.is_object()) return false;
  for (const auto& [key, count] : v.items()) {
    if (!item_from_name(key)) return false;
    if (!is_u32_count(count)) return false;
  }
  // Every key is a known item by now and object keys are unique, so a full count means that no
  // resource is missing. Strict callers rely on this.
  return !strict || v.size() == kResourceCount;
}

u64 inventory_value_total(const json& v) {
  if (!v.is_object()) return 0;
  u64 total = 0;
  for (ResourceId r : kAllResources) {
    const json* c = member(v, snake_name(r));
    if (const auto count = c ? unsigned_value(*c) : std::nullopt) {
      const u64 n = *count;
      // Tests the room left before adding, because the sum would otherwise wrap round and could
      // slip under a capacity limit. At the top it stays at the maximum.
      total = n > std::numeric_limits<u64>::max() - total ? std::numeric_limits<u64>::max() : total + n;
    }
  }
  return total;
}

std::optional<ResourceId> item_from_name(std::string_view s) { return parse_name<ResourceId>(s); }
std::optional<OreKind> ore_kind_from_name(std::string_view s) { return parse_name<OreKind>(s); }
std::optional<BuildingType> building_type_from_name(std::string_view s) { return parse_name<BuildingType>(s); }
std::optional<RecipeId> recipe_from_name(std::string_view s) { return parse_name<RecipeId>(s); }
std::optional<AssemblyRecipeId> assembly_recipe_from_name(std::string_view s) {
  return parse_name<AssemblyRecipeId>(s);
}
std::optional<TechId> tech_from_name(std::string_view s) { return parse_name<TechId>(s); }
std::optional<BlockKind> block_kind_from_name(std::string_view s) { return parse_name<BlockKind>(s); }
std::optional<Dir> dir_from_name(std::string_view s) { return parse_name<Dir>(s); }

// Entries without a text id are passed over instead of failing, so this can run on an unchecked
// list.
bool has_far_deposit(const json& nodes) {
  if (!nodes.is_array()) return false;
  for (const auto& n : nodes) {
    const json* id = member(n, "id");
    if (!id || !id->is_string()) continue;
    if (is_wild_id(id->get_ref<const std::string&>())) return true;
  }
  return false;
}

// Reads the digits after the prefix: "b12" gives 12 and "b007" gives 7, while "b" alone or "b1x"
// gives nothing.
std::optional<u64> numbered_id(std::string_view id, char prefix) {
  if (id.size() < 2 || id[0] != prefix) return std::nullopt;
  u64 n = 0;
  bool overflow = false;
  for (char c : id.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    const u64 d = static_cast<u64>(c - '0');
    // True exactly when n * 10 + d would exceed the u64 maximum, tested without computing it. Such
    // an id counts as having no number.
    if (n > (std::numeric_limits<u64>::max() - d) / 10) overflow = true;
    else n = n * 10 + d;
  }
  if (overflow) return std::nullopt;
  return n;
}

}  // namespace korvan
