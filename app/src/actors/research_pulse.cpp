/*
 * Turns the state of research, labs and launch into three emissive colours and writes them to the
 * shared materials. research_glows scans the buildings and computes the colours without touching a
 * material; animate_m4 feeds it engine time and does the writing.
 */
#include "actors/research_pulse.h"

#include <cmath>

#include "actors/building_status.h"
#include "actors/status_glow.h"

namespace korvan::app {

ResearchGlows research_glows(const GameState& state, float t) {
  const bool research = state.research.current.has_value();
  bool full = false, starved_lab = false, preparing = false;
  for (const BuildingState& b : state.buildings) {
    if (b.kind == BuildingType::lab && research && b.connected) {
      // One lab at full power outranks starved ones. A connected lab at or below 0.001 sets
      // neither flag and counts as idle.
      full |= b.power_fraction > 0.999f;
      starved_lab |= b.power_fraction > 0.001f && b.power_fraction <= 0.999f;
    }
    if (b.kind == BuildingType::cosmodrome) preparing |= launch_preparing(b);
  }

  ResearchGlows g;
  if (full) {
    const float h = 0.6f + 0.4f * std::sin(3.0f * t);
    g.lab_globe = {0.25f * h, 1.5f * h, 2.0f * h};
    g.lab_trim = {0.35f * h, 1.1f * h, 1.5f * h};
  } else if (starved_lab) {
    const float a = 0.4f + 0.25f * std::fabs(std::sin(8.0f * t));
    g.lab_globe = {0.9f * a, 0.55f * a, 0.18f * a};
    g.lab_trim = {0.7f * a, 0.45f * a, 0.15f * a};
  } else {
    g.lab_globe = {0.03f, 0.09f, 0.14f};
    g.lab_trim = {0.06f, 0.16f, 0.22f};
  }
  // Steady at 0.85 otherwise; during preparation w swings between 0.3 and 1.
  const float w = preparing ? 0.65f + 0.35f * std::sin(4.0f * t) : 0.85f;
  g.pad_light = {2.6f * w, 1.45f * w, 0.3f * w};
  return g;
}

void animate_m4(ecs::Res<ecs::Time> time, ecs::Res<Game> game, ecs::Res<Mats> mats) {
  const ResearchGlows g = research_glows(game->state, static_cast<float>(time->elapsed));
  write_emissive(mats->lab_globe, g.lab_globe);
  write_emissive(mats->lab_trim, g.lab_trim);
  write_emissive(mats->pad_light, g.pad_light);
}

}  // namespace korvan::app
