// Upgrading old saves: each step from a hand-written save of its version, the whole
// chain into a state that passes the state check, and the refusals on the way.
#include <algorithm>
#include <set>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/new_game.h"
#include "save/migrate.h"
#include "save/save.h"
#include "save/state_json.h"
#include "save/validate.h"
#include "save/value_checks.h"
#include "save_fixtures.h"
#include "voxel/voxel.h"

namespace korvan {
namespace {

using nlohmann::json;

const std::string kPrefix = "Данные сохранения повреждены: ";

// The same save in the current form, worked out by hand from the steps.
const char* const kVersion1Upgraded = R"({
  "version": 7, "seed": 0, "time": 12.5,
  "player": {"x": 0.0, "y": 3.5, "z": 0.0, "facing": 3.1415927, "vy": 0.0, "grounded": true},
  "camera": {"yaw": 0.0, "pitch": 0.37, "distance": 10.4},
  "inventory": {"iron_ore": 3, "copper_ore": 0, "coal": 2, "stone": 0, "iron_ingot": 0, "copper_ingot": 0,
                "soil": 0, "iron_plate": 0, "copper_wire": 0, "gear": 0, "circuit": 0},
  "nodes": [{"id": "iron-a", "kind": "iron_ore", "x": -3.9, "z": -4.4, "remaining": 1, "max": 4, "radius": 1.05,
             "variant": 7, "phase": 0.5}],
  "buildings": [{"id": "b1", "kind": "smelter", "x": 5.5, "z": 5.5, "yaw": 0.0, "created_at": 1.0, "fuel": 0,
                 "burn_kj": 0.0, "battery_kj": 0.0,
                 "input": {"iron_ore": 2, "iron_plate": 0, "copper_wire": 0, "gear": 0, "circuit": 0},
                 "output": {"iron_plate": 0, "copper_wire": 0, "gear": 0, "circuit": 0}, "progress": 0.0,
                 "active_recipe": null, "assembly_recipe": null, "launch_started": false,
                 "connected": false, "power_fraction": 0.0, "output_kw": 0.0, "battery_kw": 0.0}],
  "next_building_id": 2,
  "stats": {"gathered": {"iron_ore": 5, "copper_ore": 0, "coal": 2, "stone": 5, "iron_ingot": 0, "copper_ingot": 0,
                         "soil": 0, "iron_plate": 0, "copper_wire": 0, "gear": 0, "circuit": 0},
            "produced": {"iron_ore": 0, "copper_ore": 0, "coal": 0, "stone": 0, "iron_ingot": 0, "copper_ingot": 0,
                         "soil": 0, "iron_plate": 0, "copper_wire": 0, "gear": 0, "circuit": 0},
            "coal_loaded": 0,
            "buildings_placed": {"generator": 0, "smelter": 1, "assembler": 0, "auto_miner": 0, "storage": 0,
                                 "lab": 0, "cosmodrome": 0},
            "conveyors_placed": 0, "satellites_launched": 0},
  "completed_objectives": ["gather"], "interact_cooldown": 0.0,
  "voxel_edits": [], "conveyors": [], "next_conveyor_id": 1,
  "research": {"completed": [], "current": null,
               "progress": {"thermal_processing": 0.0, "deep_drilling": 0.0, "assembly_robotics": 0.0,
                            "power_storage": 0.0, "printed_circuits": 0.0, "telemetry": 0.0, "cosmonautics": 0.0}},
  "vehicle": null
})";

json far_nodes(u32 seed) {
  json out = json::array();
  for (const ResourceNodeState& n : wild_nodes(seed)) out.push_back(node_to_json_value(n).value());
  return out;
}

