#pragma once
// The UI font's bytes, compiled into the program; empty when the build had no verified font.
#include <cstdint>
#include <span>

namespace korvan::ui {
std::span<const uint8_t> embedded_font();
}
