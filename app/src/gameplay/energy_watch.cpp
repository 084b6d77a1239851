/*
 * Turns the grid's demand and satisfaction into toasts: a warning that repeats while power is
 * short, and one notice when it recovers.
 */
#include "gameplay/energy_watch.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "automation/power.h"

namespace korvan::app {

std::optional<ToastEvent> watch_power(EnergyWatch& watch, float demand_kw, float satisfaction, float now) {
  // Tiny demand and a satisfaction of 0.999 or more count as supplied, so rounding noise raises no
  // shortage.
  const bool short_now = demand_kw > 0.05f && satisfaction < 0.999f;
  if (!short_now) {
    if (!watch.shortage) return std::nullopt;
    watch.shortage = false;
    return ToastEvent{"Энергосеть восстановлена", ToastKind::Success};
  }
  watch.shortage = true;
  // The time of the last warning survives a recovery, so a grid that flickers around the limit
  // does not warn at each dip. The recovery notice still appears after a dip whose warning was
  // held back.
  if (!(now - watch.last_warning >= kShortageRepeat)) return std::nullopt;
  watch.last_warning = now;
  const float p = std::isnan(satisfaction) ? 0.0f : std::round(std::clamp(satisfaction, 0.0f, 1.0f) * 100.0f);
  return ToastEvent{fmt::format("Нехватка энергии: {}% нагрузки", static_cast<unsigned>(p)), ToastKind::Warning};
}

void energy_watch(ecs::Res<ecs::Time> time, ecs::Res<Game> game, ecs::ResMut<EnergyWatch> watch,
                  ecs::EventWriter<ToastEvent> toasts) {
  const PowerSummary s = power_summary(game->state);
  if (auto t = watch_power(*watch, s.demand_kw, s.satisfaction, static_cast<float>(time->elapsed)))
    toasts.send(std::move(*t));
}

}  // namespace korvan::app
