// The core's events as the player sees them: one toast text and kind per event, the counters, the
// shake that never drops, the remesh marks and the overlays armed.
#include "gameplay/event_feedback.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/new_game.h"
#include "support/effects_fixture.h"
#include "support/feedback_sink.h"
#include "voxel/voxel_chunks.h"

namespace korvan::app {
namespace {

using R = ResourceId;

// Feeds events to feedback_event and checks what reaches a sink holding the toasts, counters,
// camera shake, chunk marks and overlays. One table, kCases, pairs events with their exact toasts
// and serves two tests: one uses a fresh sink per row, the other sends the table through a single
// sink and compares the totals. A new row may therefore need a change in the expected counters
// too. The last test runs the handle_engine_events system on a bare world to check that the queue
// is drained in order.
Inventory items(R r, u32 n) {
  Inventory inv;
  inv[r] = n;
  return inv;
}

using Sink = testing::FeedbackSink;

// The storage b7 is there for the Collected rows: goods taken from it read "Получено", while a
// building that is not found gets the text for ingots.
GameState with_storage() {
  GameState s = new_game(20261221);
  BuildingState b;
  b.id = "b7";
  b.kind = BuildingType::storage;
  s.buildings.push_back(b);
  return s;
}

// The toasts are compared as a whole list, so order and count matter, and an empty list says that
// the event is silent.
struct Case {
  EngineEvent event;
  std::vector<ToastEvent> toasts;
};

using K = ToastKind;
// A kind has several rows where its text branches. Mining by a machine is silent until the deposit
// runs out, a dug block names the resource if there is one and otherwise the block, and empty
// cargo reads "пусто". Each kind needs at least one row, or the check on seen fails.
const std::vector<Case> kCases = {
    {ev::Gathered{R::iron_ore, false, 2, "iron-a"}, {{"Добыто: Железная руда +2", K::Success}}},
    {ev::Gathered{R::coal, true, 1, "coal-a"}, {{"Добыто: Уголь +1 · жила истощена", K::Warning}}},
    {ev::FuelLoaded{3, "b1"}, {{"В генератор загружен уголь: +3", K::Success}}},
    {ev::OreLoaded{R::copper_ore, 4, "b2"}, {{"В печь загружено: Медная руда +4", K::Info}}},
    {ev::Collected{items(R::iron_ingot, 2), "missing"}, {{"Слитки собраны: Жел. слиток ×2", K::Highlight}}},
    {ev::Collected{items(R::gear, 5), "b7"}, {{"Получено: Шестерня ×5", K::Highlight}}},
    {ev::BuildingPlaced{BuildingType::lab, "b9"}, {{"Построено: Исследовательская лаборатория", K::Highlight}}},
    {ev::Smelted{R::iron_ingot, RecipeId::iron, 1, "b2"}, {{"Выплавлено: Железный слиток +1", K::Highlight}}},
    {ev::BlockDug{R::soil, BlockKind::grass, 1, 40, 2, 1}, {{"Добыто: Грунт +1", K::Success}}},
    {ev::BlockDug{std::nullopt, BlockKind::stone, 1, 2, 3, 0}, {{"Камень разрушен", K::Info}}},
    {ev::BlockDug{std::nullopt, BlockKind::dirt, 1, 2, 3, 0}, {{"Блок разрушен: Блок грунта", K::Info}}},
    {ev::BlockPlaced{BlockKind::stone, 1, 2, 3}, {{"Поставлено: Каменный блок", K::Highlight}}},
    {ev::ObjectiveCompleted{"o1", "Добыть руду"}, {{"Цель выполнена: Добыть руду", K::Highlight}}},
    {ev::Stage1Completed{}, {{"ЦИКЛ ЗАМКНУТ · Вертикальный срез пройден", K::Highlight}}},
    {ev::AutoMined{R::iron_ore, false, 1, 5, "b3", "iron-a"}, {}},
    {ev::AutoMined{R::iron_ore, true, 1, 0, "b3", "iron-a"}, {{"Жила iron-a истощена", K::Warning}}},
    {ev::Assembled{R::iron_plate, AssemblyRecipeId::iron_plate, 2, "b4"},
     {{"Собрано: Железная пластина ×2", K::Highlight}}},
    {ev::AssemblerLoaded{items(R::coal, 3), "b4"}, {{"В станок загружено: Уголь ×3", K::Info}}},
    {ev::RecipeChanged{AssemblyRecipeId::gear, "b4"}, {{"Рецепт станка: Фрезеровка шестерни", K::Info}}},
    {ev::ConveyorPlaced{Dir::west, 1, 2, "c1"}, {{"Конвейер проложен: Запад", K::Info}}},
    {ev::BeltDelivered{R::coal, 1, "c1", "b1"}, {}},
    {ev::ResearchStarted{TechId::deep_drilling}, {{"Исследование начато: Глубокое бурение", K::Info}}},
    {ev::ResearchPaused{TechId::deep_drilling},
     {{"Исследование приостановлено: Глубокое бурение — прогресс сохранён", K::Info}}},
    {ev::ResearchProgress{TechId::deep_drilling, 40}, {}},
    {ev::ResearchCompleted{TechId::thermal_processing}, {{"Технология открыта: Термообработка", K::Highlight}}},
    {ev::ResearchCompleted{TechId::cosmonautics},
     {{"Технология открыта: Космонавтика", K::Highlight}, {"Доступно: Космодром «Заря» — клавиша 0", K::Info}}},
    {ev::LaunchStarted{"b8"}, {{"Запуск «Зари-1» начат: подготовка 40 с · 3.0 кВт", K::Highlight}}},
    {ev::SatelliteLaunched{"b8"}, {{"Спутник «Заря-1» выведен на орбиту!", K::Highlight}}},
    {ev::M4Completed{}, {}},
    {ev::VehicleBuilt{"v1"}, {{"Ровер «Странник» собран · V — сесть", K::Highlight}}},
    {ev::VehicleBoarded{"v1"}, {{"За рулём: W/S — газ, A/D — руль, F — бур, V — выйти", K::Info}}},
    {ev::VehicleLeft{"v1"}, {{"Вы вышли из ровера", K::Info}}},
    {ev::VehicleLights{true, "v1"}, {{"Фары ровера включены", K::Info}}},
    {ev::VehicleLights{false, "v1"}, {{"Фары ровера выключены", K::Info}}},
    {ev::VehicleMined{R::copper_ore, false, 1, 9, "v1", "wild-copper-1"}, {}},
    {ev::CargoLoaded{items(R::stone, 6), "v1"}, {{"В ровер загружено: Камень ×6", K::Info}}},
    {ev::CargoUnloaded{Inventory{}, "v1"}, {{"Из ровера выгружено: пусто", K::Success}}},
};

TEST(EventFeedback, EveryKindGivesItsToasts) {
  const GameState s = with_storage();
  // Indexed by event code, so a kind added to the core without a row in the table is reported by
  // its number.
  std::vector<bool> seen(kEventKindCount, false);
  for (const Case& c : kCases) {
    Sink sink;
    auto t = sink.targets();
    feedback_event(s, c.event, t);
    EXPECT_EQ(sink.toasts, c.toasts) << event_kind_name(event_code(c.event));
    seen[event_code(c.event)] = true;
  }
  for (std::size_t k = 0; k < kEventKindCount; ++k) EXPECT_TRUE(seen[k]) << "kind " << k << " not in the table";
}

TEST(EventFeedback, CountersFollowTheirKinds) {
  const GameState s = with_storage();
  Sink sink;
  auto t = sink.targets();
  for (const Case& c : kCases) feedback_event(s, c.event, t);
  EventCounters want;
  // Counters count events, not items: the two Collected rows carry 2 ingots and 5 gears and give
  // 2, and the row with two assembled plates gives 1.
  want.collected = 2;
  want.smelted = 1;
  want.auto_mined = 2;
  want.auto_mined_iron = 2;
  want.assembled = want.assembler_loaded = want.recipe_changed = want.conveyor_placed = 1;
  want.belt_delivered = want.research_started = want.research_paused = want.research_progress = 1;
  want.research_completed = 2;
  want.launch_started = want.satellite_launched = want.m4_completed = 1;
  want.vehicle_built = want.vehicle_boarded = want.vehicle_left = 1;
  want.vehicle_lights = 2;
  want.vehicle_mined = want.cargo_loaded = want.cargo_unloaded = 1;
  // The structs are compared whole, so a count in a field not set above fails too.
  EXPECT_EQ(sink.counters, want);

  // Coal and stone count only towards the total; copper has its own counter.
  Sink more;
  auto m = more.targets();
  for (R r : {R::coal, R::stone, R::copper_ore}) feedback_event(s, ev::AutoMined{r, false, 1, 3, "b", "n"}, m);
  EXPECT_EQ(more.counters.auto_mined, 3u);
  EXPECT_EQ(more.counters.auto_mined_iron, 0u);
  EXPECT_EQ(more.counters.auto_mined_copper, 1u);
}

TEST(EventFeedback, ShakeNeverDrops) {
  const GameState s = new_game(1);
  Sink sink;
  auto t = sink.targets();
  feedback_event(s, ev::Stage1Completed{}, t);
  feedback_event(s, ev::ConveyorPlaced{Dir::north, 0, 0, "c"}, t);
  // The conveyor event comes second and must leave the stronger shake of the completed stage as it
  // was.
  EXPECT_FLOAT_EQ(sink.rig.shake, 0.7f);
  EXPECT_TRUE(sink.overlay.visible);
  EXPECT_EQ(sink.overlay.timer, 0.0f);
}

TEST(EventFeedback, OverlaysAndLaunchAreArmed) {
  const GameState s = new_game(1);
  Sink sink;
  // Both timers are already running, so the zeros expected below show that the events restart
  // them.
  sink.m4.visible = true;
  sink.m4.timer = 3;
  sink.launch.timer = 9;
  auto t = sink.targets();
  feedback_event(s, ev::M4Completed{}, t);
  feedback_event(s, ev::SatelliteLaunched{"b8"}, t);
  EXPECT_EQ(sink.m4, (M4Overlay{0, true, false}));
  EXPECT_EQ(sink.launch, (LaunchFx{"b8", 0}));
}

TEST(EventFeedback, VoxelEditsMarkTheirChunks) {
  using Set = std::set<std::pair<i32, i32>>;
  struct Mark {
    i32 x, z;
    Set want;
  };
  // The expected sets follow from chunks 96 wide that start at -384. Block 0 is 384 from the
  // start, the first of chunk 4, so chunk 3 is marked as well; block -289 is 95 from the start,
  // the last of chunk 0, so chunk 1 is marked. A corner marks its two side neighbours but not the
  // diagonal one. At the world's edge the neighbour -1 is still marked, while a block outside the
  // world marks nothing.
  const std::vector<Mark> marks = {
      {0, 0, {{4, 4}, {3, 4}, {4, 3}}},
      {-289, 10, {{0, 4}, {1, 4}}},
      {10, 10, {{4, 4}}},
      {-384, 10, {{0, 4}, {-1, 4}}},
      {384, 0, {}},
      {0, -385, {}},
  };
  for (const Mark& m : marks) {
    VoxelDirty d{{}, false};
    mark_voxel_dirty(d, m.x, m.z);
    // Marking the same block again must add nothing.
    mark_voxel_dirty(d, m.x, m.z);
    EXPECT_EQ(d.chunks, m.want) << m.x << "," << m.z;
  }
  Sink sink;
  auto t = sink.targets();
  feedback_event(new_game(1), ev::BlockPlaced{BlockKind::dirt, 10, 5, 10}, t);
  // The event carries x, y and z, and the height 5 plays no part in choosing the chunk.
  EXPECT_EQ(sink.dirty.chunks, (Set{{4, 4}}));
}

// Two picks in one frame: two toasts and two bursts in event order, and the deposit's model is hit.
TEST(EventFeedback, SystemDrainsTheQueueInOrder) {
  testing::EffectsScene fx;
  ecs::World& w = fx.world;
  w.insert_resource(
      EngineEvents{{ev::Gathered{R::iron_ore, false, 1, "iron-a"}, ev::Gathered{R::iron_ore, true, 1, "iron-a"}}});
  // The system runs here without the app, so the resources it works on are inserted by hand.
  w.insert_resource(CameraRig{});
  w.insert_resource(VoxelDirty{});
  w.insert_resource(EventCounters{});
  w.insert_resource(Overlay{});
  w.insert_resource(M4Overlay{});
  w.insert_resource(LaunchFx{});
  w.insert_resource(ecs::Events<ToastEvent>{});
  const ecs::Entity model = w.spawn();
  w.insert(model, OreVisual{"iron-a"});
  auto sys = ecs::system<handle_engine_events>();
  sys.system_->run(w);
  // Spawned particles wait in the system's command buffer and exist in the world only after
  // apply(), so counting before it would find none.
  sys.system_->commands().apply(w);
  EXPECT_TRUE(w.resource<EngineEvents>()->events.empty());
  EXPECT_EQ(w.resource<ecs::Events<ToastEvent>>()->size(), 2u);
  EXPECT_EQ(w.get<OreVisual>(model)->hit_timer, 0.0f);
  // The ordinary pick's 13 + 7 come first, then the last pick's 22 + 7 and its 10 puffs of dust.
  const auto ps = fx.particles();
  ASSERT_EQ(ps.size(), 20u + 29u + 10u);
  EXPECT_EQ(fx.particles_by_material().size(), 2u);
  // Both picks are iron ore, so their bursts share this material and the dust has the other of the
  // two.
  const auto pick = item_material(fx.mats(), 0).get();
  std::size_t i = 0;
  // The first 49 particles (20 from the first pick and 29 from the second) must have the ore's
  // material and the last 10 must not. This reads spawn order from the order in which the query
  // visits entities.
  for (ecs::Entity e : [&] {
         std::vector<ecs::Entity> all;
         ecs::Query<ecs::Entity, ecs::With<Particle>>(w, 0).each([&](ecs::Entity x) { all.push_back(x); });
         return all;
       }())
    EXPECT_EQ(w.get<render::MeshMaterial3d>(e)->material.get() == pick, i++ < 49u) << i;
}

}  // namespace
}  // namespace korvan::app
