// EngineEvent: what a core operation did, in the order it did it. The variant's index is
// the event's one-byte kind code (0..29). Operations return fresh lists; the core keeps
// no queue of its own.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/model/ids.h"
#include "engine/model/inventory.h"

namespace korvan {
namespace ev {

// One line per event, so the table reads as one.
// clang-format off
#define KORVAN_EQ(T) friend bool operator==(const T&, const T&) = default
struct Gathered { ResourceId resource; bool depleted; u32 amount; std::string node; KORVAN_EQ(Gathered); };
struct FuelLoaded { u32 amount; std::string building; KORVAN_EQ(FuelLoaded); };
struct OreLoaded { ResourceId resource; u32 amount; std::string building; KORVAN_EQ(OreLoaded); };
struct Collected { Inventory items; std::string building; KORVAN_EQ(Collected); };
struct BuildingPlaced { BuildingType kind; std::string building; KORVAN_EQ(BuildingPlaced); };
struct Smelted { ResourceId resource; RecipeId recipe; u32 amount; std::string building; KORVAN_EQ(Smelted); };
struct BlockDug { std::optional<ResourceId> resource; BlockKind block; i32 x, y, z; u32 amount; KORVAN_EQ(BlockDug); };
struct BlockPlaced { BlockKind block; i32 x, y, z; KORVAN_EQ(BlockPlaced); };
struct ObjectiveCompleted { std::string objective; std::string title; KORVAN_EQ(ObjectiveCompleted); };
struct Stage1Completed { KORVAN_EQ(Stage1Completed); };
struct AutoMined { ResourceId resource; bool depleted; u32 amount; u32 remaining; std::string building; std::string node; KORVAN_EQ(AutoMined); };
struct Assembled { ResourceId resource; AssemblyRecipeId recipe; u32 amount; std::string building; KORVAN_EQ(Assembled); };
struct AssemblerLoaded { Inventory items; std::string building; KORVAN_EQ(AssemblerLoaded); };
struct RecipeChanged { AssemblyRecipeId recipe; std::string building; KORVAN_EQ(RecipeChanged); };
struct ConveyorPlaced { Dir dir; i32 tx, tz; std::string conveyor; KORVAN_EQ(ConveyorPlaced); };
struct BeltDelivered { ResourceId resource; u32 amount; std::string conveyor; std::string building; KORVAN_EQ(BeltDelivered); };
struct ResearchStarted { TechId tech; KORVAN_EQ(ResearchStarted); };
struct ResearchPaused { TechId tech; KORVAN_EQ(ResearchPaused); };
struct ResearchProgress { TechId tech; u32 percent; KORVAN_EQ(ResearchProgress); };
struct ResearchCompleted { TechId tech; KORVAN_EQ(ResearchCompleted); };
struct LaunchStarted { std::string building; KORVAN_EQ(LaunchStarted); };
struct SatelliteLaunched { std::string building; KORVAN_EQ(SatelliteLaunched); };
struct M4Completed { KORVAN_EQ(M4Completed); };
struct VehicleBuilt { std::string vehicle; KORVAN_EQ(VehicleBuilt); };
struct VehicleBoarded { std::string vehicle; KORVAN_EQ(VehicleBoarded); };
struct VehicleLeft { std::string vehicle; KORVAN_EQ(VehicleLeft); };
struct VehicleLights { bool on; std::string vehicle; KORVAN_EQ(VehicleLights); };
struct VehicleMined { ResourceId resource; bool depleted; u32 amount; u32 remaining; std::string vehicle; std::string node; KORVAN_EQ(VehicleMined); };
struct CargoLoaded { Inventory items; std::string vehicle; KORVAN_EQ(CargoLoaded); };
struct CargoUnloaded { Inventory items; std::string vehicle; KORVAN_EQ(CargoUnloaded); };
// clang-format on
#undef KORVAN_EQ

}  // namespace ev

using EngineEvent =
    std::variant<ev::Gathered, ev::FuelLoaded, ev::OreLoaded, ev::Collected, ev::BuildingPlaced, ev::Smelted,
                 ev::BlockDug, ev::BlockPlaced, ev::ObjectiveCompleted, ev::Stage1Completed, ev::AutoMined,
                 ev::Assembled, ev::AssemblerLoaded, ev::RecipeChanged, ev::ConveyorPlaced, ev::BeltDelivered,
                 ev::ResearchStarted, ev::ResearchPaused, ev::ResearchProgress, ev::ResearchCompleted,
                 ev::LaunchStarted, ev::SatelliteLaunched, ev::M4Completed, ev::VehicleBuilt, ev::VehicleBoarded,
                 ev::VehicleLeft, ev::VehicleLights, ev::VehicleMined, ev::CargoLoaded, ev::CargoUnloaded>;

using Events = std::vector<EngineEvent>;
inline constexpr std::size_t kEventKindCount = std::variant_size_v<EngineEvent>;
static_assert(kEventKindCount == 30);

// The one-byte kind code of an event.
inline u8 event_code(const EngineEvent& e) { return static_cast<u8>(e.index()); }
// "Gathered", "FuelLoaded", ... by code; empty for an unknown code.
std::string_view event_kind_name(u8 code);

// Moves every event of `more` to the end of `into`, keeping their order.
inline void append_events(Events& into, Events&& more) {
  into.insert(into.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

// An operation's result: its events, or a one-byte refusal code with the state unchanged.
template <class Error>
struct Outcome {
  std::optional<Error> error;
  Events events;
  bool ok() const { return !error.has_value(); }
  static Outcome refused(Error e) { return Outcome{e, {}}; }
  static Outcome done(Events evs) { return Outcome{std::nullopt, std::move(evs)}; }
};

}  // namespace korvan
