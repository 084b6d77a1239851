// Keeping the self-play window off the user's screen: it stays open and not minimised, out of the taskbar
// and pager, never takes the keyboard focus ("фокус пользователя не трогаем"), and is parked at
// (-4000, 80). A system publishes the window's X11 id and starts the thread "korvan-winwatch" once; the
// thread wakes every 110 ms on its own X connection and does the looking after.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ecs/ecs.h"
#include "gameplay/mode.h"
#include "winwatch/primary_window.h"

namespace korvan::app {

// Shared between the engine's threads and the watchdog thread, and nothing else is.
inline std::atomic<std::uintptr_t> WATCH_WINDOW{0};  // the window's X11 id; 0 none yet
inline std::atomic<bool> WINDOW_ICONIC{false};       // minimised at the thread's last look
inline std::atomic<bool> WATCH_STARTED{false};
inline std::atomic<bool> WATCH_SUSPENDED{false};  // the window is about to go: no more passes
inline std::atomic<bool> WATCH_IN_PASS{false};    // the thread is between its window calls

inline constexpr int kParkX = -4000, kParkY = 80;
inline constexpr std::chrono::milliseconds kWatchPeriod{110};
inline constexpr std::uint32_t kRestoreLogLimit = 6, kReparkLogLimit = 4;

struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// How the window presents itself to the window manager.
struct WatchStyle {
  bool skip_taskbar = false;
  bool skip_pager = false;
  bool takes_focus = true;  // WM_HINTS input
  friend bool operator==(const WatchStyle&, const WatchStyle&) = default;
};

// The window calls the watchdog relies on; X11 in the game, a fake in tests.
class WatchedWindow {
 public:
  virtual ~WatchedWindow() = default;
  virtual WatchStyle style() = 0;
  virtual void set_style(const WatchStyle& style) = 0;
  // Moves without resizing, restacking or activating.
  virtual void move_to(int x, int y) = 0;
  // Maps a minimised or hidden window again without giving it the focus.
  virtual void show_without_activation() = 0;
  virtual bool iconic() = 0;
  virtual bool visible() = 0;
  virtual bool is_foreground() = 0;
  virtual std::optional<ScreenRect> rect() = 0;
  virtual std::pair<int, int> screen_size() = 0;
};

// The thread's own bookkeeping; never reset.
struct WatchLoopState {
  bool first_pass = true;
  std::uint32_t restores = 0;
  std::uint32_t reparks = 0;
};

using WatchLog = std::function<void(const std::string&)>;

// The tool style: out of the taskbar and pager, never focused.
WatchStyle parked_style(WatchStyle current);

// One wake-up's work on a window: restyle and park it the first time, afterwards restore it when it was
// minimised or hidden and park it again when it shows on the screen without having the focus.
void watch_pass(WatchedWindow& window, WatchLoopState& state, const WatchLog& log);

// The thread body: never returns.
[[noreturn]] void window_watch_loop();

// Keeps the thread's hands off the window from now on, waiting for a pass in progress to finish; the
// shell calls it before it destroys the window, whose disappearance under a pass would otherwise end the
// process through Xlib. The next window published lifts it.
void suspend_window_watch();

// Publishes the window and starts the thread once, in self-play with the watch switched on.
void bot_window_watchdog(ecs::Res<Mode> mode, ecs::Res<BotWatch> watch, ecs::Res<PrimaryWindow> window);

// What the system does, with the thread start given: publishes and logs a new window id, and starts the
// thread the first time. Returns whether it started one. The switch is read last, so that a run without a
// window never looks at the environment.
bool publish_watched_window(const Mode& mode, const BotWatch& watch, const PrimaryWindow& window,
                            const std::function<bool()>& start_thread);

}  // namespace korvan::app
