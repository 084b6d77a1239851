// Buildings: the record, the rules of each kind, and their ids and tiles.
#include <cmath>
#include <limits>
#include <string>
#include <unordered_set>

#include "content/content.h"
#include "save/validate_sections.h"

namespace korvan {

using nlohmann::json;

namespace {

// Used when the list itself is unusable and when two buildings share a cell. A fault inside one
// building gives kBuildingRecord instead.
const char* const kBuildings = "Данные сохранения повреждены: постройки.";
const char* const kBuildingRecord = "Данные сохранения повреждены: описание постройки.";
const char* const kBuildingDuplicate = "Данные сохранения повреждены: повторяющийся идентификатор постройки.";

// Null means that no recipe is chosen. It has to be written out, since has_exact_keys rejects a
// record that leaves the key away.
bool optional_enum_ok(const json& v, bool (*named)(const json&)) { return v.is_null() || named(v); }
bool names_recipe(const json& v) { return enum_value<RecipeId>(v).has_value(); }
bool names_assembly(const json& v) { return enum_value<AssemblyRecipeId>(v).has_value(); }

// Checks only what holds for every kind: keys, types and general ranges. A pass is what allows
// View to dereference its values unchecked.
bool record_ok(const json& b) {
  if (!has_exact_keys(b, {"id", "kind", "x", "z", "yaw", "created_at", "fuel", "burn_kj", "battery_kj", "input",
                          "output", "progress", "active_recipe", "assembly_recipe", "connected", "power_fraction",
                          "output_kw", "battery_kw", "launch_started"}))
    return false;
  // Any non-empty text will do as an id; the "b{N}" form matters only for the counter.
  if (!b["id"].is_string() || b["id"].get_ref<const std::string&>().empty()) return false;
  if (!enum_value<BuildingType>(b["kind"])) return false;
  if (!all_f32_numbers(b, {"x", "z", "yaw"})) return false;
  if (!is_non_negative(b["created_at"]) || !is_u32_count(b["fuel"])) return false;
  if (!is_non_negative(b["burn_kj"]) || !is_non_negative(b["battery_kj"])) return false;
  // Not strict, so an inventory may list just some of the items, or none.
  if (!check_inventory_value(b["input"], false) || !check_inventory_value(b["output"], false)) return false;
  // is_fraction lets values slightly above 1 through; several kinds narrow this to 1.0 in kind_ok.
  if (!is_fraction(b["progress"])) return false;
  if (!optional_enum_ok(b["active_recipe"], names_recipe)) return false;
  if (!optional_enum_ok(b["assembly_recipe"], names_assembly)) return false;
  if (!b["connected"].is_boolean() || !is_fraction(b["power_fraction"])) return false;
  // battery_kw may be negative, unlike output_kw; it only has to be a finite f32.
  if (!is_non_negative(b["output_kw"]) || !is_f32_number(b["battery_kw"])) return false;
  return b["launch_started"].is_boolean();
}

// The rules of each kind, on a record that passed record_ok. Floats are judged as the
// f32 values they will be stored as.
struct View {
  // Held by reference, so the record must outlive the view.
  const json& b;
  double f(const char* key) const { return *f32_value(b[key]); }
  bool zero(const char* key) const { return f(key) == 0.0; }
  // Items of all sorts added together, because the capacities below limit the total and not each
  // item.
  u64 in() const { return inventory_value_total(b["input"]); }
  u64 out() const { return inventory_value_total(b["output"]); }
  u64 fuel() const { return *unsigned_value(b["fuel"]); }
  bool launch() const { return b["launch_started"].get<bool>(); }
  bool no_recipes() const { return b["active_recipe"].is_null() && b["assembly_recipe"].is_null(); }
  bool unfuelled() const { return fuel() == 0 && zero("burn_kj") && zero("battery_kj"); }
  bool progress_in(double lo, double hi) const { return f("progress") >= lo && f("progress") <= hi; }
};

// Each case lists what that kind may hold and requires the rest to be zero, null or false.
// power_storage tells whether that technology is completed.
bool kind_ok(BuildingType kind, const View& v, bool power_storage) {
  switch (kind) {
    // The battery limit depends on research: a battery_kj of 30 passes with power_storage
    // completed and fails without it. The extra 0.0001 tolerates a small float excess.
    case BuildingType::generator:
      // A generator never holds items and never more coal than it can take.
      return v.b["assembly_recipe"].is_null() && !v.launch() &&
             v.f("battery_kj") <= (power_storage ? 36.0001 : 24.0001) && v.f("burn_kj") <= 36.0001 &&
             v.fuel() <= generator_def::kFuelCapacity && v.in() == 0 && v.out() == 0;
    // active_recipe, fuel and progress are left to the general checks of record_ok.
    case BuildingType::smelter:
      return v.b["assembly_recipe"].is_null() && !v.launch() && v.in() <= smelter_def::kInputCapacity &&
             v.out() <= smelter_def::kOutputCapacity;
    // The mirror of the smelter: assembly_recipe may be set, while active_recipe must be null and
    // no fuel or charge may be present.
    case BuildingType::assembler:
      return v.in() <= assembler_def::kInputCapacity && v.out() <= assembler_def::kOutputCapacity && v.unfuelled() &&
             v.b["active_recipe"].is_null() && !v.launch() && v.progress_in(0.0, 1.0);
    case BuildingType::auto_miner:
      return v.in() == 0 && v.out() <= auto_miner_def::kBuffer && v.unfuelled() && v.no_recipes() && !v.launch() &&
             v.progress_in(0.0, 1.0);
    // A storage keeps its stock in "output"; "input" stays empty.
    case BuildingType::storage:
      return v.in() == 0 && v.out() <= storage_def::kCapacity && v.unfuelled() && v.no_recipes() && !v.launch() &&
             v.zero("progress");
    case BuildingType::lab:
      return v.in() == 0 && v.out() == 0 && v.unfuelled() && v.no_recipes() && !v.launch() && v.zero("output_kw") &&
             v.zero("battery_kw") && v.progress_in(0.0, 1.0);
    // Progress is either at most 0.99999 or exactly 1, so 0.999995 is refused and a finished
    // launch can be told by comparing with 1.0. Before the launch starts it must be 0: 0.5 passes
    // only with launch_started true.
    case BuildingType::cosmodrome: {
      const double p = v.f("progress");
      return v.in() == 0 && v.out() == 0 && v.unfuelled() && v.no_recipes() && v.zero("output_kw") &&
             v.zero("battery_kw") && ((p >= 0.0 && p <= 0.99999) || p == 1.0) && (v.launch() || p == 0.0);
    }
  }
  // Reached by a kind that has no case above, so a new building type is refused until its rules
  // are added.
  return false;
}

// floor of the stored f32, saturated to i32.
i32 cell_coordinate(double stored) {
  // Rounds down rather than towards zero: -0.5 belongs to cell -1 and 0.5 to cell 0, where a plain
  // cast would put both in cell 0. The limits are tested before the cast because converting an
  // out-of-range double to an integer is undefined.
  const double f = std::floor(stored);
  if (f <= static_cast<double>(std::numeric_limits<i32>::min())) return std::numeric_limits<i32>::min();
  if (f >= static_cast<double>(std::numeric_limits<i32>::max())) return std::numeric_limits<i32>::max();
  return static_cast<i32>(f);
}

}  // namespace

// Walks the list once, checking each building and collecting the summary on the way. On a fault
// the summary is only partly filled, so the caller must look at error first.
BuildingsSummary check_buildings_value(const json& state, const std::set<TechId>& completed) {
  BuildingsSummary out;
  const json* buildings = member(state, "buildings");
  if (!buildings || !buildings->is_array()) {
    out.error = kBuildings;
    return out;
  }
  const bool power_storage = completed.contains(TechId::power_storage);
  std::unordered_set<std::string> ids;
  ids.reserve(buildings->size());
  for (const auto& b : *buildings) {
    if (!record_ok(b)) {
      out.error = kBuildingRecord;
      return out;
    }
    const BuildingType kind = *enum_value<BuildingType>(b["kind"]);
    const View view{b};
    if (!kind_ok(kind, view, power_storage)) {
      out.error = kBuildingRecord;
      return out;
    }
    if (kind == BuildingType::cosmodrome) {
      ++out.cosmodromes;
      // An exact comparison works because kind_ok leaves no accepted value between 0.99999 and 1.
      if (view.f("progress") == 1.0) ++out.launched;
    }

    const auto& id = b["id"].get_ref<const std::string&>();
    if (!ids.insert(id).second) {
      out.error = kBuildingDuplicate;
      return out;
    }
    // "b12" counts as 12. An id of another form gives no number and leaves the maximum alone.
    if (const auto n = numbered_id(id, 'b')) out.largest_number = std::max(out.largest_number, *n);

    // Two buildings may not share a cell: x 3.7 and z -0.2 give cell (3, -1), which a second
    // building at x 3.1 and z -0.9 would hit too.
    const Cell cell{cell_coordinate(view.f("x")), cell_coordinate(view.f("z"))};
    if (!out.cells.insert(cell).second) {
      out.error = kBuildings;
      return out;
    }
    // Kept beside the set because the set holds neither the kind nor the saved order.
    out.cell_list.push_back({cell, kind});
  }
  return out;
}

}  // namespace korvan
