// The rover: its record and ranges, where the player stands relative to it, and that it
// does not stand inside a deposit, a building or a belt tile.
#include <cmath>

#include "content/content.h"
#include "save/value_checks.h"

namespace korvan {

using nlohmann::json;

namespace {

const char* const kRover = "Данные сохранения повреждены: ровер.";
const char* const kPlayerAndRover = "Данные сохранения повреждены: игрок и ровер.";
const char* const kRoverBlocked = "Данные сохранения повреждены: ровер столкнулся с препятствием.";

// The rover's half-width, as the f32 the rules use, widened.
const double kRoverReach = static_cast<double>(0.6f);

// A missing or unusable value becomes the fallback, so the obstacle checks can go on without
// judging the form of other sections.
double f32_or(const json* v, double fallback) {
  if (!v) return fallback;
  const auto d = f32_value(*v);
  return d ? *d : fallback;
}

bool is_integer(const json& v) {
  const JsonKind k = json_kind(v);
  return k == JsonKind::unsigned_int || k == JsonKind::negative_int;
}

// Both ends belong to the range.
bool in_range(const json& v, double lo, double hi) {
  const auto d = f32_value(v);
  return d && *d >= lo && *d <= hi;
}

// Centre distance at which the rover just clears a building, less 0.001 so that touching is
// allowed. A footprint of 2 gives about 2.599; an unknown kind counts as 0 and still keeps about
// 0.599.
double building_clearance(const json& kind) {
  const auto k = enum_value<BuildingType>(kind);
  const double footprint = k ? static_cast<double>(building_def(*k).footprint) : 0.0;
  return footprint + kRoverReach - 0.001;
}

// The order matters: the exact keys make the lookups valid, and the number check comes before the
// values are dereferenced.
bool rover_record_ok(const json& v) {
  if (!has_exact_keys(v, {"id", "x", "z", "yaw", "speed", "battery_kj", "cargo", "occupied", "lights_on"}))
    return false;
  if (!v["id"].is_string() || v["id"].get_ref<const std::string&>() != "v1") return false;
  if (!all_f32_numbers(v, {"x", "z", "yaw", "speed", "battery_kj"})) return false;
  const double x = *f32_value(v["x"]), z = *f32_value(v["z"]);
  if (std::hypot(x, z) > 45.001) return false;
  // Half a turn either way, widened by 0.001 for rounding.
  if (!in_range(v["yaw"], -3.142592653589793, 3.142592653589793)) return false;
  if (!in_range(v["speed"], -4.5001, 12.0001)) return false;
  if (!in_range(v["battery_kj"], 0.0, 36.0001)) return false;
  // The total is taken only after the inventory has passed its own check; exactly 60 still fits.
  if (!check_inventory_value(v["cargo"], true) || inventory_value_total(v["cargo"]) > 60) return false;
  return v["occupied"].is_boolean() && v["lights_on"].is_boolean();
}

}  // namespace

MaybeMessage check_vehicle_value(const json& state) {
  const json* rover = member(state, "vehicle");
  if (!rover) return kRover;
  // A null rover is a valid state with nothing further to check, while a missing key is a fault.
  if (rover->is_null()) return std::nullopt;
  if (!rover_record_ok(*rover)) return kRover;

  const double rx = *f32_value((*rover)["x"]), rz = *f32_value((*rover)["z"]);
  const json* player = member(state, "player");
  // Stands in for a missing player, whose position then falls back to (0, 0).
  const json none;
  const double px = f32_or(member(player ? *player : none, "x"), 0.0);
  const double pz = f32_or(member(player ? *player : none, "z"), 0.0);
  // An occupied rover must share the player's position to within 0.001 on each axis. Otherwise the
  // player must stand at least 1.019 away: 1.0 fails, 1.02 passes.
  if ((*rover)["occupied"].get<bool>()) {
    if (!(std::fabs(px - rx) <= 0.001 && std::fabs(pz - rz) <= 0.001)) return kPlayerAndRover;
  } else if (!(std::hypot(px - rx, pz - rz) >= 1.019)) {
    return kPlayerAndRover;
  }

  if (const json* nodes = member(state, "nodes"); nodes && nodes->is_array()) {
    for (const auto& n : *nodes) {
      const json* remaining = member(n, "remaining");
      const auto left = remaining ? number_value(*remaining) : std::nullopt;
      // Only a deposit with a whole, positive amount left is an obstacle; an exhausted one may be
      // parked on.
      if (!remaining || !is_integer(*remaining) || !(*left > 0)) continue;
      const double radius = f32_or(member(n, "radius"), 0.0);
      // A radius of 2 gives 1.76 + 0.6 - 0.001, about 2.359. Standing exactly at that distance
      // passes.
      const double clearance = radius * 0.88 + kRoverReach - 0.001;
      const double nx = f32_or(member(n, "x"), 0.0), nz = f32_or(member(n, "z"), 0.0);
      if (std::hypot(rx - nx, rz - nz) < clearance) return kRoverBlocked;
    }
  }
  if (const json* buildings = member(state, "buildings"); buildings && buildings->is_array()) {
    for (const auto& b : *buildings) {
      const double bx = f32_or(member(b, "x"), 0.0), bz = f32_or(member(b, "z"), 0.0);
      const json* kind = member(b, "kind");
      const double clearance = building_clearance(kind ? *kind : json());
      // Buildings are treated as circles around their centre, whatever the rover's yaw.
      if (std::hypot(rx - bx, rz - bz) < clearance) return kRoverBlocked;
    }
  }
  if (const json* belts = member(state, "conveyors"); belts && belts->is_array()) {
    for (const auto& c : *belts) {
      const json* tx = member(c, "tx");
      const json* tz = member(c, "tz");
      if (!tx || !tz || !is_integer(*tx) || !is_integer(*tz)) continue;
      const double cx = *number_value(*tx) + 0.5, cz = *number_value(*tz) + 0.5;
      // Belts are tested as squares, so both axes must be close. For tile (3, 4) the centre is
      // (3.5, 4.5): a rover at (4.2, 4.5) is blocked, one at (4.3, 4.5) is not.
      if (std::fabs(rx - cx) <= 0.799 && std::fabs(rz - cz) <= 0.799) return kRoverBlocked;
    }
  }
  return std::nullopt;
}

}  // namespace korvan
