/*
 * Works out the pop-in scale and turns a working building's state into particle bursts. Each frame
 * the kind picks its conditions, offsets and intervals, and an Emitter adds the step to one of the
 * visual's two timers and spawns its bursts once per elapsed interval. While the conditions fail
 * the timers stand still, so an effect resumes with the credit it had.
 */
#include "actors/building_effects.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "actors/building_status.h"
#include "actors/particles.h"
#include "world/visual_random.h"

namespace korvan::app {
namespace {

using Shape = ParticleShape;

// count, horizontal speed, rise, gravity, life, size, drag, grow, shape
constexpr BurstSpec kGeneratorSmoke{1,    0.05f, 0.28f, 0.75f, 1.25f, -0.25f,       1.2f,
                                    1.9f, 0.2f,  0.36f, 0.9f,  1.1f,  Shape::Sphere};
// Horizontal speed, rise, life and size take two numbers each, the ends of a range: here 0.2 to
// 0.9, 1.2 to 2.6, 0.3 to 0.75 and 0.03 to 0.062.
constexpr BurstSpec kGeneratorSparks{2, 0.2f, 0.9f, 1.2f, 2.6f, 4.6f, 0.3f, 0.75f, 0.03f, 0.062f, 0.5f, 0, Shape::Cube};
constexpr BurstSpec kSmelterSmoke{1,    0.04f, 0.2f,  0.6f, 1.0f, -0.22f,       0.9f,
                                  1.5f, 0.16f, 0.28f, 0.9f, 1.0f, Shape::Sphere};
constexpr BurstSpec kSmelterSparks{2,     0.25f,  1.25f, 0.9f, 2.6f, 4.2f,       0.32f,
                                   0.85f, 0.028f, 0.06f, 0.8f, 0,    Shape::Cube};
constexpr BurstSpec kSmelterGlow{1, 0.15f, 0.6f, 0.8f, 1.8f, 3.0f, 0.35f, 0.7f, 0.035f, 0.06f, 0.7f, 0, Shape::Cube};
constexpr BurstSpec kAssemblerSparks{2, 0.3f, 1.5f, 0.9f, 2.6f, 4.0f, 0.3f, 0.7f, 0.03f, 0.06f, 0.8f, 0, Shape::Cube};
constexpr BurstSpec kMinerDust{2, 0.2f, 0.9f, 0.3f, 0.9f, 1.6f, 0.4f, 0.8f, 0.1f, 0.2f, 2.0f, 0.8f, Shape::Sphere};
constexpr BurstSpec kLabMotes{1, 0.1f, 0.5f, 0.5f, 1.3f, -0.15f, 0.6f, 1.15f, 0.06f, 0.11f, 0.9f, 0.25f, Shape::Sphere};
constexpr BurstSpec kLaunchExhaust{2,    0.25f, 0.9f,  0.2f, 0.9f, 0.3f,         0.8f,
                                   1.5f, 0.16f, 0.32f, 1.4f, 1.3f, Shape::Sphere};
constexpr BurstSpec kLaunchFlame{1, 0.1f, 0.5f, 0.1f, 0.5f, 0.2f, 0.25f, 0.55f, 0.05f, 0.1f, 1.0f, 0.3f, Shape::Sphere};

// Names its material by member, so a call can list it before a Mats is applied. The spec is held
// by reference and must outlive the call, as the constants above do.
struct Burst {
  render::MaterialHandle Mats::*material;
  const BurstSpec& spec;
};

struct Emitter {
  ecs::Commands& commands;
  const Meshes3d& meshes;
  const Mats& mats;
  const BuildingVisual& visual;
  std::uint32_t seed;

