/*
 * Builds three ready-made game states: a small powered base, a research base and a transport base
 * with every technology done. Each starts from a new game, stands the player on the ground and
 * puts up buildings through the ordinary placement call, paid from a temporary inventory. Only
 * then are the inventory, machine contents and statistics overwritten with fixed values, so
 * whatever placement spent or counted does not show in them. The shared closing step comes last
 * and resets objectives, conveyors and voxel edits.
 */
#include "engine/demo.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "automation/placement.h"
#include "automation/power.h"
#include "content/content.h"
#include "engine/new_game.h"
#include "voxel/voxel.h"

namespace korvan {
namespace {

using R = ResourceId;
using B = BuildingType;

constexpr float kPi = 3.1415927f;

// The first three values place the player, the last three the camera.
struct Pose {
  float x, z, facing;
  float yaw, pitch, distance;
};

// Feet on the top of the voxel column under (x, z); a column of air gives 0.
float column_top(const GameState& s, float x, float z) {
  // A voxel is 1/6 of a unit wide. Rounding with floor matters left of the origin: x = -0.1 gives
  // -0.6 and so column -1, where a plain cast would give 0.
  const i32 cx = static_cast<i32>(std::floor(x * 6.0f)), cz = static_cast<i32>(std::floor(z * 6.0f));
  // Scans downwards, so the first solid voxel is the surface. Its top face is one voxel above its
  // index: y = 5 gives a height of 1.0.
  for (i32 y = kGridMaxY; y >= 0; --y)
    if (voxel_at(s, cx, y, cz) != BlockKind::air) return static_cast<float>(y + 1) * (1.0f / 6.0f);
  return 0.0f;
}

// The new game must exist before column_top runs, because the height is read from its voxels.
// `paying` only has to cover the placements; each demo replaces it afterwards.
GameState start(u32 seed, const Pose& pose, const Inventory& paying) {
  GameState s = new_game(seed);
  PlayerState& p = s.player;
  p.x = pose.x;
  p.z = pose.z;
  p.y = column_top(s, pose.x, pose.z);
  p.facing = pose.facing;
  p.vy = 0.0f;
  p.grounded = true;
  s.camera = CameraState{pose.yaw, pose.pitch, pose.distance};
  s.inventory = paying;
  return s;
}

// An empty result means the building stands, so callers treat a value as a refusal.
std::optional<PlacementError> place(GameState& s, B kind, float x, float z) {
  return place_building(s, kind, x, z, 0.0f).error;
}

// Assigns instead of adding, so a kind listed twice keeps its last number.
BuildingPlacedCounts placed(std::initializer_list<std::pair<B, u32>> counts) {
  BuildingPlacedCounts c;
  for (const auto& [kind, n] : counts) c[kind] = n;
  return c;
}

template <class F>
void for_each_of(GameState& s, B kind, F&& f) {
  for (BuildingState& b : s.buildings)
    if (b.kind == kind) f(b);
}

// Fills fuel and battery to generator_def's base limits, 10 coal and 24 kJ. Where power_storage is
// done the buffer holds 24 * 1.5 = 36 kJ, so these generators start two thirds full.
void charge_generators(GameState& s) {
  for_each_of(s, B::generator, [](BuildingState& b) {
    b.fuel = 10;
    b.burn_kj = 0.0f;
    b.battery_kj = 24.0f;
  });
}

void load_smelters(GameState& s) {
  for_each_of(s, B::smelter, [](BuildingState& b) { b.input = inventory_of({{R::iron_ore, 4}}); });
}

// The first `count` technologies in code order done at their cost, the rest at 0.
void complete_techs(GameState& s, std::size_t count) {
  // Starts from the default research state, so nothing from the new game remains. `count` must not
  // exceed the number of technologies, since it indexes kAllTechs.
  s.research = default_research_state();
  for (std::size_t i = 0; i < count; ++i) {
    const TechId t = kAllTechs[i];
    s.research.progress[t] = static_cast<float>(tech_def(t).cost);
    s.research.completed.push_back(t);
  }
}

// What every demo shares: the first stage done and nothing laid by hand yet.
void finish(GameState& s) {
  // Cleared first, so that each objective id is listed exactly once.
  s.completed_objectives.clear();
  for (const ObjectiveDef& o : objective_table()) s.completed_objectives.emplace_back(o.id);
  s.interact_cooldown = 0.0f;
  s.voxel_edits.clear();
  s.conveyors.clear();
  s.next_conveyor_id = 1;
  s.stats.conveyors_placed = 0;
  s.stats.satellites_launched = 0;
}

std::string refusal_text(std::optional<PlacementError> e) {
  return e ? "Some(" + std::string(placement_error_name(*e)) + ")" : "None";
}

// Ends the program, so a caller need not handle a failed placement any further.
[[noreturn]] void stop(const char* what, std::optional<PlacementError> e) {
  std::fprintf(stderr, "demo: %s: %s\n", what, refusal_text(e).c_str());
  std::abort();
}

constexpr Pose kBasePose{0.5f, 4.5f, kPi, 0.0f, 0.37f, 10.4f};

}  // namespace

GameState create_automation_demo(u32 seed) {
  GameState s = start(seed, kBasePose,
                      inventory_of({{R::iron_ore, 3},
                                    {R::copper_ore, 2},
                                    {R::coal, 5},
                                    {R::stone, 10},
                                    {R::iron_ingot, 7},
                                    {R::copper_ingot, 3},
                                    {R::iron_plate, 8},
                                    {R::gear, 1},
                                    {R::circuit, 1}}));
  s.time = 0.0f;
  // A refusal here aborts, since the rest of this demo relies on both buildings standing.
  if (auto e = place(s, B::generator, 1.5f, 2.5f)) stop("генератор не встал", e);
  if (auto e = place(s, B::smelter, -1.5f, -1.5f)) stop("печь не встала", e);

  // The two buildings cost 3 iron ore, 2 copper ore and 6 stone. Taken from the payment above,
  // that leaves no ore and 4 stone, which is the inventory set here.
  s.inventory = inventory_of({{R::coal, 5},
                              {R::stone, 4},
                              {R::iron_ingot, 7},
                              {R::copper_ingot, 3},
                              {R::iron_plate, 8},
                              {R::gear, 1},
                              {R::circuit, 1}});
  // Sets the power readings as well as the fuel, so the generator already shows as connected and
  // fully supplied. The loop stops at the first generator, the only one placed here.
  for (BuildingState& b : s.buildings) {
    if (b.kind != B::generator) continue;
    b.fuel = 10;
    b.burn_kj = 0.0f;
    b.battery_kj = 24.0f;
    b.power_fraction = 1.0f;
    b.output_kw = 0.0f;
    b.battery_kw = 0.0f;
    b.connected = true;
    break;
  }
  s.stats.gathered = inventory_of({{R::stone, 10}, {R::iron_ore, 8}, {R::copper_ore, 6}});
  s.stats.produced = inventory_of({{R::iron_ingot, 1}});
  s.stats.coal_loaded = 10;
  s.stats.buildings_placed = placed({{B::generator, 1}, {B::smelter, 1}});
  // The connections are left as placement made them: the smelter is 5 m from the generator.
  finish(s);
  return s;
}

GameState create_research_demo(u32 seed) {
  Inventory paying;
  // A hundred of everything but soil is well above the cost of all the buildings placed below,
  // none of which needs soil.
  for (ResourceId r : kAllResources) paying[r] = r == R::soil ? 0 : 100;
  GameState s = start(seed, kBasePose, paying);
  s.time = 0.0f;
  place(s, B::generator, 1.5f, 2.5f);
  place(s, B::smelter, -1.5f, -1.5f);
  // Candidate spots in order of preference. The loop moves on when placement refuses one and stops
  // once two labs stand.
  constexpr std::pair<float, float> kLabSpots[] = {{-3.5f, 1.5f}, {4.5f, 1.0f}, {-4.5f, 1.5f},
                                                   {5.5f, 3.5f},  {8.5f, 2.5f}, {-6.5f, 4.0f}};
  int labs = 0;
  for (const auto& [x, z] : kLabSpots) {
    if (labs == 2) break;
    if (!place(s, B::lab, x, z)) ++labs;
  }

  charge_generators(s);
  load_smelters(s);
  // Runs after the last placement, so the connections take in the final set of buildings.
  update_grid_connections(s);
  // Completes thermal_processing through printed_circuits. That leaves telemetry open for
  // research, with its prerequisite met, and cosmonautics still waiting for telemetry.
  complete_techs(s, 5);
  s.inventory = inventory_of({{R::coal, 8},
                              {R::stone, 8},
                              {R::iron_ingot, 6},
                              {R::copper_ingot, 4},
                              {R::iron_plate, 14},
                              {R::copper_wire, 8},
                              {R::gear, 7},
                              {R::circuit, 5}});
  s.stats.gathered = inventory_of({{R::iron_ore, 10}, {R::copper_ore, 8}, {R::coal, 12}, {R::stone, 10}});
  s.stats.produced = inventory_of({{R::iron_ingot, 10},
                                   {R::copper_ingot, 6},
                                   {R::iron_plate, 8},
                                   {R::copper_wire, 4},
                                   {R::gear, 4},
                                   {R::circuit, 3}});
  s.stats.coal_loaded = 10;
  // Two labs are counted even when fewer could stand.
  s.stats.buildings_placed = placed({{B::generator, 1}, {B::smelter, 1}, {B::lab, 2}});
  finish(s);
  return s;
}

GameState create_transport_demo(u32 seed) {
  // The player faces a quarter turn and the camera yaw is turned to match, keeping the half-turn
  // difference between facing and yaw that kBasePose has.
  GameState s = start(seed, Pose{0.0f, 1.5f, kPi / 2.0f, -kPi / 2.0f, 0.33f, 10.6f},
                      inventory_of({{R::iron_ore, 20},
                                    {R::copper_ore, 20},
                                    {R::stone, 30},
                                    {R::iron_ingot, 10},
                                    {R::iron_plate, 12},
                                    {R::copper_wire, 10},
                                    {R::gear, 6},
                                    {R::circuit, 5}}));
  s.time = 187.0f;  // shortly before dusk of the first day
  place(s, B::generator, -4.0f, 1.6f);
  // This and the next two buildings stand less than 4 m from the generator, far inside its 18 m
  // grid radius.
  place(s, B::smelter, -6.6f, -0.9f);
  place(s, B::assembler, -6.9f, 4.2f);
  place(s, B::storage, -3.3f, 5.2f);

  charge_generators(s);
  load_smelters(s);
  // Chooses the recipe up front, so the assembler needs only iron ingots to make plates.
  for_each_of(s, B::assembler, [](BuildingState& b) { b.assembly_recipe = AssemblyRecipeId::iron_plate; });
  update_grid_connections(s);
  s.inventory = inventory_of({{R::iron_ore, 6},
                              {R::copper_ore, 2},
                              {R::coal, 8},
                              {R::stone, 6},
                              {R::iron_ingot, 3},
                              {R::copper_ingot, 2},
                              {R::iron_plate, 12},
                              {R::copper_wire, 8},
                              {R::gear, 4},
                              {R::circuit, 3}});
  s.stats.gathered = inventory_of({{R::iron_ore, 14}, {R::copper_ore, 8}, {R::coal, 10}, {R::stone, 12}});
  s.stats.produced = inventory_of({{R::iron_ingot, 6},
                                   {R::copper_ingot, 4},
                                   {R::iron_plate, 8},
                                   {R::copper_wire, 4},
                                   {R::gear, 4},
                                   {R::circuit, 3}});
  s.stats.coal_loaded = 10;
  s.stats.buildings_placed = placed({{B::generator, 1}, {B::smelter, 1}, {B::assembler, 1}, {B::storage, 1}});
  complete_techs(s, kTechCount);
  // Leaves the demo without a rover; its cost is fully covered by the inventory set above except
  // for one circuit more than needed.
  s.vehicle.reset();
  finish(s);
  return s;
}

}  // namespace korvan
