/*
 * Builds, boards, drives and charges the single rover. Actions such as build_vehicle and
 * toggle_vehicle check their conditions first and return a refusal without changing the state.
 * drive_vehicle moves an occupied rover each frame, in the order speed, heading, position,
 * battery, player and camera, because each step uses the result of earlier ones. The shared
 * clearance tests decide where the rover may be assembled, where it may drive and where the player
 * may step out. While seated, the player's position is kept equal to the rover's.
 */
#include "automation/rover.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "automation/power.h"
#include "content/content.h"
#include "engine/model/geometry.h"
#include "voxel/voxel.h"

namespace korvan {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kTwoPi = 6.28318530717958647692f;

// Minimum distances from a building's centre, in BuildingType order.
using Clearances = std::array<float, kBuildingTypeCount>;
// Entries are matched by position, and a missing one would become 0, which blocks nothing.
// Assembly distances are 0.15 above the driving ones, so a new rover does not start inside a
// building's driving limit; exit distances are 0.18 below them.
constexpr Clearances kDriveClear = {2.05f, 2.15f, 1.8f, 1.5f, 1.5f, 1.7f, 2.1f};
constexpr Clearances kAssemblyClear = {2.2f, 2.3f, 1.95f, 1.65f, 1.65f, 1.85f, 2.25f};
constexpr Clearances kExitClear = {1.87f, 1.97f, 1.62f, 1.32f, 1.32f, 1.52f, 1.92f};
// Added to 0.88 x a deposit's radius.
constexpr double kNodeClearRover = static_cast<double>(0.6f);
constexpr double kNodeClearBody = 0.42;
constexpr double kNodeRadiusFactor = 0.88;

constexpr double kMinGround = 0.3;
constexpr double kMaxSlope = static_cast<double>(0.6f) + 1e-9;
constexpr double kSlopeProbe = static_cast<double>(0.9f);
constexpr double kSpotRadius = 39.5 - static_cast<double>(1.3f) + 1e-9;
constexpr float kSpotProbe = 0.6f;
constexpr double kSpotPlayerGap = 1.17;
constexpr double kExitRadius = 39.45 + 1e-9;
// Measured from the tile centre, so the blocked square reaches 0.3 past each edge of a one-unit
// tile.
constexpr double kConveyorHalf = 0.8;

// Driving.
constexpr double kTopForward = 12.0, kTopReverse = 4.5, kTopFlat = 2.5;
constexpr double kAccelForward = 6.0, kAccelReverse = 4.0;
constexpr double kCounterBrake = 12.0, kBrakeKey = 18.0, kCoast = 4.5;
constexpr double kSteerRate = 1.5, kFullSteerSpeed = 3.5, kStandStill = 0.05;
constexpr double kDrainIdle = static_cast<double>(0.15f);
constexpr double kDrainMoving = static_cast<double>(1.8f);
constexpr double kDrainLights = static_cast<double>(0.1f);
constexpr double kCameraFollow = 6.0;

// Ground under a point given in double precision; 0 outside the grid or over an empty column.
double ground_at(const GameState& s, double x, double z) {
  return static_cast<double>(ground_height(s, static_cast<float>(x), static_cast<float>(z)));
}

// Clear of every building by its kind's clearance and of every deposit that still holds ore.
bool clear_of_objects(const GameState& s, double x, double z, const Clearances& buildings, double node_extra) {
  for (const ResourceNodeState& n : s.nodes) {
    if (n.remaining == 0) continue;
    // A deposit of radius 1 keeps the rover's centre 1.48 away and a person's 1.30.
    if (horizontal_distance(x, z, n.x, n.z) < kNodeRadiusFactor * static_cast<double>(n.radius) + node_extra)
      return false;
  }
  for (const BuildingState& b : s.buildings)
    if (horizontal_distance(x, z, b.x, b.z) < static_cast<double>(buildings[idx(b.kind)])) return false;
  return true;
}

bool on_conveyor(const GameState& s, double x, double z) {
  // A belt on tile (3, 4) blocks x between 2.7 and 4.3 and z between 3.7 and 5.3.
  for (const ConveyorState& c : s.conveyors)
    if (std::fabs(x - (c.tx + 0.5)) < kConveyorHalf && std::fabs(z - (c.tz + 0.5)) < kConveyorHalf) return true;
  return false;
}

// Uses the smaller clearances of a person on foot; slope and conveyors are not tested here.
bool exit_spot_free(const GameState& s, float x, float z) {
  if (!std::isfinite(x) || !std::isfinite(z)) return false;
  if (std::hypot(static_cast<double>(x), static_cast<double>(z)) > kExitRadius) return false;
  if (static_cast<double>(ground_height(s, x, z)) < kMinGround) return false;
  return clear_of_objects(s, x, z, kExitClear, kNodeClearBody);
}

// Puts the player on foot or in the seat at (x, z), facing the rover's heading.
void stand_player(GameState& s, float x, float z, float facing) {
  s.player.x = x;
  s.player.z = z;
  // The height is looked up from the new position, and the vertical speed is cleared so that no
  // earlier jump or fall carries over.
  s.player.y = ground_height(s, x, z);
  s.player.facing = facing;
  s.player.vy = 0.0f;
  s.player.grounded = true;
}

double clamp_input(float v, double lo, double hi) {
  // A non-finite input counts as no input, since clamp would let NaN through into the speed.
  return std::isfinite(v) ? std::clamp(static_cast<double>(v), lo, hi) : 0.0;
}

}  // namespace

