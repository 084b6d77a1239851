/*
 * Computes the ocean's height and glow and the motes' positions afresh from the elapsed time, so
 * uneven frames add no drift. The Without filters keep the two queries that write Transform on
 * separate entities.
 */
#include "world/environment.h"

#include <cmath>

namespace korvan::app {

void animate_environment(ecs::Res<ecs::Time> time, ecs::Res<Mats> mats,
                         ecs::Query<ecs::Transform, ecs::With<WaterPlane>, ecs::Without<Mote>> water,
                         ecs::Query<ecs::Transform, const Mote, ecs::Without<WaterPlane>> motes) {
  const float t = static_cast<float>(time->elapsed);
  // With two oceans neither would know which one is the sea: both stay put.
  if (auto ocean = water.single()) std::get<0>(*ocean).translation.y = 0.035f * std::sin(0.55f * t);
  if (mats->water)
    mats->water->set_emissive({0.004f + 0.002f * std::sin(0.8f * t), 0.028f + 0.006f * std::sin(0.6f * t),
                               0.045f + 0.008f * std::cos(0.7f * t)});
  motes.each([&](ecs::Transform& at, const Mote& m) {
    // The angle grows from its starting value: at 0.05 rad/s a mote has turned 3 rad after 60 s.
    const float a = m.angle + m.speed * t;
    at.translation = {m.radius * std::cos(a), m.base_y + m.amplitude * std::sin(m.phase + 0.7f * t),
                      m.radius * std::sin(a)};
  });
}

}  // namespace korvan::app
