/*
 * Drains the queued engine events and gives each one to the Handler overload for its type, which
 * writes through the references gathered in FeedbackTargets. handle_engine_events takes the whole
 * queue, passes the events one by one to feedback_event, and sends the collected toasts only after
 * the last of them. Counters add up over a batch, camera shake keeps its strongest value, and
 * overlay and launch fields are simply overwritten. Terrain edits go through mark_voxel_dirty,
 * which turns a world column into chunk indices. GameState is only consulted, to find out what
 * kind of building was emptied.
 */
#include "event_feedback.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "content/content.h"
#include "engine/status_texts.h"

namespace korvan::app {
namespace {

// Indexed by the numeric value of the event's building kind, so the order here must follow the
// enumerators; a swapped pair would still compile and show the wrong name. The two tables below
// depend on block and direction codes in the same way.
constexpr std::array<std::string_view, 7> kBuildingNames = {
    "Угольный генератор", "Плавильная печь",  "Сборочный станок", "Автобур", "Складской контейнер",
    "Исследовательская лаборатория", "Космодром"};
constexpr std::array<std::string_view, 4> kBlockNames = {"Воздух", "Трава", "Блок грунта", "Каменный блок"};
constexpr std::array<std::string_view, 4> kDirNames = {"Север", "Восток", "Юг", "Запад"};

// Bounds-checked lookup: with seven names, code 6 gives the last one and code 7 gives "?". A kind
// added without a name therefore shows as "?" instead of reading past the array. The returned view
// points at static text and never dangles.
template <std::size_t N>
std::string_view pick(const std::array<std::string_view, N>& names, u8 code) {
  return code < N ? names[code] : std::string_view("?");
}
std::string_view item_name(ResourceId r) { return item_def(r).name; }
std::string_view tech_name(TechId t) { return tech_def(t).name; }

// The world covers columns −384 to 383 on both axes, 768 in all. At 96 columns a chunk that makes
// 8 chunks a side, indexed 0 to 7.
constexpr i32 kWorldHalf = 384;
constexpr i32 kChunkColumns = 96;

// One overload per event type. std::visit needs a call that fits every alternative of EngineEvent,
// so a new event type has to get an overload here before the code compiles.
struct Handler {
  const GameState& state;
  FeedbackTargets& out;

  void toast(std::string text, ToastKind kind) { out.toasts.push_back(ToastEvent{std::move(text), kind}); }
  // Raises the shake to at least s and never lowers or sums it: with 0.55 already set, a request
  // for 0.24 leaves 0.55, so a burst of small events can't build up into a violent jolt.
  void shake(float s) { out.rig.shake = std::max(out.rig.shake, s); }

