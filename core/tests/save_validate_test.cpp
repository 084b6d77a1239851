// The state check: every message from the smallest state that triggers it, the order in
// which faults are found, and the value vocabulary it is written in.
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/new_game.h"
#include "save/validate.h"
#include "save/value_checks.h"
#include "save_fixtures.h"
#include "voxel/voxel.h"

namespace korvan {
namespace {

using nlohmann::json;
using namespace fixtures;

// The common start of the messages about damaged data. The message for an unsupported version
// doesn't have it, so those cases spell out the whole text.
const std::string kPrefix = "Данные сохранения повреждены: ";

std::string damaged(const std::string& what) { return kPrefix + what; }

// One change to a valid state and the exact message it must cause. The function edits the state in
// place and may also replace it altogether.
struct Case {
  const char* name;
  std::function<void(json&)> mutate;
  std::string message;  // empty: the state passes
};

// Runs the cases independently: each starts from a fresh minimal state, and a failed one doesn't
// stop the rest.
void run_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    json s = minimal_state();
    c.mutate(s);
    const auto got = validate_state_value(s);
    if (c.message.empty()) EXPECT_FALSE(got.has_value()) << c.name << ": " << got.value_or("");
    else EXPECT_EQ(got.value_or("(passes)"), c.message) << c.name;
  }
}

// The completed list and the points are separate arguments, so a case can make them disagree.
// Nothing is being researched unless the caller sets it afterwards.
json research_with(std::initializer_list<const char*> done, json progress) {
  json r = {{"completed", json::array()}, {"current", nullptr}, {"progress", std::move(progress)}};
  for (const char* t : done) r["completed"].push_back(t);
  return r;
}

// The baseline for this file. Because the unchanged state passes, a message in another test can be
// put down to that test's own change.
TEST(SaveValidate, SmallestStateAndNewGamePass) { EXPECT_FALSE(validate_state_value(minimal_state()).has_value()); }

TEST(SaveValidate, EnvelopeOfTheState) {
  // Shows which faults come first: an unknown key is reported before the version, and the version
  // before missing sections, so an empty object gets the version message. The numeric cases mark
  // the edges: 4294967294 is still allowed as a building counter while 4294967295 isn't, and a
  // time of -0.0 passes where -0.5 fails. A count written as 2.0 is refused although its value is
  // whole.
  run_cases({
      {"not an object", [](json& s) { s = json::array(); }, damaged("состояние мира отсутствует.")},
      {"unknown key", [](json& s) { s["wind"] = 1; }, damaged("неизвестное поле состояния «wind».")},
      {"unknown key wins over missing seed",
       [](json& s) {
         // Two faults at once: the seed is missing and a key has the wrong case. The unknown key
         // is the one named, which is the more useful hint for a misspelt field.
         s.erase("seed");
         s["Seed"] = 1;
       },
       damaged("неизвестное поле состояния «Seed».")},
      {"first unknown key by bytes",
       [](json& s) {
         // Inserted in reverse order on purpose. The JSON object keeps its keys sorted, so "alpha"
         // is met first whatever the order of insertion.
         s["zeta"] = 1;
         s["alpha"] = 1;
       },
       damaged("неизвестное поле состояния «alpha».")},
      {"hostile key is cut", [](json& s) { s[std::string(100, 'k')] = 1; },
       damaged("неизвестное поле состояния «" + std::string(40, 'k') + "…».")},
      {"control characters are made visible", [](json& s) { s["a\nERROR forged"] = 1; },
       damaged("неизвестное поле состояния «a\\nERROR forged».")},
      {"empty object", [](json& s) { s = json::object(); }, "Неподдерживаемая версия состояния мира."},
      {"version 7.0", [](json& s) { s["version"] = 7.0; }, "Неподдерживаемая версия состояния мира."},
      {"version 6", [](json& s) { s["version"] = 6; }, "Неподдерживаемая версия состояния мира."},
      {"seed negative", [](json& s) { s["seed"] = -1; }, damaged("время или генератор мира.")},
      {"seed past u32", [](json& s) { s["seed"] = 4294967296ull; }, damaged("время или генератор мира.")},
      {"time negative", [](json& s) { s["time"] = -0.5; }, damaged("время или генератор мира.")},
      {"time -0.0 passes", [](json& s) { s["time"] = -0.0; }, ""},
      {"time past f32", [](json& s) { s["time"] = 3.5e38; }, damaged("время или генератор мира.")},
      {"largest f32 as written passes", [](json& s) { s["time"] = 3.4028235e+38; }, ""},
      {"inventory short", [](json& s) { s["inventory"].erase("soil"); }, damaged("инвентарь.")},
      {"inventory float count", [](json& s) { s["inventory"]["coal"] = 2.0; }, damaged("инвентарь.")},
      {"building counter 0", [](json& s) { s["next_building_id"] = 0; }, damaged("служебные поля.")},
      {"building counter at the maximum", [](json& s) { s["next_building_id"] = 4294967295u; },
       damaged("служебные поля.")},
      {"building counter just below passes", [](json& s) { s["next_building_id"] = 4294967294u; }, ""},
      {"cooldown negative", [](json& s) { s["interact_cooldown"] = -1.0; }, damaged("служебные поля.")},
      {"belt counter 0", [](json& s) { s["next_conveyor_id"] = 0; }, damaged("конвейеры.")},
      {"belt counter at the maximum", [](json& s) { s["next_conveyor_id"] = 4294967295u; }, damaged("конвейеры.")},
      {"player extra key", [](json& s) { s["player"]["w"] = 0.0; }, damaged("персонаж.")},
      {"player grounded as number", [](json& s) { s["player"]["grounded"] = 1; }, damaged("персонаж.")},
      {"player y null", [](json& s) { s["player"]["y"] = nullptr; }, damaged("персонаж.")},
      {"camera missing distance", [](json& s) { s["camera"].erase("distance"); }, damaged("камера.")},
      {"camera pitch any range", [](json& s) { s["camera"]["pitch"] = -400.0; }, ""},
      {"objectives twice",
       [](json& s) {
         // Both names are valid by themselves, so the repetition is the fault.
         s["completed_objectives"] = {"gather", "gather"};
       },
       damaged("цели.")},
      {"satellite goal not accepted", [](json& s) { s["completed_objectives"] = {"m4-satellite"}; }, damaged("цели.")},
      {"objectives in any order",
       [](json& s) {
         // Neither the order of the goals nor gaps between them matter to the check.
         s["completed_objectives"] = {"ingot", "gather"};
       },
       ""},
      {"objective not a string", [](json& s) { s["completed_objectives"] = {1}; }, damaged("цели.")},
  });
}

