/*
 * Wipes effect state when the world's generation number differs from the last one handled, and has
 * the system despawn particles and shock rings only if that wipe took place.
 */
#include "gameplay/world_reset.h"

namespace korvan::app {

bool reset_on_new_generation(u32& seen, u32 generation, VehicleAnim& anim, LaunchFx& launch, M4Overlay& m4,
                             ResearchUi& research) {
  // Tests for a difference, not for a larger number, so a generation that goes back also clears
  // the state; a repeated one does nothing.
  if (generation == seen) return false;
  seen = generation;
  anim = VehicleAnim{};
  launch = LaunchFx{};
  m4 = M4Overlay{};
  research.open = false;  // the highlighted row stays
  return true;
}

void reset_world_visuals(ecs::Commands commands, ecs::Res<WorldReset> reset, ecs::Local<u32> seen,
                         ecs::ResMut<VehicleAnim> anim, ecs::ResMut<LaunchFx> launch, ecs::ResMut<M4Overlay> m4,
                         ecs::ResMut<ResearchUi> research, ecs::Query<ecs::Entity, ecs::With<Particle>> particles,
                         ecs::Query<ecs::Entity, ecs::With<ShockRing>> rings) {
  if (!reset_on_new_generation(*seen, reset->generation, *anim, *launch, *m4, *research)) return;
  // An entity carrying both is despawned twice; the second is skipped quietly.
  particles.each([&](ecs::Entity e) { commands.entity(e).despawn(); });
  rings.each([&](ecs::Entity e) { commands.entity(e).despawn(); });
}

}  // namespace korvan::app
