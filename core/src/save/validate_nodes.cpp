// Deposits, and the far deposits that must match the world generated from the seed.
#include <cmath>
#include <string>
#include <unordered_set>

#include "engine/new_game.h"
#include "save/validate_sections.h"

namespace korvan {

using nlohmann::json;

namespace {

// kNodes means the list is absent or not an array; a fault in one deposit gives kNodeRecord.
const char* const kNodes = "Данные сохранения повреждены: месторождения.";
const char* const kNodeRecord = "Данные сохранения повреждены: описание месторождения.";
const char* const kNodeDuplicate = "Данные сохранения повреждены: повторяющийся идентификатор месторождения.";
const char* const kFarDeposits = "Данные сохранения повреждены: передовые залежи.";

bool node_record_ok(const json& n) {
  if (!has_exact_keys(n, {"id", "kind", "x", "z", "remaining", "max", "radius", "variant", "phase"})) return false;
  if (!n["id"].is_string() || n["id"].get_ref<const std::string&>().empty()) return false;
  if (!enum_value<OreKind>(n["kind"])) return false;
  if (!all_f32_numbers(n, {"x", "z", "phase"})) return false;
  if (!all_u32_counts(n, {"remaining", "max", "variant"})) return false;
  // Comes after all_u32_counts, which proves that both values exist. A deposit may be used up (0)
  // but never hold more than its maximum.
  if (*unsigned_value(n["remaining"]) > *unsigned_value(n["max"])) return false;
  return is_positive(n["radius"]);
}

// Allows a difference of 0.001 between saved and generated values. The saved one must already be
// known to be an f32 number.
bool near(const json& saved, float generated) {
  return std::fabs(*f32_value(saved) - static_cast<double>(generated)) <= 0.001;
}

}  // namespace

MaybeMessage check_nodes_value(const json& state) {
  const json* nodes = member(state, "nodes");
  if (!nodes || !nodes->is_array()) return kNodes;
  std::unordered_set<std::string> ids;
  ids.reserve(nodes->size());
  for (const auto& n : *nodes) {
    if (!node_record_ok(n)) return kNodeRecord;
    if (!ids.insert(n["id"].get<std::string>()).second) return kNodeDuplicate;
  }
  return std::nullopt;
}

// Relies on check_nodes_value having passed. Deposits whose id is not a wild one are skipped, not
// compared.
MaybeMessage check_far_deposits_value(const json& state, u32 seed) {
  const json& nodes = state["nodes"];
  // A state without any far deposit is accepted, and the world is not generated for it.
  if (!has_far_deposit(nodes)) return std::nullopt;
  const std::vector<ResourceNodeState> generated = wild_nodes(seed);
  std::unordered_set<std::string> far_ids;
  for (const auto& n : nodes) {
    const auto& id = n["id"].get_ref<const std::string&>();
    if (!is_wild_id(id)) continue;
    if (!far_ids.insert(id).second) return kFarDeposits;
    const ResourceNodeState* g = nullptr;
    for (const auto& candidate : generated)
      if (candidate.id == id) {
        g = &candidate;
        break;
      }
    if (!g) return kFarDeposits;
    if (enum_value<OreKind>(n["kind"]) != g->kind) return kFarDeposits;
    if (!near(n["x"], g->x) || !near(n["z"], g->z) || !near(n["radius"], g->radius) || !near(n["phase"], g->phase))
      return kFarDeposits;
    // "remaining" is not compared, as it may lie anywhere up to "max".
    if (*unsigned_value(n["variant"]) != g->variant || *unsigned_value(n["max"]) != g->max) return kFarDeposits;
  }
  // Each saved far id is unique and was found among the generated ones, so a smaller count means
  // some are missing: all must be saved, or none.
  if (far_ids.size() != generated.size()) return kFarDeposits;
  return std::nullopt;
}

}  // namespace korvan
