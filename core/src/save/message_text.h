// Text taken from a save file and shown back to the player: cut short and with control
// characters made visible, so a hostile file can neither flood a toast nor forge log lines.
#pragma once

#include <string>
#include <string_view>

namespace korvan {

inline constexpr std::size_t kMessageTextLimit = 40;  // characters

// At most 40 characters of the text (escapes count by the characters they print), then
// "…" when something was cut. Control characters, line and paragraph separators and
// bidirectional controls are written as \n, \r, \t or \u{hex}; invalid UTF-8 as U+FFFD.
std::string message_text(std::string_view s);

}  // namespace korvan
