#pragma once
// The UI font's bytes, compiled into the program (checked against font.pin when the build was configured).
#include <cstdint>
#include <span>

namespace korvan::ui {
std::span<const uint8_t> embedded_font();
}