TEST(SaveValidate, Research) {
  const std::string bad = damaged("исследования.");
  run_cases({
      {"missing key", [](json& s) { s["research"].erase("current"); }, bad},
      {"prerequisite missing",
       [](json& s) {
         // The points are given as well, so that the missing prerequisite is the fault and not a
         // lack of progress.
         s["research"] = research_with({"printed_circuits"}, {{"printed_circuits", 50.0}});
       },
       bad},
      {"order is free",
       [](json& s) {
         // assembly_robotics stands before the technology it builds on and still passes.
         // Prerequisites must therefore be looked up in the whole list, not just among the entries
         // read so far.
         s["research"] = research_with({"assembly_robotics", "thermal_processing"},
                                       {{"assembly_robotics", 40.0}, {"thermal_processing", 20.0}});
       },
       ""},
      {"twice",
       [](json& s) {
         // Listed twice with the right points, so the duplicate is what gets refused.
         s["research"] = research_with({"thermal_processing", "thermal_processing"}, {{"thermal_processing", 20.0}});
       },
       bad},
      {"unknown name", [](json& s) { s["research"] = research_with({"Telemetry"}, json::object()); }, bad},
      {"completed within tolerance",
       [](json& s) {
         // The cost is 20. Being 0.00005 short is accepted, which leaves room for rounding in sums
         // of floats, while being 0.1 short in the next case is not.
         s["research"] = research_with({"thermal_processing"}, {{"thermal_processing", 19.99995}});
       },
       ""},
      {"completed 0.1 short",
       [](json& s) {
         s["research"] = research_with({"thermal_processing"}, {{"thermal_processing", 19.9}});
       },
       bad},
      {"completed without points",
       [](json& s) { s["research"] = research_with({"thermal_processing"}, json::object()); }, bad},
      {"reached cost but not completed",
       [](json& s) {
         // The opposite disagreement: 20 of 20 points but not in the completed list. Normal play
         // completes a technology on reaching its cost, so a save can't hold this.
         s["research"]["progress"] = {{"thermal_processing", 20}};
       },
       bad},
      {"negative points",
       [](json& s) {
         s["research"]["progress"] = {{"telemetry", -1.0}};
       },
       bad},
      {"progress key unknown",
       [](json& s) {
         // Zero points don't excuse an unknown name; the keys are checked as well as the values.
         s["research"]["progress"] = {{"flight", 0.0}};
       },
       bad},
      {"current completed",
       [](json& s) {
         // The completed entry is valid by itself, so the fault lies in current naming it again.
         s["research"] = research_with({"thermal_processing"}, {{"thermal_processing", 20.0}});
         s["research"]["current"] = "thermal_processing";
       },
       bad},
      {"current locked", [](json& s) { s["research"]["current"] = "telemetry"; }, bad},
      {"current available", [](json& s) { s["research"]["current"] = "deep_drilling"; }, ""},
      {"every technology done", [](json& s) { s["research"] = all_research_done(); }, ""},
  });
}

TEST(SaveValidate, VoxelEdits) {
  // Seed 0: the column at the origin is about 3.4 m high, so y = 100 is air and y = 1 solid.
  auto edit = [](int x, int y, int z, const char* block) {
    // Makes a well-formed edit, so that a case can spoil a single field of it.
    return json{{"x", x}, {"y", y}, {"z", z}, {"block", block}};
  };
  // The messages separate kinds of fault. "grass" is a real block kind that an edit may not use,
  // so it has its own message, while "sand" is no kind at all and makes the record malformed. The
  // y range starts at 1, so 0 is outside and 143 still inside, and x ends at 383. The last case
  // asks the terrain itself for the block at 0, 1, 0, so the edit repeats the ground whatever it
  // consists of.
  run_cases({
      {"not an array", [](json& s) { s["voxel_edits"] = json::object(); }, damaged("правки вокселей.")},
      {"extra key",
       [&](json& s) {
         // The extra key alone makes the record invalid, as its other fields are in order.
         json e = edit(0, 1, 0, "air");
         e["w"] = 1;
         s["voxel_edits"] = {e};
       },
       damaged("описание правки вокселей.")},
      {"float coordinate",
       [&](json& s) {
         json e = edit(0, 1, 0, "air");
         // A whole number, but stored as a float, and coordinates must be integers in the file
         // too.
         e["x"] = 3.0;
         s["voxel_edits"] = {e};
       },
       damaged("описание правки вокселей.")},
      {"coordinate past i32",
       [&](json& s) {
         json e = edit(0, 1, 0, "air");
         // 2147483648 is one past the largest i32, so the record is judged malformed before world
         // bounds come into it.
         e["z"] = 2147483648ull;
         s["voxel_edits"] = {e};
       },
       damaged("описание правки вокселей.")},
      {"grass", [&](json& s) { s["voxel_edits"] = {edit(0, 100, 0, "grass")}; },
       damaged("в правках вокселей недопустимый блок.")},
      {"no block kind", [&](json& s) { s["voxel_edits"] = {edit(0, 100, 0, "sand")}; },
       damaged("описание правки вокселей.")},
      {"y = 0", [&](json& s) { s["voxel_edits"] = {edit(0, 0, 0, "air")}; },
       damaged("правка вокселей вне границ мира.")},
      {"x = 384", [&](json& s) { s["voxel_edits"] = {edit(384, 5, 0, "stone")}; },
       damaged("правка вокселей вне границ мира.")},
      {"y = 143 inside", [&](json& s) { s["voxel_edits"] = {edit(0, 143, 0, "stone")}; }, ""},
      {"repeated",
       [&](json& s) {
         // The blocks differ but the place is the same. Duplicates are judged by position alone,
         // since two edits of one place would contradict each other.
         s["voxel_edits"] = {edit(0, 100, 0, "dirt"), edit(0, 100, 0, "stone")};
       },
       damaged("правки вокселей должны быть строго отсортированы без дублей.")},
      {"unsorted",
       [&](json& s) {
         // x goes from 1 back to 0, which breaks the order although both edits are valid by
         // themselves.
         s["voxel_edits"] = {edit(1, 100, 0, "dirt"), edit(0, 100, 0, "dirt")};
       },
       damaged("правки вокселей должны быть строго отсортированы без дублей.")},
      {"sorted by x then y then z",
       [&](json& s) {
         // The second edit has a smaller z but a larger y, and the third a smaller y but a larger
         // x. They pass only if x is compared first, then y, then z.
         s["voxel_edits"] = {edit(0, 100, 5, "dirt"), edit(0, 101, -5, "dirt"), edit(1, 1, 0, "air")};
       },
       ""},
      {"air above the surface", [&](json& s) { s["voxel_edits"] = {edit(0, 100, 0, "air")}; },
       damaged("правка вокселей совпадает с базовым блоком.")},
      {"the block underground",
       [&](json& s) { s["voxel_edits"] = {edit(0, 1, 0, std::string(snake_name(base_block(0, 0, 1, 0))).c_str())}; },
       damaged("правка вокселей совпадает с базовым блоком.")},
  });
}

