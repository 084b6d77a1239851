// Random play over the whole core: seeded sequences of player operations and frame steps
// from a new game and from the demo states, checking the state after every operation.
//
// KORVAN_PROPERTY_SEQUENCES=n runs n sequences instead of the normal count;
// KORVAN_PROPERTY_STEPS=n makes each sequence n operations long;
// KORVAN_PROPERTY_SEED=s runs only the sequence with seed s (as printed by a failure);
// KORVAN_PROPERTY_SAVE_CHECK_EVERY=n runs the save check on every n-th operation.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "automation/conveyors.h"
#include "automation/interaction.h"
#include "automation/placement.h"
#include "automation/rover.h"
#include "automation/veins.h"
#include "engine/demo.h"
#include "engine/model/names.h"
#include "engine/new_game.h"
#include "engine/status_texts.h"
#include "engine/step.h"
#include "research/research.h"
#include "save/save.h"
#include "state_invariants.h"
#include "voxel/voxel.h"

namespace korvan {
namespace {

constexpr int kNormalSequences = 300;
constexpr int kNormalSteps = 200;
// The save check builds the state's whole JSON tree, about 2 ms a call under the address
// sanitizer: there it runs on every 100th operation and on each sequence's last state, and
// on every operation in other builds.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSaveCheckEvery = 100;
#else
constexpr int kSaveCheckEvery = 1;
#endif

// Events the normal run is expected to produce somewhere.
template <class E>
u8 kind_of() {
  return static_cast<u8>(EngineEvent(E{}).index());
}
const std::vector<u8> kExpectedKinds = {
    kind_of<ev::Gathered>(),         kind_of<ev::FuelLoaded>(),      kind_of<ev::OreLoaded>(),
    kind_of<ev::Collected>(),        kind_of<ev::BuildingPlaced>(),  kind_of<ev::Smelted>(),
    kind_of<ev::BlockDug>(),         kind_of<ev::BlockPlaced>(),     kind_of<ev::ConveyorPlaced>(),
    kind_of<ev::RecipeChanged>(),    kind_of<ev::AutoMined>(),       kind_of<ev::Assembled>(),
    kind_of<ev::AssemblerLoaded>(),  kind_of<ev::ResearchStarted>(), kind_of<ev::ResearchPaused>(),
    kind_of<ev::ResearchProgress>(), kind_of<ev::VehicleBuilt>(),    kind_of<ev::VehicleBoarded>(),
    kind_of<ev::VehicleLeft>(),      kind_of<ev::VehicleLights>(),
};

// SplitMix64: the same numbers on every platform and standard library.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 <= n < bound
  u32 below(u32 bound) { return static_cast<u32>(next() % bound); }
  bool chance(u32 percent) { return below(100) < percent; }
  // -1, 0 or +1
  float sign() { return static_cast<float>(static_cast<int>(below(3)) - 1); }
  // Uniform in [lo, hi).
  float uniform(float lo, float hi) {
    const double u = static_cast<double>(next() >> 11) * 0x1.0p-53;
    return static_cast<float>(lo + (hi - lo) * u);
  }