  void operator()(const ev::Gathered& e) {
    if (e.depleted)
      toast(fmt::format("Добыто: {} +{} · жила истощена", item_name(e.resource), e.amount), ToastKind::Warning);
    else
      toast(fmt::format("Добыто: {} +{}", item_name(e.resource), e.amount), ToastKind::Success);
  }
  void operator()(const ev::FuelLoaded& e) {
    shake(0.28f);
    toast(fmt::format("В генератор загружен уголь: +{}", e.amount), ToastKind::Success);
  }
  void operator()(const ev::OreLoaded& e) {
    shake(0.16f);
    toast(fmt::format("В печь загружено: {} +{}", item_name(e.resource), e.amount), ToastKind::Info);
  }
  void operator()(const ev::Collected& e) {
    ++out.counters.collected;
    shake(0.2f);
    // The kind is read from the state as it is now, since the event carries only the building's
    // id. An id that isn't found falls back to the smelter wording, and testing for null first
    // keeps b->kind from being read through a null pointer.
    const BuildingState* b = find_building(state, e.building);
    const bool smelter = b == nullptr || b->kind == BuildingType::smelter;
    toast((smelter ? "Слитки собраны: " : "Получено: ") + inventory_text(e.items), ToastKind::Highlight);
  }
  void operator()(const ev::BuildingPlaced& e) {
    shake(0.55f);
    toast(fmt::format("Построено: {}", pick(kBuildingNames, static_cast<u8>(e.kind))), ToastKind::Highlight);
  }
  void operator()(const ev::Smelted& e) {
    ++out.counters.smelted;
    shake(0.32f);
    toast(fmt::format("Выплавлено: {} +{}", item_name(e.resource), e.amount), ToastKind::Highlight);
  }
  void operator()(const ev::BlockDug& e) {
    mark_voxel_dirty(out.dirty, e.x, e.z);
    shake(0.24f);
    // A yielded resource takes precedence over the block kind, so stone that yields something is
    // announced by its resource and amount. The block's own wording is used only when nothing was
    // yielded.
    if (e.resource)
      toast(fmt::format("Добыто: {} +{}", item_name(*e.resource), e.amount), ToastKind::Success);
    else if (e.block == BlockKind::stone)
      toast("Камень разрушен", ToastKind::Info);
    else
      toast(fmt::format("Блок разрушен: {}", pick(kBlockNames, static_cast<u8>(e.block))), ToastKind::Info);
  }
  void operator()(const ev::BlockPlaced& e) {
    mark_voxel_dirty(out.dirty, e.x, e.z);
    shake(0.14f);
    toast(fmt::format("Поставлено: {}", pick(kBlockNames, static_cast<u8>(e.block))), ToastKind::Highlight);
  }
  void operator()(const ev::ObjectiveCompleted& e) {
    toast(fmt::format("Цель выполнена: {}", e.title), ToastKind::Highlight);
  }
  void operator()(const ev::Stage1Completed&) {
    out.overlay.visible = true;
    // Restarting the clock along with the flag makes a repeated event show the overlay from its
    // beginning.
    out.overlay.timer = 0;
    shake(0.7f);
    toast("ЦИКЛ ЗАМКНУТ · Вертикальный срез пройден", ToastKind::Highlight);
  }
  void operator()(const ev::AutoMined& e) {
    // Counts events, not units: e.amount isn't added. Iron and copper are also tallied separately,
    // while other resources raise only the total. Routine mining raises no toast; only a vein
    // running out does.
    ++out.counters.auto_mined;
    if (e.resource == ResourceId::iron_ore) ++out.counters.auto_mined_iron;
    if (e.resource == ResourceId::copper_ore) ++out.counters.auto_mined_copper;
    if (e.depleted) toast(fmt::format("Жила {} истощена", e.node), ToastKind::Warning);
  }
  void operator()(const ev::Assembled& e) {
    ++out.counters.assembled;
    shake(0.22f);
    toast(fmt::format("Собрано: {} ×{}", item_name(e.resource), e.amount), ToastKind::Highlight);
  }
  void operator()(const ev::AssemblerLoaded& e) {
    ++out.counters.assembler_loaded;
    shake(0.12f);
    toast(fmt::format("В станок загружено: {}", inventory_text(e.items)), ToastKind::Info);
  }
  void operator()(const ev::RecipeChanged& e) {
    ++out.counters.recipe_changed;
    toast(fmt::format("Рецепт станка: {}", assembly_recipe(e.recipe).name), ToastKind::Info);
  }
  void operator()(const ev::ConveyorPlaced& e) {
    ++out.counters.conveyor_placed;
    shake(0.1f);
    toast(fmt::format("Конвейер проложен: {}", pick(kDirNames, static_cast<u8>(e.dir))), ToastKind::Info);
  }
  void operator()(const ev::BeltDelivered&) { ++out.counters.belt_delivered; }
  void operator()(const ev::ResearchStarted& e) {
    ++out.counters.research_started;
    toast(fmt::format("Исследование начато: {}", tech_name(e.tech)), ToastKind::Info);
  }
  void operator()(const ev::ResearchPaused& e) {
    ++out.counters.research_paused;
    toast(fmt::format("Исследование приостановлено: {} — прогресс сохранён", tech_name(e.tech)), ToastKind::Info);
  }
  void operator()(const ev::ResearchProgress& e) {
    ++out.counters.research_progress;
    // Progress goes to the log and the counter, not to the player as a toast.
    spdlog::info("[research] {}: {}%", tech_name(e.tech), e.percent);
  }
  void operator()(const ev::ResearchCompleted& e) {
    ++out.counters.research_completed;
    shake(0.25f);
    toast(fmt::format("Технология открыта: {}", tech_name(e.tech)), ToastKind::Highlight);
    // Queued after the unlock toast, so the hint about the new building is sent second.
    if (e.tech == TechId::cosmonautics) toast("Доступно: Космодром «Заря» — клавиша 0", ToastKind::Info);
  }
  void operator()(const ev::LaunchStarted&) {
    ++out.counters.launch_started;
    shake(0.3f);
    toast("Запуск «Зари-1» начат: подготовка 40 с · 3.0 кВт", ToastKind::Highlight);
  }
  void operator()(const ev::SatelliteLaunched& e) {
    ++out.counters.satellite_launched;
    shake(0.9f);
    // There is one launch slot: a later launch replaces the building and restarts the clock, even
    // if the earlier effect is still running.
    out.launch.building = e.building;
    out.launch.timer = 0;
    toast("Спутник «Заря-1» выведен на орбиту!", ToastKind::Highlight);
  }
  void operator()(const ev::M4Completed&) {
    ++out.counters.m4_completed;
    // Unlike the stage 1 overlay, this one isn't shown at once: the event only marks it pending,
    // hides it and zeroes its clock. It raises no toast or shake either.
    out.m4.pending = true;
    out.m4.visible = false;
    out.m4.timer = 0;
  }
  void operator()(const ev::VehicleBuilt& e) {
    ++out.counters.vehicle_built;
    toast("Ровер «Странник» собран · V — сесть", ToastKind::Highlight);
    spdlog::info("[m5] ровер собран: {}", e.vehicle);
  }
  void operator()(const ev::VehicleBoarded& e) {
    ++out.counters.vehicle_boarded;
    toast("За рулём: W/S — газ, A/D — руль, F — бур, V — выйти", ToastKind::Info);
    spdlog::info("[m5] посадка в ровер: {}", e.vehicle);
  }
  void operator()(const ev::VehicleLeft& e) {
    ++out.counters.vehicle_left;
    toast("Вы вышли из ровера", ToastKind::Info);
    spdlog::info("[m5] выход из ровера: {}", e.vehicle);
  }
  void operator()(const ev::VehicleLights& e) {
    ++out.counters.vehicle_lights;
    toast(e.on ? "Фары ровера включены" : "Фары ровера выключены", ToastKind::Info);
    spdlog::info("[m5] фары {}: {}", e.vehicle, e.on);
  }
  void operator()(const ev::VehicleMined& e) {
    ++out.counters.vehicle_mined;
    spdlog::info("[m5] борт-бур {}: {} → {} +{}, осталось {}, depleted={}", e.vehicle, e.node,
                 item_name(e.resource), e.amount, e.remaining, e.depleted);
  }
  void operator()(const ev::CargoLoaded& e) {
    ++out.counters.cargo_loaded;
    // Built once, so that the toast and the log line carry the same text.
    const std::string items = inventory_text(e.items);
    toast(fmt::format("В ровер загружено: {}", items), ToastKind::Info);
    spdlog::info("[m5] загрузка в {}: {}", e.vehicle, items);
  }
  void operator()(const ev::CargoUnloaded& e) {
    ++out.counters.cargo_unloaded;
    const std::string items = inventory_text(e.items);
    toast(fmt::format("Из ровера выгружено: {}", items), ToastKind::Success);
    spdlog::info("[m5] выгрузка из {}: {}", e.vehicle, items);
  }
};

}  // namespace

void mark_voxel_dirty(VoxelDirty& dirty, i32 x, i32 z) {
  // The range is half-open: −384 is inside, 384 is outside. The check must come before the
  // division, which truncates toward zero: x = −385 would give −1 / 96 = 0 and wrongly mark chunk
  // 0.
  if (x < -kWorldHalf || x >= kWorldHalf || z < -kWorldHalf || z >= kWorldHalf) return;
  // Shifting by half the world makes the coordinate non-negative before dividing. For example x =
  // −384 gives 0, x = −1 gives 383 / 96 = 3, and x = 383 gives 767 / 96 = 7.
  const i32 cx = (x + kWorldHalf) / kChunkColumns, cz = (z + kWorldHalf) / kChunkColumns;
  dirty.chunks.insert({cx, cz});
  // Position inside the chunk, 0 to 95. For x = −96 the shifted value is 288, so cx = 3 and lx =
  // 0, and chunk 2 is marked along with chunk 3.
  const i32 lx = x + kWorldHalf - kChunkColumns * cx, lz = z + kWorldHalf - kChunkColumns * cz;
  if (lx == 0) dirty.chunks.insert({cx - 1, cz});
  else if (lx == kChunkColumns - 1) dirty.chunks.insert({cx + 1, cz});
  // Tested independently of x, so a column in a chunk's corner marks a neighbour on each axis, but
  // not the diagonal chunk.
  if (lz == 0) dirty.chunks.insert({cx, cz - 1});
  else if (lz == kChunkColumns - 1) dirty.chunks.insert({cx, cz + 1});
}

void feedback_event(const GameState& state, const EngineEvent& event, FeedbackTargets& out) {
  std::visit(Handler{state, out}, event);
}

void handle_engine_events(ecs::ResMut<EngineEvents> events, ecs::Res<Game> game,
                          ecs::EventWriter<ToastEvent> toasts, ecs::ResMut<CameraRig> rig,
                          ecs::ResMut<VoxelDirty> dirty, ecs::ResMut<EventCounters> counters,
                          ecs::ResMut<Overlay> overlay, ecs::ResMut<M4Overlay> m4, ecs::ResMut<LaunchFx> launch) {
  // The batch is moved into a local that owns the events while they are handled. A moved-from
  // container is only promised to be valid, not empty, so the clear is what guarantees that no
  // event is handled twice.
  korvan::Events taken = std::move(events->events);
  events->events.clear();
  std::vector<ToastEvent> sent;
  FeedbackTargets out{sent, *rig, *dirty, *counters, *overlay, *m4, *launch};
  // Every event in the batch sees the same current state, not the state at the moment it was
  // raised.
  for (const EngineEvent& e : taken) feedback_event(game->state, e, out);
  for (ToastEvent& t : sent) toasts.send(std::move(t));
}

}  // namespace korvan::app
