/*
 * Turns the vehicle part of the game state into a text and a colour for each rover kind. Each call
 * of rover_text takes a fresh RoverView, then either formats a meter itself or passes the view to
 * craft_hint or help_line. Nothing is kept between calls and the state is only read.
 */
#include "hud/rover_texts.h"

#include <fmt/format.h>

#include <cmath>

#include "automation/interaction.h"
#include "automation/rover.h"
#include "content/content.h"
#include "theme/theme.h"

namespace korvan::app {
namespace {

// Governs the colour and the full-hold warning only; the 60 that is printed is written out in the
// strings below.
constexpr u32 kHold = interact::kHoldCapacity;
// A small dead band around standstill: -0.03 shows as 0.0 in the normal colour, -0.3 as 0.3 in
// WARN.
constexpr float kReversing = -0.05f;  // m/s
// A fifth of the 36 kJ shown; exactly 7.2 still counts as enough.
constexpr float kLowCharge = 7.2f;    // kJ
constexpr float kBoardingDistance = 3.0f;

// What the texts read of the rover, with the stand-ins for a rover not built yet.
struct RoverView {
  // Declared first because the other initialisers read it. It points into the GameState, so a view
  // must not outlive that state.
  const VehicleState* rover;
  float battery, speed;
  u32 cargo;
  bool lights, charging;

  explicit RoverView(const GameState& s)
      : rover(s.vehicle ? &*s.vehicle : nullptr),
        battery(rover ? rover->battery_kj : 0.0f),
        speed(rover ? rover->speed : 0.0f),
        cargo(rover ? inventory_total(rover->cargo) : 0),
        lights(rover && rover->lights_on),
        charging(vehicle_can_charge(s)) {}
  bool drained() const { return battery <= 0.0f; }
};

ShownText craft_hint(const GameState& s, const RoverView& r) {
  if (!r.rover) {
    const bool affordable = inventory_covers(s.inventory, rover_def().cost);
    return {"B — СОБРАТЬ РОВЕР «СТРАННИК» · 5 пластин · 2 шестерни · 4 провода · 2 схемы · 2 камня",
            affordable ? ACCENT : WARN};
  }
  if (r.rover->occupied) return {"", std::nullopt};
  // Measured on the ground plane; a difference in height does not count.
  const double distance = std::hypot(double(s.player.x) - r.rover->x, double(s.player.z) - r.rover->z);
  std::string text = distance <= kBoardingDistance ? "V — СЕСТЬ · " : "РОВЕР «СТРАННИК» · ";
  text += fmt::format("ЗАРЯД {:.1f}/36 кДж · ОТСЕК {}/60", r.battery, r.cargo);
  text += r.cargo != 0 ? " · F — разгрузить" : " · Shift+F — загрузить";
  if (r.drained()) text += " · АВАРИЙНЫЙ РЕЖИМ";
  if (r.charging) text += " · ЗАРЯДКА +2.0 кВт";
  // Charging outranks an empty battery: at 0 kJ on a charger both notes appear, but the line is
  // SUCCESS.
  const ui::Color color = r.charging ? SUCCESS : r.drained() ? WARN : TEXT;
  return {std::move(text), color};
}

ShownText help_line(const RoverView& r) {
  std::string text;
  if (r.charging) text += "ЗАРЯДКА +2.0 кВт · ";
  if (r.drained()) text += "АВАРИЙНЫЙ РЕЖИМ 2.5 м/с · ";
  if (!r.drained() && r.lights) text += "ФАРЫ ВКЛ · ";
  if (r.cargo >= kHold) text += "ОТСЕК ПОЛОН — вернитесь на базу · ";
  text += "W/S — газ/назад · A/D — руль · Space — тормоз · F — бур · H — фары · V — выйти";
  const ui::Color color = r.charging ? SUCCESS : r.drained() ? WARN : TEXT_SOFT;
  return {std::move(text), color};
}

}  // namespace

ShownText rover_text(HudTextKind kind, const GameState& s) {
  const RoverView r(s);
  switch (kind) {
    case HudTextKind::RoverCraftHint: return craft_hint(s, r);
    case HudTextKind::RoverSpeed:
      // The sign is dropped, so the colour alone tells reversing from driving forward.
      return {fmt::format("{:.1f} м/с", std::abs(r.speed)), r.speed < kReversing ? WARN : TEXT};
    case HudTextKind::RoverCharge:
      return {fmt::format("{:.1f} / 36 кДж", r.battery), r.battery < kLowCharge ? ERROR : TEXT};
    case HudTextKind::RoverCargo: return {fmt::format("{} / 60", r.cargo), r.cargo >= kHold ? GOLD : TEXT};
    case HudTextKind::RoverHelp: return help_line(r);
    default: return {"", std::nullopt};
  }
}

}  // namespace korvan::app
