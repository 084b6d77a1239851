// The first-stage scenario's stage machine, one step at a time on a bench of resources: the edge cases
// of its survival part, its voxel part's stand changes, and the end that always reaches the report.
#include "bot/full_scenario.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "automation/placement.h"
#include "bot/bot_driver.h"
#include "bot/shots.h"
#include "support/bot_bench.h"
#include "voxel/voxel.h"

namespace korvan::app {
namespace {

using testing::BotBench;

// Twenty frames make one second of bot time. The driver's clock clamp at the end of the file uses
// the same 0.05 s.
constexpr float kFrame = 0.05f;

// Frames of the script alone until the stage leaves `stage` (or the limit).
int run_while(BotBench& b, std::uint32_t stage, int limit = 2000) {
  int n = 0;
  while (b.bot.stage == stage && n < limit) {
    BotFrame f = b.frame(kFrame);
    // The clock moves before the script runs, so the first call already sees 0.05 s.
    b.bot.clock += kFrame;
    full_scenario_frame(f);
    ++n;
  }
  return n;
}

// Matches a part of a line, so tests can leave out whatever surrounds the text they care about.
bool logged(const BotBench& b, std::string_view text) {
  for (const std::string& l : b.bot.log)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

std::string read(const std::filesystem::path& p) {
  // Binary mode keeps line ends as written, which the "\n" in the expected report lines relies on.
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(FullScenario, TheStartShotComesFirstAndTheLookLasts1point7Seconds) {
  BotBench b;
  const int frames = run_while(b, 0);
  EXPECT_EQ(b.bot.stage, 1u);
  // One frame of slack absorbs the rounding of repeatedly added 0.05f.
  EXPECT_NEAR(frames, 35, 1);  // 34 frames of 0.05 s reach 1.7 s, the next one sees it
  ASSERT_EQ(b.bot.pending_shots.size(), 1u);
  EXPECT_EQ(b.bot.pending_shots[0], (PendingShot{(b.mode.shot_dir / "01-start.png").string(), 0.85f}));
  EXPECT_NE(b.bot.log[0].find("старт: осмотр площадки, скриншот 01-start.png"), std::string::npos);
  // The look ends without any movement or button left in the input.
  EXPECT_EQ(b.intent.frame, FrameInput{});
}

TEST(FullScenario, TargetsAlreadyMetAreSkippedWithoutWalking) {
  BotBench b;
  b.bot.stage = 1;
  // Counts what was gathered over the whole run, not what the backpack holds. Eight stone covers
  // the two stone targets at indexes 0 and 1, and the other three amounts cover indexes 2 to 4, so
  // the index ends at 5, one past the last target.
  b.state.stats.gathered = inventory_of(
      {{ResourceId::stone, 8}, {ResourceId::iron_ore, 4}, {ResourceId::copper_ore, 2}, {ResourceId::coal, 3}});
  run_while(b, 1);
  EXPECT_EQ(b.bot.stage, 10u);
  EXPECT_EQ(b.bot.gather_index, 5u);
  EXPECT_TRUE(b.bot.path.empty());
  // A single line means that skipped targets leave no log entry of their own.
  ASSERT_EQ(b.bot.log.size(), 1u);
  EXPECT_NE(b.bot.log[0].find("добыча завершена, иду к месту генератора"), std::string::npos);

  BotBench partly;
  partly.bot.stage = 1;
  // Indexes 0 and 1 are skipped, then iron at index 2 still lacks 4 of 4, so the script stops
  // there and goes to stage 2 instead of 10.
  partly.state.stats.gathered[ResourceId::stone] = 8;  // both stone targets met
  run_while(partly, 1);
  EXPECT_EQ(partly.bot.stage, 2u);
  EXPECT_EQ(partly.bot.gather_index, 2u);
  EXPECT_NE(partly.bot.log[0].find("цель: iron-a (Железная руда) — нужно 4 из 0, осталось в жиле"), std::string::npos);
}

TEST(FullScenario, AnEmptiedDepositEndsItsTargetWithTheGatheredCount) {
  BotBench b;
  b.bot.stage = 3;
  b.bot.gather_index = 2;
  b.state.stats.gathered[ResourceId::iron_ore] = 3;
  // With 3 of 4 ore gathered and nothing left in the vein, waiting for the fourth would never end.
  // The script has to move on to index 3 and log the shortfall.
  find_node(b.state, "iron-a")->remaining = 0;
  run_while(b, 3);
  EXPECT_EQ(b.bot.stage, 1u);
  EXPECT_EQ(b.bot.gather_index, 3u);
  EXPECT_TRUE(logged(b, "добыто Железная руда: всего 3 (цель 4)"));
}

TEST(FullScenario, GatheringPhotographsOnceTwoAreIn) {
  BotBench b;
  b.bot.stage = 3;
  const ResourceNodeState& n = *find_node(b.state, "stone-a");
  // Standing 1.5 beside the node puts the player close enough to interact without a walk.
  b.state.player.x = n.x + 1.5f;
  b.state.player.z = n.z;
  // Two stones are enough for the photo but do not meet the target, so one frame both requests the
  // shot and stays in stage 3.
  b.state.stats.gathered[ResourceId::stone] = 2;
  BotFrame f = b.frame();
  full_scenario_frame(f);
  EXPECT_TRUE(b.intent.frame.interact);
  EXPECT_TRUE(shot_requested(b.bot, "02-gather.png"));
  EXPECT_EQ(b.bot.stage, 3u);
}

TEST(FullScenario, NoGeneratorSiteEndsTheRunIncomplete) {
  BotBench b;
  b.bot.stage = 10;
  // The backpack is filled first, so that the missing site is what stops the run and not a lack of
  // material.
  b.state.inventory = inventory_of({{ResourceId::iron_ore, 4}, {ResourceId::copper_ore, 2}, {ResourceId::stone, 8}});
  // A storage building on each candidate site makes all of them unusable. The list comes from the
  // script's own table, so a site added there is blocked here too.
  for (const auto& [x, z] : kGeneratorSites) {
    BuildingState blocker;
    blocker.kind = BuildingType::storage;
    blocker.x = x;
    blocker.z = z;
    b.state.buildings.push_back(blocker);
  }
  run_while(b, 10);
  // The script jumps straight to the report, skipping the remaining survival stages, the voxel
  // part and the save check, which is why the report says that save/load was not performed.
  EXPECT_EQ(b.bot.stage, kFullReport);
  EXPECT_TRUE(logged(b, "место генератора: None"));
  EXPECT_TRUE(logged(b, "ОШИБКА: не найдено место для генератора"));
  // The report waits for late screenshots until 16 s, then is written anyway.
  const int frames = run_while(b, kFullReport);
  // At 0.05 s a frame, 16 s are 320 frames; the rest are the frames in which the limit is noticed
  // and the report written.
  EXPECT_NEAR(frames, 322, 1);
  EXPECT_EQ(b.bot.stage, kBotFinished);
  EXPECT_TRUE(b.bot.finished);
  // An incomplete run exits with 1, so whoever starts the program can tell it from the exit code.
  EXPECT_EQ(b.exit_codes(), (std::vector<int>{1}));
  const std::string report = read(b.mode.shot_dir / "bot-report.txt");
  EXPECT_NE(report.find("Результат: INCOMPLETE — сценарий не завершён (см. журнал)\n"), std::string::npos);
  EXPECT_NE(report.find("Проверка save/load: не выполнялась\n"), std::string::npos);
  EXPECT_TRUE(logged(b, "→ INCOMPLETE"));
  // Finished: nothing more is queued or written.
  b.intent = Intent{};
  BotFrame f = b.frame();
  full_scenario_frame(f);
  EXPECT_TRUE(b.intent.actions.empty());
  EXPECT_EQ(b.intent.frame, FrameInput{});
  EXPECT_EQ(b.exit_codes().size(), 1u);
}

TEST(FullScenario, AMissingGeneratorEndsTheSurvivalPartWithoutWritingTheInput) {
  // Both stages need a generator, and the bench has none.
  for (const std::uint32_t stage : {15u, 21u}) {
    BotBench b;
    b.bot.stage = stage;
    b.intent.frame.forward = 0.5f;  // left from before
    BotFrame f = b.frame();
    full_scenario_frame(f);
    EXPECT_EQ(b.bot.stage, kFullReport);
    // The jump to the report returns before the input is written, so the old 0.5 stays for this
    // frame. It also shows that building a frame does not clear the intent.
    EXPECT_EQ(b.intent.frame.forward, 0.5f) << stage;
  }
}

TEST(FullScenario, StagesWithoutAStepWaitWithZeroInput) {
  // Numbers that no step handles, between the used ones as well as beyond them. The script must
  // neither advance nor fail on them.
  for (const std::uint32_t stage : {4u, 9u, 26u, 29u, 77u}) {
    BotBench b;
    b.bot.stage = stage;
    b.intent.frame.forward = 1;
    for (int i = 0; i < 5; ++i) {
      BotFrame f = b.frame();
      full_scenario_frame(f);
    }
    EXPECT_EQ(b.bot.stage, stage);
    EXPECT_EQ(b.intent.frame, FrameInput{});
    // Five frames of 0.05 s: the stage timer runs even where nothing else happens. The comparison
    // is loose because float sums are not exact.
    EXPECT_NEAR(b.bot.stage_timer, 0.25f, 1e-5f);
  }
}

// Keeps the player on the aiming stand of the current attempt, as if the walk had got there.
void stand_on_aim_stand(BotBench& b) {
  // The attempt counter reaches 4 once all stands are used up, so it is capped at 3, the index of
  // the last stand.
  const GroundPoint s = kAimStands[std::min<std::uint64_t>(b.bot.aim_attempt, 3)];
  b.state.player.x = s.first;
  b.state.player.z = s.second;
}

TEST(FullScenario, SideFacesAndBuriedVoxelsAreNeverDugAndFourStandsEndTheVoxelPart) {
  // (face normal, voxel below the column top)
  const std::pair<std::array<float, 3>, int> aims[] = {{{1, 0, 0}, 0}, {{0, 1, 0}, 1}};
  for (const auto& [normal, below] : aims) {
    BotBench b;
    b.bot.stage = 30;
    int frames = 0;
    // A loop of its own instead of run_while, because the player has to follow the stand and the
    // aim has to follow the player in every frame. The frame limit keeps a stuck script from
    // hanging the test.
    while (b.bot.stage != kFullSaveCheck && frames < 2000) {
      // Must come before the aim is computed, which starts from the player's position.
      stand_on_aim_stand(b);
      // Six voxels make one unit of length, so 12 voxels put the target 2 units away from the
      // stand. Flooring before the cast keeps negative coordinates in the right column, where a
      // plain cast would round towards zero.
      const auto cx = static_cast<i32>(std::floor(b.state.player.x * 6)),
                 cz = static_cast<i32>(std::floor(b.state.player.z * 6)) - 12;
      b.aim.x = cx;
      b.aim.z = cz;
      b.aim.y = *top_solid_row(b.state, cx, cz) - below;
      b.aim.normal = normal;
      b.aim.block = code(BlockKind::grass);
      b.aim.in_reach = true;
      BotFrame f = b.frame();
      full_scenario_frame(f);
      ++frames;
    }
    EXPECT_EQ(b.bot.stage, kFullSaveCheck);
    // Set although nothing was dug: the flag says that the voxel part is over, not that it
    // succeeded.
    EXPECT_TRUE(b.bot.voxel_done);
    EXPECT_EQ(b.bot.aim_attempt, 4u);
    for (const GameAction& a : b.intent.actions) EXPECT_FALSE(std::holds_alternative<act::Dig>(a));
    EXPECT_TRUE(logged(b, "[вариант 4]"));
    // The message quotes the aim of the last frame, so the expected text is built from the bench's
    // values. For the side face the normal reads (1.0, 0.0, 0.0), for the buried voxel (0.0, 1.0,
    // 0.0).
    EXPECT_TRUE(logged(b, "ОШИБКА: не нашли цель для копания (верхняя грань в досягаемости) на 4 стендах; aim=Some(((" +
                              std::to_string(b.aim.x) + ", " + std::to_string(b.aim.y) + ", " +
                              std::to_string(b.aim.z) + "), (" + (normal[0] == 1 ? "1.0, 0.0" : "0.0, 1.0") +
                              ", 0.0))), in_reach=true"));
  }
}

TEST(FullScenario, AValidTopFaceIsDugFromTheStand) {
  BotBench b;
  b.bot.stage = 31;
  stand_on_aim_stand(b);
  // Column 30, 24 begins at x = 30 / 6 = 5.0 and z = 24 / 6 = 4.0.
  const i32 cx = 30, cz = 24;
  b.aim.x = cx;
  b.aim.z = cz;
  b.aim.y = *top_solid_row(b.state, cx, cz);
  b.aim.normal = {0, 1, 0};
  b.aim.block = code(BlockKind::grass);
  b.aim.in_reach = true;
  // Checks the setup first: if the game rules refused this dig, the failures below would say
  // nothing about the script.
  ASSERT_EQ(validate_dig(b.state, cx, b.aim.y, cz), kAllowed);
  run_while(b, 31);
  EXPECT_EQ(b.bot.stage, 32u);
  EXPECT_EQ(b.bot.dig_cell, (VoxelCell{cx, b.aim.y, cz}));
  EXPECT_EQ(b.bot.dug_block, code(BlockKind::grass));
  EXPECT_EQ(b.bot.dig_drop, ResourceId::soil);
  // Measured at the middle of the column, (30.5 / 6, 24.5 / 6). The script only queues the dig, so
  // the state still has the height from before it, and that is the value to be remembered.
  EXPECT_FLOAT_EQ(b.bot.dig_surface, ground_height(b.state, (cx + 0.5f) / 6, (cz + 0.5f) / 6));
  ASSERT_FALSE(b.intent.actions.empty());
  // The dig is the last action queued; others may come before it.
  EXPECT_TRUE(std::holds_alternative<act::Dig>(b.intent.actions.back()));
  EXPECT_TRUE(logged(b, "воксель: прицел на верхней грани микроблока Трава"));
}

TEST(FullScenario, AStandThatIsNeverReachedTimesOutEvenWithATargetInSight) {
  BotBench b;
  b.bot.stage = 31;
  // The target is the same valid one as in the test above, so only the distance to the stand can
  // hold the script back.
  b.state.player.x = 0;  // far from every stand, and the player never moves on the bench
  b.state.player.z = 0;
  b.aim.x = 30;
  b.aim.z = 24;
  b.aim.y = *top_solid_row(b.state, 30, 24);
  b.aim.normal = {0, 1, 0};
  b.aim.block = code(BlockKind::grass);
  b.aim.in_reach = true;
  run_while(b, 31);
  EXPECT_EQ(b.bot.stage, kFullSaveCheck);
  EXPECT_TRUE(logged(b, "ОШИБКА: таймаут выбора цели копания (микровоксель)"));
}

TEST(FullScenario, AStoneGhostOnTheDirtCellMovesToTheNextStandAndTheFourthEndsTheVoxelPart) {
  BotBench b;
  b.bot.stage = 39;
  b.bot.dirt_cell = VoxelCell{30, 26, 12};
  // The ghost names the very cell that holds the dirt block. It stays fixed, so each stand meets
  // the same conflict.
  b.block_ghost = BlockGhost{30, 26, 12, 255, code(BlockKind::stone), true, true};
  int frames = 0;
  std::vector<std::uint64_t> stands;
  while (b.bot.stage != kFullSaveCheck && frames < 2000) {
    const GroundPoint s = kStoneStands[std::min<std::uint64_t>(b.bot.stone_stand, 3)];
    b.state.player.x = s.first;
    b.state.player.z = s.second;
    // Notes a stand only when it changes. The list then shows that the four were visited in order,
    // once each, with none skipped.
    if (stands.empty() || stands.back() != b.bot.stone_stand) stands.push_back(b.bot.stone_stand);
    BotFrame f = b.frame();
    full_scenario_frame(f);
    ++frames;
  }
  EXPECT_EQ(stands, (std::vector<std::uint64_t>{0, 1, 2, 3}));
  EXPECT_TRUE(b.bot.voxel_done);
  EXPECT_FALSE(b.bot.stone_cell);
  EXPECT_TRUE(logged(b, "ОШИБКА: голограмма камня указывает на клетку грунта"));
}

// The dig gave one soil and the dirt block took it back: the backpack holds what it held before the dig,
// whatever that was.
TEST(FullScenario, ThePlacedDirtIsPaidWithTheSoilTheDigGave) {
  // (soil before the dig, soil now, dirt ok)
  const std::tuple<std::uint32_t, std::uint32_t, bool> cases[] = {
      {0, 0, true}, {3, 3, true}, {3, 2, false}, {3, 4, false}};
  for (const auto& [before, now, ok] : cases) {
    SCOPED_TRACE(::testing::Message() << before << " " << now);
    BotBench b;
    b.bot.stage = 35;
    // Starts the stage with most of its wait behind it, so that a single frame performs the check.
    b.bot.stage_timer = 0.4f;
    b.bot.dig_drop = ResourceId::soil;
    b.bot.soil_before_dig = before;
    b.state.inventory[ResourceId::soil] = now;
    // Read before the dirt is set, since the block placed on top raises the top row by one.
    const i32 top = *top_solid_row(b.state, 30, 24);
    // The dirt really lies in the world in all four cases, so only the soil count decides the
    // result. With 3 before, 3 + 1 - 1 = 3 is right; 2 means one soil too many was spent, 4 that
    // the block cost nothing.
    set_voxel(b.state, 30, top + 1, 24, BlockKind::dirt);
    b.bot.dirt_cell = VoxelCell{30, top + 1, 24};
    BotFrame f = b.frame();
    full_scenario_frame(f);
    EXPECT_EQ(b.bot.dirt_ok, ok);
    // A wrong soil count is recorded but does not stop the run: the stone block is selected next
    // in either case.
    EXPECT_EQ(b.bot.stage, 39u);
    ASSERT_EQ(b.intent.actions.size(), 1u);
    EXPECT_EQ(b.intent.actions[0], GameAction(act::Select{static_cast<u8>(ToolKind::Block), code(BlockKind::stone)}));
  }
}

TEST(FullScenario, TheSaveCheckReloadsTheBotSaveAndComparesTheWorld) {
  BotBench b;
  b.bot.stage = kFullSaveCheck;
  b.state.player.x = 5.0f;
  b.state.player.z = 4.6f;
  ASSERT_TRUE(dig_block(b.state, 30, *top_solid_row(b.state, 30, 24), 24).ok());
  // The block is already gone, so the top row is now one lower and adding 1 names the dug cell.
  // The surface below is rebuilt the same way, with one voxel being 1 / 6 high.
  b.bot.dig_cell = VoxelCell{30, *top_solid_row(b.state, 30, 24) + 1, 24};
  b.bot.dig_surface = ground_height(b.state, 30.5f / 6, 24.5f / 6) + 1.0f / 6;
  BotFrame f = b.frame();
  full_scenario_frame(f);
  EXPECT_EQ(b.bot.stage, kFullReport);
  EXPECT_EQ(b.bot.save_load_ok, true);
  EXPECT_TRUE(b.bot.save_load_checked);
  EXPECT_TRUE(b.bot.edits_persisted);
  EXPECT_EQ(b.bot.loaded_edit_count, b.state.voxel_edits.size());
  EXPECT_TRUE(std::filesystem::exists(b.mode.bot_save_path));
  EXPECT_TRUE(logged(b, "save/load в " + b.mode.bot_save_path.string() +
                            ": OK (построек 0/0, целей 0/0, edits 1/1, мир после load совпал, грунт 1)"));

  BotBench broken;
  broken.bot.stage = kFullSaveCheck;
  broken.mode.bot_save_path = broken.dir.path / "no-such-dir" / "x" / "savegame.bot.json";
  // A plain file takes the place of a parent folder, so the path cannot be created and the save
  // must fail. The run still reaches the report, with the error in the log.
  std::ofstream(broken.dir.path / "no-such-dir") << "a file where a folder should be";
  BotFrame g = broken.frame();
  full_scenario_frame(g);
  EXPECT_EQ(broken.bot.stage, kFullReport);
  EXPECT_EQ(broken.bot.save_load_ok, false);
  EXPECT_FALSE(broken.bot.edits_persisted);
  EXPECT_TRUE(logged(broken, "ОШИБКА save_game: "));
}

TEST(FullScenario, TheDriverClampsItsClockAndSamplesTheFrameRate) {
  BotBench b;
  b.mode.scenario = BotScenario::Full;
  ScreenshotQueue q;
  // (raw frame time, clock advance)
  const std::pair<float, float> cases[] = {{0.2f, 0.05f}, {-1.0f, 0.0f}, {0.01f, 0.01f}, {std::nanf(""), 0.0f}};
  for (const auto& [raw, advance] : cases) {
    const float before = b.bot.clock;
    BotFrame f = b.frame();
    run_bot_frame(f, q, BotWatch{}, raw);
    EXPECT_FLOAT_EQ(b.bot.clock - before, advance) << raw;
  }
  // Set while the clock stands at 0.06 s, long before sampling starts at 3 s, so every sample must
  // be 42.
  b.stats.last_fps = 42;
  for (int i = 0; i < 200; ++i) {
    BotFrame f = b.frame();
    run_bot_frame(f, q, BotWatch{}, 0.05f);
  }
  // 10.06 s of bot time: samples every 0.5 s once past 3 s.
  EXPECT_GE(b.bot.fps_samples.size(), 13u);
  EXPECT_LE(b.bot.fps_samples.size(), 15u);
  for (float v : b.bot.fps_samples) EXPECT_EQ(v, 42.0f);
  EXPECT_EQ(scenario_script(BotScenario::Full)->phase, ScenarioPhase::AfterBookkeeping);
}

}  // namespace
}  // namespace korvan::app
