// Warning the player while the grid cannot cover its demand, and once when it recovers.
#pragma once

#include <optional>

#include "ecs/ecs.h"
#include "gameplay/gameplay_resources.h"
#include "shared/resources.h"

namespace korvan::app {

inline constexpr float kShortageRepeat = 3.0f;  // seconds between warnings of one shortage

// One frame at engine time `now`, given the grid's demand and satisfaction. Returns the toast, if any.
std::optional<ToastEvent> watch_power(EnergyWatch& watch, float demand_kw, float satisfaction, float now);

void energy_watch(ecs::Res<ecs::Time> time, ecs::Res<Game> game, ecs::ResMut<EnergyWatch> watch,
                  ecs::EventWriter<ToastEvent> toasts);

}  // namespace korvan::app
