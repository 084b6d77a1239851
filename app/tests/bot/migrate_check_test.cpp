/*
 * Runs the migration checks on saves of versions 1 to 6, both intact and damaged, and pins the
 * check texts, log lines and reports they produce. A stand puts a save text into a folder of its
 * own and offers the loaded state as inputs; the checks turn these into a run, and the report is
 * written from that run. Version 1 has its own checks with fixed expected values, while later
 * versions are compared with the old file, which is read a second time as plain JSON. Because the
 * two sides are independent, a test can alter the loaded state to imitate a migration that loses
 * data.
 */
#include "bot/migrate_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/migrate_run.h"

namespace korvan::app {
namespace {

using testing::MigrateRunStand;
using testing::old_save_fixture;
using testing::read_text;

std::string fixture_text(const char* name) { return read_text(old_save_fixture(name)); }

// Keeps the order of the checks, which is part of what the tests expect.
std::vector<std::string> texts(const MigrateRun& run) {
  std::vector<std::string> out;
  for (const ReportCheck& c : run.checks) out.push_back(c.text);
  return out;
}

// Comparing this list with an empty one, instead of testing a flag, makes a failure print the
// texts of the checks that broke.
std::vector<std::string> failed(const MigrateRun& run) {
  std::vector<std::string> out;
  for (const ReportCheck& c : run.checks)
    if (!c.ok) out.push_back(c.text);
  return out;
}

MigrateRun run_v2(const MigrateRunStand& stand) {
  // The old file is read from disk here and not taken from the stand's loaded state, so changes a
  // test makes to that state show up as differences.
  return run_migrate_v2_checks(stand.inputs(), read_old_save(stand.save_path));
}

// The line of a report that begins with `prefix`, or "" when there is none.
std::string report_line(const std::string& report, std::string_view prefix) {
  std::size_t at = 0;
  while (at < report.size()) {
    const std::size_t end = report.find('\n', at);
    // The last line may lack a line end. For "a\nb" the first pass takes "a" and moves to 2; the
    // second finds no line end, takes "b" and sets the position to the size, which ends the loop.
    const std::string_view line(report.data() + at, (end == std::string::npos ? report.size() : end) - at);
    if (line.starts_with(prefix)) return std::string(line);
    at = end == std::string::npos ? report.size() : end + 1;
  }
  return "";
}

TEST(MigrateCheck, EveryOldSaveVersionPasses) {
  struct Case {
    const char* fixture;
    const char* label;
    std::size_t checks;
  };
  // Version 2 goes through 17 checks, four more than the later versions, so the count shows that
  // the right set was chosen.
  const Case cases[] = {{"v2.json", "v2", 17},
                        {"v3.json", "v3", 13},
                        {"v4.json", "v4", 13},
                        {"v5.json", "v5", 13},
                        {"v6.json", "v6", 13}};
  for (const Case& c : cases) {
    const MigrateRunStand stand(fixture_text(c.fixture));
    const MigrateRun run = run_v2(stand);
    EXPECT_EQ(run.label, c.label);
    EXPECT_EQ(run.checks.size(), c.checks) << c.fixture;
    EXPECT_EQ(failed(run), std::vector<std::string>{}) << c.fixture;
    EXPECT_EQ(run.differences, std::vector<std::string>{}) << c.fixture;
    // The file name follows the version found in the save, so runs on different versions do not
    // overwrite each other's report.
    EXPECT_EQ(migrate_v2_report_name(run.label), std::string("migrate-") + c.label + "-report.txt");
    const std::string report = migrate_v2_report(stand.inputs(), run, {});
    EXPECT_EQ(
        report_line(report, "Результат:"),
        std::string("Результат: PASS — ") + c.label +
            "-сохранение загружено и мигрировано в v7 (ультрамикровоксели 1/6 + наука M4 + транспорт M5) без потерь");
  }
}

TEST(MigrateCheck, TheVersionOneSaveYieldsItsKnownValues) {
  const MigrateRunStand stand(fixture_text("v1.json"));
  const MigrateRun run = run_migrate_v1_checks(stand.inputs());
  // The migrated copy lands beside the save, so the expected texts have to contain the stand's
  // folder.
  const std::string copy = (stand.dir.path / "savegame.v7.json").string();
  // The full list is compared, so an added, dropped or reordered check fails as well. The save
  // holds 109.69616 s, shown as 109.70, and the state has run on for one second, which gives
  // 110.70. The 40 nodes are the 36 of the old map and four new ones. The space at the end of the
  // last text belongs to it.
  EXPECT_EQ(
      texts(run),
      (std::vector<std::string>{
          "загрузка сохранения прошла",
          "state.version == 7",
          "цели 5/5 (сейчас 5)",
          "построек 2 (сейчас 2)",
          "iron_ingot в рюкзаке 5 (сейчас 5)",
          "soil == 0 (сейчас 0)",
          "voxel_edits пуст (сейчас 0)",
          "конвейеров 0 (сейчас 0)",
          "next_conveyor_id == 1 (сейчас 1)",
          "новые ресурсы (пластина/провод/шестерня/схема) == 0 во всех сумках",
          "у всех построек assembly_recipe == None",
          "M4-поля по умолчанию (v1→v7): research пуст (completed 0, current None, progress 7), satellites_launched 0, "
          "buildings_placed lab/cosmodrome 0/0, launch_started у всех false (true)",
          "M5-поля по умолчанию (v1→v7): узлов 40 (40 = 36 старых + 4 wild), wild канонические (remaining=max): true, "
          "vehicle=false (None) — OK",
          "stats.conveyors_placed == 0 (сейчас 0)",
          "выплавлено слитков 6 (сейчас 6)",
          "время продолжено с 109.70 с (сейчас 110.70, ожидалось ≈110.70)",
          "выеденный прогресс: цели gather/generator/fuel/smelter/ingot",
          "serialize_state → v7 (version=7, soil, voxel_edits, conveyors, assembly_recipe, research, "
          "satellites_launched, launch_started, lab/cosmodrome, vehicle)",
          "parse_save(serialize_state(state)) == state (идемпотентно)",
          "запись/чтение v7-файла " + copy + " ",
      }));
  EXPECT_EQ(failed(run), std::vector<std::string>{});
  // The checks themselves write the copy; it is not left to the report.
  EXPECT_TRUE(std::filesystem::exists(copy));
  // The log lines passed in are printed unchanged at the end of the report.
  const std::string report = migrate_v1_report(stand.inputs(), run, {"[  1.00s] migrate: проверяю"});
  EXPECT_TRUE(
      report.starts_with("PROJECT KORVAN — отчёт миграции v1 → v7 (KORVAN_BOT_SCENARIO=migrate)\n" +
                         std::string(68, '=') + "\n\nВход: " + stand.save_path.string() + "\nВыход v7: " + copy +
                         "\nРезультат: PASS — v1-сохранение загружено и мигрировано в v7 (ультрамикровоксели 1/6 + "
                         "наука M4 + транспорт M5) без потерь\nСостояние: version=7, time=110.70, построек=2, "
                         "целей=5, iron_ingot=5, soil=0, edits=0, конвейеров=0\n\nПроверки:\n  [OK] загрузка "
                         "сохранения прошла\n"))
      << report;
  EXPECT_TRUE(report.ends_with("\nЖурнал:\n[  1.00s] migrate: проверяю\n")) << report;
  // The line about a load error appears only when loading failed.
  EXPECT_EQ(report.find("Ошибка загрузки"), std::string::npos);
}

// One field of an old save damaged: the check that reads it fails with its own text, the run fails.
TEST(MigrateCheck, ADamagedFieldFailsItsCheck) {
  // The edits are applied in order, each to the text the previous one left. The failing texts must
  // be the complete list, with DIR in place of the temporary folder.
  struct Case {
    const char* fixture;
    std::vector<std::pair<std::string, std::string>> edits;  // text replaced, in order
    std::vector<std::string> failing;
  };
  // One damaged value may break more than one check: with 4 ingots instead of 5, both the backpack
  // check and the check of the written copy fail. A time of 108.5 gives 109.50 after the extra
  // second, while 110.70 is expected. The last case needs the exact comparison, since 30 and 30.0
  // would pass a tolerant one.
  const std::vector<Case> cases = {
      // The migrated copy must hold the five ingots too.
      {"v1.json",
       {{R"("iron_ingot": 5,)", R"("iron_ingot": 4,)"}},
       {"iron_ingot в рюкзаке 5 (сейчас 4)", "запись/чтение v7-файла DIR/savegame.v7.json "}},
      {"v1.json", {{R"("iron_ingot": 6,)", R"("iron_ingot": 7,)"}}, {"выплавлено слитков 6 (сейчас 7)"}},
      {"v1.json",
       {{R"("time": 109.69616,)", R"("time": 108.5,)"}},
       {"время продолжено с 109.70 с (сейчас 109.50, ожидалось ≈110.70)"}},
      // Another history: nothing smelted yet, so the last objective is still open.
      {"v1.json",
       {{R"("smelter", "ingot"])", R"("smelter"])"}, {R"("iron_ingot": 6,)", R"("iron_ingot": 0,)"}},
       {"цели 5/5 (сейчас 4)", "выплавлено слитков 6 (сейчас 0)",
        "выеденный прогресс: цели gather/generator/fuel/smelter/ingot",
        "запись/чтение v7-файла DIR/savegame.v7.json "}},
      // An integer where the game writes a float: equal as a number, but not the same research section.
      {"v6.json",
       {{R"("deep_drilling": 30.0,)", R"("deep_drilling": 30,)"}},
       {"M4-поля v6 сохранены (v6→v7): research == входу (completed 2/7, current Some(AssemblyRobotics), progress>0 у "
        "3), satellites_launched 0 == входу, построек 7/7 — FAIL"}},
  };
  for (const Case& c : cases) {
    // Names the case by its first failing text, since several cases use the same fixture.
    SCOPED_TRACE(c.failing.front());
    std::string text = fixture_text(c.fixture);
    for (const auto& [from, to] : c.edits) {
      const std::size_t at = text.find(from);
      // If the fixture no longer contains the text, the case stops here with the missing text;
      // replacing at npos would throw instead.
      ASSERT_NE(at, std::string::npos) << from;
      // Only the first place found is changed, so the text to be replaced has to be specific
      // enough. "iron_ingot": 5 and "iron_ingot": 6 are told apart by their numbers: the first is
      // the backpack, the second the smelted total.
      text.replace(at, from.size(), to);
    }
    const MigrateRunStand stand(text);
    const bool v1 = std::string(c.fixture) == "v1.json";
    const MigrateRun run = v1 ? run_migrate_v1_checks(stand.inputs()) : run_v2(stand);
    std::vector<std::string> failing = failed(run);
    // The folder differs between runs, so its path is replaced before comparing. Texts without a
    // path stay as they are.
    for (std::string& f : failing)
      if (const std::size_t at = f.find(stand.dir.path.string()); at != std::string::npos)
        f.replace(at, stand.dir.path.string().size(), "DIR");
    EXPECT_EQ(failing, c.failing);
    const std::string report =
        v1 ? migrate_v1_report(stand.inputs(), run, {}) : migrate_v2_report(stand.inputs(), run, {});
    EXPECT_EQ(report_line(report, "Результат:"), "Результат: FAIL — см. проверки ниже");
    // The first failing text of a case must be one without a path, because the report holds the
    // real folder and not DIR.
    EXPECT_NE(report.find("  [FAIL] " + c.failing.front() + "\n"), std::string::npos) << report;
  }
}

TEST(MigrateCheck, AStateVersionBelowTheEnvelopesStillRunsItsOwnChecks) {
  // The loader refuses the mismatch, so start-up kept a new game; the old file is still read as it is.
  std::string text = fixture_text("v3.json");
  // The search text runs on to "seed", so it finds the version inside the state and not the one of
  // the envelope. The 12 characters replaced are exactly "version": 3 with its quotes, and the
  // line end and the seed stay.
  text.replace(text.find("\"version\": 3,\n    \"seed\""), 12, "\"version\": 2");
  const MigrateRunStand stand(text);
  const MigrateRun run = run_v2(stand);
  // The label and the set of checks follow the version in the state, 2, and not the envelope's 3.
  // That is why 17 checks run instead of 13.
  EXPECT_EQ(run.label, "v2");
  EXPECT_EQ(run.checks.size(), 17u);
  EXPECT_EQ(run.checks[1].text, "вход — v2, v3, v4, v5 или v6 (envelope.version=3, state.version=2)");
  // The mismatch is reported as a failed check and does not end the run, so the report still shows
  // both versions.
  EXPECT_FALSE(run.checks[1].ok);
  const std::string report = migrate_v2_report(stand.inputs(), run, {});
  EXPECT_EQ(report_line(report, "Ошибка загрузки:"),
            "Ошибка загрузки: Данные сохранения повреждены: версия состояния мира не совпадает с версией конверта.");
}

// A migration that lost values: the loaded state differs from the old file where it should not.
TEST(MigrateCheck, LostOldValuesAreListedWithTheirPaths) {
  MigrateRunStand stand(fixture_text("v3.json"));
  // Changed after loading, so the old file still says 5 and the walk must report 5 → 6.
  stand.loaded.buildings[0].fuel += 1;
  stand.loaded.player.x = 9.5f;
  stand.loaded.player.y = 12.0f;  // the player stands on the new terrain: not a loss
  const MigrateRun run = run_v2(stand);
  // Two lines for three changes, buildings before player because keys are walked in ascending
  // order.
  EXPECT_EQ(run.differences, (std::vector<std::string>{"state.buildings[0].fuel: 5 → 6", "state.player.x: 3.3 → 9.5"}));
  EXPECT_EQ(run.checks[4].text, "старые поля v3 сохранены полностью (ключей state: 15; отличий: 2)");
  EXPECT_FALSE(run.checks[4].ok);
  // The log marks each difference with its own word, while the report below lists the bare lines
  // under a heading.
  EXPECT_EQ(run.log_lines, (std::vector<std::string>{"  отличие: state.buildings[0].fuel: 5 → 6",
                                                     "  отличие: state.player.x: 3.3 → 9.5"}));
  const std::string report = migrate_v2_report(stand.inputs(), run, {});
  EXPECT_NE(report.find(
                "\nОтличия старых полей (вход → v7):\n  state.buildings[0].fuel: 5 → 6\n  state.player.x: 3.3 → 9.5\n"),
            std::string::npos)
      << report;
}

TEST(MigrateCheck, TwelveDifferencesReachTheLogAndFortyTheReport) {
  MigrateRunStand stand(fixture_text("v2.json"));
  // All 40 loaded nodes change, but the old file knows only 36, so the four new ones add nothing
  // to the list.
  for (ResourceNodeState& n : stand.loaded.nodes) n.variant += 100;  // 36 nodes, then the four far ones
  stand.loaded.camera.yaw += 1.0f;
  stand.loaded.camera.pitch += 1.0f;
  stand.loaded.camera.distance += 1.0f;
  stand.loaded.interact_cooldown += 1.0f;
  stand.loaded.stats.coal_loaded += 1;
  const MigrateRun run = run_v2(stand);
  // Three camera values, the cooldown, 36 node variants and one statistic: 3 + 1 + 36 + 1 = 41,
  // one more than the report shows. The check text still gives the full number.
  EXPECT_EQ(run.differences.size(), 41u);
  EXPECT_EQ(run.checks[4].text, "старые поля v2 сохранены полностью (ключей state: 13; отличий: 41)");
  EXPECT_EQ(run.log_lines.size(), 12u);
  EXPECT_EQ(run.log_lines.front(), "  отличие: state.camera.distance: 9.8 → 10.8");
  const std::string report = migrate_v2_report(stand.inputs(), run, {});
  const std::size_t from = report.find("Отличия старых полей");
  // The section ends before the empty line, so its last line carries no line end. A heading and 40
  // differences therefore contain exactly 40 line ends.
  const std::string section = report.substr(from, report.find("\n\n", from) - from);
  EXPECT_EQ(std::count(section.begin(), section.end(), '\n'), 40);
  // Index 40 is the statistic, which comes last in key order and is the one line the report leaves
  // out.
  EXPECT_EQ(section.find(run.differences[40]), std::string::npos);
}

TEST(MigrateCheck, WithoutASaveFileEverythingDefaultsToVersionZero) {
  const MigrateRunStand stand(std::nullopt);
  const MigrateRun run = run_v2(stand);
  EXPECT_EQ(run.label, "v0");
  EXPECT_EQ(migrate_v2_report_name(run.label), "migrate-v0-report.txt");
  EXPECT_EQ(run.checks.size(), 13u);
  // These are the load itself, the version of the input and the comparison of the old fields.
  // Indexes are used, so a check inserted earlier in the list moves them.
  for (std::size_t i : {0u, 1u, 4u}) EXPECT_FALSE(run.checks[i].ok) << run.checks[i].text;
  // A missing old state counts as a difference of its own. An empty list would look like a
  // migration without losses.
  EXPECT_EQ(run.differences, std::vector<std::string>{"нет state во входе или в v7"});
  // Old values that cannot be read are shown as 999, so they do not equal the 0 of the new game
  // and a missing file cannot pass as an unchanged one.
  EXPECT_TRUE(run.checks[9].text.starts_with("soil сохранён: v0 999 → v7 0; цели: 999 → 0; построек: 999 → 0"))
      << run.checks[9].text;
  const std::string report = migrate_v2_report(stand.inputs(), run, {});
  EXPECT_TRUE(report.starts_with("PROJECT KORVAN — отчёт миграции v0 → v7 (KORVAN_BOT_SCENARIO=migrate_v0)\n"))
      << report;
  EXPECT_EQ(report_line(report, "Ошибка загрузки:"),
            "Ошибка загрузки: Сохранение не найдено: «" + stand.save_path.string() + "».");
}

TEST(MigrateCheck, TheOldFileIsReadAsTheLoaderReadsIt) {
  struct Case {
    const char* text;
    std::uint64_t envelope, state;
    bool has_state;
  };
  // Only a non-negative integer counts as a version: -1, 2.0 and "4" all give 0. A byte order mark
  // at the start is accepted. A state that is not an object still counts as present, with version
  // 0, whereas broken JSON or invalid UTF-8 yields nothing at all, not even the envelope's
  // version.
  const Case cases[] = {
      {R"({"version":4,"state":{"version":4}})", 4, 4, true},
      {"\xEF\xBB\xBF{\"version\":5,\"state\":{\"version\":5}}", 5, 5, true},
      {R"({"version":4,"state":{"version":-1}})", 4, 0, true},
      {R"({"version":4,"state":{"version":2.0}})", 4, 0, true},
      {R"({"version":"4","state":{"version":"4"}})", 0, 0, true},
      {R"({"version":3,"state":5})", 3, 0, true},
      {R"({"version":3})", 3, 0, false},
      {"{\"version\":3,", 0, 0, false},
      {"\xFF{}", 0, 0, false},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    // The unnamed stream closes at the end of this statement, so the text is on disk before it is
    // read back.
    std::ofstream(dir.path / "s.json", std::ios::binary) << c.text;
    const OldSave old = read_old_save(dir.path / "s.json");
    EXPECT_EQ(old.envelope_version, c.envelope) << c.text;
    EXPECT_EQ(old.state_version, c.state) << c.text;
    EXPECT_EQ(old.state.has_value(), c.has_state) << c.text;
    // The label takes the state's version even when the envelope has another:
    // {"version":3,"state":5} is "v0".
    EXPECT_EQ(version_label(old), std::string("v").append(std::to_string(c.state)));
  }
  // A missing file gives an empty result and no exception.
  EXPECT_FALSE(read_old_save("/nonexistent/korvan/save.json").state);
}

TEST(MigrateCheck, TheMigratedCopyTakesTheExtensionV7Json) {
  // Only the last extension is replaced, so a.b.json keeps its "a.b". A name that starts with its
  // only dot has no extension and gets the new one added, and dots in folder names do not count.
  const std::pair<const char*, const char*> cases[] = {{"savegame.json", "savegame.v7.json"},
                                                       {"/a/b/save", "/a/b/save.v7.json"},
                                                       {"dir/.hidden", "dir/.hidden.v7.json"},
                                                       {"a.b.json", "a.b.v7.json"},
                                                       {"saves.d/game.bak", "saves.d/game.v7.json"}};
  for (const auto& [save, copy] : cases) EXPECT_EQ(migrated_copy_path(save), std::filesystem::path(copy)) << save;
}

TEST(MigrateCheck, ACopyThatCannotBeWrittenFailsItsCheckAndSaysWhy) {
  const MigrateRunStand stand(fixture_text("v5.json"));
  std::filesystem::create_directory(stand.dir.path / "savegame.v7.json");  // the copy's name is taken by a folder
  // With an entry inside, the folder cannot be removed as an empty one to make room for the copy.
  std::filesystem::create_directory(stand.dir.path / "savegame.v7.json" / "keep");
  const MigrateRun run = run_v2(stand);
  // Writing the copy is the last check, and its failure leaves the earlier ones in the list.
  EXPECT_FALSE(run.checks.back().ok);
  ASSERT_FALSE(run.log_lines.empty());
  // The prefix stays "migrate_v2" although the save is version 5, because all versions from 2 on
  // share these checks. The reason for the failure follows the path.
  EXPECT_TRUE(run.log_lines.front().starts_with(
      "migrate_v2: ОШИБКА записи " + (stand.dir.path / "savegame.v7.json").string() + ": Не удалось сохранить"))
      << run.log_lines.front();
}

}  // namespace
}  // namespace korvan::app
