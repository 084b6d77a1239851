// Korvan: reads its mode from the environment, prints the banner, builds the game and hands control
// to the window's frame loop until the window is closed (status 0) or self-play ends the run with its
// verdict (0 when the scenario passed, 1 otherwise).
#include <spdlog/spdlog.h>

#include <cstdio>

#include "gameplay/gameplay_resources.h"
#include "main/allocator.h"
#include "main/env.h"
#include "main/game_window.h"
#include "main/schedules.h"

int main() {
  using namespace korvan::app;
  keep_large_blocks_for_reuse();
  line_buffer_stdout();
  const std::filesystem::path cwd = working_directory();
  const Mode mode = read_mode(process_env(), cwd);
  std::fputs(banner(mode, cwd).c_str(), stdout);
  std::fflush(stdout);

  korvan::ecs::App app;
  build_app(app, mode, real_sources());
  std::string error;
  GameWindow game = open_game_window(app, &error);
  if (!game.window) {
    // Without a window there is no game: say so and fail, rather than end as if the player had quit.
    spdlog::error("не удалось открыть окно: {}", error);
    return 1;
  }
  const int code = app.run();
  // How long the run was in frames, for the self-play tests' figures.
  spdlog::info("[korvan] кадров: {}", app.world().resource<FrameStats>()->total_frames);
  return code;
}
