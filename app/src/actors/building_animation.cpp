/*
 * Dresses the building models for the frame by reading the game state and writing transforms,
 * visibilities, materials and light levels. The order of the passes matters: the shared glows look
 * at the delivery pulses before this frame's decay, then the root pass decays them and lists them
 * by id, and the lights read that list. Roots, lights, slots and parts find their building through
 * one id lookup made for the frame. Poses, slot looks and light targets come from rule functions;
 * the code here applies their results.
 */
#include "actors/building_animation.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "actors/building_effects.h"
#include "actors/building_lights.h"
#include "actors/building_status.h"
#include "actors/item_displays.h"
#include "actors/machine_parts.h"
#include "actors/status_glow.h"
#include "world/visual_random.h"

namespace korvan::app {
namespace {

// A full pulse of 1 is gone after about 0.38 s.
constexpr float kPulseDecay = 2.6f;  // per second
// Starting from 1, a pulse stays above this for about 0.29 s.
constexpr float kFedPulse = 0.25f;   // a storage's glow shows a delivery while its pulse is above this

void show(ecs::Visibility& vis, bool shown) {
  const ecs::Visibility wanted = shown ? ecs::Visibility::Inherited : ecs::Visibility::Hidden;
  if (vis != wanted) vis = wanted;
}

// Compares the materials by address, so the handle is assigned only when the slot changes to
// another material.
void show_material(render::MeshMaterial3d& slot, const render::MaterialHandle& material) {
  if (slot.material.get() != material.get()) slot.material = material;
}

// Null when the item's code lies past the end of the table; apply_look then leaves the slot's old
// material in place.
const render::MaterialHandle* item_material_of(const Mats& mats, ResourceId item) {
  const auto i = static_cast<std::size_t>(item);
  return i < mats.items.size() ? &mats.items[i] : nullptr;
}

// A shown slot shows its item; a hidden one keeps or takes its item's material as the rule gives it.
void apply_look(const Mats& mats, const SlotLook& look, ecs::Visibility& vis, render::MeshMaterial3d& slot) {
  show(vis, look.shown);
  if (!look.item) return;
  if (const render::MaterialHandle* m = item_material_of(mats, *look.item)) show_material(slot, *m);
}

// Compares the id text, because the caller's string belongs to the game state and the listed
// pointers to the visuals. A building without a listed model counts as pulse 0. The scan is linear
// and runs once for each light that has a building.
float pulse_of(const PulseList& pulses, const std::string& id) {
  for (const auto& [other, pulse] : pulses)
    if (*other == id) return pulse;
  return 0.0f;
}

struct PartContext {
  const GameState& state;
  const LaunchFx& launch;
  VeinLookup veins;
  bool research;
  float t;
};

// Each kind writes only the components it animates, and what it writes replaces the model table's
// value instead of adding to it. The pose functions therefore have to return complete local
// values: a gear turn, for example, must include the tilt the table gave the gear.
void move_part(PartContext& c, const MachinePart& part, const BuildingState& b, ecs::Transform& tf,
               ecs::Visibility& vis) {
  const float t = c.t;
  switch (part.kind) {
    case MachinePartKind::MinerHead:
      // Without a turn the head keeps the angle it last had.
      if (const std::optional<glm::quat> turn = miner_head_turn(b, t)) tf.rotation = *turn;
      return;
    case MachinePartKind::PressRam: tf.translation = press_ram_place(b); return;
    case MachinePartKind::AssemblerGear: tf.rotation = assembler_gear_turn(b, t); return;
    case MachinePartKind::MinerBeam: {
      const BeamPose beam = miner_beam(c.state, b, c.veins.vein_of(b));
      show(vis, beam.shown);
      if (beam.transform) tf = *beam.transform;
      return;
    }
    case MachinePartKind::LabCore: tf.scale = glm::vec3(lab_core_scale(b, c.research, t)); return;
    case MachinePartKind::LabDish: tf.rotation = lab_dish_turn(b, c.research, t); return;
    case MachinePartKind::RocketRoot: {
      const RocketPose rocket = rocket_pose(b, c.launch);
      show(vis, rocket.shown);
      // The height counts from the building's root: it overwrites the pivot's 0.24 from the model
      // table.
      tf.translation = {0, rocket.height, 0};
      return;
    }
  }
}

}  // namespace

void animate_buildings(ecs::Commands commands, ecs::Res<ecs::Time> time, ecs::Res<Game> game, ecs::Res<Mats> mats,
                       ecs::Res<Meshes3d> meshes, ecs::Res<LaunchFx> launch, ecs::Local<PulseList> pulse_list,
                       ecs::Query<BuildingVisual, ecs::Transform, ecs::Without<BuildingLight>,
                                  ecs::Without<MachinePart>, ecs::Without<MainCamera>>
                           roots,
                       ecs::Query<const BuildingLight, render::PointLight, ecs::Without<BuildingVisual>> lights,
                       ecs::Query<const IngotSlot, ecs::Visibility, render::MeshMaterial3d, ecs::Without<MachineSlot>,
                                  ecs::Without<StorageSlot>, ecs::Without<Particle>>
                           ingot_slots,
                       ecs::Query<const MachinePart, ecs::Transform, ecs::Visibility, ecs::Without<BuildingVisual>,
                                  ecs::Without<MainCamera>, ecs::Without<Particle>>
                           parts,
                       ecs::Query<const MachineSlot, ecs::Visibility, render::MeshMaterial3d, ecs::Without<IngotSlot>,
                                  ecs::Without<StorageSlot>, ecs::Without<Particle>>
                           machine_slots,
                       ecs::Query<const StorageSlot, ecs::Visibility, render::MeshMaterial3d, ecs::Without<IngotSlot>,
                                  ecs::Without<MachineSlot>, ecs::Without<Particle>>
                           storage_slots) {
  const GameState& state = game->state;
  // After a stall of half a second the timers still advance by only 0.05 s, which limits how many
  // bursts one frame can catch up with. The wave time below uses the unclamped clock.
  const float dtc = std::min(std::max(time->delta, 0.0001f), 0.05f);
  const float t = static_cast<float>(time->elapsed);
  const std::uint32_t seed_t = u32s(t * 1000.0f);
  const bool research = state.research.current.has_value();

  // 1. The shared glows, from every building of each kind (and the storages' pulses of the last frame).
  bool storage_fed = false;
  roots.each([&](const BuildingVisual& v, const ecs::Transform&) {
    storage_fed |= v.kind == static_cast<u8>(BuildingType::storage) && v.pulse > kFedPulse;
  });
  write_status_glows(*mats, status_glows(state, storage_fed, t));

  // 2. Roots: pop-in, place and the building's effects.
  PulseList& pulses = *pulse_list;
  // The pointers listed last frame aim into components that may have moved or gone since, so the
  // list is emptied before anything reads it.
  pulses.clear();
  BuildingLookup lookup(state.buildings);
  roots.each([&](BuildingVisual& v, ecs::Transform& tf) {
    v.age += dtc;
    // A 0.05 s frame takes 0.13 off, so 1 becomes 0.87.
    v.pulse = std::max(0.0f, v.pulse - kPulseDecay * dtc);
    pulses.emplace_back(&v.id, v.pulse);
    tf.scale = glm::vec3(pop_in_scale(v.age));
    tf.translation = {v.x, v.base_y, v.z};
    tf.rotation = glm::angleAxis(v.yaw, glm::vec3(0, 1, 0));
    // A root whose building has gone keeps its place and pop-in but gives off nothing.
    if (const BuildingState* b = lookup.find(v.id))
      emit_building_effects(commands, *meshes, *mats, v, *b, research, dtc, building_burst_seed(*b, seed_t));
  });

  // 3. Status lights, rewritten only when their target has moved far enough.
  lights.each([&](const BuildingLight& light, render::PointLight& point) {
    const BuildingState* b = lookup.find(light.building);
    if (!b) return;
    follow_light_target(point.intensity, status_light_target(light.kind, *b, research, pulse_of(pulses, b->id), t));
  });

  // 4. Ingot trays.
  ingot_slots.each([&](const IngotSlot& slot, ecs::Visibility& vis, render::MeshMaterial3d& m) {
    const BuildingState* b = lookup.find(slot.building);
    if (!b) return;
    const SlotLook look = ingot_slot(*b, slot.index);
    show(vis, look.shown);
    // The item is read only for a shown slot, so ingot_slot must name one whenever it shows it.
    // Any item but the iron ingot gets the copper material.
    if (look.shown) show_material(m, *look.item == ResourceId::iron_ingot ? mats->ingot_iron : mats->ingot_copper);
  });

  // 5. Moving parts.
  PartContext context{state, *launch, VeinLookup(state), research, t};
  parts.each([&](const MachinePart& part, ecs::Transform& tf, ecs::Visibility& vis) {
    if (const BuildingState* b = lookup.find(part.building)) move_part(context, part, *b, tf, vis);
  });

  // 6 and 7. Machine trays and storage windows.
  machine_slots.each([&](const MachineSlot& slot, ecs::Visibility& vis, render::MeshMaterial3d& m) {
    if (const BuildingState* b = lookup.find(slot.building))
      apply_look(*mats, machine_slot(*b, slot.index, slot.output), vis, m);
  });
  storage_slots.each([&](const StorageSlot& slot, ecs::Visibility& vis, render::MeshMaterial3d& m) {
    if (const BuildingState* b = lookup.find(slot.building)) apply_look(*mats, storage_slot(*b, slot.index), vis, m);
  });
}

}  // namespace korvan::app
