// A queued screenshot in a real window under a private Xvfb: the PNG has the window's size and the
// request is logged.
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "main/game_window.h"
#include "main/schedules.h"
#include "window/testing/xvfb.h"

namespace korvan::app {
namespace {

namespace fs = std::filesystem;

// Width and height from a PNG's header.
std::pair<std::uint32_t, std::uint32_t> png_size(const fs::path& p) {
  // The buffer starts as zeros, so a missing or empty file reads as 0 by 0 and fails the size
  // comparison.
  std::ifstream in(p, std::ios::binary);
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  // PNG stores these numbers high byte first, the width at byte 16 and the height at byte 20: 00
  // 00 05 A0 gives 5 * 256 + 160 = 1440. The cast to unsigned comes before the shift by 24, which
  // could overflow a promoted int.
  auto be = [&](int o) { return std::uint32_t(h[o]) << 24 | std::uint32_t(h[o + 1]) << 16 | h[o + 2] << 8 | h[o + 3]; };
  return {be(16), be(20)};
}

TEST(ScreenshotWindow, QueuedPathBecomesAPngOfTheWindowsSize) {
  korvan::testing::Xvfb x;
  ASSERT_TRUE(x.ok()) << x.error();
  const fs::path dir = fs::temp_directory_path() / ("korvan-shot-window-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  Mode mode;
  mode.save_path = dir / "savegame.json";
  mode.bot_save_path = dir / "savegame.bot.json";
  mode.shot_dir = dir / "shots";
  mode.bot = true;

  std::ostringstream log;
  auto previous = spdlog::default_logger();
  auto logger = std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_mt>(log));
  spdlog::set_default_logger(logger);

  ecs::App app;
  build_app(app, mode, real_sources());
  std::string error;
  GameWindow game = open_game_window(app, &error);
  ASSERT_TRUE(game.window) << error;
  // Nothing in the test creates the nested folder, so finding the file also shows that its parent
  // was made on the way.
  const fs::path shot = dir / "nested" / "shot.png";
  app.world().resource<ScreenshotQueue>()->pending.push_back(shot.native());
  app.add_systems(ecs::Stage::Update, "watch",
                  ecs::system("watch", [&](ecs::Res<ecs::Time> t, ecs::Res<ScreenshotQueue> q,
                                           ecs::EventWriter<ecs::AppExit> exit) {
                    // The request alone does not end the run: the file must exist and the renderer
                    // must have no capture outstanding before the exit code becomes 0.
                    if (!q->requested.empty() && !game.renderer->capture_pending() && fs::exists(shot))
                      exit.send(ecs::AppExit{0});
                    if (t->elapsed > 60.0) exit.send(ecs::AppExit{2});
                  }));
  const int rc = app.run();
  // Put back ahead of the ASSERT below, which returns from the test on failure and would leave the
  // default logger writing to a destroyed stream.
  spdlog::set_default_logger(previous);
  EXPECT_EQ(rc, 0) << game.renderer->last_screenshot_error();
  ASSERT_TRUE(fs::exists(shot));
  EXPECT_EQ(png_size(shot), (std::pair<std::uint32_t, std::uint32_t>{1440, 900}));
  EXPECT_NE(log.str().find("[screenshot] запрошен снимок: " + shot.native()), std::string::npos) << log.str();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace korvan::app