TEST(SaveValidate, Deposits) {
  // A deposit may not hold more than its maximum (5 of 4 fails), and its kind must be an ore name.
  // The last case marks where far deposits begin: "wild" without a hyphen is an ordinary id and
  // isn't compared with the generated ones.
  run_cases({
      {"not an array", [](json& s) { s["nodes"] = nullptr; }, damaged("месторождения.")},
      {"remaining above max", [](json& s) { s["nodes"] = {node("iron-a", "iron_ore", 5, 5, 5, 4)}; },
       damaged("описание месторождения.")},
      {"radius narrows to zero",
       [](json& s) {
         s["nodes"] = {node("iron-a", "iron_ore", 5, 5, 1, 4)};
         // Positive as a double, but 0 once stored as an f32. The check judges the value the game
         // would really hold.
         s["nodes"][0]["radius"] = 1e-50;
       },
       damaged("описание месторождения.")},
      {"kind not an ore", [](json& s) { s["nodes"] = {node("iron-a", "iron", 5, 5, 1, 4)}; },
       damaged("описание месторождения.")},
      {"empty id", [](json& s) { s["nodes"] = {node("", "iron_ore", 5, 5, 1, 4)}; },
       damaged("описание месторождения.")},
      {"same id twice",
       [](json& s) {
         // Kind and place differ, which shows that the id alone has to be unique.
         s["nodes"] = {node("iron-a", "iron_ore", 5, 5, 1, 4), node("iron-a", "coal", 9, 9, 1, 4)};
       },
       damaged("повторяющийся идентификатор месторождения.")},
      {"id \"wild\" is no far deposit", [](json& s) { s["nodes"] = {node("wild", "coal", 9, 9, 1, 4)}; }, ""},
  });
}

// Rebuilds in JSON form the deposits that the generator gives for a seed. The node helper doesn't
// take radius, variant and phase, so they are copied afterwards; without them the records wouldn't
// match the generated ones.
json far_deposits_value(u32 seed) {
  json nodes = json::array();
  for (const ResourceNodeState& n : wild_nodes(seed)) {
    // The name is copied into a std::string to get a terminated C string. The temporary lives
    // until the end of the statement, long enough for the call.
    json v = node(n.id, std::string(snake_name(n.kind)).c_str(), n.x, n.z, n.remaining, n.max);
    v["radius"] = n.radius;
    v["variant"] = n.variant;
    v["phase"] = n.phase;
    nodes.push_back(v);
  }
  return nodes;
}

TEST(SaveValidate, FarDeposits) {
  const json far = far_deposits_value(0);
  // Has to hold before the cases run, because they index the list up to far[3].
  ASSERT_EQ(far.size(), 4u);
  const std::string bad = damaged("передовые залежи.");
  // Far deposits are saved completely or not at all, and what is saved must agree with what the
  // seed generates. A state without them passes with any seed, as the second case shows.
  run_cases({
      {"all four", [&](json& s) { s["nodes"] = far; }, ""},
      {"none saved, any seed", [&](json& s) { s["seed"] = 12345; }, ""},
      {"mined out still matches",
       [&](json& s) {
         s["nodes"] = far;
         // The remaining amount changes through mining and so isn't compared with the generated
         // value.
         s["nodes"][2]["remaining"] = 0;
       },
       ""},
      {"three of four",
       [&](json& s) {
         s["nodes"] = far;
         // Removes one deposit and leaves the other three intact, so the incomplete set is the
         // fault.
         s["nodes"].erase(1);
       },
       bad},
      {"moved by 0.01",
       [&](json& s) {
         s["nodes"] = far;
         // Read as a double to shift it by one centimetre, which is already more than the
         // comparison allows.
         s["nodes"][0]["x"] = far[0]["x"].get<double>() + 0.01;
       },
       bad},
      {"other variant",
       [&](json& s) {
         s["nodes"] = far;
         // The variant must match exactly, even when it is off by one.
         s["nodes"][3]["variant"] = far[3]["variant"].get<unsigned>() + 1;
       },
       bad},
      {"other kind",
       [&](json& s) {
         s["nodes"] = far;
         s["nodes"][0]["kind"] = "coal";
       },
       bad},
      {"unknown far id",
       [&](json& s) {
         s["nodes"] = far;
         // The full set is there, plus one more id with the far prefix that the generator doesn't
         // know.
         s["nodes"].push_back(node("wild-gold-1", "coal", 9, 9, 1, 4));
       },
       bad},
      {"another seed's deposits",
       [&](json& s) {
         s["nodes"] = far;
         // The deposits stay the same and the seed changes. This fails because the expected set is
         // generated from the seed in the state itself.
         s["seed"] = 12345;
       },
       bad},
  });
}

