#pragma once
// The UI font resource and its start-up step: parse the embedded bytes once, or fall back to the
// built-in font with a warning.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "ui/font.h"

namespace korvan::ui {

struct UiFont {
  FontId handle;
};

enum class LogLevel : uint8_t { Info, Warning };
using LogSink = std::function<void(LogLevel, const std::string&)>;

// The console logger (spdlog), for callers without a sink of their own.
LogSink console_log();

// Copies the bytes into the store and parses them. On success the new font is the UI font; on
// failure the built-in font is, and the warning names the parse error. Either way one line is
// logged and the UI can be built.
UiFont load_ui_font(FontStore& store, std::span<const uint8_t> bytes, const LogSink& log);

}  // namespace korvan::ui
