/*
 * Carries out player and self-play actions on an ActionContext: writing and reading the save,
 * closing overlays and steering the technology tree. Saving and loading choose between two paths
 * by the bot flag and report the result both in the save status and as a toast. A failed load
 * returns before the running game's state is touched. Confirming and picking a technology both end
 * in research_toggle, which pauses it, starts it or explains the refusal.
 */
#include "gameplay/save_actions.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "content/content.h"
#include "research/research.h"
#include "save/save.h"

namespace korvan::app {

namespace {

constexpr std::int64_t kClockAheadOfUtc = 10800;  // the clock is shown three hours ahead of UTC
constexpr std::size_t kTechRows = kTechCount;

void toast(ActionContext& ctx, std::string text, ToastKind kind) {
  ctx.toasts.push_back(ToastEvent{std::move(text), kind});
}

// Two is the minimum width, not a limit: 7 gives "07" and 125 stays "125". The buffer holds the 20
// digits of the largest 64-bit value and the terminator.
std::string two_digits(std::uint64_t v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%02llu", static_cast<unsigned long long>(v));
  return buf;
}

void research_toggle(ActionContext& ctx, std::size_t row) {
  if (row >= kTechRows) return;
  GameState& s = ctx.game.state;
  const auto tech = static_cast<TechId>(row);
  // The current technology is tested first, so choosing it again pauses it instead of asking
  // can_research.
  if (s.research.current == tech) {
    append_events(ctx.events.events, pause_research(s));
    return;
  }
  const std::optional<ResearchError> refusal = can_research(s, tech);
  if (!refusal) {
    append_events(ctx.events.events, start_research(s, tech));
  } else if (*refusal == ResearchError::AlreadyCompleted) {
    toast(ctx, "Уже исследовано: " + std::string(tech_def(tech).name), ToastKind::Info);
  } else {
    // Every refusal but AlreadyCompleted is worded as a missing prerequisite; only the first one
    // is named, with a general word when the list is empty.
    const std::vector<TechId> missing = missing_prerequisites(s, tech);
    const std::string first = missing.empty() ? "предпосылка" : std::string(tech_def(missing.front()).name);
    toast(ctx, "Закрыто: сначала исследуйте «" + first + "»", ToastKind::Info);
  }
}

}  // namespace

std::string save_clock_text(std::int64_t unix_seconds) {
  // Negative times are clamped before the cast, which would otherwise wrap to a huge number. For
  // 86399 the sum is 97199: hour 26 % 24 = 2, so the text is "02:59:59".
  const std::uint64_t s = static_cast<std::uint64_t>(std::max<std::int64_t>(unix_seconds, 0)) + kClockAheadOfUtc;
  return two_digits((s / 3600) % 24) + ":" + two_digits((s / 60) % 60) + ":" + two_digits(s % 60);
}

std::string game_time_text(float seconds) {
  std::uint64_t t = 0;
  if (seconds > 0) {  // NaN fails this too
    constexpr double kMax = std::numeric_limits<std::uint32_t>::max();
    // Bounded before the cast, since converting an out-of-range float to an integer is undefined.
    // The fraction is cut off: 3725.9 becomes 3725, shown as "62:05".
    t = static_cast<double>(seconds) >= kMax ? static_cast<std::uint64_t>(kMax) : static_cast<std::uint64_t>(seconds);
  }
  return two_digits(t / 60) + ":" + two_digits(t % 60);
}

void save_to(ActionContext& ctx, bool bot) {
  const MaybeMessage err = save_game(bot ? ctx.mode.bot_save_path : ctx.mode.save_path, ctx.game.state);
  if (err) {
    ctx.save.last_error = *err;
    toast(ctx, "Не удалось сохранить игру: " + *err, ToastKind::Error);
    return;
  }
  const std::string clock = save_clock_text(ctx.now());
  ctx.save.last_saved = clock;
  ctx.save.last_error.reset();
  ctx.save.saves += 1;
  if (bot) {
    toast(ctx, "Сохранено (bot): savegame.bot.json", ToastKind::Info);
  } else {
    // The player has written the save path on purpose: autosave may use it again.
    ctx.save.autosave_held = false;
    toast(ctx, "Игра сохранена · " + clock, ToastKind::Success);
  }
}

void load_from(ActionContext& ctx, bool bot) {
  SaveResult<GameState> r = load_game(bot ? ctx.mode.bot_save_path : ctx.mode.save_path);
  if (!r.ok()) {
    ctx.save.last_error = r.error();
    toast(ctx, "Не удалось загрузить сохранение: " + r.error(), ToastKind::Error);
    return;
  }
  GameState& loaded = r.value();
  const std::string time = game_time_text(loaded.time);
  const std::string detail = bot ? "построек: " + std::to_string(loaded.buildings.size()) +
                                       ", конвейеров: " + std::to_string(loaded.conveyors.size()) + ", время: " + time
                                 : "построек: " + std::to_string(loaded.buildings.size()) +
                                       ", правок вокселя: " + std::to_string(loaded.voxel_edits.size()) +
                                       ", время: " + time;
  // Copied before the next line moves the state out of loaded; the texts above are built earlier
  // for the same reason.
  if (bot) ctx.last_loaded.state = loaded;
  ctx.game.state = std::move(loaded);
  ctx.selection.tool = kNoTool;
  ctx.overlay.visible = false;
  ctx.overlay.timer = 0;
  ctx.reset.generation += 1;
  // last_saved tells when the game was last written; a load writes nothing, so it stays as it was.
  ctx.save.last_error.reset();
  toast(ctx, "Сохранение загружено · " + detail, ToastKind::Success);
}

void dismiss_overlay(ActionContext& ctx) { ctx.overlay.visible = false; }

void dismiss_m4_overlay(ActionContext& ctx) {
  // Pending must go too, or tick_final_overlay would still raise the overlay once the delay ran
  // out.
  ctx.m4.pending = false;
  ctx.m4.visible = false;
  ctx.m4.timer = 0;
}

void toggle_research(ActionContext& ctx) {
  if (ctx.overlay.visible || ctx.m4.pending || ctx.m4.visible) return;
  if (ctx.research.open) {
    ctx.research.open = false;
    return;
  }
  ctx.research.open = true;
  ctx.research.cursor = static_cast<std::size_t>(suggested_tech(ctx.game.state));
  ctx.selection.tool = kNoTool;
}

void move_tech_cursor(ActionContext& ctx, std::int32_t delta) {
  if (!ctx.research.open) return;
  const auto rows = static_cast<std::int64_t>(kTechRows);
  // delta is reduced first so the sum cannot overflow; a negative remainder is then lifted by one
  // round. With 10 rows, cursor 2 and delta -5: 2 - 5 = -3, and -3 + 10 = 7.
  const std::int64_t c = static_cast<std::int64_t>(ctx.research.cursor % kTechRows) + delta % rows;
  ctx.research.cursor = static_cast<std::size_t>(((c % rows) + rows) % rows);
}

void confirm_research(ActionContext& ctx) {
  if (!ctx.research.open) return;
  research_toggle(ctx, ctx.research.cursor);
}

void pick_tech(ActionContext& ctx, std::uint64_t index) {
  if (!ctx.research.open) return;
  // An index past the end selects the last row, so research_toggle still acts on a valid one.
  ctx.research.cursor = static_cast<std::size_t>(std::min<std::uint64_t>(index, kTechRows - 1));
  research_toggle(ctx, ctx.research.cursor);
}

}  // namespace korvan::app
