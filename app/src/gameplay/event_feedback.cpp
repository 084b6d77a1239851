/*
 * Empties the queue of core events once per call and turns each one into feedback.
 * handle_engine_events moves the queue out and passes the events in order to feedback_event, which
 * dispatches on the event's type to one overload of Handler. A handler reads the game state but
 * does not change it; it writes through FeedbackTargets, which refers to the real resources,
 * except that toasts gather in a local vector and are sent after the last event. Positions come
 * from the state as it stands when the events are handled, so an event may name a node or building
 * that is already gone.
 */
#include "gameplay/event_feedback.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "actors/burst_recipes.h"
#include "actors/particles.h"
#include "content/content.h"
#include "engine/status_texts.h"
#include "voxel/voxel.h"
#include "voxel/voxel_chunks.h"

namespace korvan::app {
namespace {

// Indexed by the numeric value of BuildingType through pick, so the order must follow that enum; a
// mismatch gives wrong names with no compile error.
constexpr std::array<std::string_view, 7> kBuildingNames = {"Угольный генератор",
                                                            "Плавильная печь",
                                                            "Сборочный станок",
                                                            "Автобур",
                                                            "Складской контейнер",
                                                            "Исследовательская лаборатория",
                                                            "Космодром"};
constexpr std::array<std::string_view, 4> kBlockNames = {"Воздух", "Трава", "Блок грунта", "Каменный блок"};
// Indexed by the numeric code of a conveyor's direction: 0 is north, then clockwise to 3, west.
constexpr std::array<std::string_view, 4> kDirNames = {"Север", "Восток", "Юг", "Запад"};

// A code at or past the end yields "?" instead of reading outside the array. With the seven
// building names, code 6 gives the last one and code 7 gives "?".
template <std::size_t N>
std::string_view pick(const std::array<std::string_view, N>& names, u8 code) {
  return code < N ? names[code] : std::string_view("?");
}
std::string_view item_name(ResourceId r) { return item_def(r).name; }
std::string_view tech_name(TechId t) { return tech_def(t).name; }

using Shape = ParticleShape;
// Burst specs are filled by position, so inserting or swapping a value retunes the burst without
// any compile error. kPuff and kSpark are used as a pair by loading_puff.
constexpr BurstSpec kPuff{7, 0.2f, 0.9f, 0.6f, 1.6f, 0.2f, 0.55f, 1.05f, 0.14f, 0.26f, 1.6f, 1.0f, Shape::Sphere};
constexpr BurstSpec kSpark{5, 0.3f, 1.2f, 0.8f, 2.2f, 3.4f, 0.3f, 0.6f, 0.035f, 0.07f, 0.7f, 0, Shape::Cube};
constexpr BurstSpec kCollect{18, 0.8f, 2.4f, 1.6f, 4.0f, 5.5f, 0.5f, 1.0f, 0.075f, 0.16f, 0.5f, 0, Shape::Shard};
constexpr BurstSpec kChips{10, 0.5f, 2.2f, 0.8f, 2.6f, 5.0f, 0.35f, 0.8f, 0.05f, 0.11f, 0.7f, 0, Shape::Shard};
constexpr BurstSpec kBlockDust{9, 0.8f, 2.4f, 0.25f, 1.1f, 2.0f, 0.45f, 0.9f, 0.11f, 0.24f, 2.2f, 0.6f, Shape::Sphere};
constexpr BurstSpec kBeltDust{8, 0.4f, 1.6f, 0.3f, 0.9f, 2.0f, 0.4f, 0.8f, 0.1f, 0.22f, 2.4f, 0.6f, Shape::Sphere};
constexpr BurstSpec kLaunchSmoke{14, 0.5f, 2.2f, 0.2f, 1.1f, 0.5f, 0.8f, 1.6f, 0.16f, 0.34f, 1.5f, 1.2f, Shape::Sphere};
constexpr BurstSpec kLaunchFlash{10, 0.4f, 1.8f, 0.2f, 0.9f, 0.6f, 0.3f, 0.8f, 0.05f, 0.12f, 1.0f, 0.2f, Shape::Sphere};

// The particle materials of the shell's own bursts, by role.
const render::MaterialHandle& spark_material(const Mats& m) { return m.lamp_orange; }
const render::MaterialHandle& pickup_material(const Mats& m) { return m.spark_ingot; }
const render::MaterialHandle& exhaust_material(const Mats& m) { return m.flame; }
// Every kind other than grass and stone, dirt included, takes the soil material, so a new
// BlockKind compiles without a change here.
const render::MaterialHandle& block_material(const Mats& m, BlockKind b) {
  switch (b) {
    case BlockKind::grass: return m.lamp_lime;
    case BlockKind::stone: return m.spark_stone;
    default: return m.spark_soil;
  }
}

// A voxel is a sixth of a world unit wide, and the added half moves from its low corner to its
// centre. Index 3 gives 3.5 / 6, about 0.583; index -1 gives about -0.083.
glm::vec3 voxel_centre(i32 i, i32 j, i32 k) {
  return {(static_cast<float>(i) + 0.5f) / 6.0f, (static_cast<float>(j) + 0.5f) / 6.0f,
          (static_cast<float>(k) + 0.5f) / 6.0f};
}

// The offsets of the collected-items burst above each kind's output.
glm::vec3 collect_offset(BuildingType kind) {
  // These offsets are in the model's own axes; building_point applies the yaw later. The smelter's
  // offset equals the glow point used for Smelted, so change the two together if they are to stay
  // aligned.
  switch (kind) {
    case BuildingType::smelter: return {0.66f, 0.45f, 0.94f};
    case BuildingType::assembler: return {0, 0.95f, 0.72f};
    case BuildingType::storage: return {0, 0.78f, 0.72f};
    default: return {0, 0.85f, 0.8f};
  }
}

// Built afresh for each event and holding only references, so nothing carries over between events
// except through the targets.
struct Handler {
  const GameState& state;
  FeedbackTargets& out;