TEST(SaveValidate, BuildingRecordsAndKinds) {
  const std::string record = damaged("описание постройки.");
  // Puts a single building into the state. The counter goes to 2 along with it, because b1 would
  // otherwise trip the counter rule and hide the message under test. The building is captured by
  // value, as the function runs after its argument is gone.
  auto one = [](json b) {
    return [b](json& s) {
      s["buildings"] = {b};
      s["next_building_id"] = 2;
    };
  };
  // Replaces one field of an otherwise valid building. An inventory given this way is replaced as
  // a whole, so it may name just one resource: inventories of buildings, unlike the player's, need
  // not be complete.
  auto with = [](BuildingType k, const char* key, json value) {
    json b = building(k, "b1", 5.5, 5.5);
    b[key] = std::move(value);
    return b;
  };
  using BT = BuildingType;
  // Each kind has limits of its own, and most come as a pair, with the largest value that passes
  // and the next one that fails. Limits on contents apply to the sum over resources: 5 iron ore
  // and 3 copper ore make 8 and pass, 5 and 4 make 9 and fail. Storage passes with 90 + 6 = 96 and
  // fails with 97. Fields a kind has no use for must be empty or zero, such as fuel in an
  // assembler. A recipe in the one-key object form is refused here, although the state reader
  // accepts it.
  run_cases({
      {"not an array", [](json& s) { s["buildings"] = json::object(); }, damaged("постройки.")},
      {"each kind plain",
       [](json& s) {
         int i = 0;
         for (BT k : kAllBuildingTypes) {
           // A cosmodrome needs its research, so it has a test of its own below.
           if (k == BT::cosmodrome) continue;
           // Counts after the skip, so the ids run from b1 to b6 without a gap. The buildings
           // stand 10 m apart to keep them off each other's tiles.
           ++i;
           s["buildings"].push_back(building(k, std::string("b").append(std::to_string(i)), 10.0 * i, -20));
         }
         // One past b6, the largest id in use.
         s["next_building_id"] = 7;
       },
       ""},
      {"missing key",
       [](json& s) {
         json b = building(BT::lab, "b1", 5, 5);
         // The record must list all its keys, even one that means nothing for a lab.
         b.erase("launch_started");
         s["buildings"] = {b};
         s["next_building_id"] = 2;
       },
       record},
      {"unknown recipe", one(with(BT::smelter, "active_recipe", "gold")), record},
      {"recipe as one-key object", one(with(BT::smelter, "active_recipe", {{"iron", nullptr}})), record},
      {"fuel as float", one(with(BT::generator, "fuel", 3.0)), record},
      {"progress past a fraction", one(with(BT::smelter, "progress", 1.01)), record},
      {"generator buffer 30 without power storage", one(with(BT::generator, "battery_kj", 30.0)), record},
      {"generator burn 37", one(with(BT::generator, "burn_kj", 37.0)), record},
      {"generator 10 coal", one(with(BT::generator, "fuel", 10)), ""},
      {"generator 11 coal", one(with(BT::generator, "fuel", 11)), record},
      {"generator holding items", one(with(BT::generator, "input", {{"coal", 1}})), record},
      {"generator with output", one(with(BT::generator, "output", {{"iron_ingot", 1}})), record},
      {"smelter 8 ore", one(with(BT::smelter, "input", {{"iron_ore", 5}, {"copper_ore", 3}})), ""},
      {"smelter 9 ore", one(with(BT::smelter, "input", {{"iron_ore", 5}, {"copper_ore", 4}})), record},
      {"smelter 9 ingots", one(with(BT::smelter, "output", {{"iron_ingot", 9}})), record},
      {"smelter launching", one(with(BT::smelter, "launch_started", true)), record},
      {"smelter assembly recipe", one(with(BT::smelter, "assembly_recipe", "gear")), record},
      {"assembler 13 in", one(with(BT::assembler, "input", {{"iron_plate", 13}})), record},
      {"assembler 9 out", one(with(BT::assembler, "output", {{"gear", 9}})), record},
      {"assembler fuel", one(with(BT::assembler, "fuel", 1)), record},
      {"assembler smelter recipe", one(with(BT::assembler, "active_recipe", "iron")), record},
      {"assembler recipe", one(with(BT::assembler, "assembly_recipe", "circuit")), ""},
      {"miner with input", one(with(BT::auto_miner, "input", {{"coal", 1}})), record},
      {"miner 8 out", one(with(BT::auto_miner, "output", {{"coal", 8}})), ""},
      {"miner recipe", one(with(BT::auto_miner, "assembly_recipe", "gear")), record},
      {"storage 96", one(with(BT::storage, "output", {{"stone", 90}, {"coal", 6}})), ""},
      {"storage 97", one(with(BT::storage, "output", {{"stone", 90}, {"coal", 7}})), record},
      {"storage progress 0.5", one(with(BT::storage, "progress", 0.5)), record},
      {"storage burn", one(with(BT::storage, "burn_kj", 0.5)), record},
      {"lab output_kw 1", one(with(BT::lab, "output_kw", 1.0)), record},
      {"lab battery_kw", one(with(BT::lab, "battery_kw", -1.0)), record},
      {"lab battery_kw narrowing to zero", one(with(BT::lab, "battery_kw", 1e-50)), ""},
      {"lab holding items", one(with(BT::lab, "output", {{"circuit", 1}})), record},
      {"generator discharging", one(with(BT::generator, "battery_kw", -6.0)), ""},
      {"inventory key no item", one(with(BT::storage, "output", {{"gold", 1}})), record},
      {"huge counts do not wrap",
       one(with(BT::storage, "output",
                {{"iron_ore", 4294967295u}, {"copper_ore", 4294967295u}, {"coal", 4294967295u}, {"stone", 2}})),
       record},
  });
}

TEST(SaveValidate, GeneratorBufferWithPowerStorage) {
  // The same building is checked twice with nothing changed but the research, so the second result
  // shows that the buffer limit depends on it.
  json s = minimal_state();
  json b = building(BuildingType::generator, "b1", 5, 5);
  b["battery_kj"] = 30.0;
  s["buildings"] = {b};
  s["next_building_id"] = 2;
  EXPECT_EQ(validate_state_value(s).value_or(""), damaged("описание постройки."));
  // power_storage is listed together with thermal_processing and with full points for both;
  // otherwise the research section would be refused instead.
  s["research"] =
      research_with({"thermal_processing", "power_storage"}, {{"thermal_processing", 20.0}, {"power_storage", 40.0}});
  EXPECT_FALSE(validate_state_value(s).has_value());
}

