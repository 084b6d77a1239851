/*
 * Makes the rover's model follow the simulated one: places the root on the terrain, tilts it to
 * the slope, turns the wheels, throws dust and shows lights, cargo and driver. animate_vehicle
 * samples the ground, lets advance_vehicle_anim ease the tilt and wheel angle kept in VehicleAnim,
 * then writes the transforms and calls throw_rover_dust, which keeps its timer in the same
 * resource. animate_vehicle_agents uses none of that memory and derives lamps, boxes and the
 * player's visibility from the game state.
 */
#include "actors/rover_animation.h"

#include <algorithm>
#include <cmath>

#include "actors/particles.h"
#include "actors/rover_model.h"
#include "actors/turns.h"
#include "engine/model/inventory.h"
#include "voxel/voxel.h"
#include "world/visual_random.h"

namespace korvan::app {
namespace {

constexpr float kMaxStep = 0.05f;
constexpr float kHalfLength = 0.95f;  // to the front and rear ground samples, m
constexpr float kHalfTrack = 0.7f;    // to the side samples, m
constexpr float kMaxPitch = 0.32f, kMaxRoll = 0.28f;
constexpr float kPoseRate = 10.0f;  // 1/s
constexpr float kWheelRadius = 0.3f;
constexpr std::uint32_t kDustSalt = 0x5d057001u;
constexpr float kQuarterTurn = 1.5707964f;

bool headlights_lit(const GameState& state) {
  return state.vehicle && state.vehicle->lights_on && state.vehicle->battery_kj > 0.0f;
}

ecs::Visibility shown_if(bool on) { return on ? ecs::Visibility::Visible : ecs::Visibility::Hidden; }

void set_if_changed(ecs::Visibility& v, ecs::Visibility want) {
  if (v != want) v = want;
}

// One puff, from eight draws of the running sequence; `trailing` puts it at the trailing wheel row rather
// than the middle one.
void throw_puff(ecs::Commands& commands, const Meshes3d& meshes, const Mats& mats, const VehicleState& rover,
                float ground, bool trailing, std::uint32_t& seed) {
  // Separate statements fix which draw feeds which property. The seed runs on into the next call,
  // so the two puffs of a pair take different draws.
  const float side = next_random(seed) < 0.5f ? -0.62f : 0.62f;
  const float size = 0.1f + 0.12f * next_random(seed);
  const float life = 0.5f + 0.45f * next_random(seed);
  const float back = 0.4f + 1.2f * next_random(seed);
  const float lateral = 1.2f * next_random(seed) - 0.6f;
  const float rise = 0.4f + 0.8000001f * next_random(seed);
  const float spin_x = 2.0f * next_random(seed) - 1.0f;
  const float spin_y = 2.0f * next_random(seed) - 1.0f;

  const bool forward = rover.speed > 0.0f;
  const float along = trailing ? (forward ? -0.7f : 0.7f) : 0.0f;
  const float against = forward ? -1.0f : 1.0f;  // the dust flies against the direction of travel
  const float s = std::sin(rover.yaw), c = std::cos(rover.yaw);
  // Forward is (s, 0, c) and the side axis is (c, 0, −s): at yaw 0 the puff is offset by side in x
  // and by along in z.
  const glm::vec3 at{rover.x + side * c + along * s, ground + 0.1f, rover.z - side * s + along * c};

  Particle p;
  p.velocity = against * back * glm::vec3(s, 0, c) + lateral * glm::vec3(c, 0, -s) + glm::vec3(0, rise, 0);
  p.life = p.max_life = life;
  p.gravity = -0.35f;  // drifts upwards
  p.drag = 1.6f;
  p.size = size;
  p.spin = {spin_x, spin_y, 0};
  p.grow = 2.2f;
  commands.spawn(ecs::Name{"RoverDust"}, render::Mesh3d{meshes.sphere}, render::MeshMaterial3d{mats.dust},
                 ecs::Transform{at, glm::quat(1, 0, 0, 0), glm::vec3(size)}, ecs::Visibility::Inherited, p);
}

}  // namespace

RoverGround rover_ground(const GameState& state, const VehicleState& rover) {
  // The sample points follow the heading but ignore the present tilt, so the tilt can't feed back
  // into its own target.
  const float s = std::sin(rover.yaw), c = std::cos(rover.yaw);
  const float x = rover.x, z = rover.z;
  return {ground_height(state, x, z), ground_height(state, x + kHalfLength * s, z + kHalfLength * c),
          ground_height(state, x - kHalfLength * s, z - kHalfLength * c),
          ground_height(state, x - kHalfTrack * c, z + kHalfTrack * s),
          ground_height(state, x + kHalfTrack * c, z - kHalfTrack * s)};
}

// A front 0.19 m above the rear gives −0.19 / 1.9 = −0.1, a pitch of about −0.1 rad, which raises
// the nose.
BodyAngles ground_angles(const RoverGround& g) {
  // A positive pitch dips the front and a positive roll lifts the +x side (see rover_rotation): the
  // differences are taken so that the body follows the ground rather than leaning against it.
  return {std::atan((g.rear - g.front) / (2.0f * kHalfLength)),
          std::atan((g.plus_x - g.minus_x) / (2.0f * kHalfTrack))};
}

void advance_vehicle_anim(VehicleAnim& anim, const VehicleState& rover, const RoverGround& ground, float dt) {
  const BodyAngles target = ground_angles(ground);
  // A new rover takes the slope under it at once instead of easing over from an earlier one's
  // tilt; animate_vehicle clears the flag while there is no rover.
  if (!anim.initialised) {
    anim.initialised = true;
    anim.pitch = target.pitch;
    anim.roll = target.roll;
  }
  const float k = 1.0f - std::exp(-kPoseRate * std::max(dt, 0.0001f));
  anim.pitch += (std::clamp(target.pitch, -kMaxPitch, kMaxPitch) - anim.pitch) * k;
  anim.roll += (std::clamp(target.roll, -kMaxRoll, kMaxRoll) - anim.roll) * k;
  // Rolling without slip: 3 m/s for 0.05 s is 0.15 m, which over a radius of 0.3 m is 0.5 rad. A
  // negative speed turns the wheels back.
  anim.wheel_angle += rover.speed * dt / kWheelRadius;
}

// Read right to left: roll, then pitch, then yaw, so the tilts follow the rover's heading and not
// the world's axes.
glm::quat rover_rotation(float yaw, float pitch, float roll) { return turn_y(yaw) * turn_x(pitch) * turn_z(roll); }

void throw_rover_dust(ecs::Commands& commands, const Meshes3d& meshes, const Mats& mats, VehicleAnim& anim,
                      const VehicleState& rover, float ground, float dt, float elapsed) {
  const float speed = std::fabs(rover.speed);
  // At 2 m/s or less the rover loses its saved credit, so a fresh start has to earn a whole pair
  // of puffs. Written as a negation, the test also stops a NaN speed.
  if (!(speed > 2.0f)) {
    anim.dust_timer = 0;
    return;
  }
  // Credit counts pairs of puffs: at 6 m/s it grows by 5 a second, at 12 m/s by 8.
  anim.dust_timer += (speed * 6.0f / 12.0f + 2.0f) * dt;
  if (anim.dust_timer < 1.0f) return;
  anim.dust_timer -= 1.0f;  // one pair a frame at most, however much credit there is
  std::uint32_t seed = u32s(elapsed * 1000.0f) ^ u32s(rover.x * 53.0f) ^ kDustSalt;
  throw_puff(commands, meshes, mats, rover, ground, true, seed);
  throw_puff(commands, meshes, mats, rover, ground, false, seed);
}

void animate_vehicle(ecs::Res<ecs::Time> time, ecs::Res<Game> game, ecs::Res<Mats> mats, ecs::Res<Meshes3d> meshes,
                     ecs::ResMut<VehicleAnim> anim, ecs::Commands commands,
                     ecs::Query<ecs::Transform, ecs::With<VehicleRoot>, ecs::Without<VehicleWheel>> roots,
                     ecs::Query<const VehicleWheel, ecs::Transform, ecs::Without<VehicleRoot>> wheels) {
  const GameState& state = game->state;
  if (!state.vehicle) {
    anim->initialised = false;
    return;
  }
  const VehicleState& rover = *state.vehicle;
  const float dt = std::clamp(time->delta, 0.0f, kMaxStep);
  const float t = static_cast<float>(time->elapsed);
  const RoverGround ground = rover_ground(state, rover);
  advance_vehicle_anim(*anim, rover, ground, dt);

  // The bob fades with speed, from 1.5 cm at 12 m/s or more to nothing at rest.
  const float bob = 0.015f * std::sin(9.0f * t) * std::min(std::fabs(rover.speed) / 12.0f, 1.0f);
  const glm::quat body = rover_rotation(rover.yaw, anim->pitch, anim->roll);
  roots.each([&](ecs::Transform& tr) {
    tr.translation = {rover.x, ground.centre + bob, rover.z};
    tr.rotation = body;
  });
  // The turn about z comes first and lays the wheel's y axis along the axle, x; the roll then
  // turns it about that axle. In the other order the wheel would spin about the vertical.
  const glm::quat spin = turn_x(anim->wheel_angle) * turn_z(kQuarterTurn);
  wheels.each([&](const VehicleWheel&, ecs::Transform& tr) { tr.rotation = spin; });

  throw_rover_dust(commands, *meshes, *mats, *anim, rover, ground.centre, dt, t);
}

void animate_vehicle_agents(
    ecs::Res<Game> game, ecs::Res<Mats> mats,
    ecs::Query<render::SpotLight, ecs::Visibility, ecs::With<VehicleHeadlight>> headlights,
    ecs::Query<render::MeshMaterial3d, ecs::With<VehicleLens>> lenses,
    ecs::Query<const VehicleCargoBox, ecs::Visibility, ecs::Without<VehicleHeadlight>> boxes,
    ecs::Query<ecs::Visibility, ecs::With<PlayerRoot>, ecs::Without<VehicleHeadlight>, ecs::Without<VehicleCargoBox>>
        players) {
  // This runs without a rover too: the lamps go dark, the boxes hide and the player shows.
  const GameState& state = game->state;
  const bool lit = headlights_lit(state);
  headlights.each([&](render::SpotLight& light, ecs::Visibility& vis) {
    light.intensity = lit ? kHeadlightLumens : 0.0f;
    set_if_changed(vis, shown_if(lit));
  });
  const render::MaterialHandle& lens = lit ? mats->suit_glow : mats->suit_dark;
  lenses.each([&](render::MeshMaterial3d& m) {
    if (m.material != lens) m.material = lens;
  });

  const u32 cargo = state.vehicle ? inventory_total(state.vehicle->cargo) : 0;
  boxes.each([&](const VehicleCargoBox& box, ecs::Visibility& vis) {
    // A cargo of 1 to 30 shows box 0 alone; 31 or more shows box 1 as well.
    set_if_changed(vis, shown_if((box.index == 0 && cargo >= 1) || (box.index == 1 && cargo >= 31)));
  });
  const bool seated = state.vehicle && state.vehicle->occupied;
  players.each([&](ecs::Visibility& vis) { set_if_changed(vis, shown_if(!seated)); });
}

}  // namespace korvan::app
