// The rover "v1": assembling it, getting in and out, headlights, and driving it from
// the seat. Its drill and cargo hold are worked by the F interaction.
#pragma once

#include <string_view>

#include "engine/model/events.h"
#include "engine/model/state.h"

namespace korvan {

enum class VehicleError : u8 {
  AlreadyBuilt = 0,
  NotEnoughResources = 1,
  NoRoom = 2,
  NoVehicle = 3,
  TooFarToBoard = 4,
  OutsideLandingZone = 5,
  NoExitSpot = 6,
};
inline constexpr std::size_t kVehicleErrorCount = 7;

// The player-facing Russian text of a refusal.
std::string_view vehicle_error_text(VehicleError e);

namespace rover {
inline constexpr float kAssemblyDistance = 2.8f;
inline constexpr double kBoardingReach = 3.0 + 1e-9;
inline constexpr double kLandingZone = 38.9 + 1e-9;
inline constexpr float kExitDistance = 1.22f;
inline constexpr double kDriveLimit = 45.0 + 1e-9;
inline constexpr float kFullBatteryKj = 36.0f;
inline constexpr float kChargedKj = 35.999f;  // at or above this the rover takes no charge
inline constexpr float kSeatedPitch = 0.34f;
inline constexpr float kSeatedDistance = 11.8f;
}  // namespace rover

// B: assembles the rover beside the player from the backpack.
Outcome<VehicleError> build_vehicle(GameState& s);
// V: gets in when near enough, or out onto the first free spot beside the rover.
Outcome<VehicleError> toggle_vehicle(GameState& s);
// H: headlights on or off, seated or not.
Outcome<VehicleError> toggle_lights(GameState& s);

// One frame of driving: throttle (forward), steering (strafe) and the brake (jump).
// Does nothing unless the rover exists and is occupied and dt is finite and above 0.
void drive_vehicle(GameState& s, float forward, float strafe, bool brake, float dt);

// The frame step's entry point: any input record with the walking fields will do.
template <class Input>
void update_vehicle(GameState& s, const Input& input, float dt) {
  drive_vehicle(s, input.forward, input.strafe, input.jump, dt);
}

// Whether the rover is standing still near a generator with room in its battery.
bool vehicle_can_charge(const GameState& s);

// Whether the rover may roll from one point to another (only the target is tested).
bool rover_can_move(const GameState& s, double from_x, double from_z, double to_x, double to_z);
// Whether the rover may be assembled at (x, z).
bool rover_spot_free(const GameState& s, float x, float z);

// v moved toward 0 by at most step.
double approach_zero(double v, double step);
// The angle brought into -pi..pi, in single precision; 0 for a non-finite angle.
float wrap_pi(float a);

}  // namespace korvan