std::string_view vehicle_error_text(VehicleError e) {
  switch (e) {
    case VehicleError::AlreadyBuilt: return "Ровер «Странник» уже собран";
    case VehicleError::NotEnoughResources: return "Недостаточно ресурсов для сборки ровера «Странник»";
    case VehicleError::NoRoom: return "Перед вами нет ровного свободного места для сборки";
    case VehicleError::NoVehicle: return "Ровер ещё не собран — нажмите B";
    case VehicleError::TooFarToBoard: return "Подойдите к роверу ближе (V — сесть)";
    case VehicleError::OutsideLandingZone: return "Выйти можно только в зоне посадки — вернитесь к базе";
    case VehicleError::NoExitSpot: return "Рядом с ровером негде встать — отъедьте от препятствий";
  }
  return "";
}

float wrap_pi(float a) {
  if (!std::isfinite(a)) return 0.0f;
  // The remainder lies within one full turn of zero, so a single correction is enough: 4.0 becomes
  // about -2.283.
  float r = std::fmod(a, kTwoPi);
  if (r > kPi) return r - kTwoPi;
  if (r < -kPi) return r + kTwoPi;
  return r;
}

double approach_zero(double v, double step) {
  // A step that is negative or NaN cannot come from a valid frame; leave the value alone
  // rather than feed an inverted range to clamp.
  if (!(step >= 0.0)) return v;
  // Moves towards zero without crossing it: with a step of 2, a value of 5 becomes 3 and a value
  // of 1 becomes 0.
  return v + std::clamp(-v, -step, step);
}

bool rover_spot_free(const GameState& s, float x, float z) {
  if (!std::isfinite(x) || !std::isfinite(z)) return false;
  const double dx = x, dz = z;
  if (std::hypot(dx, dz) > kSpotRadius) return false;
  const float g = ground_height(s, x, z);
  if (static_cast<double>(g) < kMinGround) return false;  // water, an empty column or outside the grid
  float lo = g, hi = g;
  // The height spread over the centre and four points 0.6 away must stay within about 0.6, so the
  // rover is not assembled across a ledge.
  const std::array<std::array<float, 2>, 4> probes = {
      {{x + kSpotProbe, z}, {x - kSpotProbe, z}, {x, z + kSpotProbe}, {x, z - kSpotProbe}}};
  for (const auto& p : probes) {
    const float h = ground_height(s, p[0], p[1]);
    lo = std::min(lo, h);
    hi = std::max(hi, h);
  }
  if (static_cast<double>(hi) - static_cast<double>(lo) > kMaxSlope) return false;
  if (!clear_of_objects(s, dx, dz, kAssemblyClear, kNodeClearRover)) return false;
  if (on_conveyor(s, dx, dz)) return false;
  // Keeps the new rover from appearing on top of the player.
  return horizontal_distance(dx, dz, s.player.x, s.player.z) >= kSpotPlayerGap;
}

