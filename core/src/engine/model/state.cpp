/*
 * Gives the state record its helpers: per-type building counters, the starting research record, id
 * construction and lookup by id.
 */
#include "engine/model/state.h"

namespace korvan {

u32& BuildingPlacedCounts::operator[](BuildingType t) {
  switch (t) {
    case BuildingType::generator: return generator;
    case BuildingType::smelter: return smelter;
    case BuildingType::assembler: return assembler;
    case BuildingType::auto_miner: return auto_miner;
    case BuildingType::storage: return storage;
    case BuildingType::lab: return lab;
    case BuildingType::cosmodrome: return cosmodrome;
  }
  return generator;  // unreachable: every code is listed
}

// Reuses the switch above instead of repeating it. The cast is only read through, and the count is
// returned by value.
u32 BuildingPlacedCounts::operator[](BuildingType t) const { return (*const_cast<BuildingPlacedCounts*>(this))[t]; }

bool is_wild_id(std::string_view id) { return id.size() >= 5 && id.starts_with("wild-"); }

bool is_wild(const ResourceNodeState& node) { return is_wild_id(node.id); }

ResearchState default_research_state() {
  ResearchState r;
  // Every technology gets an entry, so the map has all its keys from the start.
  for (TechId t : kAllTechs) r.progress[t] = 0.0f;
  return r;
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) about "b" + std::to_string(n).
static std::string numbered_id(char prefix, u32 n) {
  // Parentheses matter: they mean one copy of prefix, while braces would build a two-character
  // string. With 'b' and 12 the result is "b12".
  std::string id(1, prefix);
  id += std::to_string(n);
  return id;
}

std::string building_id(u32 n) { return numbered_id('b', n); }
std::string conveyor_id(u32 n) { return numbered_id('c', n); }

// Linear scan returning the first match. The pointer refers into the vector, so adding or removing
// elements can invalidate it.
template <class S>
static auto* find_by_id(S& list, std::string_view id) {
  for (auto& e : list)
    if (e.id == id) return &e;
  // Gives null the same pointer type as the match, const or not, as the deduced return type
  // requires. list[0] is never evaluated, so an empty list is fine.
  return static_cast<decltype(&list[0])>(nullptr);
}

const BuildingState* find_building(const GameState& s, std::string_view id) { return find_by_id(s.buildings, id); }
BuildingState* find_building(GameState& s, std::string_view id) { return find_by_id(s.buildings, id); }
const ResourceNodeState* find_node(const GameState& s, std::string_view id) { return find_by_id(s.nodes, id); }
ResourceNodeState* find_node(GameState& s, std::string_view id) { return find_by_id(s.nodes, id); }

}  // namespace korvan
