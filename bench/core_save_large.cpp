// Saves at the edges of what the loader takes: the largest old save the edit bound lets
// through and the world it becomes (saved every 5 s by autosave), the largest old saves the
// file limit lets through, and a current save at the file limit with the loader's peak memory.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/new_game.h"
#include "save/migrate.h"
#include "save/save.h"
#include "save_fixtures.h"
#include "voxel/voxel.h"

namespace korvan {
namespace {

using nlohmann::json;

std::string envelope(const json& state, unsigned version) {
  return json{{"format", "project-korvan-save"},
              {"version", version},
              {"savedAt", "2026-12-31T00:00:00.000Z"},
              {"state", state}}
      .dump();
}

// The first-version fixture brought to the form of the given old version (3 or 5).
json old_state(unsigned version) {
  json s = fixtures::version1_state();
  migrate_v1_v2(s);
  migrate_v2_v3(s);
  s["voxel_edits"] = json::array();
  if (version == 5) {
    migrate_v3_v4(s);
    migrate_v4_v5(s);
  }
  return s;
}

json edit(int x, int y, int z, const char* block) { return {{"x", x}, {"y", y}, {"z", z}, {"block", block}}; }

// A version-3 save with 2,427 stone metre voxels in the air: each becomes 216 voxels of 1/6 m,
// so it upgrades to 524,232 edits, the most the bound allows.
const std::string& old_save_at_the_edit_bound() {
  static const std::string text = [] {
    json s = old_state(3);
    json& edits = s["voxel_edits"];
    for (int x = -64; x < 64 && edits.size() < kMaxMigratedEdits / 216; ++x)
      for (int y = 15; y <= 23 && edits.size() < kMaxMigratedEdits / 216; ++y)
        for (int z = -64; z < 64 && edits.size() < kMaxMigratedEdits / 216; ++z)
          edits.push_back(edit(x, y, z, "stone"));
    return envelope(s, 3);
  }();
  return text;
}

const GameState& upgraded_world() {
  static const GameState s = [] {
    SaveResult<GameState> r = parse_save(old_save_at_the_edit_bound());
    if (!r.ok()) {
      std::fprintf(stderr, "the old save does not load: %s\n", r.error().c_str());
      std::abort();
    }
    return r.value();
  }();
  return s;
}

void BM_LoadOldSaveAtTheEditBound(benchmark::State& st) {
  const std::string& text = old_save_at_the_edit_bound();
  std::size_t edits = 0;
  for (auto _ : st) {
    SaveResult<GameState> r = parse_save(text);
    if (!r.ok()) st.SkipWithError(r.error().c_str());
    else edits = r.value().voxel_edits.size();
    benchmark::DoNotOptimize(r);
  }
  st.counters["save_bytes"] = static_cast<double>(text.size());
  st.counters["edits_after"] = static_cast<double>(edits);
}
BENCHMARK(BM_LoadOldSaveAtTheEditBound)->Unit(benchmark::kMillisecond);

// What autosave does with that world every 5 s, and its two halves.
void BM_SaveUpgradedWorld(benchmark::State& st) {
  const GameState& s = upgraded_world();
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("korvan-bench-large-" + std::to_string(::getpid()) + ".json");
  for (auto _ : st)
    if (MaybeMessage m = save_game(path, s)) st.SkipWithError(m->c_str());
  st.counters["edits"] = static_cast<double>(s.voxel_edits.size());
  st.counters["save_bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_SaveUpgradedWorld)->Unit(benchmark::kMillisecond);

void BM_ValidateUpgradedWorld(benchmark::State& st) {
  const GameState& s = upgraded_world();
  for (auto _ : st)
    if (MaybeMessage m = validate_game_state(s)) st.SkipWithError(m->c_str());
}
BENCHMARK(BM_ValidateUpgradedWorld)->Unit(benchmark::kMillisecond);

void BM_SerializeUpgradedWorld(benchmark::State& st) {
  const GameState& s = upgraded_world();
  for (auto _ : st) benchmark::DoNotOptimize(serialize_state(s));
}
BENCHMARK(BM_SerializeUpgradedWorld)->Unit(benchmark::kMillisecond);

// The largest old saves the file limit lets through. A version-3 save can hold every metre
// voxel of its grid (376,832, about 15 MB); a version-5 save as many 1/3 m voxels as fit in
// 64 MiB. Both would grow far past the edit bound and are refused: what is measured is how
// long the refusal takes, with the count of edits the upgrade would have made.
const std::string& largest_old_save(unsigned version) {
  static std::string texts[2];
  std::string& text = texts[version == 5];
  if (!text.empty()) return text;
  json s = old_state(version);
  json& edits = s["voxel_edits"];
  const int edge = version == 3 ? 64 : 192, top = version == 3 ? 23 : 71;
  const u32 seed = 0;
  std::size_t bytes = 0;
  const std::size_t room = kMaxSaveBytes - 4096;
  for (int x = -edge; x < edge && bytes < room; ++x)
    for (int y = 1; y <= top && bytes < room; ++y)
      for (int z = -edge; z < edge && bytes < room; ++z) {
        const BlockKind base = version == 3 ? base_block_v1(seed, x, y, z) : base_block_v3(seed, x, y, z);
        const char* block = base == BlockKind::air ? "stone" : "air";
        edits.push_back(edit(x, y, z, block));
        // {"block":"stone","x":-100,"y":10,"z":-100}, as the library writes it, and a comma
        bytes += 28 + std::string_view(block).size() + std::to_string(x).size() + std::to_string(y).size() +
                 std::to_string(z).size();
      }
  text = envelope(s, version);
  return text;
}

void BM_RefuseLargestOldSave(benchmark::State& st) {
  const unsigned version = static_cast<unsigned>(st.range(0));
  const std::string& text = largest_old_save(version);
  for (auto _ : st) {
    SaveResult<GameState> r = parse_save(text);
    if (r.ok() ||
        !r.error().starts_with("Не удалось мигрировать сохранение: обновлённый мир содержал бы больше правок"))
      st.SkipWithError(r.ok() ? "loaded" : r.error().c_str());
    benchmark::DoNotOptimize(r);
  }
  st.counters["save_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_RefuseLargestOldSave)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);

// A current save at the file limit, all of it terrain edits (stone above the surface, in the
// order the game keeps them), loaded from disk.
const std::filesystem::path& save_at_the_file_limit() {
  static const std::filesystem::path path = [] {
    GameState s = new_game(20261221);
    std::size_t bytes = serialize_state(s).size();
    for (i32 x = kGridMinXZ; x <= kGridMaxXZ && bytes < kMaxSaveBytes - 64; ++x)
      for (i32 y = 100; y <= kGridMaxY && bytes < kMaxSaveBytes - 64; ++y)
        for (i32 z = kGridMinXZ; z <= kGridMaxXZ && bytes < kMaxSaveBytes - 64; ++z) {
          s.voxel_edits.push_back({x, y, z, BlockKind::stone});
          // {"x":-384,"y":100,"z":-384,"block":"stone"} and a comma
          bytes += 33 + std::to_string(x).size() + std::to_string(y).size() + std::to_string(z).size();
        }
    const std::filesystem::path p =
        std::filesystem::temp_directory_path() / ("korvan-bench-limit-" + std::to_string(::getpid()) + ".json");
    if (MaybeMessage m = save_game(p, s)) {
      std::fprintf(stderr, "the save at the limit was refused: %s\n", m->c_str());
      std::abort();
    }
    return p;
  }();
  return path;
}

// The process's peak resident memory in bytes, and resetting it to the current use.
std::size_t peak_rss() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
  return 0;
}
std::size_t current_rss() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
  return 0;
}
// Freed memory goes back to the system first, so that the peak counts what the load itself takes.
void reset_peak_rss() {
  ::malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_LoadSaveAtTheFileLimit(benchmark::State& st) {
  const std::filesystem::path& path = save_at_the_file_limit();
  std::size_t edits = 0, extra = 0;
  for (auto _ : st) {
    st.PauseTiming();
    reset_peak_rss();
    const std::size_t before = current_rss();
    st.ResumeTiming();
    SaveResult<GameState> r = load_game(path);
    st.PauseTiming();
    extra = std::max(extra, peak_rss() - before);
    st.ResumeTiming();
    if (!r.ok()) st.SkipWithError(r.error().c_str());
    else edits = r.value().voxel_edits.size();
  }
  st.counters["save_bytes"] = static_cast<double>(std::filesystem::file_size(path));
  st.counters["edits"] = static_cast<double>(edits);
  st.counters["peak_MB"] = static_cast<double>(extra) / 1e6;
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadSaveAtTheFileLimit)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same for the text that costs the value tree most per byte: a state section of empty
// objects, three bytes each. It is refused by the state check; what is measured is the peak
// on the way there.
void BM_ParsePeakOfEmptyObjectsAtTheFileLimit(benchmark::State& st) {
  const std::string head =
      "{\"format\":\"project-korvan-save\",\"version\":7,\"savedAt\":\"x\",\"state\":{\"version\":7,\"voxel_edits\":[";
  std::string text = head;
  text.reserve(kMaxSaveBytes);
  while (text.size() + 3 + 3 < kMaxSaveBytes) text += "{},";
  text += "{}]}}";
  std::size_t extra = 0;
  for (auto _ : st) {
    st.PauseTiming();
    reset_peak_rss();
    const std::size_t before = current_rss();
    st.ResumeTiming();
    SaveResult<GameState> r = parse_save(text);
    st.PauseTiming();
    extra = std::max(extra, peak_rss() - before);
    st.ResumeTiming();
    if (r.ok()) st.SkipWithError("loaded");
  }
  st.counters["save_bytes"] = static_cast<double>(text.size());
  st.counters["peak_MB"] = static_cast<double>(extra) / 1e6;
}
BENCHMARK(BM_ParsePeakOfEmptyObjectsAtTheFileLimit)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace korvan