// A save of the given version with everything that version already had.
json save_of_version(unsigned version) {
  json s = json::parse(kVersion1Upgraded);
  s["version"] = version;
  if (version >= 7) {
    for (const json& n : far_nodes(0)) s["nodes"].push_back(n);
  }
  if (version < 7) s.erase("vehicle");
  if (version < 5) {
    s.erase("research");
    s["stats"].erase("satellites_launched");
    s["stats"]["buildings_placed"].erase("lab");
    s["stats"]["buildings_placed"].erase("cosmodrome");
    s["buildings"][0].erase("launch_started");
  }
  if (version < 3) {
    for (json* inv : {&s["inventory"], &s["stats"]["gathered"], &s["stats"]["produced"], &s["buildings"][0]["input"],
                      &s["buildings"][0]["output"]})
      for (const char* k : {"iron_plate", "copper_wire", "gear", "circuit"}) inv->erase(k);
    for (const char* k : {"assembler", "auto_miner", "storage"}) s["stats"]["buildings_placed"].erase(k);
    s["stats"].erase("conveyors_placed");
    s["buildings"][0].erase("assembly_recipe");
    s.erase("conveyors");
    s.erase("next_conveyor_id");
  }
  if (version < 2)
    for (json* inv : {&s["inventory"], &s["stats"]["gathered"], &s["stats"]["produced"]}) inv->erase("soil");
  return s;
}

json edit(int x, int y, int z, const std::string& block) { return {{"x", x}, {"y", y}, {"z", z}, {"block", block}}; }

std::string name_of(BlockKind b) { return std::string(snake_name(b)); }

TEST(SaveMigrate, VersionOneBecomesTheCurrentForm) {
  json s = fixtures::version1_state();
  ASSERT_FALSE(migrate_state(s).has_value());
  json expected = json::parse(kVersion1Upgraded);
  for (const json& n : far_nodes(0)) expected["nodes"].push_back(n);
  EXPECT_EQ(s, expected);
  EXPECT_FALSE(validate_state_value(s).has_value()) << validate_state_value(s).value_or("");
}

TEST(SaveMigrate, EveryVersionReachesTheSameState) {
  const json expected = save_of_version(7);
  EXPECT_FALSE(validate_state_value(expected).has_value());
  for (unsigned v = 1; v <= 6; ++v) {
    json s = save_of_version(v);
    if (v == 1) s["buildings"][0].erase("active_recipe");
    ASSERT_FALSE(migrate_state(s).has_value()) << "version " << v;
    EXPECT_EQ(s, expected) << "version " << v;
  }
}

std::string envelope_of(const json& state, unsigned version) {
  return json{{"format", "project-korvan-save"},
              {"version", version},
              {"savedAt", "2026-12-31T00:00:00.000Z"},
              {"state", state}}
      .dump();
}

// Through the whole loader: an old save file reads as the same game as the current one.
TEST(SaveMigrate, OldSaveFilesLoad) {
  auto current = parse_save(envelope_of(save_of_version(7), 7));
  ASSERT_TRUE(current.ok()) << current.error();
  const GameState& s = current.value();
  EXPECT_EQ(s.version, 7u);
  EXPECT_EQ(s.nodes.size(), 1 + wild_nodes(0).size());
  EXPECT_FALSE(s.vehicle.has_value());
  ASSERT_EQ(s.buildings.size(), 1u);
  EXPECT_FALSE(s.buildings[0].active_recipe.has_value());
  EXPECT_EQ(s.buildings[0].input[ResourceId::iron_ore], 2u);
  EXPECT_EQ(s.research.progress.size(), kTechCount);
  EXPECT_EQ(s.next_conveyor_id, 1u);
  for (unsigned v = 1; v <= 6; ++v) {
    auto old = parse_save(envelope_of(save_of_version(v), v));
    ASSERT_TRUE(old.ok()) << "version " << v << ": " << old.error();
    EXPECT_EQ(old.value(), s) << "version " << v;
  }
  auto first = parse_save(envelope_of(fixtures::version1_state(), 1));
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_EQ(first.value(), s);
}

TEST(SaveMigrate, StepOneToTwoKeepsWhatIsThere) {
  json s = save_of_version(1);
  s.erase("voxel_edits");
  s["inventory"]["soil"] = 5;
  ASSERT_FALSE(migrate_v1_v2(s).has_value());
  EXPECT_EQ(s["version"], 2);
  EXPECT_EQ(s["voxel_edits"], json::array());
  EXPECT_EQ(s["inventory"]["soil"], 5);
  EXPECT_EQ(s["stats"]["gathered"]["soil"], 0);
  EXPECT_EQ(s["stats"]["produced"]["soil"], 0);
  // Nothing is added inside a value that is not an object.
  json odd = save_of_version(1);
  odd["stats"] = 3;
  ASSERT_FALSE(migrate_v1_v2(odd).has_value());
  EXPECT_EQ(odd["stats"], 3);
}

