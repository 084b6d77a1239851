// The game window's native handle and the self-play watchdog's switch, for the systems that look after
// the window itself rather than what is drawn in it.
#pragma once

#include <cstdint>

namespace korvan::app {

// Filled by the shell once its window is open; 0 while there is no window (headless runs and tests).
struct PrimaryWindow {
  std::uintptr_t x11_window = 0;
};

// Whether the window watchdog may run (KORVAN_BOT_WATCH is not "0"). The shell gives the reader, which
// looks at the environment once per process, on first use.
struct BotWatch {
  bool (*read)() = nullptr;
  bool enabled() const { return read ? read() : true; }
};

}  // namespace korvan::app
