// Saving the player's game every few seconds of play, and keeping the HUD's save line current.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ecs/ecs.h"
#include "gameplay/gameplay_resources.h"
#include "gameplay/mode.h"
#include "shared/resources.h"

namespace korvan::app {

// "hh:mm:ss" of a wall-clock time shown at UTC+3; a time before 1970 reads as 1970's first second.
std::string saved_clock_text(std::int64_t unix_seconds);
std::int64_t unix_seconds_now();

// Writes the state to a path; an error message on failure.
using SaveFn = std::function<std::optional<std::string>(const std::filesystem::path&, const GameState&)>;

// One frame of dt seconds. Returns the toast to show, if any. Self-play never touches the player's file,
// and nor does a frame while the save path is held for a save that could not be moved aside.
std::optional<ToastEvent> autosave_frame(SaveStatus& status, const Mode& mode, const GameState& state, float dt,
                                         const SaveFn& save, std::int64_t now_unix);

void autosave(ecs::Res<ecs::Time> time, ecs::Res<Mode> mode, ecs::Res<Game> game, ecs::ResMut<SaveStatus> status,
              ecs::EventWriter<ToastEvent> toasts);

}  // namespace korvan::app