TEST(SaveMigrate, StepsTouchOnlyTheirOwnVersion) {
  json s = save_of_version(4);
  const json before = s;
  for (auto step : {migrate_v1_v2, migrate_v2_v3, migrate_v3_v4, migrate_v5_v6, migrate_v6_v7}) {
    ASSERT_FALSE(step(s).has_value());
    EXPECT_EQ(s, before);
  }
  json number = 5;
  for (auto step : {migrate_v1_v2, migrate_v2_v3, migrate_v3_v4, migrate_v4_v5, migrate_v5_v6, migrate_v6_v7})
    EXPECT_EQ(step(number).value_or(""), kPrefix + "состояние мира отсутствует.");
}

TEST(SaveMigrate, OtherVersionsPassUnchanged) {
  for (json version : {json(7), json(0), json(8), json(7.5), json("3"), json(-1)}) {
    json s = save_of_version(7);
    s["version"] = version;
    const json before = s;
    EXPECT_FALSE(migrate_state(s).has_value());
    EXPECT_EQ(s, before);
  }
  json s = save_of_version(7);
  s.erase("version");
  const json before = s;
  EXPECT_FALSE(migrate_state(s).has_value());
  EXPECT_EQ(s, before);
  json number = 12;
  EXPECT_EQ(migrate_state(number).value_or(""), kPrefix + "состояние мира отсутствует.");
}

TEST(SaveMigrate, VersionTwoWithoutEditsIsRefused) {
  json s = save_of_version(2);
  s.erase("voxel_edits");
  EXPECT_EQ(migrate_state(s).value_or(""), kPrefix + "правки вокселей.");
}

TEST(SaveMigrate, DefaultResearch) {
  const json r = default_research_value();
  EXPECT_EQ(r["completed"], json::array());
  EXPECT_TRUE(r["current"].is_null());
  ASSERT_EQ(r["progress"].size(), 7u);
  for (TechId t : kAllTechs) {
    const json& p = r["progress"][std::string(snake_name(t))];
    EXPECT_TRUE(p.is_number_float());
    EXPECT_EQ(p.get<double>(), 0.0);
  }
}

// Old metre voxels become 27 voxels of 1/3 m; those equal to the finer terrain drop out.
TEST(SaveMigrate, MetreEditsMoveToThirdMetreVoxels) {
  const u32 seed = 0;
  // At the origin the metre terrain is grass at y = 2 and dirt below it.
  ASSERT_EQ(base_block_v1(seed, 0, 2, 0), BlockKind::grass);
  ASSERT_EQ(base_block_v1(seed, 0, 1, 0), BlockKind::dirt);
  json s = save_of_version(3);
  s["voxel_edits"] = {edit(0, 1, 0, "stone"), edit(0, 2, 0, "air")};
  ASSERT_FALSE(migrate_v3_v4(s).has_value());
  EXPECT_EQ(s["version"], 4);

  std::set<std::tuple<int, int, int, std::string>> expected;
  for (int y = 3; y <= 8; ++y)
    for (int x = 0; x < 3; ++x)
      for (int z = 0; z < 3; ++z) {
        const BlockKind b = y < 6 ? BlockKind::stone : BlockKind::air;
        if (b != base_block_v3(seed, x, y, z)) expected.insert({x, y, z, name_of(b)});
      }
  std::set<std::tuple<int, int, int, std::string>> got;
  std::tuple<int, int, int> previous{-1000, 0, 0};
  for (const json& e : s["voxel_edits"]) {
    ASSERT_EQ(e.size(), 4u);
    const std::tuple<int, int, int> key{e["x"].get<int>(), e["y"].get<int>(), e["z"].get<int>()};
    EXPECT_LT(previous, key);
    previous = key;
    got.insert({e["x"].get<int>(), e["y"].get<int>(), e["z"].get<int>(), e["block"].get<std::string>()});
  }
  EXPECT_EQ(got, expected);
  EXPECT_GT(got.size(), 20u);  // the dug metre is mostly solid on the finer grid too
}

