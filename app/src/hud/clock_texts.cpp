/*
 * Formats the clock, forecast, statistics, save and frame-rate lines as text with a colour. The
 * functions only read their arguments and return the result, leaving the write to the caller. The
 * two day lines fold the running time into one day and look up the part of the day it falls in.
 */
#include "hud/clock_texts.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/walk.h"
#include "theme/theme.h"

namespace korvan::app {
namespace {

constexpr ui::Color kDay = ui::rgba(1.0f, 0.824f, 0.49f);
constexpr ui::Color kDusk = ui::rgba(1.0f, 0.698f, 0.361f);
constexpr ui::Color kNight = ui::rgba(0.576f, 0.773f, 0.992f);

// The four parts of the day, each up to the second of the day it ends at.
struct DayPart {
  float ends;
  std::string_view phase;
  ui::Color color;
  std::string_view until_next;  // what the forecast counts down to
};
// Must stay in ascending order, as day_part takes the first part that ends after t; 195 itself is
// already dusk.
constexpr DayPart kDayParts[] = {
    {195.0f, "ДЕНЬ", kDay, "ДО ЗАКАТА"},
    {210.0f, "СУМЕРКИ", kDusk, "ДО НОЧИ"},
    {255.0f, "НОЧЬ", kNight, "ДО РАССВЕТА"},
    {kDaySeconds, "РАССВЕТ", kDusk, "ДО ДНЯ"},
};

const DayPart& day_part(float t) {
  for (const DayPart& p : kDayParts)
    if (t < p.ends) return p;
  // Catches a t at or past the day's end, and NaN, for which each comparison fails.
  return kDayParts[3];
}

}  // namespace

std::string mm_ss(float seconds) {
  // Far beyond any game's length, and inside the range the cast can hold.
  const float s = seconds > 0.0f ? std::min(seconds, 1.0e12f) : 0.0f;
  const auto whole = static_cast<std::uint64_t>(s);
  // Minutes are not wrapped into hours: 3725.9 s gives 62:05.
  return fmt::format("{:02}:{:02}", whole / 60, whole % 60);
}

float time_of_day(float time) {
  if (!std::isfinite(time)) return 0.0f;
  const float t = std::fmod(time, kDaySeconds);
  // fmod keeps the sign, so a negative time gives a negative remainder, which becomes 0 here.
  return t > 0.0f ? t : 0.0f;
}

ShownText day_clock_text(float time) {
  const DayPart& part = day_part(time_of_day(time));
  return {fmt::format("{} · {}", part.phase, clock_text(time)), part.color};
}

ShownText day_forecast_text(float time) {
  const float t = time_of_day(time);
  const DayPart& part = day_part(t);
  // At t = 200 the part ends at 210, so the count reads 00:10.
  return {fmt::format("ЯСНО · {} {}", part.until_next, mm_ss(part.ends - t)), TEXT_SOFT};
}

ShownText overlay_stats_text(const GameState& s) {
  return {fmt::format("Время экспедиции {} · добыто {} ед. · выплавлено {} слитков · построек {}", mm_ss(s.time),
                      inventory_total(s.stats.gathered), inventory_total(s.stats.produced), s.buildings.size()),
          TEXT_SOFT};
}

ShownText save_state_text(const SaveStatus& save) {
  if (save.last_error) return {fmt::format("Ошибка сохранения: {}", *save.last_error), ERROR};
  if (save.last_saved) return {fmt::format("● Сохранено · {}", *save.last_saved), TEXT_MUTED};
  return {"Автосохранение каждые 5 с", TEXT_DIM};
}

ShownText fps_clock_text(const FrameStats& frame, float time) {
  // The colour uses the unrounded rate: 54.9 is shown as 55 yet coloured WARN.
  const ui::Color color = frame.fps >= 55.0f ? TEXT_DIM : frame.fps >= 35.0f ? WARN : ERROR;
  return {fmt::format("FPS {:.0f} · кадр {:.1f} мс · T+ {}", frame.fps, frame.frame_ms, mm_ss(time)), color};
}

}  // namespace korvan::app
