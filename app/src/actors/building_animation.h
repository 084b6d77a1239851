// The building models brought to life, once per frame: the shared status glows, each model's pop-in, its
// smoke, sparks, dust and motes, its status light, its moving parts and its item displays, all read from
// the game state. Every part is paired with its building by the id its marker carries; a part whose
// building is gone is left as it is.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "actors/actor_components.h"
#include "actors/building_markers.h"
#include "actors/particles.h"
#include "ecs/ecs.h"
#include "render/ecs_components.h"
#include "shared/resources.h"
#include "world/assets.h"
#include "world/main_camera.h"

namespace korvan::app {

// Each model's delivery pulse after this frame's decay, by building id: the lights read them.
using PulseList = std::vector<std::pair<const std::string*, float>>;

// Update, Visuals set. Each query excludes the others' markers, so the six can be held mutably together.
void animate_buildings(ecs::Commands commands, ecs::Res<ecs::Time> time, ecs::Res<Game> game, ecs::Res<Mats> mats,
                       ecs::Res<Meshes3d> meshes, ecs::Res<LaunchFx> launch, ecs::Local<PulseList> pulses,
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
                           storage_slots);

}  // namespace korvan::app