TEST(SaveMigrate, OldEditRefusals) {
  struct Case {
    json edits;
    std::string message;
  };
  const std::vector<Case> cases = {
      {json::object(), "правки вокселей."},
      {{edit(1, 1, 0, "air"), edit(0, 1, 0, "air")}, "правки вокселей должны быть строго отсортированы без дублей."},
      {{edit(0, 1, 0, "air"), edit(0, 1, 0, "stone")}, "правки вокселей должны быть строго отсортированы без дублей."},
      {{edit(0, 0, 0, "air")}, "правка вокселей вне границ мира."},
      {{edit(0, 24, 0, "stone")}, "правка вокселей вне границ мира."},
      {{edit(64, 5, 0, "stone")}, "правка вокселей вне границ мира."},
      {{edit(0, 20, 0, "grass")}, "в правках вокселей недопустимый блок."},
      {{edit(0, 20, 0, "sand")}, "описание правки вокселей."},
      {{json{{"x", 0}, {"y", 20}, {"z", 0}}}, "описание правки вокселей."},
      {{json{{"x", 0.0}, {"y", 20}, {"z", 0}, {"block", "stone"}}}, "описание правки вокселей."},
      {{edit(0, 20, 0, "air")}, "правка вокселей совпадает с базовым блоком."},
  };
  for (const Case& c : cases) {
    json s = save_of_version(3);
    s["voxel_edits"] = c.edits;
    const json before = s;
    EXPECT_EQ(migrate_v3_v4(s).value_or(""), kPrefix + c.message) << c.edits.dump();
    EXPECT_EQ(s, before) << "nothing changes before the edits are known to be good";
  }
  // The same rules on the 1/3 m grid, with its own bounds.
  json s = save_of_version(5);
  s["voxel_edits"] = {edit(0, 72, 0, "stone")};
  EXPECT_EQ(migrate_v5_v6(s).value_or(""), kPrefix + "правка вокселей вне границ мира.");
  s["voxel_edits"] = {edit(191, 71, -192, "stone")};
  EXPECT_FALSE(migrate_v5_v6(s).has_value());
}

// A column of the 1/3 m grid whose finer terrain rises above twice its old level somewhere.
std::optional<std::pair<int, int>> rising_column(u32 seed) {
  for (int x = -60; x < 60; ++x)
    for (int z = -60; z < 60; ++z) {
      const u32 h = surface_level_v3(seed, x, z);
      if (h < 3 || h > 60) continue;
      for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 2; ++k)
          if (surface_level(seed, 2 * x + i, 2 * z + k) > 2 * h) return std::pair{x, z};
    }
  return std::nullopt;
}

std::map<std::tuple<int, int, int>, std::string> edits_by_voxel(const json& edits) {
  std::map<std::tuple<int, int, int>, std::string> out;
  for (const json& e : edits)
    out[{e["x"].get<int>(), e["y"].get<int>(), e["z"].get<int>()}] = e["block"].get<std::string>();
  return out;
}

TEST(SaveMigrate, DugSurfaceStaysOpenOnTheFinerGrid) {
  const u32 seed = 0;
  const auto column = rising_column(seed);
  ASSERT_TRUE(column.has_value());
  const auto [x, z] = *column;
  const int h = static_cast<int>(surface_level_v3(seed, x, z));

  json s = save_of_version(5);
  s["voxel_edits"] = {edit(x, h - 1, z, "air")};
  ASSERT_FALSE(migrate_v5_v6(s).has_value());
  EXPECT_EQ(s["version"], 6);
  const auto got = edits_by_voxel(s["voxel_edits"]);
  for (int i = 0; i < 2; ++i)
    for (int k = 0; k < 2; ++k) {
      const int fx = 2 * x + i, fz = 2 * z + k;
      const int top = static_cast<int>(surface_level(seed, fx, fz));
      for (int y = 2 * h - 2; y < std::max(top, 2 * h); ++y) {
        const bool edited = got.contains({fx, y, fz});
        EXPECT_EQ(edited, base_block(seed, fx, y, fz) != BlockKind::air) << fx << "," << y << "," << fz;
        if (edited) {
          EXPECT_EQ(got.at({fx, y, fz}), "air");
        }
      }
    }

  // One voxel lower the column's top stays: nothing is cleared above the old surface.
  json lower = save_of_version(5);
  lower["voxel_edits"] = {edit(x, h - 2, z, "air")};
  ASSERT_FALSE(migrate_v5_v6(lower).has_value());
  for (const auto& [key, block] : edits_by_voxel(lower["voxel_edits"])) {
    EXPECT_LT(std::get<1>(key), 2 * h - 2);
    EXPECT_EQ(block, "air");
  }
}