 private:
  std::uint64_t state_;
};

int env_int(const char* name, int fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  char* end = nullptr;
  const long n = std::strtol(v, &end, 10);
  return (*end == '\0' && n > 0 && n < 1'000'000'000) ? static_cast<int>(n) : fallback;
}

struct Start {
  const char* name;
  GameState state;
};

const std::vector<Start>& starts() {
  static const std::vector<Start> all = [] {
    std::vector<Start> v;
    v.push_back({"new game 20261221", new_game(20261221)});
    v.push_back({"new game 7", new_game(7)});
    v.push_back({"automation demo", create_automation_demo(20261221)});
    v.push_back({"research demo", create_research_demo(20261221)});
    v.push_back({"transport demo", create_transport_demo(20261221)});
    return v;
  }();
  return all;
}

float frame_dt(Rng& rng) {
  switch (rng.below(20)) {
    case 0: return rng.uniform(0.5f, 3.0f);                  // a stall
    case 1: return std::numeric_limits<float>::quiet_NaN();  // refused by the step
    case 2: return -0.016f;
    case 3: return 0.0f;
    default: return rng.chance(50) ? 1.0f / 60.0f : rng.uniform(0.001f, 0.1f);
  }
}

// Input that walks (or drives) toward (x, z), turned into the camera's frame.
FrameInput toward(const GameState& s, float x, float z, bool interact) {
  const double px = s.vehicle && s.vehicle->occupied ? s.vehicle->x : s.player.x;
  const double pz = s.vehicle && s.vehicle->occupied ? s.vehicle->z : s.player.z;
  double dx = x - px, dz = z - pz;
  const double len = std::hypot(dx, dz);
  FrameInput in;
  in.interact = interact;
  if (len < 1e-6) return in;
  dx /= len;
  dz /= len;
  const double c = std::cos(static_cast<double>(s.camera.yaw)), sn = std::sin(static_cast<double>(s.camera.yaw));
  in.strafe = static_cast<float>(c * dx - sn * dz);
  in.forward = static_cast<float>(-sn * dx - c * dz);
  return in;
}

// A point worth walking to: a deposit, a building, the rover or somewhere near.
std::pair<float, float> destination(const GameState& s, Rng& rng) {
  switch (rng.below(4)) {
    case 0:
      if (!s.nodes.empty()) {
        const ResourceNodeState& n = s.nodes[rng.below(static_cast<u32>(std::min<std::size_t>(s.nodes.size(), 12)))];
        return {n.x, n.z};
      }
      break;
    case 1:
      if (!s.buildings.empty()) {
        const BuildingState& b = s.buildings[rng.below(static_cast<u32>(s.buildings.size()))];
        return {b.x, b.z};
      }
      break;
    case 2:
      if (s.vehicle) return {s.vehicle->x, s.vehicle->z};
      break;
    default: break;
  }
  return {s.player.x + rng.uniform(-8.0f, 8.0f), s.player.z + rng.uniform(-8.0f, 8.0f)};
}

// Everything the HUD would read, on every fourth state; run for the sanitizers' sake, the
// texts themselves are tested apart.
void read_texts(const GameState& s) {
  (void)interaction_prompt(s);
  for (const BuildingState& b : s.buildings) {
    switch (b.kind) {
      case BuildingType::smelter: (void)smelter_status_text(b); break;
      case BuildingType::assembler: (void)assembler_status_text(s, b); break;
      case BuildingType::storage: (void)storage_status_text(b); break;
      case BuildingType::auto_miner: (void)miner_status_text(b, assigned_vein(s, b.id)); break;
      case BuildingType::lab: (void)lab_status_text(s, b); break;
      case BuildingType::cosmodrome: (void)cosmodrome_status_text(s, b); break;
      case BuildingType::generator: break;
    }
    (void)building_contents_text(b);
  }
}

class Player {
 public:
  Player(GameState& s, Rng& rng) : s_(s), rng_(rng) {}

  std::bitset<kEventKindCount> seen;  // kinds of event the operations have produced

  // One operation; returns what it was, for the failure report. Its events join `seen`.
  std::string act() {
    if (walk_left_ > 0) {
      --walk_left_;
      note(step(s_, 1.0f / 30.0f, toward(s_, goal_x_, goal_z_, walk_interact_)));
      return "walk frame";
    }
    switch (rng_.below(16)) {
      case 0:
      case 1:
      case 2: {
        const auto [x, z] = destination(s_, rng_);
        goal_x_ = x;
        goal_z_ = z;
        walk_left_ = 5 + rng_.below(40);
        walk_interact_ = rng_.chance(70);
        return "walk toward (" + std::to_string(x) + ", " + std::to_string(z) + ")";
      }
      case 3:
      case 4:
      case 5:
      case 6: {
        FrameInput in;
        in.forward = rng_.sign();
        in.strafe = rng_.sign();
        in.turn = rng_.sign();
        in.sprint = rng_.chance(30);
        in.jump = rng_.chance(10);
        in.interact = rng_.chance(50);
        note(step(s_, frame_dt(rng_), in));
        return "frame";
      }
      case 7:
        note(perform_interaction(s_, rng_.chance(70) ? InteractMode::Normal : InteractMode::Half));
        return "interact";
      case 8:
      case 9: {
        const BuildingType kind = kAllBuildingTypes[rng_.below(kBuildingTypeCount)];
        const float x = s_.player.x + rng_.uniform(-7.0f, 7.0f), z = s_.player.z + rng_.uniform(-7.0f, 7.0f);
        note(place_building(s_, kind, x, z, rng_.uniform(-3.2f, 3.2f)).events);
        return "place " + std::string(snake_name(kind));
      }
      case 10: {
        const i32 tx = floor_to_tile(s_.player.x) + static_cast<i32>(rng_.below(9)) - 4;
        const i32 tz = floor_to_tile(s_.player.z) + static_cast<i32>(rng_.below(9)) - 4;
        note(place_conveyor(s_, tx, tz, static_cast<Dir>(rng_.below(kDirCount))).events);
        return "lay conveyor";
      }
      case 11:
        if (!s_.buildings.empty())
          note(cycle_assembly_recipe(s_, s_.buildings[rng_.below(static_cast<u32>(s_.buildings.size()))].id));
        return "cycle recipe";
      case 12:
      case 13: {
        const i32 x = static_cast<i32>(std::floor(s_.player.x * 6.0f)) + static_cast<i32>(rng_.below(13)) - 6;
        const i32 z = static_cast<i32>(std::floor(s_.player.z * 6.0f)) + static_cast<i32>(rng_.below(13)) - 6;
        const i32 y = static_cast<i32>(surface_level(s_.seed, x, z)) + static_cast<i32>(rng_.below(5)) - 3;
        if (rng_.chance(50)) {
          note(dig_block(s_, x, y, z).events);
          return "dig";
        }
        note(place_block(s_, static_cast<BlockKind>(1 + rng_.below(3)), x, y, z).events);
        return "place block";
      }
      default: return extra_operation();
    }
  }

 private:
  // Operations of the research and rover modules.
  std::string extra_operation() {
    switch (rng_.below(6)) {
      case 0: {
        const TechId tech = kAllTechs[rng_.below(kTechCount)];
        note(start_research(s_, tech));
        return "start " + std::string(snake_name(tech));
      }
      case 1: note(pause_research(s_)); return "pause research";
      case 2: note(build_vehicle(s_).events); return "build rover";
      case 3: note(toggle_vehicle(s_).events); return "board or leave";
      case 4: note(toggle_lights(s_).events); return "lights";
      default: note(step(s_, 1.0f / 60.0f, FrameInput{})); return "idle frame";
    }
  }

  void note(const Events& events) {
    for (const EngineEvent& e : events) seen.set(event_code(e));
  }

  GameState& s_;
  Rng& rng_;
  int walk_left_ = 0;
  float goal_x_ = 0, goal_z_ = 0;
  bool walk_interact_ = false;
};

bool same_node_ids(const GameState& a, const GameState& b) {
  if (a.nodes.size() != b.nodes.size()) return false;
  for (std::size_t i = 0; i < a.nodes.size(); ++i)
    if (a.nodes[i].id != b.nodes[i].id || a.nodes[i].kind != b.nodes[i].kind) return false;
  return true;
}

// Plays one sequence; a failure names the seed, the start, the step and the operation.
// Returns the kinds of event seen.
std::bitset<kEventKindCount> play(std::uint64_t seed, int steps, int save_check_every) {
  const std::vector<Start>& all = starts();
  const Start& start = all[seed % all.size()];
  GameState s = start.state;
  if (auto fault = testing::state_fault(s)) ADD_FAILURE() << start.name << ": " << *fault;
  if (auto fault = testing::play_fault(s)) ADD_FAILURE() << start.name << ": " << *fault;
  Rng rng(seed);
  Player player(s, rng);
  for (int i = 0; i < steps; ++i) {
    const std::string op = player.act();
    if (i % 4 == 0) read_texts(s);
    // Play never adds, removes or renames a deposit; the start's ids were checked once.
    std::optional<std::string> fault = testing::state_fault(s, false);
    if (!fault) fault = testing::play_fault(s);
    if (!fault && !same_node_ids(s, start.state)) fault = "the deposits changed identity";
    if (!fault) {
      const bool last = i + 1 == steps;
      if (last || i % save_check_every == 0)
        if (MaybeMessage refused = validate_game_state(s)) fault = "the save check refuses it: " + *refused;
    }
    if (fault) {
      ADD_FAILURE() << "seed " << seed << " (" << start.name << "), step " << i << " (" << op << "): " << *fault
                    << "\n  rerun: KORVAN_PROPERTY_SEED=" << seed << " KORVAN_PROPERTY_STEPS=" << steps
                    << " KORVAN_PROPERTY_SAVE_CHECK_EVERY=1";
      break;
    }
  }
  return player.seen;
}

TEST(Property, RandomPlayKeepsTheStateSound) {
  const int steps = env_int("KORVAN_PROPERTY_STEPS", kNormalSteps);
  const int save_check_every = env_int("KORVAN_PROPERTY_SAVE_CHECK_EVERY", kSaveCheckEvery);
  if (const char* only = std::getenv("KORVAN_PROPERTY_SEED"); only && *only) {
    play(std::strtoull(only, nullptr, 10), steps, save_check_every);
    return;
  }
  const int sequences = env_int("KORVAN_PROPERTY_SEQUENCES", kNormalSequences);
  std::bitset<kEventKindCount> seen;
  for (int i = 0; i < sequences && !HasFailure(); ++i)
    seen |= play(static_cast<std::uint64_t>(i), steps, save_check_every);
  // The random play must reach the machinery it is meant to exercise.
  for (u8 kind : kExpectedKinds)
    EXPECT_TRUE(seen.test(kind)) << "no " << event_kind_name(kind) << " event in " << sequences << " sequences";
}

TEST(Property, TheChecksCatchBrokenStates) {
  const GameState good = create_automation_demo(20261221);
  ASSERT_EQ(testing::state_fault(good), std::nullopt);
  // The first air voxel of the column under the player.
  const i32 top = static_cast<i32>(surface_level(good.seed, 3, 27));
  struct Case {
    const char* what;
    void (*breaks)(GameState&, i32 top);
  };
  const Case cases[] = {
      {"NaN time", [](GameState& s, i32) { s.time = std::numeric_limits<float>::quiet_NaN(); }},
      {"infinite battery",
       [](GameState& s, i32) { s.buildings[0].battery_kj = std::numeric_limits<float>::infinity(); }},
      {"NaN camera", [](GameState& s, i32) { s.camera.pitch = std::numeric_limits<float>::quiet_NaN(); }},
      {"repeated building id", [](GameState& s, i32) { s.buildings[1].id = "b1"; }},
      {"id past the counter", [](GameState& s, i32) { s.next_building_id = 2; }},
      {"repeated node id", [](GameState& s, i32) { s.nodes[1].id = s.nodes[0].id; }},
      {"conveyor past its counter",
       [](GameState& s, i32) { s.conveyors.push_back(ConveyorState{.id = "c1", .tx = 9, .tz = 9}); }},
      {"edit equal to the base block",
       [](GameState& s, i32 top) {
         s.voxel_edits.push_back({3, top, 27, BlockKind::air});
       }},
      {"edits out of order",
       [](GameState& s, i32 top) {
         s.voxel_edits.push_back({4, top + 1, 27, BlockKind::stone});
         s.voxel_edits.push_back({3, top + 1, 27, BlockKind::stone});
       }},
      {"satellite without a launch", [](GameState& s, i32) { s.stats.satellites_launched = 1; }},
  };
  for (const Case& c : cases) {
    GameState s = good;
    c.breaks(s, top);
    EXPECT_NE(testing::state_fault(s), std::nullopt) << c.what;
  }
}

// The soundness check holds what a save may hold: whatever the loader accepts passes it, even
// where the game's own rules would never have made it; those cases are play faults instead.
TEST(Property, TheSoundnessCheckTakesWhatTheLoaderTakes) {
  const nlohmann::json base = nlohmann::json::parse(serialize_state(create_research_demo(20261221)));
  auto building_of = [](nlohmann::json& state, const char* kind) -> nlohmann::json& {
    for (nlohmann::json& b : state["buildings"])
      if (b["kind"] == kind) return b;
    throw std::runtime_error(std::string("no ") + kind);
  };
  struct Case {
    const char* what;
    std::function<void(nlohmann::json& state)> change;
    bool play_fault;  // the rules of play would never make it
  };
  const std::vector<Case> cases = {
      {"a building with a name for an id", [&](nlohmann::json& st) { building_of(st, "lab")["id"] = "depot"; }, true},
      {"technologies listed after what needs them",
       [](nlohmann::json& st) {
         nlohmann::json& done = st["research"]["completed"];
         std::reverse(done.begin(), done.end());
       },
       true},
      {"points a hair above the cost",
       [](nlohmann::json& st) {
         const std::string first = st["research"]["completed"][0];
         st["research"]["progress"][first] = st["research"]["progress"][first].get<double>() + 0.00005;
       },
       true},
      {"a power fraction a hair above 1",
       [&](nlohmann::json& st) { building_of(st, "lab")["power_fraction"] = 1.0000005; }, true},
      {"a building at the far end of the f32 range",
       [&](nlohmann::json& st) {
         nlohmann::json& lab = building_of(st, "lab");
         lab["x"] = -3.4e38;
         lab["z"] = -3.4e38;
       },
       false},
  };
  for (const Case& c : cases) {
    nlohmann::json text = base;
    c.change(text["state"]);
    const SaveResult<GameState> loaded = parse_save(text.dump());
    ASSERT_TRUE(loaded.ok()) << c.what << ": " << loaded.error();
    EXPECT_EQ(testing::state_fault(loaded.value()), std::nullopt) << c.what;
    EXPECT_EQ(testing::play_fault(loaded.value()).has_value(), c.play_fault) << c.what;
  }
}

TEST(Property, ASequenceReplaysExactly) {
  for (std::uint64_t seed : {3u, 4u}) {
    GameState a = starts()[seed % starts().size()].state, b = a;
    Rng ra(seed), rb(seed);
    Player pa(a, ra), pb(b, rb);
    for (int i = 0; i < kNormalSteps; ++i) {
      pa.act();
      pb.act();
    }
    EXPECT_EQ(a, b) << seed;
  }
}

}  // namespace
}  // namespace korvan