  void toast(std::string text, ToastKind kind) { out.toasts.push_back(ToastEvent{std::move(text), kind}); }
  // Keeps the strongest shake instead of adding. A satellite launch at 0.9 followed by a
  // collection at 0.2 leaves 0.9, while a sum would grow with the number of events in the batch.
  void shake(float s) { out.rig.shake = std::max(out.rig.shake, s); }

  // Positions. A node or building no longer in the state has none, and its positioned effects are skipped.
  float ground(float x, float z) const { return ground_height(state, x, z); }
  std::optional<glm::vec3> node_point(const std::string& id, float h) const {
    const ResourceNodeState* n = find_node(state, id);
    if (n == nullptr) return std::nullopt;
    return glm::vec3(n->x, ground(n->x, n->z) + h, n->z);
  }
  // The base lies 0.07 below the terrain surface, and the offsets given to building_point count
  // from there: a local height of 2.6 ends up 2.53 above the ground.
  glm::vec3 base_of(const BuildingState& b) const { return {b.x, ground(b.x, b.z) - 0.07f, b.z}; }
  glm::vec3 on_ground(float x, float z) const { return {x, ground(x, z), z}; }
  std::optional<glm::vec3> building_base(const std::string& id) const {
    const BuildingState* b = find_building(state, id);
    if (b == nullptr) return std::nullopt;
    return base_of(*b);
  }
  // A point of the building's model: the local offset turned by its yaw about the vertical.
  std::optional<glm::vec3> building_point(const std::string& id, glm::vec3 local) const {
    const BuildingState* b = find_building(state, id);
    if (b == nullptr) return std::nullopt;
    // At a yaw of a quarter turn c is 0 and s is 1, so the local offset (0, 0.85, 0.95) becomes
    // (0.95, 0.85, 0): local +z turns to world +x and the height is unchanged.
    const float c = std::cos(b->yaw), s = std::sin(b->yaw);
    return base_of(*b) + glm::vec3(local.x * c + local.z * s, local.y, -local.x * s + local.z * c);
  }