// Only the two ends of a step are examined, not the ground between them, so callers should pass
// short moves.
bool rover_can_move(const GameState& s, double from_x, double from_z, double to_x, double to_z) {
  if (!std::isfinite(from_x) || !std::isfinite(from_z) || !std::isfinite(to_x) || !std::isfinite(to_z)) return false;
  const double len = std::hypot(to_x - from_x, to_z - from_z);
  if (len < 1e-9) return true;
  if (std::hypot(to_x, to_z) > rover::kDriveLimit) return false;
  const double t = ground_at(s, to_x, to_z);
  if (t < kMinGround) return false;
  const double ux = (to_x - from_x) / len, uz = (to_z - from_z) / len;
  // Looks 0.9 beyond the target along the direction of travel, then 0.9 behind the start. Either
  // height difference above about 0.6 refuses the move.
  if (std::fabs(ground_at(s, to_x + kSlopeProbe * ux, to_z + kSlopeProbe * uz) - t) > kMaxSlope) return false;
  const double f = ground_at(s, from_x, from_z);
  if (std::fabs(ground_at(s, from_x - kSlopeProbe * ux, from_z - kSlopeProbe * uz) - f) > kMaxSlope) return false;
  if (!clear_of_objects(s, to_x, to_z, kDriveClear, kNodeClearRover)) return false;
  return !on_conveyor(s, to_x, to_z);
}

bool vehicle_can_charge(const GameState& s) {
  if (!s.vehicle) return false;
  const VehicleState& v = *s.vehicle;
  // The negated comparisons make a NaN charge or speed count as unable to charge. Whether someone
  // sits in the rover does not matter, only that it is almost still and near a generator.
  if (!(v.battery_kj < rover::kChargedKj)) return false;
  if (!(std::fabs(static_cast<double>(v.speed)) < kStandStill)) return false;
  return near_generator(s, v.x, v.z);
}

Outcome<VehicleError> build_vehicle(GameState& s) {
  using Out = Outcome<VehicleError>;
  if (s.vehicle) return Out::refused(VehicleError::AlreadyBuilt);
  const RoverDef& def = rover_def();
  if (!inventory_covers(s.inventory, def.cost)) return Out::refused(VehicleError::NotEnoughResources);

  // At camera yaw 0 the player walks towards negative z, so ahead is (0, -d) and right is (d, 0)
  // from the player.
  const float c = s.camera.yaw;
  const float sc = std::sin(c), cc = std::cos(c);
  const float px = s.player.x, pz = s.player.z, d = rover::kAssemblyDistance;
  // Ahead and to the right are where W and D walk the player.
  const std::array<std::array<float, 2>, 4> spots = {{
      {px - d * sc, pz - d * cc},  // ahead
      {px + d * cc, pz - d * sc},  // right
      {px - d * cc, pz + d * sc},  // left
      {px + d * sc, pz + d * cc},  // behind
  }};
  // The first free spot in list order wins, so ahead is preferred and behind is the last resort.
  const auto spot =
      std::find_if(spots.begin(), spots.end(), [&](const auto& p) { return rover_spot_free(s, p[0], p[1]); });
  if (spot == spots.end()) return Out::refused(VehicleError::NoRoom);

  // Payment comes after a spot is found, so a refusal costs nothing.
  inventory_subtract(s.inventory, def.cost);
  VehicleState v;
  v.id = kVehicleId;
  v.x = (*spot)[0];
  v.z = (*spot)[1];
  // The rover moves along (sin yaw, cos yaw) while the camera's forward walk is the opposite of
  // that, hence the half turn.
  v.yaw = wrap_pi(c + kPi);  // the way the player walks forward
  v.speed = 0.0f;
  v.battery_kj = def.battery_kj;
  v.occupied = false;
  v.lights_on = false;
  s.vehicle = std::move(v);
  return Out::done({ev::VehicleBuilt{kVehicleId}});
}

