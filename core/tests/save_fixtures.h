// Hand-written state values for the save tests.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/model/ids.h"
#include "engine/model/names.h"

namespace korvan::fixtures {

using nlohmann::json;

// The smallest state that loads: seed 0, nothing built, nothing researched.
inline json minimal_state() {
  // The text is parsed anew on each call, so a test may change the value it gets without touching
  // another's. Both id counters stand at 1 because no building or belt has taken an id yet.
  // Malformed text here would throw from parse at the call, not fail the build.
  return json::parse(R"({
    "version": 7, "seed": 0, "time": 0.0,
    "player": {"x": 0.0, "y": 0.0, "z": 0.0, "facing": 0.0, "vy": 0.0, "grounded": true},
    "camera": {"yaw": 0.0, "pitch": 0.37, "distance": 10.4},
    "inventory": {"iron_ore": 0, "copper_ore": 0, "coal": 0, "stone": 0, "iron_ingot": 0, "copper_ingot": 0,
                  "soil": 0, "iron_plate": 0, "copper_wire": 0, "gear": 0, "circuit": 0},
    "nodes": [], "buildings": [], "next_building_id": 1,
    "stats": {
      "gathered": {"iron_ore": 0, "copper_ore": 0, "coal": 0, "stone": 0, "iron_ingot": 0, "copper_ingot": 0,
                   "soil": 0, "iron_plate": 0, "copper_wire": 0, "gear": 0, "circuit": 0},
      "produced": {"iron_ore": 0, "copper_ore": 0, "coal": 0, "stone": 0, "iron_ingot": 0, "copper_ingot": 0,
                   "soil": 0, "iron_plate": 0, "copper_wire": 0, "gear": 0, "circuit": 0},
      "coal_loaded": 0,
      "buildings_placed": {"generator": 0, "smelter": 0, "assembler": 0, "auto_miner": 0, "storage": 0, "lab": 0,
                           "cosmodrome": 0},
      "conveyors_placed": 0, "satellites_launched": 0},
    "completed_objectives": [], "interact_cooldown": 0.0, "voxel_edits": [], "conveyors": [],
    "next_conveyor_id": 1,
    "research": {"completed": [], "current": null, "progress": {}},
    "vehicle": null
  })");
}

// A building of the kind that passes every rule of its kind.
inline json building(BuildingType kind, const std::string& id, double x, double z) {
  // The record carries the same keys whatever the kind, with unset recipes as null instead of left
  // out. The empty braces parse as objects, so a caller can assign item counts to input and output
  // directly.
  json b = json::parse(R"({"yaw": 0.0, "created_at": 0.0, "fuel": 0, "burn_kj": 0.0, "battery_kj": 0.0,
    "input": {}, "output": {}, "progress": 0.0, "active_recipe": null, "assembly_recipe": null,
    "launch_started": false, "connected": true, "power_fraction": 0.0, "output_kw": 0.0, "battery_kw": 0.0})");
  b["id"] = id;
  b["kind"] = std::string(snake_name(kind));
  b["x"] = x;
  b["z"] = z;
  return b;
}

inline json belt(const std::string& id, int tx, int tz, const char* dir) {
  json c = json::parse(R"({"items": [], "created_at": 0.0})");
  // tx and tz go in as signed integers: 4 is held as number_integer here, while parsing the text
  // "4" gives number_unsigned. The two compare equal and dump alike, but is_number_unsigned tells
  // them apart.
  c["id"] = id;
  c["tx"] = tx;
  c["tz"] = tz;
  c["dir"] = dir;
  return c;
}

inline json rover(double x, double z) {
  // The id is fixed, so two rovers made here would share it; a state has room for one, under
  // "vehicle". Cargo lists the same eleven items as the inventory of minimal_state, all at zero.
  json v = json::parse(R"({"id": "v1", "yaw": 0.0, "speed": 0.0, "battery_kj": 36.0, "occupied": false,
    "lights_on": false,
    "cargo": {"iron_ore": 0, "copper_ore": 0, "coal": 0, "stone": 0, "iron_ingot": 0, "copper_ingot": 0,
              "soil": 0, "iron_plate": 0, "copper_wire": 0, "gear": 0, "circuit": 0}})");
  v["x"] = x;
  v["z"] = z;
  return v;
}

inline json node(const std::string& id, const char* kind, double x, double z, unsigned remaining, unsigned max) {
  // Nothing here holds remaining to max, so a test can pass a pair that breaks that order. Both
  // are unsigned: a negative argument would wrap to a huge count.
  json n = json::parse(R"({"radius": 1.0, "variant": 0, "phase": 0.0})");
  n["id"] = id;
  n["kind"] = kind;
  n["x"] = x;
  n["z"] = z;
  n["remaining"] = remaining;
  n["max"] = max;
  return n;
}

// Research with every technology completed at its cost.
inline json all_research_done() {
  // This is the research section alone, to be assigned to a state's "research" key. The same seven
  // names must stand in both lists, since a finished technology keeps its progress entry.
  return json::parse(R"({"completed": ["thermal_processing", "deep_drilling", "assembly_robotics",
      "power_storage", "printed_circuits", "telemetry", "cosmonautics"], "current": null,
    "progress": {"thermal_processing": 20.0, "deep_drilling": 30.0, "assembly_robotics": 40.0,
      "power_storage": 40.0, "printed_circuits": 50.0, "telemetry": 50.0, "cosmonautics": 80.0}})");
}

