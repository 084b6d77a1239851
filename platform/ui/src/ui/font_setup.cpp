/*
 * Registers the interface font with the store and reports the outcome through the caller's sink,
 * for which an spdlog adapter is provided.
 */
#include "ui/font_setup.h"

#include <spdlog/spdlog.h>

#include <vector>

namespace korvan::ui {

LogSink console_log() {
  return [](LogLevel level, const std::string& line) {
    // The text is an argument, not the format string, so braces in it print literally.
    if (level == LogLevel::Warning) spdlog::warn("{}", line);
    else spdlog::info("{}", line);
  };
}

// The sink must hold a callable: both outcomes log before returning, and an empty std::function
// throws when called.
UiFont load_ui_font(FontStore& store, std::span<const uint8_t> bytes, const LogSink& log) {
  const FontStore::Added added = store.add_truetype(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  if (added.ok) {
    log(LogLevel::Info, "[font] Exo 2 (OFL) загружен из встроенных байтов");
    return {added.id};
  }
  log(LogLevel::Warning, "[font] не удалось разобрать Exo 2 (" + std::string(font_error_name(added.error)) +
                             "); используется встроенный шрифт движка (кириллица может не отображаться)");
  return {FontStore::builtin()};
}

}  // namespace korvan::ui