// A block the player put above the old surface of a dug column is the player's work: the
// clearing of the opening must not turn it into air.
TEST(SaveMigrate, ClearingKeepsPlacedBlocks) {
  const u32 seed = 0;
  const auto column = rising_column(seed);
  ASSERT_TRUE(column.has_value());
  const auto [x, z] = *column;
  const int h = static_cast<int>(surface_level_v3(seed, x, z));
  json s = save_of_version(5);
  s["voxel_edits"] = {edit(x, h - 1, z, "air"), edit(x, h, z, "stone")};
  ASSERT_FALSE(migrate_v5_v6(s).has_value());
  const auto got = edits_by_voxel(s["voxel_edits"]);
  for (int i = 0; i < 2; ++i)
    for (int k = 0; k < 2; ++k)
      for (int j = 0; j < 2; ++j) {
        const std::tuple<int, int, int> key{2 * x + i, 2 * h + j, 2 * z + k};
        if (base_block(seed, 2 * x + i, 2 * h + j, 2 * z + k) == BlockKind::stone) continue;
        ASSERT_TRUE(got.contains(key));
        EXPECT_EQ(got.at(key), "stone");
      }
}

// Stone edits high in the air on the 1 m grid: each becomes 27 and then 216 voxels of 1/6 m,
// none of them like the terrain.
json stones_in_the_air(std::size_t n) {
  json edits = json::array();
  for (int x = -64; x < 64 && edits.size() < n; ++x)
    for (int y = 15; y <= 23 && edits.size() < n; ++y)
      for (int z = -64; z < 64 && edits.size() < n; ++z) edits.push_back(edit(x, y, z, "stone"));
  return edits;
}

// The refusal of an old save whose upgrade passes the bound: no damage, a world too large.
std::string too_many_edits(std::size_t would_hold) {
  return "Не удалось мигрировать сохранение: обновлённый мир содержал бы больше правок вокселей, чем хранит игра (" +
         std::to_string(would_hold) + " при пределе 524288).";
}

// The bound is on what the upgrade makes, after the voxels equal to the finer terrain drop out.
TEST(SaveMigrate, TheEditBoundIsOnTheResult) {
  const std::size_t most = kMaxMigratedEdits / 216;  // 2,427 edits that expand fully
  for (const std::size_t n : {most, most + 1}) {
    json s = save_of_version(3);
    s["voxel_edits"] = stones_in_the_air(n);
    MigratedEdits upgraded;  // as the loader takes them: records, not half a million objects
    const MaybeMessage e = migrate_state(s, &upgraded);
    if (n == most) {
      ASSERT_FALSE(e.has_value()) << *e;
      EXPECT_TRUE(upgraded.regridded);
      EXPECT_EQ(upgraded.edits.size(), 216 * most);
      EXPECT_EQ(s["voxel_edits"], json::array());
      EXPECT_FALSE(validate_state_value(s, upgraded.edits).has_value());
    } else {
      EXPECT_EQ(e.value_or(""), too_many_edits(216 * (most + 1)));
    }
  }

  // Stone put into the lowest metre of dirt: on the finer grids that metre is mostly stone
  // already, so far more than 2,427 such edits stay within the bound.
  std::set<std::tuple<int, int, int>> lowest_dirt;
  for (int x = -64; x < 64; ++x)
    for (int z = -64; z < 64; ++z) {
      const int y = static_cast<int>(surface_level_v1(0, x, z)) - 4;
      if (y >= 1 && base_block_v1(0, x, y, z) == BlockKind::dirt) lowest_dirt.insert({x, y, z});
    }
  json edits = json::array();
  for (const auto& [x, y, z] : lowest_dirt) edits.push_back(edit(x, y, z, "stone"));
  ASSERT_GT(edits.size(), most + 1000);
  json s = save_of_version(3);
  s["voxel_edits"] = edits;
  ASSERT_FALSE(migrate_state(s).has_value());
  EXPECT_LT(s["voxel_edits"].size(), kMaxMigratedEdits);
  EXPECT_FALSE(validate_state_value(s).has_value());
}