// A first-version save: six items, two placed counts, no edits, belts, research or rover,
// and a smelter record that leaves out its (unset) recipe.
inline json version1_state() {
  // Written out whole, not built from minimal_state and building, because those add keys this
  // version lacks; changes to them leave this text alone. The iron adds up: 5 gathered is 3 in the
  // inventory plus 2 in the smelter.
  return json::parse(R"({
    "version": 1, "seed": 0, "time": 12.5,
    "player": {"x": 0.0, "y": 3.5, "z": 0.0, "facing": 3.1415927, "vy": 0.0, "grounded": true},
    "camera": {"yaw": 0.0, "pitch": 0.37, "distance": 10.4},
    "inventory": {"iron_ore": 3, "copper_ore": 0, "coal": 2, "stone": 0, "iron_ingot": 0, "copper_ingot": 0},
    "nodes": [{"id": "iron-a", "kind": "iron_ore", "x": -3.9, "z": -4.4, "remaining": 1, "max": 4, "radius": 1.05,
               "variant": 7, "phase": 0.5}],
    "buildings": [{"id": "b1", "kind": "smelter", "x": 5.5, "z": 5.5, "yaw": 0.0, "created_at": 1.0, "fuel": 0,
                   "burn_kj": 0.0, "battery_kj": 0.0, "input": {"iron_ore": 2}, "output": {}, "progress": 0.0,
                   "connected": false, "power_fraction": 0.0, "output_kw": 0.0, "battery_kw": 0.0}],
    "next_building_id": 2,
    "stats": {"gathered": {"iron_ore": 5, "copper_ore": 0, "coal": 2, "stone": 5, "iron_ingot": 0,
                           "copper_ingot": 0},
              "produced": {"iron_ore": 0, "copper_ore": 0, "coal": 0, "stone": 0, "iron_ingot": 0,
                           "copper_ingot": 0},
              "coal_loaded": 0, "buildings_placed": {"generator": 0, "smelter": 1}},
    "completed_objectives": ["gather"], "interact_cooldown": 0.0
  })");
}

// A played state with a piece of every section: a powered smelter, belts into a storage,
// an edited terrain, research under way and a parked rover with cargo.
inline json rich_state() {
  // Starting from the minimal state means the sections not set below are still present. Take care
  // with key names: operator[] on a misspelt one adds a new key and reports nothing.
  json s = minimal_state();
  s["time"] = 321.25;
  s["inventory"]["iron_plate"] = 3;
  s["inventory"]["soil"] = 2;
  // Two objects in braces become a JSON array. With a single element the result depends on the
  // compiler, which may give the bare object, so use json::array for a list of one.
  s["nodes"] = {node("iron-a", "iron_ore", -3.9, -4.4, 2, 4), node("coal-a", "coal", 5.9, -7.7, 0, 5)};
  json gen = building(BuildingType::generator, "b1", 1.5, 2.5);
  gen["fuel"] = 7;
  gen["burn_kj"] = 20.5;
  gen["battery_kj"] = 24.0;
  gen["power_fraction"] = 1.0;
  gen["output_kw"] = 4.0;
  gen["battery_kw"] = -1.5;
  json smelter = building(BuildingType::smelter, "b2", -1.5, -1.5);
  // Here the braces make an object, because each inner list is a pair that starts with a string:
  // {"iron_ore": 3, "copper_ore": 1}.
  smelter["input"] = {{"iron_ore", 3}, {"copper_ore", 1}};
  smelter["output"] = {{"iron_ingot", 2}};
  smelter["active_recipe"] = "iron";
  smelter["progress"] = 0.4;
  smelter["power_fraction"] = 1.0;
  json store = building(BuildingType::storage, "b4", 6.5, 0.5);
  store["output"] = {{"stone", 12}, {"coal", 3}};
  // The list copies the three records, so they must be filled in before this point; later changes
  // to the locals would not reach the state.
  s["buildings"] = {gen, smelter, store};
  // Ids run past the list on purpose of the counts below: 1 generator, 1 smelter and 2 storages
  // make four placed, yet three records remain and b3 is absent. The next id is therefore 5, not
  // 4.
  s["next_building_id"] = 5;
  json c1 = belt("c1", 4, 0, "east");
  c1["items"] = {{{"resource", "coal"}, {"progress", 0.1}}, {{"resource", "stone"}, {"progress", 0.6}}};
  s["conveyors"] = {c1, belt("c2", 5, 0, "east")};
  s["next_conveyor_id"] = 3;
  s["stats"]["conveyors_placed"] = 2;
  s["stats"]["buildings_placed"]["generator"] = 1;
  s["stats"]["buildings_placed"]["smelter"] = 1;
  s["stats"]["buildings_placed"]["storage"] = 2;
  s["stats"]["gathered"]["stone"] = 20;
  // Replaces the whole section. deep_drilling is current with 5.5, short of the 30.0 that
  // all_research_done gives it, and so is not among the completed.
  s["research"] = json::parse(R"({"completed": ["thermal_processing"], "current": "deep_drilling",
      "progress": {"thermal_processing": 20.0, "deep_drilling": 5.5}})");
  s["voxel_edits"] = {{{"x", 0}, {"y", 100}, {"z", 0}, {"block", "dirt"}},
                      {{"x", 1}, {"y", 1}, {"z", -3}, {"block", "air"}}};
  // Two plain strings give an array at this level. Nested inside another brace list, the same pair
  // could be read as a key and its value.
  s["completed_objectives"] = {"gather", "generator"};
  json r = rover(10.0, 10.0);
  r["cargo"]["stone"] = 40;
  r["lights_on"] = true;
  s["vehicle"] = r;
  return s;
}

}  // namespace korvan::fixtures
