// Hand-written state values for the save tests.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/ids.h"
#include "engine/names.h"

namespace korvan::fixtures {

using nlohmann::json;

// The smallest state that loads: seed 0, nothing built, nothing researched.
inline json minimal_state() {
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
  c["id"] = id;
  c["tx"] = tx;
  c["tz"] = tz;
  c["dir"] = dir;
  return c;
}

inline json rover(double x, double z) {
  json v = json::parse(R"({"id": "v1", "yaw": 0.0, "speed": 0.0, "battery_kj": 36.0, "occupied": false,
    "lights_on": false,
    "cargo": {"iron_ore": 0, "copper_ore": 0, "coal": 0, "stone": 0, "iron_ingot": 0, "copper_ingot": 0,
              "soil": 0, "iron_plate": 0, "copper_wire": 0, "gear": 0, "circuit": 0}})");
  v["x"] = x;
  v["z"] = z;
  return v;
}

inline json node(const std::string& id, const char* kind, double x, double z, unsigned remaining, unsigned max) {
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
  return json::parse(R"({"completed": ["thermal_processing", "deep_drilling", "assembly_robotics",
      "power_storage", "printed_circuits", "telemetry", "cosmonautics"], "current": null,
    "progress": {"thermal_processing": 20.0, "deep_drilling": 30.0, "assembly_robotics": 40.0,
      "power_storage": 40.0, "printed_circuits": 50.0, "telemetry": 50.0, "cosmonautics": 80.0}})");
}

}  // namespace korvan::fixtures