TEST(SaveValidate, BuildingIdentityAndCounter) {
  using BT = BuildingType;
  run_cases({
      {"same id",
       [](json& s) {
         // The places differ and the counter is high enough, which leaves the repeated id as the
         // fault.
         s["buildings"] = {building(BT::lab, "b1", 5, 5), building(BT::lab, "b1", 9, 9)};
         s["next_building_id"] = 3;
       },
       damaged("повторяющийся идентификатор постройки.")},
      {"same metre",
       [](json& s) {
         // 3.2 and 3.9 both floor to 3, and 5.5 and 5.1 to 5, so the two labs share a tile
         // although they are 0.7 m apart in x.
         s["buildings"] = {building(BT::lab, "b1", 3.2, 5.5), building(BT::lab, "b2", 3.9, 5.1)};
         s["next_building_id"] = 3;
       },
       damaged("постройки.")},
      {"either side of zero",
       [](json& s) {
         // -0.5 floors to -1 and 0.5 to 0, so these are neighbouring tiles. Rounding towards zero
         // would put both on tile 0 and refuse a valid state.
         s["buildings"] = {building(BT::lab, "b1", -0.5, 5.5), building(BT::lab, "b2", 0.5, 5.5)};
         s["next_building_id"] = 3;
       },
       ""},
      {"counter not past the largest id",
       [](json& s) {
         s["buildings"] = {building(BT::lab, "b7", 5, 5)};
         // The counter is the number the next building gets. With b7 present, 7 would hand out the
         // same id again.
         s["next_building_id"] = 7;
       },
       damaged("служебные поля.")},
      {"counter past the largest id, leading zeros",
       [](json& s) {
         // b007 counts as number 7, so a counter of 8 is enough. The largest number decides, not
         // that of the last building in the list.
         s["buildings"] = {building(BT::lab, "b007", 5, 5), building(BT::lab, "b2", 9, 9)};
         s["next_building_id"] = 8;
       },
       ""},
      {"ids of another form do not count",
       [](json& s) {
         // "hq" has no number and "b12x" has a tail after its digits. Neither could be handed out
         // by the counter, so both are ignored and 1 passes.
         s["buildings"] = {building(BT::lab, "hq", 5, 5), building(BT::lab, "b12x", 9, 9)};
         s["next_building_id"] = 1;
       },
       ""},
  });
}

TEST(SaveValidate, Launches) {
  using BT = BuildingType;
  json pad = building(BT::cosmodrome, "b1", 5, 5);
  // Builds a change that places the pad, with or without finished research. Both arguments are
  // captured by value, so the result can be stored in the case table.
  auto place = [](json b, bool cosmonautics) {
    return [b, cosmonautics](json& s) {
      s["buildings"] = {b};
      s["next_building_id"] = 2;
      if (cosmonautics) s["research"] = all_research_done();
    };
  };
  // Works on a copy of the pad, so each case gets its own pair of progress and start flag.
  auto pad_at = [&](double progress, bool started) {
    json b = pad;
    b["progress"] = progress;
    b["launch_started"] = started;
    return b;
  };
  // Three conditions of a pad are valid: idle at 0, under way with the flag set, and finished at
  // 1. A progress of 0.5 needs the flag, and 0.999995 is refused as too close to 1 to be under way
  // without being 1. A finished launch must also appear in the statistics, and a counted satellite
  // needs a finished pad, so the last three cases fail or pass on the statistics and not on the
  // building.
  run_cases({
      {"cosmodrome without cosmonautics", place(pad, false), damaged("постройки.")},
      {"cosmodrome with cosmonautics", place(pad, true), ""},
      {"half way, not started", place(pad_at(0.5, false), true), damaged("описание постройки.")},
      {"half way", place(pad_at(0.5, true), true), ""},
      {"0.999995 is neither", place(pad_at(0.999995, true), true), damaged("описание постройки.")},
      {"launched but not counted", place(pad_at(1.0, true), true), damaged("статистика.")},
      {"launched and counted",
       [&](json& s) {
         // Calls the returned function at once to place the pad, then adds the matching count.
         place(pad_at(1.0, true), true)(s);
         s["stats"]["satellites_launched"] = 1;
       },
       ""},
      {"counted without a launch", [](json& s) { s["stats"]["satellites_launched"] = 1; }, damaged("статистика.")},
  });
}

TEST(SaveValidate, Statistics) {
  // The inventories in the statistics must name every resource, unlike those in buildings, and the
  // placed counts every building type. Counters must be integers: 0.0 is refused although it
  // equals 0.
  run_cases({
      {"missing placed count", [](json& s) { s["stats"]["buildings_placed"].erase("lab"); }, damaged("статистика.")},
      {"gathered short", [](json& s) { s["stats"]["gathered"].erase("gear"); }, damaged("статистика.")},
      {"coal loaded negative", [](json& s) { s["stats"]["coal_loaded"] = -1; }, damaged("статистика.")},
      {"extra key", [](json& s) { s["stats"]["rockets"] = 0; }, damaged("статистика.")},
      {"satellites as float", [](json& s) { s["stats"]["satellites_launched"] = 0.0; }, damaged("статистика.")},
  });
}