// The ground cleared: the top metre of each column dug out, column after column from the world's
// corner, as many as asked.
json dug_tops(u32 seed, std::size_t n) {
  json edits = json::array();
  for (int x = -64; x < 64 && edits.size() < n; ++x)
    for (int z = -64; z < 64 && edits.size() < n; ++z) {
      const int y = static_cast<int>(surface_level_v1(seed, x, z)) - 1;
      if (y >= 1 && base_block_v1(seed, x, y, z) != BlockKind::air) edits.push_back(edit(x, y, z, "air"));
    }
  std::sort(edits.begin(), edits.end(), [](const json& a, const json& b) {
    return std::tuple{a["x"].get<int>(), a["y"].get<int>(), a["z"].get<int>()} <
           std::tuple{b["x"].get<int>(), b["y"].get<int>(), b["z"].get<int>()};
  });
  return edits;
}

json old_save(unsigned version, u32 seed, json edits) {
  json s = save_of_version(version);
  s["seed"] = seed;
  s["voxel_edits"] = std::move(edits);
  return s;
}

// A version-3 save with 2,403 one-metre air edits, on the game's seed, upgrades into more than the
// game keeps. The loader says so, with the count, instead of calling the edit list damaged.
TEST(SaveMigrate, AnOldSavePastTheEditBoundSaysHowFar) {
  const u32 seed = 20261221;
  const json edits = dug_tops(seed, 2403);
  ASSERT_EQ(edits.size(), 2403u);
  const std::string expected =
      "Не удалось мигрировать сохранение: обновлённый мир содержал бы больше правок вокселей, чем хранит игра "
      "(529562 при пределе 524288).";
  json s = old_save(3, seed, edits);
  EXPECT_EQ(migrate_state(s).value_or(""), expected);
  const auto loaded = parse_save(envelope_of(old_save(3, seed, edits), 3));
  ASSERT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.error(), expected);

  // The count is what the upgrade makes: its two halves, split between columns, each upgrade
  // within the bound, and their edits add up to it.
  std::size_t sum = 0;
  const json split_x = edits[1200]["x"];
  const auto middle = std::find_if(edits.begin(), edits.end(), [&](const json& e) { return e["x"] == split_x; });
  const std::vector<json> halves[] = {{edits.begin(), middle}, {middle, edits.end()}};
  for (const std::vector<json>& half : halves) {
    ASSERT_GT(half.size(), 1000u);
    json h = old_save(3, seed, half);
    MigratedEdits upgraded;
    const MaybeMessage e = migrate_state(h, &upgraded);
    ASSERT_FALSE(e.has_value()) << *e;
    sum += upgraded.edits.size();
  }
  EXPECT_EQ(sum, 529562u);
}

// Either regridding step may pass the bound, and the count goes on to the current grid. Metre
// stones in the air: 27 each on the 1/3 m grid already pass it there; 216 each at the end.
TEST(SaveMigrate, PastTheBoundOnTheFirstRegriddingTheCountGoesOn) {
  json first = old_save(3, 0, stones_in_the_air(19500));
  EXPECT_EQ(migrate_state(first).value_or(""), too_many_edits(216 * 19500));
}

