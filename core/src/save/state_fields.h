// The fields of every saved record in the order they are written, each with what the
// reader does when the key is missing. One list serves the text writer, the tree builder
// and the reader, so the three cannot drift apart.
#pragma once

#include <string_view>

#include "engine/model/names.h"
#include "engine/model/state.h"

namespace korvan::fields {

enum class Missing : unsigned char {
  // A record without the key is refused, in either form.
  required,
  defaulted,    // the record's default value, in both the object and the array form
  object_only,  // defaulted in the object form only; an array must carry it
};

// The empty name marks a type as no record. A new record needs a specialization here as well as a
// visit overload; the reader puts the name into its refusals, as in "expected struct BeltItem".
template <class R>
inline constexpr std::string_view kRecordName = "";
template <>
inline constexpr std::string_view kRecordName<GameState> = "GameState";
template <>
inline constexpr std::string_view kRecordName<PlayerState> = "PlayerState";
template <>
inline constexpr std::string_view kRecordName<CameraState> = "CameraState";
template <>
inline constexpr std::string_view kRecordName<Inventory> = "Inventory";
template <>
inline constexpr std::string_view kRecordName<ResourceNodeState> = "ResourceNodeState";
template <>
inline constexpr std::string_view kRecordName<BuildingState> = "BuildingState";
template <>
inline constexpr std::string_view kRecordName<GameStats> = "GameStats";
template <>
inline constexpr std::string_view kRecordName<BuildingPlacedCounts> = "BuildingPlacedCounts";
template <>
inline constexpr std::string_view kRecordName<ConveyorState> = "ConveyorState";
template <>
inline constexpr std::string_view kRecordName<BeltItem> = "BeltItem";
template <>
inline constexpr std::string_view kRecordName<VoxelEdit> = "VoxelEdit";
template <>
inline constexpr std::string_view kRecordName<ResearchState> = "ResearchState";
template <>
inline constexpr std::string_view kRecordName<VehicleState> = "VehicleState";

template <class R>
inline constexpr bool kIsRecord = !kRecordName<R>.empty();

constexpr Missing kReq = Missing::required;
constexpr Missing kDef = Missing::defaulted;

// S is the record, const or not; v(key, field, missing) is called once per key in order.
template <class S, class V>
void visit(S& s, V& v) requires std::is_same_v<std::remove_const_t<S>, GameState> {
  // The order is part of the format: the array form is read by position, so swapping two lines
  // would put old values into the wrong fields. A default helps an array only where no required
  // key follows.
  v("version", s.version, kReq);
  v("seed", s.seed, kReq);
  v("time", s.time, kReq);
  v("player", s.player, kReq);
  v("camera", s.camera, kReq);
  v("inventory", s.inventory, kReq);
  v("nodes", s.nodes, kReq);
  v("buildings", s.buildings, kReq);
  v("next_building_id", s.next_building_id, kReq);
  v("stats", s.stats, kReq);
  v("completed_objectives", s.completed_objectives, kReq);
  v("interact_cooldown", s.interact_cooldown, kReq);
  // The twelve keys before this one are required, so an array of 12 elements is accepted and the
  // five from here on keep their defaults.
  v("voxel_edits", s.voxel_edits, kDef);
  v("conveyors", s.conveyors, kDef);
  v("next_conveyor_id", s.next_conveyor_id, kDef);
  // The default kept here is default_research_state(), which the reader stores before it looks at
  // the keys.
  v("research", s.research, kDef);
  v("vehicle", s.vehicle, kDef);
}

// The requires clause picks the overload by record, const or not, so one body serves writing and
// reading. With all keys required, an array must have exactly six elements.
template <class S, class V>
void visit(S& s, V& v) requires std::is_same_v<std::remove_const_t<S>, PlayerState> {
  v("x", s.x, kReq);
  v("y", s.y, kReq);
  v("z", s.z, kReq);
  v("facing", s.facing, kReq);
  v("vy", s.vy, kReq);
  v("grounded", s.grounded, kReq);
}

template <class S, class V>
void visit(S& s, V& v) requires std::is_same_v<std::remove_const_t<S>, CameraState> {
  v("yaw", s.yaw, kReq);
  v("pitch", s.pitch, kReq);
  v("distance", s.distance, kReq);
}

template <class S, class V>
void visit(S& s, V& v) requires std::is_same_v<std::remove_const_t<S>, Inventory> {
  // The keys come from the resource list, so a resource added there becomes a key by itself, and
  // an object without it keeps the default count. Its place in kAllResources is its place in an
  // array.
  for (ResourceId r : kAllResources) v(snake_name(r), s.counts[idx(r)], kDef);
}

template <class S, class V>
void visit(S& s, V& v) requires std::is_same_v<std::remove_const_t<S>, ResourceNodeState> {
  v("id", s.id, kReq);
  v("kind", s.kind, kReq);
  v("x", s.x, kReq);
  v("z", s.z, kReq);
  v("remaining", s.remaining, kReq);
  v("max", s.max, kReq);
  v("radius", s.radius, kReq);
  v("variant", s.variant, kReq);
  v("phase", s.phase, kReq);
}

template <class S, class V>
void visit(S& s, V& v) requires std::is_same_v<std::remove_const_t<S>, BuildingState> {
  v("id", s.id, kReq);
  v("kind", s.kind, kReq);
  v("x", s.x, kReq);
  v("z", s.z, kReq);
  v("yaw", s.yaw, kReq);
  v("created_at", s.created_at, kReq);
  v("fuel", s.fuel, kReq);
  v("burn_kj", s.burn_kj, kReq);
  v("battery_kj", s.battery_kj, kReq);
  v("input", s.input, kReq);
  v("output", s.output, kReq);
  v("progress", s.progress, kReq);
  // Element 13 of 19. An object may leave it out, as it may the next two, but an array must reach
  // battery_kw, the last required key, and so needs all 19 elements.
  v("active_recipe", s.active_recipe, Missing::object_only);
  v("assembly_recipe", s.assembly_recipe, kDef);
  v("launch_started", s.launch_started, kDef);
  v("connected", s.connected, kReq);
  v("power_fraction", s.power_fraction, kReq);
  v("output_kw", s.output_kw, kReq);
  v("battery_kw", s.battery_kw, kReq);
}

template <class S, class V>
void visit(S& s, V& v) requires std::is_same_v<std::remove_const_t<S>, GameStats> {
  v("gathered", s.gathered, kReq);
  v("produced", s.produced, kReq);
  v("coal_loaded", s.coal_loaded, kReq);
  v("buildings_placed", s.buildings_placed, kReq);
  // An array may stop before this key: four elements are accepted, three are refused because
  // buildings_placed is required.
  v("conveyors_placed", s.conveyors_placed, kDef);
  v("satellites_launched", s.satellites_launched, kDef);
}

template <class S, class V>
void visit(S& s, V& v) requires std::is_same_v<std::remove_const_t<S>, BuildingPlacedCounts> {
  v("generator", s.generator, kReq);
  v("smelter", s.smelter, kReq);
  // The two counts above are enough for an array, so [1, 2] reads as generator 1, smelter 2 and
  // defaults for the other five.
  v("assembler", s.assembler, kDef);
  v("auto_miner", s.auto_miner, kDef);
  v("storage", s.storage, kDef);
  v("lab", s.lab, kDef);
  v("cosmodrome", s.cosmodrome, kDef);
}

template <class S, class V>
void visit(S& s, V& v) requires std::is_same_v<std::remove_const_t<S>, ConveyorState> {
  v("id", s.id, kReq);
  v("tx", s.tx, kReq);
  v("tz", s.tz, kReq);
  v("dir", s.dir, kReq);
  // Each element is a BeltItem record in its own right and may be an object or an array, whatever
  // form the conveyor has.
  v("items", s.items, kReq);
  v("created_at", s.created_at, kReq);
}

template <class S, class V>
void visit(S& s, V& v) requires std::is_same_v<std::remove_const_t<S>, BeltItem> {
  v("resource", s.resource, kReq);
  v("progress", s.progress, kReq);
}

template <class S, class V>
void visit(S& s, V& v) requires std::is_same_v<std::remove_const_t<S>, VoxelEdit> {
  v("x", s.x, kReq);
  v("y", s.y, kReq);
  v("z", s.z, kReq);
  v("block", s.block, kReq);
}

template <class S, class V>
void visit(S& s, V& v) requires std::is_same_v<std::remove_const_t<S>, ResearchState> {
  // With each key defaulted, {} and [] are both accepted. The section then holds the defaults of
  // ResearchState, since a record that is present is reset before it is read.
  v("completed", s.completed, kDef);
  v("current", s.current, kDef);
  v("progress", s.progress, kDef);
}

template <class S, class V>
void visit(S& s, V& v) requires std::is_same_v<std::remove_const_t<S>, VehicleState> {
  // The state may lack the vehicle as a whole, but a vehicle record must carry all nine keys.
  v("id", s.id, kReq);
  v("x", s.x, kReq);
  v("z", s.z, kReq);
  v("yaw", s.yaw, kReq);
  v("speed", s.speed, kReq);
  v("battery_kj", s.battery_kj, kReq);
  v("cargo", s.cargo, kReq);
  v("occupied", s.occupied, kReq);
  v("lights_on", s.lights_on, kReq);
}

// Enums stored by name. The reader's enum overload takes only these, so a saved field of another
// enum type would not compile there until it is listed; it also needs snake_name, parse_name and
// kEnumCount.
template <class E>
inline constexpr bool kIsNamedEnum =
    std::is_same_v<E, ResourceId> || std::is_same_v<E, OreKind> || std::is_same_v<E, BuildingType> ||
    std::is_same_v<E, RecipeId> || std::is_same_v<E, AssemblyRecipeId> || std::is_same_v<E, TechId> ||
    std::is_same_v<E, BlockKind> || std::is_same_v<E, Dir>;

}  // namespace korvan::fields