Outcome<VehicleError> toggle_vehicle(GameState& s) {
  using Out = Outcome<VehicleError>;
  if (!s.vehicle) return Out::refused(VehicleError::NoVehicle);
  VehicleState& v = *s.vehicle;

  if (v.occupied) {
    if (std::hypot(static_cast<double>(v.x), static_cast<double>(v.z)) > rover::kLandingZone)
      return Out::refused(VehicleError::OutsideLandingZone);
    // At yaw 0 the rover faces positive z, which puts its left side towards positive x.
    const float sy = std::sin(v.yaw), cy = std::cos(v.yaw), d = rover::kExitDistance;
    const std::array<std::array<float, 2>, 4> spots = {{
        {v.x + d * cy, v.z - d * sy},  // left
        {v.x - d * cy, v.z + d * sy},  // right
        {v.x - d * sy, v.z - d * cy},  // behind
        {v.x + d * sy, v.z + d * cy},  // ahead
    }};
    const auto spot =
        std::find_if(spots.begin(), spots.end(), [&](const auto& p) { return exit_spot_free(s, p[0], p[1]); });
    if (spot == spots.end()) return Out::refused(VehicleError::NoExitSpot);
    // The seat is released only once a free spot is known; until then the player stays aboard and
    // the rover keeps its speed.
    v.occupied = false;
    v.speed = 0.0f;
    stand_player(s, (*spot)[0], (*spot)[1], v.yaw);
    return Out::done({ev::VehicleLeft{v.id}});
  }

  if (horizontal_distance(s.player.x, s.player.z, v.x, v.z) > rover::kBoardingReach)
    return Out::refused(VehicleError::TooFarToBoard);
  v.occupied = true;
  v.speed = 0.0f;
  stand_player(s, v.x, v.z, v.yaw);
  // Boarding replaces the player's pitch and zoom, and leaving does not restore them.
  s.camera.pitch = rover::kSeatedPitch;
  s.camera.distance = rover::kSeatedDistance;
  return Out::done({ev::VehicleBoarded{v.id}});
}

Outcome<VehicleError> toggle_lights(GameState& s) {
  using Out = Outcome<VehicleError>;
  if (!s.vehicle) return Out::refused(VehicleError::NoVehicle);
  // Switching works at any charge; the extra drain is applied in drive_vehicle.
  s.vehicle->lights_on = !s.vehicle->lights_on;
  return Out::done({ev::VehicleLights{s.vehicle->lights_on, s.vehicle->id}});
}