TEST(SaveValidate, Conveyors) {
  const std::string bad = damaged("конвейеры.");
  using BT = BuildingType;
  // Sets the belts together with their counter, because a counter that doesn't go past the largest
  // belt number is reported with the same message as a bad belt.
  auto belts = [](std::vector<json> list, unsigned next) {
    return [list, next](json& s) {
      s["conveyors"] = list;
      s["next_conveyor_id"] = next;
    };
  };
  // Takes the belt by value, so the change stays within one case.
  auto with = [](json c, const char* key, json v) {
    c[key] = std::move(v);
    return c;
  };
  // Makes one piece of coal for each progress given, in the order given, so a case controls
  // spacing and count directly.
  auto items = [](std::initializer_list<double> progress) {
    json a = json::array();
    for (double p : progress) a.push_back({{"resource", "coal"}, {"progress", p}});
    return a;
  };
  // All faults in this section share one message, so each refused case needs a single fault and,
  // where possible, a close neighbour that passes. Tile 27,26 passes and 27,27 doesn't, a limit
  // that depends on both coordinates together. Items at 0 and 0.25 pass, 0 and 0.2 stand too
  // close, and five items are refused even at a gap of 0.25. The counter must go past the largest
  // number, so c12 needs 13, while "belt" and "c" carry no number and are ignored.
  run_cases({
      {"not an array", [](json& s) { s["conveyors"] = 1; }, bad},
      {"one belt", belts({belt("c1", 0, 5, "east")}, 2), ""},
      {"tx 64", belts({belt("c1", 64, 0, "east")}, 2), bad},
      {"tile 27,27 past the area", belts({belt("c1", 27, 27, "east")}, 2), bad},
      {"tile 27,26 inside", belts({belt("c1", 27, 26, "east")}, 2), ""},
      {"tx float", belts({with(belt("c1", 3, 0, "east"), "tx", 3.0)}, 2), bad},
      {"dir unknown", belts({belt("c1", 3, 0, "up")}, 2), bad},
      {"created negative", belts({with(belt("c1", 3, 0, "east"), "created_at", -1.0)}, 2), bad},
      {"empty id", belts({belt("", 3, 0, "east")}, 2), bad},
      {"same id", belts({belt("c1", 3, 0, "east"), belt("c1", 5, 0, "east")}, 2), bad},
      {"same tile", belts({belt("c1", 3, 0, "east"), belt("c2", 3, 0, "east")}, 3), bad},
      {"c12 needs 13", belts({belt("c12", 3, 0, "east")}, 12), bad},
      {"c12 with 13", belts({belt("c12", 3, 0, "east")}, 13), ""},
      {"other id forms do not count", belts({belt("belt", 3, 0, "east"), belt("c", 9, 0, "east")}, 1), ""},
      {"gap 0.25", belts({with(belt("c1", 3, 0, "east"), "items", items({0.0, 0.25}))}, 2), ""},
      {"gap 0.2", belts({with(belt("c1", 3, 0, "east"), "items", items({0.0, 0.2}))}, 2), bad},
      {"five items", belts({with(belt("c1", 3, 0, "east"), "items", items({0, 0.25, 0.5, 0.75, 1.0}))}, 2), bad},
      {"progress past 1", belts({with(belt("c1", 3, 0, "east"), "items", items({1.01}))}, 2), bad},
      {"item no resource",
       belts({with(belt("c1", 3, 0, "east"), "items", json::array({{{"resource", "gold"}, {"progress", 0.0}}}))}, 2),
       bad},
      {"ahead of a belt of another direction", belts({belt("c1", 3, 0, "east"), belt("c2", 4, 0, "north")}, 3), bad},
      {"ahead of a belt of the same direction", belts({belt("c1", 3, 0, "east"), belt("c2", 4, 0, "east")}, 3), ""},
      {"into a generator",
       [&](json& s) {
         // The belt on tile 3,0 runs east, so it delivers to tile 4,0, whose centre is 4.5, 0.5. A
         // generator there is refused as a target.
         s["buildings"] = {building(BT::generator, "b1", 4.5, 0.5)};
         s["next_building_id"] = 2;
         belts({belt("c1", 3, 0, "east")}, 2)(s);
       },
       bad},
      {"into a storage",
       [&](json& s) {
         // The same layout with a storage in place of the generator passes, so the kind of
         // building decides and not its place.
         s["buildings"] = {building(BT::storage, "b1", 4.5, 0.5)};
         s["next_building_id"] = 2;
         belts({belt("c1", 3, 0, "east")}, 2)(s);
       },
       ""},
      {"on a building's tile",
       [&](json& s) {
         // Here the building stands on tile 3,0 itself, the one the belt occupies. The storage
         // would be fine as a target, so the shared tile is the fault.
         s["buildings"] = {building(BT::storage, "b1", 3.5, 0.5)};
         s["next_building_id"] = 2;
         belts({belt("c1", 3, 0, "east")}, 2)(s);
       },
       bad},
  });
}

TEST(SaveValidate, Rover) {
  const std::string bad = damaged("ровер.");
  // Puts the given value in place of the rover, whether it is a record or null. Null means there
  // is no rover, which is valid, whereas a missing key is not.
  auto at = [](json v) { return [v](json& s) { s["vehicle"] = v; }; };
  auto with = [](json v, const char* key, json value) {
    v[key] = std::move(value);
    return v;
  };
  const json r = rover(5, 0);
  // A copy of the complete cargo, because the hold must name all resources. Changing one count
  // then leaves 61 items as the fault, one more than fits.
  json full_cargo = r["cargo"];
  full_cargo["stone"] = 61;
  // The player of the minimal state stands at the origin, so the rover's x is also its distance to
  // the player. With nobody in the rover 1.0 m is too close and 1.02 m is enough; with somebody in
  // it the two must be in the same place. The yaw of 3.15 is just past pi, and speed is limited
  // more tightly backwards than forwards, since -5 fails where 12 passes.
  run_cases({
      {"null passes", at(nullptr), ""},
      {"missing", [](json& s) { s.erase("vehicle"); }, bad},
      {"parked", at(r), ""},
      {"other id", at(with(r, "id", "v2")), bad},
      {"speed -5", at(with(r, "speed", -5.0)), bad},
      {"speed 12", at(with(r, "speed", 12.0)), ""},
      {"yaw past pi", at(with(r, "yaw", 3.15)), bad},
      {"battery 37", at(with(r, "battery_kj", 37.0)), bad},
      {"hold of 61", at(with(r, "cargo", full_cargo)), bad},
      {"lights as number", at(with(r, "lights_on", 0)), bad},
      {"too far out", at(rover(45.1, 0)), bad},
      {"unoccupied 1.0 m from the player", at(rover(1.0, 0)), damaged("игрок и ровер.")},
      {"unoccupied 1.02 m from the player", at(rover(1.02, 0)), ""},
      {"occupied away from the player", at(with(r, "occupied", true)), damaged("игрок и ровер.")},
      {"occupied with the player",
       [&](json& s) {
         s["vehicle"] = with(r, "occupied", true);
         // Half a millimetre away from the rover still counts as the same place, which leaves room
         // for rounding.
         s["player"]["x"] = 5.0005;
       },
       ""},
      {"next to a generator",
       [&](json& s) {
         // The centres are 2 m apart, which is too close for a rover next to a generator.
         s["buildings"] = {building(BuildingType::generator, "b1", 7, 0)};
         s["next_building_id"] = 2;
         s["vehicle"] = r;
       },
       damaged("ровер столкнулся с препятствием.")},
      {"next to an exhausted node",
       [&](json& s) {
         // The deposit is 1 m from the rover but has nothing left, so it isn't an obstacle. With
         // one unit left, as in the next case, the same place is blocked.
         s["nodes"] = {node("coal-1", "coal", 6, 0, 0, 4)};
         s["vehicle"] = r;
       },
       ""},
      {"next to a node with ore",
       [&](json& s) {
         s["nodes"] = {node("coal-1", "coal", 6, 0, 1, 4)};
         s["vehicle"] = r;
       },
       damaged("ровер столкнулся с препятствием.")},
      {"on a belt tile",
       [&](json& s) {
         s["conveyors"] = {belt("c1", 5, 0, "east")};
         s["next_conveyor_id"] = 2;
         // The point 5.2, 0.2 lies on tile 5,0, the one with the belt. The belt itself and its
         // counter are valid, so the rover is what gets reported.
         s["vehicle"] = rover(5.2, 0.2);
       },
       damaged("ровер столкнулся с препятствием.")},
  });
}

