// Writes the valid saves the fuzzer starts from (new games, the demo states, a played state, old
// saves of every version) into the directory given as the only argument.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <tuple>

#include "engine/demo.h"
#include "engine/new_game.h"
#include "save/migrate.h"
#include "save/save.h"
#include "save_fixtures.h"
#include "voxel/voxel.h"

// On the 1/3 m grid: the top voxel of a column dug out where the finer terrain rises above the
// old surface, so that the upgrade to 1/6 m clears the opening. Keeps the edits sorted.
void add_dug_rising_column(nlohmann::json& edits) {
  for (int x = 20; x < 60; ++x)
    for (int z = 20; z < 60; ++z) {
      const int h = static_cast<int>(korvan::surface_level_v3(0, x, z));
      if (h < 3) continue;
      for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 2; ++k)
          if (static_cast<int>(korvan::surface_level(0, 2 * x + i, 2 * z + k)) > 2 * h) {
            edits.push_back({{"x", x}, {"y", h - 1}, {"z", z}, {"block", "air"}});
            std::sort(edits.begin(), edits.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
              return std::tuple(a["x"].get<int>(), a["y"].get<int>(), a["z"].get<int>()) <
                     std::tuple(b["x"].get<int>(), b["y"].get<int>(), b["z"].get<int>());
            });
            return;
          }
    }
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seed_corpus DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  int n = 0;
  for (korvan::u32 seed : {20261221u, 0u, 777u}) {
    std::ofstream(dir + "/new_game_" + std::to_string(seed) + ".json", std::ios::binary)
        << korvan::serialize_state(korvan::new_game(seed));
    ++n;
  }
  const std::pair<const char*, korvan::GameState> demos[] = {{"automation", korvan::create_automation_demo(20261221)},
                                                             {"research", korvan::create_research_demo(20261221)},
                                                             {"transport", korvan::create_transport_demo(20261221)}};
  for (const auto& [name, state] : demos) {
    std::ofstream(dir + "/demo_" + name + ".json", std::ios::binary) << korvan::serialize_state(state);
    ++n;
  }
  // A played state, and a first-version save that runs every upgrade step.
  auto envelope = [](const nlohmann::json& state, int version) {
    return nlohmann::json{{"format", "project-korvan-save"},
                          {"version", version},
                          {"savedAt", "2026-12-31T00:00:00.000Z"},
                          {"state", state}}
        .dump();
  };
  std::ofstream(dir + "/played.json", std::ios::binary) << envelope(korvan::fixtures::rich_state(), 7);
  std::ofstream(dir + "/version1.json", std::ios::binary) << envelope(korvan::fixtures::version1_state(), 1);
  n += 2;
  // A first-version save with terrain edits (dug tops of columns, a block set on the ground),
  // and what each upgrade step makes of it: saves of versions 1 to 6 whose edits lie on the grid
  // of their version, so the fuzzer starts inside both regridding steps.
  nlohmann::json old = korvan::fixtures::version1_state();
  nlohmann::json edits = nlohmann::json::array();
  for (int x = 0; x < 2; ++x)
    for (int z = 0; z < 2; ++z) {
      const int top = static_cast<int>(korvan::surface_level_v1(0, x, z)) - 1;
      if (top >= 1) edits.push_back({{"x", x}, {"y", top}, {"z", z}, {"block", "air"}});
    }
  const int ground = static_cast<int>(korvan::surface_level_v1(0, 5, 5));
  edits.push_back({{"x", 5}, {"y", ground}, {"z", 5}, {"block", "stone"}});
  old["voxel_edits"] = edits;
  using Step = korvan::MaybeMessage (*)(nlohmann::json&);
  const Step steps[] = {korvan::migrate_v1_v2, korvan::migrate_v2_v3, korvan::migrate_v3_v4, korvan::migrate_v4_v5,
                        korvan::migrate_v5_v6};
  for (int version = 1; version <= 6; ++version) {
    if (version == 5) add_dug_rising_column(old["voxel_edits"]);
    const std::string text = envelope(old, version);
    if (auto loaded = korvan::parse_save(text); !loaded.ok() || text.size() > 65536) {
      std::fprintf(stderr, "the version %d seed is no save the fuzzer can start from: %s\n", version,
                   loaded.ok() ? "too long" : loaded.error().c_str());
      return 1;
    }
    std::ofstream(dir + "/version" + std::to_string(version) + "_edits.json", std::ios::binary) << text;
    ++n;
    if (version < 6 && steps[version - 1](old)) {
      std::fprintf(stderr, "the version %d seed does not upgrade\n", version);
      return 1;
    }
  }
  std::printf("%d seed saves in %s\n", n, dir.c_str());
  return 0;
}