void drive_vehicle(GameState& s, float forward, float strafe, bool brake, float dt_f) {
  if (!std::isfinite(dt_f) || !(dt_f > 0.0f) || !s.vehicle || !s.vehicle->occupied) return;
  VehicleState& veh = *s.vehicle;
  const double dt = dt_f;

  const double throttle = clamp_input(forward, -1.0, 1.0);
  const double steer = clamp_input(strafe, -1.0, 1.0) * kSteerRate;
  // Read once before the battery is drained, so a charge that runs out during this frame limits
  // the speed from the next one.
  const bool charged = veh.battery_kj > 0.0f;
  const double top_fwd = charged ? kTopForward : kTopFlat;
  const double top_rev = charged ? kTopReverse : kTopFlat;

  const double u = veh.speed;
  double v;
  // The brake key overrides the throttle.
  if (brake) {
    v = approach_zero(u, kBrakeKey * dt);
  } else if (throttle > 0.01) {
    // Throttle against the motion only brakes and stops at zero; acceleration the other way starts
    // on the next frame. At 0.1 s, -3 becomes -1.8, while 11.8 at full throttle is held at 12.
    v = u < 0.0 ? approach_zero(u, kCounterBrake * dt) : std::min(u + kAccelForward * throttle * dt, top_fwd);
  } else if (throttle < -0.01) {
    v = u > 0.0 ? approach_zero(u, kCounterBrake * dt) : std::max(u + kAccelReverse * throttle * dt, -top_rev);
  } else {
    v = approach_zero(u, kCoast * dt);
  }
  // An empty battery caps a fast rover at once.
  v = std::clamp(v, -top_rev, top_fwd);

  float yaw = veh.yaw;
  // The rover cannot turn on the spot.
  if (std::fabs(v) > kStandStill) {
    const double sign = v > 0.0 ? 1.0 : -1.0;  // reversing swaps the turn
    // Turning grows with speed up to 3.5: at 1.75 full steering gives 0.75 radians per second,
    // half of the full rate.
    const double turn = sign * steer * std::min(1.0, std::fabs(v) / kFullSteerSpeed) * dt;
    yaw = wrap_pi(static_cast<float>(static_cast<double>(yaw) - turn));
  }

  const double x = veh.x, z = veh.z;
  // The displacement uses the heading just computed, so steering takes effect in the same frame.
  const double dx = std::sin(static_cast<double>(yaw)) * v * dt;
  const double dz = std::cos(static_cast<double>(yaw)) * v * dt;
  double nx = x, nz = z;
  if (rover_can_move(s, x, z, x + dx, z + dz)) {
    nx = x + dx;
    nz = z + dz;
  } else if (std::fabs(dx) > 1e-9 && rover_can_move(s, x, z, x + dx, z)) {
    // Slide along whatever blocks the other axis.
    nx = x + dx;
    // The second axis is tried from the position already shifted along x, so the two parts form a
    // checked path around a corner.
    if (std::fabs(dz) > 1e-9 && rover_can_move(s, x + dx, z, x + dx, z + dz)) nz = z + dz;
  } else if (std::fabs(dz) > 1e-9 && rover_can_move(s, x, z, x, z + dz)) {
    nz = z + dz;
  } else {
    // Fully blocked, so the speed is dropped before the drain is computed and only the idle rate
    // is charged.
    v = 0.0;
  }

  double battery = veh.battery_kj;
  if (battery > 0.0) {
    const double speed = std::fabs(v);
    // Driving at 6 costs 0.15 + 1.8 * 6 / 12 = 1.05 kJ per second, or 1.15 with the lights on. An
    // occupied rover still drains 0.15 while standing.
    double drain = speed > kStandStill ? kDrainIdle + kDrainMoving * speed / kTopForward : kDrainIdle;
    if (veh.lights_on) drain += kDrainLights;
    battery = std::max(battery - drain * dt, 0.0);
  }

  veh.x = static_cast<float>(nx);
  veh.z = static_cast<float>(nz);
  veh.yaw = wrap_pi(yaw);
  veh.speed = static_cast<float>(v);
  veh.battery_kj = static_cast<float>(battery);

  // Runs after the rover's fields are written, so that the player gets its new position and
  // heading.
  stand_player(s, veh.x, veh.z, veh.yaw);

  // The camera swings round behind the rover, easing in by the frame time.
  const float target = wrap_pi(veh.yaw + kPi);
  // The exponential makes the easing independent of frame rate: for a fixed target, two
  // half-length frames close the same gap as one full frame. At 1/60 s about 9.5 % is closed.
  const double follow = 1.0 - std::exp(-kCameraFollow * dt);
  // Wrapping the difference makes the camera take the short way: from 3.0 to -3.0 it turns by
  // about 0.283 instead of -6.
  const double gap = wrap_pi(target - s.camera.yaw);
  s.camera.yaw = wrap_pi(static_cast<float>(static_cast<double>(s.camera.yaw) + follow * gap));
}

}  // namespace korvan