  // Effects reach the scene only when there is one; their positions are worked out only then.
  template <class F>
  void effects(F&& f) const {
    // f runs inside this call and is not kept, so the handlers' lambdas may capture the event and
    // their locals by reference.
    if (out.scene) f(out.scene->commands, out.scene->meshes, out.scene->mats);
  }
  // The shell's own bursts: one anchor seed; a second burst continues where the first left the generator.
  static void bursts(ecs::Commands& c, const Meshes3d& m, glm::vec3 at, std::uint32_t seed,
                     const render::MaterialHandle& first, const BurstSpec& a,
                     const render::MaterialHandle* second = nullptr, const BurstSpec* b = nullptr) {
    spawn_burst(c, m, first, at, a, seed);
    // second and b go together: b is dereferenced whenever second is given, so a second material
    // must come with its spec.
    if (second) spawn_burst(c, m, *second, at, *b, seed);
  }
  // puff is a pointer to a member of Mats, which lets a caller choose smoke or dust without having
  // the materials at hand; it is resolved only once a scene exists.
  void loading_puff(const std::string& building, glm::vec3 local, render::MaterialHandle Mats::*puff) const {
    effects([&](auto& c, auto& m, auto& mats) {
      if (auto at = building_point(building, local))
        bursts(c, m, *at, position_seed(*at, 991, 733, 0x10ad), mats.*puff, kPuff, &spark_material(mats), &kSpark);
    });
  }
  // Both the scene and its lookup function are tested, because calling an empty std::function
  // throws. A deposit without a model simply gets no hit animation.
  void hit_ore(const std::string& node) const {
    if (out.scene && out.scene->ore_visual)
      if (OreVisual* v = out.scene->ore_visual(node)) v->hit_timer = 0;
  }
  // Null stands for no scene, no lookup function or no model with this id, so callers must test
  // the result before writing to it.
  BuildingVisual* building_visual(const std::string& id) const {
    return out.scene && out.scene->building_visual ? out.scene->building_visual(id) : nullptr;
  }