// Stones in the air on the 1/3 m grid of a version-5 save: 8 each.
TEST(SaveMigrate, PastTheBoundOnTheSecondRegriddingOfAFifthVersionSave) {
  json thirds = json::array();
  for (int x = -192; x < 192 && thirds.size() < 65537; ++x)
    for (int y = 70; y <= 71 && thirds.size() < 65537; ++y)
      for (int z = -192; z < 192 && thirds.size() < 65537; ++z) thirds.push_back(edit(x, y, z, "stone"));
  ASSERT_EQ(base_block_v3(0, -192, 70, -192), BlockKind::air);
  json fifth = old_save(5, 0, thirds);
  EXPECT_EQ(migrate_state(fifth).value_or(""), too_many_edits(8 * 65537));
}

using VoxelBlocks = std::map<std::tuple<int, int, int>, std::string>;

// Valid edits of an old grid, sorted, drawn at random around the origin: digging, filling and
// building, with the top voxel of many columns dug out.
json random_old_edits(u32 seed, int factor_from_metre, unsigned draw) {
  const int span = 12 * factor_from_metre, top_y = factor_from_metre == 1 ? 23 : 71;
  auto base = [&](int x, int y, int z) {
    return factor_from_metre == 1 ? base_block_v1(seed, x, y, z) : base_block_v3(seed, x, y, z);
  };
  auto level = [&](int x, int z) {
    return static_cast<int>(factor_from_metre == 1 ? surface_level_v1(seed, x, z) : surface_level_v3(seed, x, z));
  };
  std::map<std::tuple<int, int, int>, BlockKind> picked;
  for (int n = 0; n < 600; ++n) {
    draw = draw * 1664525u + 1013904223u;
    const int x = static_cast<int>(draw >> 8) % (2 * span) - span;
    draw = draw * 1664525u + 1013904223u;
    const int z = static_cast<int>(draw >> 8) % (2 * span) - span;
    draw = draw * 1664525u + 1013904223u;
    const int h = level(x, z);
    // A third of them the column's top voxel, the rest anywhere from the bottom to above the surface.
    const int y = (draw >> 8) % 3 == 0
                      ? h - 1
                      : 1 + static_cast<int>((draw >> 12) % static_cast<unsigned>(std::min(h + 6, top_y)));
    if (y < 1 || y > top_y) continue;
    const BlockKind was = base(x, y, z);
    const BlockKind now = was == BlockKind::air ? ((draw >> 20) % 2 ? BlockKind::stone : BlockKind::dirt)
                          : (draw >> 20) % 4 == 0 && was != BlockKind::stone ? BlockKind::stone
                                                                             : BlockKind::air;
    picked[{x, y, z}] = now;
  }
  json edits = json::array();
  for (const auto& [key, block] : picked) {
    const auto [x, y, z] = key;
    edits.push_back(edit(x, y, z, name_of(block)));
  }
  return edits;
}

// The upgrade of old edits the plain way, as the steps are worded: every small voxel into an
// ordered map, the dug columns cleared where the map holds nothing, then what equals the finer
// terrain dropped.
VoxelBlocks plain_regrid(const json& edits, u32 seed, int factor) {
  std::map<std::tuple<int, int, int>, BlockKind> voxels;
  for (const json& e : edits) {
    const int x = e["x"].get<int>(), y = e["y"].get<int>(), z = e["z"].get<int>();
    const BlockKind b = *block_kind_from_name(e["block"].get<std::string>());
    for (int i = 0; i < factor; ++i)
      for (int j = 0; j < factor; ++j)
        for (int k = 0; k < factor; ++k) voxels[{factor * x + i, factor * y + j, factor * z + k}] = b;
  }
  if (factor == 2)
    for (const json& e : edits) {
      const int x = e["x"].get<int>(), y = e["y"].get<int>(), z = e["z"].get<int>();
      const int h = static_cast<int>(surface_level_v3(seed, x, z));
      if (e["block"] != "air" || y != h - 1) continue;
      for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 2; ++k)
          for (int fy = 2 * h; fy < static_cast<int>(surface_level(seed, 2 * x + i, 2 * z + k)); ++fy)
            voxels.try_emplace({2 * x + i, fy, 2 * z + k}, BlockKind::air);
    }
  VoxelBlocks out;
  for (const auto& [key, b] : voxels) {
    const auto [x, y, z] = key;
    const BlockKind untouched = factor == 3 ? base_block_v3(seed, x, y, z) : base_block(seed, x, y, z);
    if (b != untouched) out[key] = name_of(b);
  }
  return out;
}