  // Adds `step` to the timer and spawns the bursts, at `offset` in the model's frame, once for every
  // whole interval it then holds; the remainder waits for the next frame.
  void run(float& timer, float step, float interval, glm::vec3 offset, std::initializer_list<Burst> bursts) {
    // A smoke timer at its starting 0.6, with a step of 0.016 and an interval of 0.11, fires five
    // times and keeps 0.066.
    timer += step;
    if (!(timer > interval)) return;
    // The offset turns with the model but takes no account of its pop-in scale.
    const glm::vec3 at =
        glm::vec3(visual.x, visual.base_y, visual.z) + glm::angleAxis(visual.yaw, glm::vec3(0, 1, 0)) * offset;
    // The interval has to be above zero, or this loop would not end.
    while (timer > interval) {
      timer -= interval;
      for (const Burst& b : bursts) spawn_burst(commands, meshes, mats.*b.material, at, b.spec, seed);
    }
  }
};

}  // namespace

float pop_in_scale(float age) {
  const float s = clamp01(age / 0.45f);
  const float rest = 1.0f - s;
  // Halfway, at 0.225 s, this gives 1 − 0.02 + 0.06 = 1.04.
  return 1.0f - 0.16f * rest * rest * rest + 0.06f * std::sin(std::numbers::pi_v<float> * s);
}

std::uint32_t building_burst_seed(const BuildingState& b, std::uint32_t seed_t) {
  // The two factors differ so that places with x and z swapped, such as (2, 5) and (5, 2), do not
  // combine to the same seed.
  return u32s(b.x * 977.0f) ^ u32s(b.z * 1319.0f) ^ seed_t ^ 0x9E3779B9u;
}

void emit_building_effects(ecs::Commands& commands, const Meshes3d& meshes, const Mats& mats, BuildingVisual& v,
                           const BuildingState& b, bool research_current, float step, std::uint32_t seed) {
  Emitter fx{commands, meshes, mats, v, seed};
  // The clamp also keeps the intervals built from this value above zero, which the loop in run
  // needs.
  const float pf = clamp01(b.power_fraction);
  switch (b.kind) {
    case BuildingType::generator:
      if (!(generator_active(b) && v.age > 0.35f)) return;
      // The x and z repeat the chimney's place in the generator's model table, so the two have to
      // be changed together; the smelter's smoke follows its own chimney in the same way.
      fx.run(v.smoke_timer, step, 0.11f, {0.5f, 2.95f, -0.32f}, {{&Mats::smoke, kGeneratorSmoke}});
      fx.run(v.spark_timer, step, 0.16f, {0.5f, 2.86f, -0.32f}, {{&Mats::lamp_orange, kGeneratorSparks}});
      return;
    case BuildingType::smelter:
      if (!(smelter_working(b) && v.age > 0.35f)) return;
      fx.run(v.smoke_timer, step, 0.14f, {-0.48f, 2.96f, -0.3f}, {{&Mats::smoke, kSmelterSmoke}});
      fx.run(v.spark_timer, step, (0.55f + 0.45f * pf) * 0.078f, {0, 0.72f, 0.86f},
             {{&Mats::lamp_orange, kSmelterSparks}, {&Mats::spark_ingot, kSmelterGlow}});
      return;
    case BuildingType::assembler:
      if (!(assembler_working(b) && v.age > 0.35f)) return;
      fx.run(v.spark_timer, step, (0.5f + 0.5f * pf) * 0.085f, {0, 0.98f, 0.42f},
             {{&Mats::lamp_orange, kAssemblerSparks}});
      return;
    case BuildingType::auto_miner:
      if (!(miner_drilling(b) && v.age > 0.35f)) return;
      fx.run(v.smoke_timer, step, 0.28f, {0, 0.72f, 0.24f}, {{&Mats::dust, kMinerDust}});
      return;
    case BuildingType::storage: return;
    case BuildingType::lab:
      if (!(lab_researching(b, research_current) && v.age > 0.35f)) return;
      fx.run(v.spark_timer, step, 0.32f, {0, 1.02f, 0}, {{&Mats::lamp_teal, kLabMotes}});
      return;
    case BuildingType::cosmodrome:
      if (!(launch_preparing(b) && v.age > 0.25f)) return;
      // The interval shrinks from 0.22 s at the start to 0.121 s at full progress, so the exhaust
      // thickens as the launch nears.
      fx.run(v.smoke_timer, step, (1.0f - 0.45f * clamp01(b.progress)) * 0.22f, {0, 0.42f, 0},
             {{&Mats::smoke, kLaunchExhaust}, {&Mats::lamp_orange, kLaunchFlame}});
      return;
  }
}

}  // namespace korvan::app
