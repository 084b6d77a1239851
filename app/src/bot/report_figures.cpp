/*
 * Turns a run's raw samples, times and file names into the figures and strings the reports print.
 * The functions keep no state and can be called in any order; the two clock functions differ in
 * that one reads the system clock and hands its seconds to the other.
 */
#include "bot/report_figures.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <numeric>

#include "bot/shots.h"

namespace korvan::app {

FpsFigures fps_figures(const std::vector<float>& samples) {
  // The guard keeps the division from hitting zero and min_element's end iterator from being
  // dereferenced.
  if (samples.empty()) return {};
  const float sum = std::accumulate(samples.begin(), samples.end(), 0.0f);
  return {sum / static_cast<float>(samples.size()), *std::min_element(samples.begin(), samples.end())};
}

std::string msk_clock_text(std::int64_t unix_seconds) {
  // Clamping before the shift keeps the remainders below non-negative. 75600 (21:00 UTC) becomes
  // 86400, whose 24 hours wrap to 00:00:00.
  const std::int64_t t = std::max<std::int64_t>(unix_seconds, 0) + 10800;
  return fmt::format("{:02}:{:02}:{:02}", t / 3600 % 24, t / 60 % 60, t % 60);
}

std::string msk_clock_now() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return msk_clock_text(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

std::string minutes_seconds(float time) {
  std::uint32_t whole = 0;
  // Converting an out-of-range float to an unsigned integer is undefined, so the limit is tested
  // first. NaN fails both comparisons and prints 00:00.
  if (time >= static_cast<float>(std::numeric_limits<std::uint32_t>::max()))
    whole = std::numeric_limits<std::uint32_t>::max();
  else if (time > 0) whole = static_cast<std::uint32_t>(time);
  return fmt::format("{:02}:{:02}", whole / 60, whole % 60);
}

std::string ok_word(bool ok) { return ok ? "OK" : "FAIL"; }

std::string join_texts(const std::vector<std::string>& items, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += separator;
    out += items[i];
  }
  return out;
}

std::vector<std::string> format_f32_list(const std::vector<float>& values) {
  std::vector<std::string> out;
  out.reserve(values.size());
  for (float v : values) out.push_back(fmt::format("{:.2f}", v));
  return out;
}

std::vector<std::string> shot_size_lines(const std::filesystem::path& dir, const std::vector<std::string_view>& names) {
  std::vector<std::string> out;
  for (std::string_view name : names)
    out.push_back(fmt::format("{}: {} байт", name, shot_file_size((dir / std::string(name)).string())));
  return out;
}

}  // namespace korvan::app
