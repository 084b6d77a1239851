/*
 * Saves the game whenever the status timer comes due and records the outcome in the same status.
 * The system supplies the real save function and clock, while autosave_frame makes the decisions
 * and hands back a toast for a new failure.
 */
#include "gameplay/autosave.h"

#include <fmt/format.h>

#include "save/save.h"

namespace korvan::app {

std::string saved_clock_text(std::int64_t unix_seconds) {
  constexpr std::int64_t kShownOffset = 10800;  // UTC+3, fixed
  // Clamping first keeps the remainders below from going negative. 22:00:00 UTC becomes 25 hours
  // after the offset and wraps to 01:00:00.
  const std::int64_t secs = (unix_seconds < 0 ? 0 : unix_seconds) + kShownOffset;
  return fmt::format("{:02}:{:02}:{:02}", (secs / 3600) % 24, (secs / 60) % 60, secs % 60);
}

std::int64_t unix_seconds_now() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::optional<ToastEvent> autosave_frame(SaveStatus& status, const Mode& mode, const GameState& state, float dt,
                                         const SaveFn& save, std::int64_t now_unix) {
  // Returns before the timer ticks, so held time does not count towards the next save.
  if (mode.bot || status.autosave_held) return std::nullopt;
  if (status.timer.tick(dt) == 0) return std::nullopt;
  if (std::optional<std::string> error = save(mode.save_path, state)) {
    std::optional<ToastEvent> toast;
    // Compared before the new error is stored, so a failure that repeats with the same text is
    // announced once. A successful save clears the error, and the same text is then shown again.
    if (status.last_error != error)
      toast = ToastEvent{fmt::format("Автосохранение не удалось: {}", *error), ToastKind::Error};
    status.last_error = std::move(error);
    return toast;
  }
  status.last_saved = saved_clock_text(now_unix);
  status.last_error.reset();
  ++status.saves;
  return std::nullopt;
}

void autosave(ecs::Res<ecs::Time> time, ecs::Res<Mode> mode, ecs::Res<Game> game, ecs::ResMut<SaveStatus> status,
              ecs::EventWriter<ToastEvent> toasts) {
  static const SaveFn kSave = [](const std::filesystem::path& p, const GameState& s) { return save_game(p, s); };
  if (mode->bot || status->autosave_held) return;
  if (auto toast = autosave_frame(*status, *mode, game->state, time->delta, kSave, unix_seconds_now()))
    toasts.send(std::move(*toast));
}

}  // namespace korvan::app
