#include "winwatch/winwatch.h"

#include <fmt/format.h>
#include <pthread.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <thread>

#include "winwatch/x11_watched_window.h"

namespace korvan::app {

WatchStyle parked_style(WatchStyle current) {
  current.skip_taskbar = true;
  current.skip_pager = true;
  current.takes_focus = false;
  return current;
}

void watch_pass(WatchedWindow& window, WatchLoopState& state, const WatchLog& log) {
  if (state.first_pass) {
    const WatchStyle current = window.style();
    const WatchStyle wanted = parked_style(current);
    if (wanted != current) {
      window.set_style(wanted);
      window.move_to(kParkX, kParkY);  // the move that lets the window manager apply the new style
    }
    window.move_to(kParkX, kParkY);
    state.first_pass = false;
    log(fmt::format(
        "[winwatch] bot-окно уведено за экран ({}, {}), TOOLWINDOW|NOACTIVATE; фокус пользователя не трогаем", kParkX,
        kParkY));
    return;
  }
  const bool iconic = window.iconic();
  WINDOW_ICONIC.store(iconic);
  const bool visible = window.visible();
  if (iconic || !visible) {
    window.show_without_activation();
    window.move_to(kParkX, kParkY);
    WINDOW_ICONIC.store(false);
    state.restores += 1;
    if (state.restores <= kRestoreLogLimit)
      log(fmt::format("[winwatch] свёрнутое/скрытое окно возвращено за экран без активации (раз {})", state.restores));
    return;
  }
  // The user's own click on the window gives it the focus; then it stays where it is.
  if (window.is_foreground()) return;
  const std::optional<ScreenRect> r = window.rect();
  if (!r) return;
  const auto [w, h] = window.screen_size();
  if (r->right > 0 && r->left < w && r->bottom > 0 && r->top < h) {
    window.move_to(kParkX, kParkY);
    state.reparks += 1;
    if (state.reparks <= kReparkLogLimit) log("[winwatch] окно снова уведено за экран (без активации)");
  }
}

void window_watch_loop() {
  WatchLoopState state;
  std::unique_ptr<X11Connection> connection;
  const WatchLog log = [](const std::string& line) { spdlog::info("{}", line); };
  while (true) {
    std::this_thread::sleep_for(kWatchPeriod);
    const std::uintptr_t id = WATCH_WINDOW.load();
    if (id == 0) continue;
    if (connection && connection->broken()) connection.reset();  // the server went away
    if (!connection) connection = X11Connection::open();
    if (!connection) continue;  // no display yet: try again at the next wake-up
    // Announced before the suspension is looked at, and the other way round in suspend_window_watch: one
    // of the two always sees the other.
    WATCH_IN_PASS.store(true);
    if (!WATCH_SUSPENDED.load()) {
      X11WatchedWindow window(*connection, id);
      watch_pass(window, state, log);
      connection->sync();  // any error of this pass arrives now, not after the suspension
    }
    WATCH_IN_PASS.store(false);
  }
}

void suspend_window_watch() {
  WATCH_SUSPENDED.store(true);
  while (WATCH_IN_PASS.load()) std::this_thread::yield();
}

bool publish_watched_window(const Mode& mode, const BotWatch& watch, const PrimaryWindow& window,
                            const std::function<bool()>& start_thread) {
  if (!mode.bot || window.x11_window == 0 || !watch.enabled()) return false;
  if (WATCH_SUSPENDED.load()) WATCH_SUSPENDED.store(false);
  if (WATCH_WINDOW.load() != window.x11_window) {
    WATCH_WINDOW.store(window.x11_window);
    spdlog::info("[winwatch] X11-окно получено от движка: 0x{:x}", window.x11_window);
  }
  if (WATCH_STARTED.exchange(true)) return false;
  return start_thread();
}

void bot_window_watchdog(ecs::Res<Mode> mode, ecs::Res<BotWatch> watch, ecs::Res<PrimaryWindow> window) {
  publish_watched_window(*mode, *watch, *window, [] {
    try {
      std::thread t(window_watch_loop);
      pthread_setname_np(t.native_handle(), "korvan-winwatch");
      t.detach();
      return true;
    } catch (const std::system_error&) {
      return false;  // silent, and never tried again
    }
  });
}

}  // namespace korvan::app