// When two sections are damaged, the one that comes first in the order is reported.
TEST(SaveValidate, FirstFaultInOrderWins) {
  // Both changes are made to the same state, and the message must be the one for a. The position
  // in the pair therefore states the expected order.
  struct Pair {
    std::function<void(json&)> a, b;
    std::string message;
  };
  // The order isn't simply one section after another. The belt counter is judged before research,
  // though research comes before the player, and the belts themselves are judged before the rover.
  // Moving a check in the validator can change which message a player sees without changing which
  // states pass.
  const std::vector<Pair> pairs = {
      {[](json& s) { s["research"]["current"] = 5; }, [](json& s) { s["player"] = 1; }, damaged("исследования.")},
      {[](json& s) { s["next_conveyor_id"] = 0; }, [](json& s) { s["research"] = 1; }, damaged("конвейеры.")},
      {[](json& s) { s["voxel_edits"] = 1; }, [](json& s) { s["camera"] = 1; }, damaged("правки вокселей.")},
      {[](json& s) { s["inventory"] = 1; }, [](json& s) { s["next_building_id"] = 0; }, damaged("инвентарь.")},
      {[](json& s) { s["nodes"] = 1; }, [](json& s) { s["buildings"] = 1; }, damaged("месторождения.")},
      {[](json& s) { s["stats"] = 1; },
       [](json& s) {
         // The building record is valid by itself and lacks just its research. That rule is judged
         // after the statistics, so the statistics are reported.
         s["buildings"] = {building(BuildingType::cosmodrome, "b1", 5, 5)};
         s["next_building_id"] = 2;
       },
       damaged("статистика.")},
      {[](json& s) { s["conveyors"] = 1; }, [](json& s) { s["vehicle"] = 1; }, damaged("конвейеры.")},
      {[](json& s) { s["vehicle"] = 1; }, [](json& s) { s["completed_objectives"] = 1; }, damaged("ровер.")},
      {[](json& s) { s["camera"] = 1; }, [](json& s) { s["nodes"] = 1; }, damaged("камера.")},
  };
  for (const Pair& p : pairs) {
    json s = minimal_state();
    p.a(s);
    p.b(s);
    EXPECT_EQ(validate_state_value(s).value_or(""), p.message);
  }
}

TEST(SaveValidate, LeavesTheValueUntouched) {
  json s = minimal_state();
  // Places the rover too near the player, so the comparison covers a run that ends in a refusal.
  s["vehicle"] = rover(1.0, 0);
  const json before = s;
  EXPECT_TRUE(validate_state_value(s).has_value());
  EXPECT_EQ(s, before);
}

// Each section check stands on its own: given any value at all, it answers with a message
// and never reads what is not there.
TEST(SaveValidate, SectionChecksTakeAnyValue) {
  // Covers null, a number, a string, an array, an empty object, and an object that has the
  // expected keys with contents of the wrong type. The last one gets past a test for the key and
  // reaches the code that reads the section.
  const std::vector<json> junk = {
      nullptr,        5,
      "state",        json::array({1, 2}),
      json::object(), json{{"research", 5}, {"voxel_edits", {1}}, {"conveyors", {nullptr}}, {"vehicle", 1}}};
  for (const json& v : junk) {
    // This check returns a record with an error field, while the others return the optional
    // message directly.
    EXPECT_TRUE(check_research_value(v).error.has_value()) << v.dump();
    EXPECT_TRUE(check_voxel_edits_value(v, 0).has_value()) << v.dump();
    // Empty lists stand in for what the other sections would supply, so the refusal has to come
    // from the value itself.
    EXPECT_TRUE(check_conveyors_value(v, {}, {}).has_value()) << v.dump();
    EXPECT_TRUE(check_vehicle_value(v).has_value()) << v.dump();
    EXPECT_TRUE(validate_state_value(v).has_value()) << v.dump();
  }
  // A rover with no player beside it is judged against the origin.
  EXPECT_FALSE(check_vehicle_value(json{{"vehicle", rover(1.5, 1)}}).has_value());
}

// --- The value vocabulary ----------------------------------------------------------------

