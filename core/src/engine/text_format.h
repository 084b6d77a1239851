// Small pieces shared by the status lines and the prompts.
#pragma once

#include <string>
#include <string_view>

#include "engine/model/state.h"

namespace korvan::text {

// A real number with one digit after the point ("12.5").
std::string one_decimal(float v);
// "{}%" of a fraction.
std::string percent_text(float fraction);

// How a machine's share of the grid reads: f <= 0.001 is no power, f < 0.999 a shortage.
enum class PowerState : u8 { none, short_of, full };
PowerState power_state(float fraction);

inline constexpr std::string_view kNoGrid = "Нет подключения к энергосети";
inline constexpr std::string_view kAwaitingPower = "Ожидает энергию";
// "Нехватка энергии · 50%"
std::string shortage_text(float fraction);

}  // namespace korvan::text