TEST(SaveMigrate, RegriddingGivesWhatThePlainWayGives) {
  for (const u32 seed : {0u, 20261221u}) {
    for (const unsigned version : {3u, 5u}) {
      const int factor = version == 3 ? 3 : 2;
      const json old = random_old_edits(seed, version == 3 ? 1 : 3, seed + version);
      ASSERT_GT(old.size(), 300u);
      json s = save_of_version(version);
      s["seed"] = seed;
      s["voxel_edits"] = old;
      ASSERT_FALSE((version == 3 ? migrate_v3_v4(s) : migrate_v5_v6(s)).has_value()) << seed << " v" << version;
      const VoxelBlocks expected = plain_regrid(old, seed, factor);
      if (version == 5) {  // some dug columns rise on the finer grid and are cleared
        const VoxelBlocks old_voxels = edits_by_voxel(old);
        EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [&](const auto& v) {
          const auto [x, y, z] = v.first;
          return !old_voxels.contains({x >> 1, y >> 1, z >> 1});
        })) << seed;
      }
      EXPECT_EQ(edits_by_voxel(s["voxel_edits"]), expected) << seed << " v" << version;
      EXPECT_EQ(s["voxel_edits"].size(), expected.size()) << "sorted and unique, seed " << seed;
      EXPECT_EQ(s["voxel_edits"], edits_to_json([&] {
                  std::vector<VoxelEdit> v;
                  for (const auto& [key, b] : expected)
                    v.push_back({std::get<0>(key), std::get<1>(key), std::get<2>(key), *block_kind_from_name(b)});
                  return v;
                }()))
          << "in order, seed " << seed;
    }
  }
}

TEST(SaveMigrate, FarDepositsAndRover) {
  json s = save_of_version(6);
  json own = far_nodes(0)[0];
  own["remaining"] = 3;
  s["nodes"].push_back(own);
  s["vehicle"] = fixtures::rover(10, 10);
  ASSERT_FALSE(migrate_v6_v7(s).has_value());
  EXPECT_EQ(s["version"], 7);
  EXPECT_EQ(s["vehicle"], fixtures::rover(10, 10));
  const json far = far_nodes(0);
  ASSERT_EQ(s["nodes"].size(), 1 + far.size());
  EXPECT_EQ(s["nodes"][1], own) << "a far deposit already saved is kept as it is";
  for (std::size_t i = 1; i < far.size(); ++i) EXPECT_EQ(s["nodes"][1 + i], far[i]);

  for (json seed : {json(-1), json(4294967296ull), json(12.0), json("1")}) {
    json bad = save_of_version(6);
    bad["seed"] = seed;
    EXPECT_EQ(migrate_v6_v7(bad).value_or(""),
              "Не удалось мигрировать сохранение: отсутствуют seed или nodes для передовых залежей.");
  }
  json no_nodes = save_of_version(6);
  no_nodes["nodes"] = json::object();
  EXPECT_EQ(migrate_v6_v7(no_nodes).value_or(""),
            "Не удалось мигрировать сохранение: отсутствуют seed или nodes для передовых залежей.");
}

TEST(SaveMigrate, MissingSmelterRecipeBecomesNone) {
  for (unsigned v = 1; v <= 6; ++v) {
    json s = save_of_version(v);
    s["buildings"][0].erase("active_recipe");
    ASSERT_FALSE(migrate_state(s).has_value());
    EXPECT_TRUE(s["buildings"][0]["active_recipe"].is_null());
    EXPECT_FALSE(validate_state_value(s).has_value()) << "version " << v;
  }
  json kept = save_of_version(6);
  kept["buildings"][0]["active_recipe"] = "iron";
  ASSERT_FALSE(migrate_state(kept).has_value());
  EXPECT_EQ(kept["buildings"][0]["active_recipe"], "iron");
}

}  // namespace
}  // namespace korvan