TEST(SaveValueClasses, Numbers) {
  // 7.0 is a valid float but no valid count: the number class in the file matters as well as the
  // value.
  EXPECT_TRUE(is_f32_number(json(7.0)));
  EXPECT_FALSE(is_u32_count(json(7.0)));
  EXPECT_TRUE(is_u32_count(json(4294967295u)));
  EXPECT_FALSE(is_u32_count(json(4294967296ull)));
  EXPECT_FALSE(is_u32_count(json(-1)));
  EXPECT_TRUE(is_non_negative(json(-0.0)));
  EXPECT_TRUE(is_fraction(json(-0.0)));
  // A fraction may exceed 1 by a rounding error: 0.0000005 too much passes, 0.00001 doesn't.
  EXPECT_TRUE(is_fraction(json(1.0000005)));
  EXPECT_FALSE(is_fraction(json(1.00001)));
  EXPECT_FALSE(is_f32_number(json(3.5e38)));
  EXPECT_FALSE(is_f32_number(json(std::numeric_limits<double>::infinity())));
  EXPECT_FALSE(is_f32_number(json("1")));
  EXPECT_FALSE(is_f32_number(json(nullptr)));
  // Judged as stored: 1e-50 becomes 0 as an f32, and the largest f32 written in its
  // shortest form (slightly above it as a double) is still the largest f32.
  EXPECT_FALSE(is_positive(json(1e-50)));
  // 1e-40 is below the normal range of an f32 but still has a subnormal form, so it remains
  // positive.
  EXPECT_TRUE(is_positive(json(1e-40)));
  EXPECT_TRUE(is_f32_number(json::parse("3.4028235e+38")));
  EXPECT_TRUE(is_f32_number(json::parse("-3.4028235e+38")));
  // One digit higher than the largest f32 in its short form. It lies past the midpoint to 2^128,
  // so it rounds to infinity and is refused.
  EXPECT_FALSE(is_f32_number(json::parse("3.4028236e+38")));
  EXPECT_EQ(narrow_to_f32(3.4028235e38), std::numeric_limits<float>::max());
  // Exactly halfway between the largest f32 and 2^128. The tie goes to the even neighbour, which
  // is infinity; the value on the next line lies just below the midpoint and rounds down to the
  // largest f32.
  EXPECT_TRUE(std::isinf(narrow_to_f32(0x1.ffffffp+127)));
  EXPECT_EQ(narrow_to_f32(0x1.fffffefp+127), std::numeric_limits<float>::max());
  EXPECT_EQ(i32_value(json(-2147483648ll)), std::numeric_limits<i32>::min());
  // Out of range and wrong number class both give no value, so the caller needs just one test.
  EXPECT_FALSE(i32_value(json(2147483648ull)).has_value());
  EXPECT_FALSE(i32_value(json(3.0)).has_value());
  // Counters start at 1, so 0 is a valid count but not a valid counter.
  EXPECT_FALSE(is_id_counter(json(0u)));
}

TEST(SaveValueClasses, RecordsAndInventories) {
  EXPECT_TRUE(has_exact_keys(json{{"a", 1}, {"b", 2}}, {"a", "b"}));
  EXPECT_FALSE(has_exact_keys(json{{"a", 1}, {"b", 2}}, {"a"}));
  // The number of keys is right and one differs in case, so comparing sizes alone would not be
  // enough.
  EXPECT_FALSE(has_exact_keys(json{{"a", 1}, {"B", 2}}, {"a", "b"}));
  // An array isn't a record even when no keys are asked for.
  EXPECT_FALSE(has_exact_keys(json::array(), {}));

  // The flag decides whether every resource must be present. Without it a missing resource is
  // accepted, but an unknown name such as "gold" is still refused, and so is a count written as
  // 2.0.
  json inv = minimal_state()["inventory"];
  EXPECT_TRUE(check_inventory_value(inv, true));
  inv.erase("circuit");
  EXPECT_FALSE(check_inventory_value(inv, true));
  EXPECT_TRUE(check_inventory_value(inv, false));
  inv["gold"] = 1;
  EXPECT_FALSE(check_inventory_value(inv, false));
  EXPECT_FALSE(check_inventory_value(json{{"coal", 2.0}}, false));

  json big = json::object();
  for (ResourceId r : kAllResources) big[std::string(snake_name(r))] = 4294967295u;
  // Eleven times the largest u32 is 47244640245, which needs a sum in 64 bits. A 32-bit sum could
  // wrap to a small number and slip under a capacity limit.
  EXPECT_EQ(inventory_value_total(big), 11ull * 4294967295ull);
  // A value that isn't an inventory has a total of 0, so the total doesn't replace the check of
  // its form.
  EXPECT_EQ(inventory_value_total(json(3)), 0u);
}

TEST(SaveValueClasses, NameParsers) {
  // Names must match exactly: a shortened name, another case and a space on either side give no
  // value. The state check relies on this to refuse such names.
  EXPECT_EQ(building_type_from_name("lab"), BuildingType::lab);
  EXPECT_FALSE(building_type_from_name("la").has_value());
  EXPECT_FALSE(building_type_from_name("Lab").has_value());
  EXPECT_FALSE(building_type_from_name(" lab").has_value());
  EXPECT_FALSE(building_type_from_name("lab ").has_value());
  EXPECT_EQ(ore_kind_from_name("copper_ore"), OreKind::copper_ore);
  EXPECT_EQ(recipe_from_name("copper"), RecipeId::copper);
  EXPECT_EQ(assembly_recipe_from_name("circuit"), AssemblyRecipeId::circuit);
  EXPECT_EQ(tech_from_name("cosmonautics"), TechId::cosmonautics);
  EXPECT_EQ(block_kind_from_name("grass"), BlockKind::grass);
  EXPECT_EQ(item_from_name("soil"), ResourceId::soil);
  EXPECT_EQ(dir_from_name("west"), Dir::west);
  EXPECT_FALSE(dir_from_name("West").has_value());
}

TEST(SaveValueClasses, FarDepositsAndNumberedIds) {
  // The prefix includes the hyphen: "wild" doesn't count, while "wild-" does even with nothing
  // after it. The second list shows that entries after the first are looked at, and an id that
  // isn't a string is passed over.
  EXPECT_FALSE(has_far_deposit(json::array({{{"id", "wild"}}})));
  EXPECT_TRUE(has_far_deposit(json::array({{{"id", "iron-a"}}, {{"id", "wild-"}}})));
  EXPECT_FALSE(has_far_deposit(json::array({{{"id", 5}}})));
  // Leading zeros are ignored, so c0012 is number 12. At least one digit is needed, nothing may
  // follow the digits, and the letter must be the one asked for.
  EXPECT_EQ(numbered_id("c0012", 'c'), 12u);
  EXPECT_FALSE(numbered_id("c", 'c').has_value());
  EXPECT_FALSE(numbered_id("c1a", 'c').has_value());
  EXPECT_FALSE(numbered_id("b1", 'c').has_value());
  // The largest u64 is still read. One more gives no value instead of wrapping to 0, which would
  // hide a huge id from the counter rule.
  EXPECT_EQ(numbered_id("c18446744073709551615", 'c'), std::numeric_limits<u64>::max());
  EXPECT_FALSE(numbered_id("c18446744073709551616", 'c').has_value());
}

}  // namespace
}  // namespace korvan
