// Writes the valid saves the fuzzer starts from (new games, the demo states, a played state, an old save)
// into the directory given as the only argument.
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/demo.h"
#include "engine/new_game.h"
#include "save/save.h"
#include "save_fixtures.h"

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
  const std::pair<const char*, korvan::GameState> demos[] = {
      {"automation", korvan::create_automation_demo(20261221)},
      {"research", korvan::create_research_demo(20261221)},
      {"transport", korvan::create_transport_demo(20261221)}};
  for (const auto& [name, state] : demos) {
    std::ofstream(dir + "/demo_" + name + ".json", std::ios::binary) << korvan::serialize_state(state);
    ++n;
  }
  // A played state, and a first-version save that runs every upgrade step.
  auto envelope = [](const nlohmann::json& state, int version) {
    return nlohmann::json{{"format", "project-korvan-save"}, {"version", version},
                          {"savedAt", "2026-12-31T00:00:00.000Z"}, {"state", state}}
        .dump();
  };
  std::ofstream(dir + "/played.json", std::ios::binary) << envelope(korvan::fixtures::rich_state(), 7);
  std::ofstream(dir + "/version1.json", std::ios::binary) << envelope(korvan::fixtures::version1_state(), 1);
  n += 2;
  std::printf("%d seed saves in %s\n", n, dir.c_str());
  return 0;
}
