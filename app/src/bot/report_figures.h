// Small figures and words every self-play report prints: the frame-rate mean and minimum, the report's
// Moscow clock time, a game time as minutes and seconds, "OK"/"FAIL", lists joined with a separator, the
// shot size lines.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace korvan::app {

struct FpsFigures {
  float average = 0;  // 0 without samples
  float minimum = 0;  // 0 without samples
};
FpsFigures fps_figures(const std::vector<float>& samples);

// "hh:mm:ss" of UTC + 3 h for seconds since 1970; a clock before 1970 counts as 0 (03:00:00).
std::string msk_clock_text(std::int64_t unix_seconds);
// The same for the system clock now.
std::string msk_clock_now();

// "mm:ss" of the whole seconds of a game time; negative times count as 0, times past the u32 range as its
// maximum.
std::string minutes_seconds(float time);

std::string ok_word(bool ok);
std::string join_texts(const std::vector<std::string>& items, std::string_view separator);

// Two decimals each ("3.36").
std::vector<std::string> format_f32_list(const std::vector<float>& values);

// "{name}: {size} байт" per screenshot name, the size of that file in the directory (0 when it cannot be
// read).
std::vector<std::string> shot_size_lines(const std::filesystem::path& dir, const std::vector<std::string_view>& names);

}  // namespace korvan::app
