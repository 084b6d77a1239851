/*
 * Compares two JSON trees by walking them together from the old one's side. compare_json_values
 * picks a rule by the kinds of the two values and calls itself through the array and object
 * helpers, extending the path text at each level. Differences collect in the caller's vector, and
 * the walk goes on after each one. The tolerant number rule applies only there; json_values_equal
 * is a separate, exact recursion that also decides the remaining kinds.
 */
#include "bot/json_compare.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace korvan::app {
namespace {

// Groups the three numeric kinds, so a value written as 1 before and 1.0 now is compared by size
// and not reported as a changed kind.
bool is_number(const JsonValue& v) {
  const JsonKind k = json_kind(v);
  return k == JsonKind::unsigned_int || k == JsonKind::negative_int || k == JsonKind::floating;
}

// For 100000 and 100000.5 the limit is about 1, so they agree; for 0.5 and 0.6 it is 0.00001, so
// they do not.
bool numbers_agree(double a, double b) {
  return std::abs(a - b) <= std::max(std::max(std::abs(a), std::abs(b)), 1.0) * 0.00001;
}

// Keys the migration rewrites on purpose: the player stands on the finer terrain, the clock runs on
// while loading, the edits are re-gridded and the version is the new one.
bool skipped_key(std::string_view path, std::string_view key) {
  // Paths are matched whole, so a "y" elsewhere, say in state.buildings[0], is still compared. The
  // skips work only if the caller names the root "state".
  if (path == "state.player") return key == "y";
  if (path == "state") return key == "time" || key == "voxel_edits" || key == "version";
  return false;
}

void note_change(std::string_view path, const JsonValue& old_value, const JsonValue& new_value,
                 std::vector<std::string>& differences) {
  differences.push_back(fmt::format("{}: {} → {}", path, dump_json(old_value), dump_json(new_value)));
}

void compare_arrays(const JsonValue& old_value, const JsonValue& new_value, std::string_view path,
                    std::vector<std::string>& differences) {
  const std::size_t old_size = old_value.size(), new_size = new_value.size();
  // The far deposits are appended to the old nodes; only the old ones must be unchanged.
  const bool nodes_grew = path == "state.nodes" && new_size >= old_size;
  // Node lists of 5 and 9 compare the first five; 9 and 5 is reported. A length mismatch gives one
  // line and no element lines, which also keeps the loop below within both arrays.
  if (!nodes_grew && old_size != new_size) {
    differences.push_back(fmt::format("{}: длина массива {} → {}", path, old_size, new_size));
    return;
  }
  for (std::size_t i = 0; i < old_size; ++i)
    compare_json_values(old_value[i], new_value[i], fmt::format("{}[{}]", path, i), differences);
}

void compare_objects(const JsonValue& old_value, const JsonValue& new_value, std::string_view path,
                     std::vector<std::string>& differences) {
  // Walks the old keys only, so a key found just in the new object is not noticed.
  for (const auto& [key, member] : old_value.items()) {
    if (skipped_key(path, key)) continue;
    const auto it = new_value.find(key);
    if (it == new_value.end()) {
      differences.push_back(fmt::format("{}.{}: ключ пропал в v3", path, key));
      continue;
    }
    compare_json_values(member, *it, fmt::format("{}.{}", path, key), differences);
  }
}

}  // namespace

void compare_json_values(const JsonValue& old_value, const JsonValue& new_value, std::string_view path,
                         std::vector<std::string>& differences) {
  // Tested before the exact comparison, which would reject an integer against a float.
  if (is_number(old_value) && is_number(new_value)) {
    if (!numbers_agree(json_number(old_value), json_number(new_value)))
      note_change(path, old_value, new_value, differences);
  } else if (old_value.is_array() && new_value.is_array()) {
    compare_arrays(old_value, new_value, path, differences);
  } else if (old_value.is_object() && new_value.is_object()) {
    compare_objects(old_value, new_value, path, differences);
  } else if (!json_values_equal(old_value, new_value)) {
    note_change(path, old_value, new_value, differences);
  }
}

bool json_values_equal(const JsonValue& a, const JsonValue& b) {
  const JsonKind kind = json_kind(a);
  if (kind != json_kind(b)) return false;
  switch (kind) {
    case JsonKind::floating: return a.get<double>() == b.get<double>();  // so -0.0 equals 0.0
    case JsonKind::unsigned_int: return json_unsigned(a) == json_unsigned(b);
    case JsonKind::negative_int: return json_signed(a) == json_signed(b);  // -0 is a signed 0
    // The size test must come first: this form of std::equal takes no end for the second array and
    // would read past a shorter one.
    case JsonKind::array: return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), json_values_equal);
    case JsonKind::object: {
      if (a.size() != b.size()) return false;
      // Both objects iterate in ascending key order, so equal key sets line up pair by pair; the
      // equal sizes checked above keep ib in range.
      for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
        if (ia.key() != ib.key() || !json_values_equal(*ia, *ib)) return false;
      return true;
    }
    default: return a == b;
  }
}

}  // namespace korvan::app