  void operator()(const ev::Gathered& e) {
    effects([&](auto& c, auto& m, auto& mats) {
      if (auto p = node_point(e.node, 0.85f)) fx_gather(c, m, mats, *p, static_cast<u8>(e.resource), e.depleted);
    });
    hit_ore(e.node);
    // The gather that exhausts the deposit turns the success toast into a warning, but still
    // reports the amount gained.
    if (e.depleted)
      toast(fmt::format("Добыто: {} +{} · жила истощена", item_name(e.resource), e.amount), ToastKind::Warning);
    else toast(fmt::format("Добыто: {} +{}", item_name(e.resource), e.amount), ToastKind::Success);
  }
  void operator()(const ev::FuelLoaded& e) {
    loading_puff(e.building, {0.5f, 2.6f, -0.32f}, &Mats::smoke);
    shake(0.28f);
    toast(fmt::format("В генератор загружен уголь: +{}", e.amount), ToastKind::Success);
  }
  void operator()(const ev::OreLoaded& e) {
    loading_puff(e.building, {0, 1.0f, 0.9f}, &Mats::smoke);
    shake(0.16f);
    toast(fmt::format("В печь загружено: {} +{}", item_name(e.resource), e.amount), ToastKind::Info);
  }
  void operator()(const ev::Collected& e) {
    ++out.counters.collected;
    const BuildingState* b = find_building(state, e.building);
    // Only the burst needs the building. If it is gone, the counter, the shake and the toast still
    // happen.
    if (b != nullptr)
      effects([&](auto& c, auto& m, auto& mats) {
        // building_point repeats the lookup that has just found b in the same const state, so the
        // optional holds a value here. The added 0.4 is a vertical lift: for a storage the burst
        // starts 0.78 - 0.07 + 0.4 = 1.11 above the ground.
        const glm::vec3 at = *building_point(e.building, collect_offset(b->kind)) + glm::vec3(0, 0.4f, 0);
        bursts(c, m, at, position_seed(at, 1013, 619, 0xc011ec7), pickup_material(mats), kCollect);
      });
    shake(0.2f);
    // A building that can no longer be found gets the ingot wording, as a smelter does.
    const bool smelter = b == nullptr || b->kind == BuildingType::smelter;
    toast((smelter ? "Слитки собраны: " : "Получено: ") + inventory_text(e.items), ToastKind::Highlight);
  }
  void operator()(const ev::BuildingPlaced& e) {
    effects([&](auto& c, auto& m, auto& mats) {
      if (auto p = building_base(e.building)) fx_building_placed(c, m, mats, *p, static_cast<u8>(e.kind));
    });
    shake(0.55f);
    if (BuildingVisual* v = building_visual(e.building)) v->age = 0;
    toast(fmt::format("Построено: {}", pick(kBuildingNames, static_cast<u8>(e.kind))), ToastKind::Highlight);
  }
  void operator()(const ev::Smelted& e) {
    ++out.counters.smelted;
    effects([&](auto& c, auto& m, auto& mats) {
      // Both points belong to one building, so they are either both present or both empty.
      const auto spark = building_point(e.building, {0, 0.85f, 0.95f});
      const auto glow = building_point(e.building, {0.66f, 0.45f, 0.94f});
      if (spark && glow) fx_smelted(c, m, mats, *spark, *glow);
    });
    shake(0.32f);
    toast(fmt::format("Выплавлено: {} +{}", item_name(e.resource), e.amount), ToastKind::Highlight);
  }
  void operator()(const ev::BlockDug& e) {
    // Marked outside effects, so the terrain is queued for remeshing even without a scene. The
    // mark takes only x and z: it does not depend on the height of the block.
    mark_voxel_dirty(out.dirty, e.x, e.z);
    effects([&](auto& c, auto& m, auto& mats) {
      fx_block_dug(c, m, mats, voxel_centre(e.x, e.y, e.z), static_cast<u8>(e.block));
    });
    shake(0.24f);
    // A yielded resource takes precedence over the block kind: stone that gives something shows
    // the gain, stone that gives nothing shows the fixed text, and other blocks are named through
    // kBlockNames.
    if (e.resource) toast(fmt::format("Добыто: {} +{}", item_name(*e.resource), e.amount), ToastKind::Success);
    else if (e.block == BlockKind::stone) toast("Камень разрушен", ToastKind::Info);
    else toast(fmt::format("Блок разрушен: {}", pick(kBlockNames, static_cast<u8>(e.block))), ToastKind::Info);
  }
  void operator()(const ev::BlockPlaced& e) {
    mark_voxel_dirty(out.dirty, e.x, e.z);
    effects([&](auto& c, auto& m, auto& mats) {
      const glm::vec3 at = voxel_centre(e.x, e.y, e.z);
      // The height is mixed into the seed separately: one voxel up adds 211 / 6, about 35, to the
      // value passed to u32s.
      const std::uint32_t seed = position_seed(at, 991, 733, 0xb10c91a) ^ u32s(at.y * 211);
      bursts(c, m, at, seed, block_material(mats, e.block), kChips, &mats.dust, &kBlockDust);
    });
    shake(0.14f);
    toast(fmt::format("Поставлено: {}", pick(kBlockNames, static_cast<u8>(e.block))), ToastKind::Highlight);
  }
  void operator()(const ev::ObjectiveCompleted& e) {
    toast(fmt::format("Цель выполнена: {}", e.title), ToastKind::Highlight);
  }
  // The overlay is shown and its timer rewound with or without a scene. The effect plays at the
  // player as well as at the buildings, so it appears even when no building stands.
  void operator()(const ev::Stage1Completed&) {
    out.overlay.visible = true;
    out.overlay.timer = 0;
    shake(0.7f);
    effects([&](auto& c, auto& m, auto& mats) {
      fx_cycle_complete(c, m, mats, {state.player.x, state.player.y, state.player.z});
      for (const BuildingState& b : state.buildings) fx_cycle_complete(c, m, mats, on_ground(b.x, b.z));
    });
    toast("ЦИКЛ ЗАМКНУТ · Вертикальный срез пройден", ToastKind::Highlight);
  }
  void operator()(const ev::AutoMined& e) {
    ++out.counters.auto_mined;
    // Only iron and copper have counters of their own. Any other resource raises just the total,
    // so auto_mined can exceed the sum of the two.
    if (e.resource == ResourceId::iron_ore) ++out.counters.auto_mined_iron;
    if (e.resource == ResourceId::copper_ore) ++out.counters.auto_mined_copper;
    effects([&](auto& c, auto& m, auto& mats) {
      if (auto p = node_point(e.node, 0.85f)) fx_mined(c, m, mats, *p, static_cast<u8>(e.resource));
    });
    hit_ore(e.node);
    // Ordinary strokes raise no toast; only the one that exhausts the deposit does, and it names
    // the node's id, not its resource.
    if (e.depleted) toast(fmt::format("Жила {} истощена", e.node), ToastKind::Warning);
  }
  void operator()(const ev::Assembled& e) {
    ++out.counters.assembled;
    effects([&](auto& c, auto& m, auto& mats) {
      if (auto p = building_point(e.building, {0, 1.02f, 0.56f}))
        fx_assembled(c, m, mats, *p, static_cast<u8>(e.resource));
    });
    shake(0.22f);
    toast(fmt::format("Собрано: {} ×{}", item_name(e.resource), e.amount), ToastKind::Highlight);
  }
  void operator()(const ev::AssemblerLoaded& e) {
    ++out.counters.assembler_loaded;
    loading_puff(e.building, {0, 1.02f, 0.8f}, &Mats::dust);
    shake(0.12f);
    toast(fmt::format("В станок загружено: {}", inventory_text(e.items)), ToastKind::Info);
  }
  void operator()(const ev::RecipeChanged& e) {
    ++out.counters.recipe_changed;
    toast(fmt::format("Рецепт станка: {}", assembly_recipe(e.recipe).name), ToastKind::Info);
  }
  void operator()(const ev::ConveyorPlaced& e) {
    ++out.counters.conveyor_placed;
    effects([&](auto& c, auto& m, auto& mats) {
      // Belt tiles are one world unit wide, against a sixth for voxels, so the centre is half a
      // unit past the index: tile 4 gives 4.5 and tile -1 gives -0.5.
      const float x = static_cast<float>(e.tx) + 0.5f, z = static_cast<float>(e.tz) + 0.5f;
      const glm::vec3 at{x, ground(x, z) + 0.12f, z};
      bursts(c, m, at, position_seed(at, 977, 131, 0xc04e01), mats.dust, kBeltDust);
    });
    shake(0.1f);
    toast(fmt::format("Конвейер проложен: {}", pick(kDirNames, static_cast<u8>(e.dir))), ToastKind::Info);
  }
  void operator()(const ev::BeltDelivered& e) {
    ++out.counters.belt_delivered;
    // A delivery shows only as a pulse on the receiving model. Each one sets the pulse back to 1.0
    // instead of adding to it, so rapid deliveries do not build up.
    if (BuildingVisual* v = building_visual(e.building)) v->pulse = 1.0f;
  }
  void operator()(const ev::ResearchStarted& e) {
    ++out.counters.research_started;
    toast(fmt::format("Исследование начато: {}", tech_name(e.tech)), ToastKind::Info);
  }
  void operator()(const ev::ResearchPaused& e) {
    ++out.counters.research_paused;
    toast(fmt::format("Исследование приостановлено: {} — прогресс сохранён", tech_name(e.tech)), ToastKind::Info);
  }
  void operator()(const ev::ResearchProgress& e) {
    // Progress goes to the counter and the log only, with no toast.
    ++out.counters.research_progress;
    spdlog::info("[research] {}: {}%", tech_name(e.tech), e.percent);
  }
  void operator()(const ev::ResearchCompleted& e) {
    ++out.counters.research_completed;
    shake(0.25f);
    effects([&](auto& c, auto& m, auto& mats) {
      // The effect plays at every lab in the state. With none left, the shake and the toasts still
      // come.
      for (const BuildingState& b : state.buildings)
        if (b.kind == BuildingType::lab) fx_tech_unlocked(c, m, mats, on_ground(b.x, b.z));
    });
    toast(fmt::format("Технология открыта: {}", tech_name(e.tech)), ToastKind::Highlight);
    // The key named in this text is fixed and must match the last entry of kToolKeys in input.cpp,
    // which puts the cosmodrome on 0.
    if (e.tech == TechId::cosmonautics) toast("Доступно: Космодром «Заря» — клавиша 0", ToastKind::Info);
  }
  void operator()(const ev::LaunchStarted& e) {
    ++out.counters.launch_started;
    shake(0.3f);
    effects([&](auto& c, auto& m, auto& mats) {
      if (auto base = building_base(e.building)) {
        const glm::vec3 at = *base + glm::vec3(0, 0.35f, 0);
        bursts(c, m, at, position_seed(at, 733, 577, 0x1a0c), mats.smoke, kLaunchSmoke, &exhaust_material(mats),
               &kLaunchFlash);
      }
    });
    // The 40 s and 3.0 kW are plain text, not read from the core, so a change to the launch
    // figures has to be repeated here.
    toast("Запуск «Зари-1» начат: подготовка 40 с · 3.0 кВт", ToastKind::Highlight);
  }
  void operator()(const ev::SatelliteLaunched& e) {
    ++out.counters.satellite_launched;
    shake(0.9f);
    // Set even without a scene. A later launch overwrites both the building and the clock, so only
    // the latest one is followed.
    out.launch.building = e.building;
    out.launch.timer = 0;
    effects([&](auto& c, auto& m, auto& mats) {
      if (auto p = building_base(e.building)) fx_satellite_launched(c, m, mats, *p);
    });
    toast("Спутник «Заря-1» выведен на орбиту!", ToastKind::Highlight);
  }
  void operator()(const ev::M4Completed&) {
    ++out.counters.m4_completed;
    // Raising pending and dropping visible together keeps the rule that at most one is true, even
    // if the event arrives while the overlay is showing. From here on tree_may_open in input.cpp
    // also refuses to open the research panel.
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
    effects([&](auto& c, auto& m, auto& mats) {
      if (auto p = node_point(e.node, 0.9f)) fx_mined(c, m, mats, *p, static_cast<u8>(e.resource));
    });
    // Rover mining is reported in the log and not as a toast, even when the deposit runs out.
    spdlog::info("[m5] борт-бур {}: {} → {} +{}, осталось {}, depleted={}", e.vehicle, e.node, item_name(e.resource),
                 e.amount, e.remaining, e.depleted);
  }
  void operator()(const ev::CargoLoaded& e) {
    ++out.counters.cargo_loaded;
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

// std::visit compiles only if Handler accepts every alternative of EngineEvent, so a new event
// type needs an overload here even if it has no feedback.
void feedback_event(const GameState& state, const EngineEvent& event, FeedbackTargets& out) {
  std::visit(Handler{state, out}, event);
}

void handle_engine_events(ecs::Commands commands, ecs::ResMut<EngineEvents> events, ecs::Res<Game> game,
                          ecs::Res<Meshes3d> meshes, ecs::Res<Mats> mats, ecs::EventWriter<ToastEvent> toasts,
                          ecs::ResMut<CameraRig> rig, ecs::ResMut<VoxelDirty> dirty,
                          ecs::ResMut<EventCounters> counters, ecs::ResMut<Overlay> overlay, ecs::ResMut<M4Overlay> m4,
                          ecs::ResMut<LaunchFx> launch, ecs::Query<OreVisual> ores,
                          ecs::Query<BuildingVisual> buildings) {
  // Taking the events out of the resource means each batch is handled once; leaving them would
  // repeat the toasts and counters on the next call.
  korvan::Events taken = std::move(events->events);
  // A moved-from container may be left in an unspecified state; clearing it makes the queue
  // definitely empty for the next events.
  events->events.clear();
  std::vector<ToastEvent> sent;
  // The scene refers to this call's commands, and its lambdas capture the queries by reference, so
  // it must not be kept after the function returns.
  FeedbackScene scene{commands, *meshes, *mats,
                      [&](std::string_view id) -> OreVisual* {
                        // A linear scan on each lookup, where the first model with the id wins;
                        // the cost grows with the number of models times the number of events that
                        // need one.
                        for (auto [v] : ores)
                          if (v.id == id) return &v;
                        return nullptr;
                      },
                      [&](std::string_view id) -> BuildingVisual* {
                        for (auto [v] : buildings)
                          if (v.id == id) return &v;
                        return nullptr;
                      }};
  // Filled by position, so the order must follow the fields of FeedbackTargets.
  FeedbackTargets out{sent, *rig, *dirty, *counters, *overlay, *m4, *launch, &scene};
  for (const EngineEvent& e : taken) feedback_event(game->state, e, out);
  for (ToastEvent& t : sent) toasts.send(std::move(t));
}

}  // namespace korvan::app
