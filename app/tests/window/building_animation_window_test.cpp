// The building animation as the window draws it: the automation demo's generator and smelter at work,
// with an assembler and an auto-miner joined to the grid, watched over three seconds of play by a camera
// framing the factory from the south. Six pictures half a second of play apart must show the generator's
// smoke drifting above its chimney, the smelter's furnace mouth glowing, and the assembler's press and
// the miner's drill head moving. The HUD and the backdrop are hidden: these pictures are of the models.
// Leaves animation-<n>.png in the test's temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "actors/actor_components.h"
#include "actors/building_markers.h"
#include "actors/particles.h"
#include "automation/machines.h"
#include "automation/placement.h"
#include "automation/power.h"
#include "engine/demo.h"
#include "main/game_window.h"
#include "main/schedules.h"
#include "render/color.h"
#include "render/ecs_components.h"
#include "render/screenshot.h"
#include "support/play_clock.h"
#include "support/scene_stand_ins.h"
#include "support/window_capture.h"
#include "ui/style.h"
#include "voxel/voxel.h"
#include "window/testing/xvfb.h"
#include "world/camera_lights.h"
#include "world/look_along.h"
#include "world/main_camera.h"

namespace korvan::app {
namespace {

namespace fs = std::filesystem;
using R = ResourceId;

constexpr int kShots = 6;
constexpr double kShotEvery = 0.5;  // s of play; the auto-miner fills its 8-ore buffer after 8 s

// The automation demo with ore in the smelter, and an assembler with ingots and an auto-miner on the iron
// vein placed by the core's own rules within the generator's reach.
GameState factory_at_work() {
  GameState s = create_automation_demo(kDefaultSeed);
  for (BuildingState& b : s.buildings)
    if (b.kind == BuildingType::smelter) b.input[R::iron_ore] = 6;
  s.inventory = inventory_of({{R::iron_plate, 40},
                              {R::gear, 20},
                              {R::circuit, 20},
                              {R::copper_wire, 20},
                              {R::iron_ingot, 20},
                              {R::copper_ingot, 20},
                              {R::stone, 40}});
  EXPECT_TRUE(place_building(s, BuildingType::assembler, 4.5f, 1.5f, 0.0f).ok());
  EXPECT_TRUE(place_building(s, BuildingType::auto_miner, -4.5f, 0.5f, 0.0f).ok());
  for (BuildingState& b : s.buildings)
    if (b.kind == BuildingType::assembler) {
      b.assembly_recipe = AssemblyRecipeId::iron_plate;
      b.input[R::iron_ingot] = 10;
    }
  update_grid_connections(s);
  return s;
}

struct Shot {
  render::Image image;
  GameState state;
  std::size_t smoke = 0;  // smoke particles alive
  std::vector<glm::quat> drill_heads;
  fs::path path;
};

struct Sequence {
  std::vector<Shot> shots;
  glm::mat4 view_projection{1.0f};
};

Sequence run_sequence() {
  const fs::path dir = fs::temp_directory_path() / ("korvan-animation-window-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  Mode mode;
  mode.bot = true;  // no autosave into the player's folder; the demo starts in self-play
  mode.scenario = BotScenario::Automation;
  mode.bot_save_path = dir / "savegame.bot.json";
  mode.shot_dir = dir / "shots";
  StartSources sources = real_sources();
  sources.demo = [](BotScenario, u32) { return std::optional<GameState>(factory_at_work()); };

  ecs::App app;
  build_app(app, mode, sources);
  testing::park_bot(app);  // the factory works on its own; the bot only keeps its books
  std::string error;
  GameWindow game = open_game_window(app, &error);
  EXPECT_TRUE(game.window) << error;
  Sequence seq;
  if (!game.window) return seq;
  // Half a second apart in play, however slowly the machine draws: each picture shows the frame that
  // asked for it (support/play_clock.h).
  testing::run_on_play_clock(app, game);
  render::Renderer* renderer = game.renderer.get();

  // From the south-east, above the factory and past the player, near enough that the machines fill the
  // picture; set on the first frame, from the ground there.
  glm::vec3 target(0), eye(0);
  bool framed = false;
  double started = -1;
  std::string png_error;
  app.add_systems(
      ecs::Stage::Update, "watch",
      ecs::system("watch", [&](ecs::Commands commands, ecs::Res<ecs::Time> t, ecs::Res<Game> g,
                               ecs::Query<ecs::Transform, ecs::With<MainCamera>> cameras,
                               ecs::Query<ecs::Entity, ecs::With<SunLight>> suns,
                               ecs::Query<const Particle, const render::MeshMaterial3d> particles,
                               ecs::Query<const MachinePart, const ecs::Transform> parts, ecs::Res<Mats> mats,
                               ecs::Query<const BuildingVisual> visuals,
                               ecs::Query<ui::Style, ecs::Without<ecs::Parent>> hud_roots,
                               ecs::Query<ecs::Entity, const ecs::Name, ecs::Without<ecs::Visibility>> named,
                               ecs::EventWriter<ecs::AppExit> exit) {
        testing::hide_hud(hud_roots);
        testing::hide_backdrop(commands, named);
        if (!framed) {
          // Until the scene's own camera and sun are in the game, the test brings its own.
          testing::bring_camera_and_sun(commands, !cameras.empty(), !suns.empty());
          target = glm::vec3(0.0f, ground_height(g->state, 0.0f, 0.5f) + 1.3f, 0.5f);
          eye = target + glm::vec3(3.0f, 4.6f, 7.6f);
          framed = true;
        }
        // The three seconds start once every model has popped in.
        if (started < 0 && !visuals.empty()) {
          bool settled = true;
          visuals.each([&](const BuildingVisual& v) { settled &= v.age > 0.5f; });
          if (settled) started = t->elapsed;
        }
        cameras.each([&](ecs::Transform& cam) { cam = ecs::Transform{eye, look_along(target - eye)}; });
        const std::size_t next = seq.shots.size();
        if (started >= 0 && next < kShots && t->elapsed >= started + kShotEvery * static_cast<double>(next + 1)) {
          Shot shot;
          shot.state = g->state;
          particles.each(
              [&](const Particle&, const render::MeshMaterial3d& m) { shot.smoke += m.material == mats->smoke; });
          parts.each([&](const MachinePart& p, const ecs::Transform& tf) {
            if (p.kind == MachinePartKind::MinerHead) shot.drill_heads.push_back(tf.rotation);
          });
          shot.path = dir / ("animation-" + std::to_string(next + 1) + ".png");
          seq.shots.push_back(std::move(shot));
          // Drawn before the next frame, so the capture is never still pending here.
          const bool requested = renderer->request_capture([&, next](const render::Image& img) {
            seq.shots[next].image = img;
            const std::string e = render::write_png(seq.shots[next].path.native(), img);
            if (!e.empty()) png_error = e;
          });
          if (!requested) exit.send(ecs::AppExit{2});
          if (seq.shots.size() == kShots) exit.send(ecs::AppExit{0});
        }
        if (t->elapsed > 60.0) exit.send(ecs::AppExit{2});
      }));
  EXPECT_EQ(app.run(), 0) << "the pictures were not all drawn";
  EXPECT_TRUE(png_error.empty()) << png_error;
  const render::Image& first = seq.shots.empty() ? render::Image{} : seq.shots.front().image;
  const float aspect = static_cast<float>(first.width) / static_cast<float>(std::max(first.height, 1u));
  const render::Camera3d lens;
  seq.view_projection =
      glm::perspective(lens.fov_y, aspect, lens.near, lens.far) * glm::lookAt(eye, target, glm::vec3(0, 1, 0));
  return seq;
}

glm::vec2 to_pixel(const Sequence& seq, const render::Image& img, glm::vec3 p) {
  const glm::vec4 clip = seq.view_projection * glm::vec4(p, 1.0f);
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(img.width),
          (0.5f - ndc.y * 0.5f) * static_cast<float>(img.height)};
}

// A point of building `kind`'s model (yaw 0) in the world.
glm::vec3 on_model(const GameState& s, BuildingType kind, glm::vec3 local) {
  for (const BuildingState& b : s.buildings)
    if (b.kind == kind) return glm::vec3(b.x, ground_height(s, b.x, b.z) - 0.07f, b.z) + local;
  ADD_FAILURE() << "no building of kind " << static_cast<int>(kind);
  return glm::vec3(0);
}

struct Box {
  int x0, y0, x1, y1;
};
Box box_around(glm::vec2 p, int half) {
  return {static_cast<int>(p.x) - half, static_cast<int>(p.y) - half, static_cast<int>(p.x) + half,
          static_cast<int>(p.y) + half};
}

// Pixels of the box whose colour differs by more than 24 (summed over r, g, b) between two pictures.
std::size_t changed_in(const render::Image& a, const render::Image& b, Box box) {
  std::size_t n = 0;
  for (int y = std::max(box.y0, 0); y <= box.y1 && y < static_cast<int>(a.height); ++y)
    for (int x = std::max(box.x0, 0); x <= box.x1 && x < static_cast<int>(a.width); ++x) {
      const uint8_t* p = a.at(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
      const uint8_t* q = b.at(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24) ++n;
    }
  return n;
}

// The mean colour of the box.
glm::vec3 mean_in(const render::Image& img, Box box) {
  glm::vec3 sum(0);
  int n = 0;
  for (int y = std::max(box.y0, 0); y <= box.y1 && y < static_cast<int>(img.height); ++y)
    for (int x = std::max(box.x0, 0); x <= box.x1 && x < static_cast<int>(img.width); ++x, ++n) {
      const uint8_t* c = img.at(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
      sum += glm::vec3(c[0], c[1], c[2]);
    }
  return n ? sum / static_cast<float>(n) : sum;
}

TEST(BuildingAnimationWindow, SmokeGlowAndMovingPartsOverThreeSeconds) {
  korvan::testing::Xvfb x;
  ASSERT_TRUE(x.ok()) << x.error();
  const Sequence seq = run_sequence();
  ASSERT_EQ(seq.shots.size(), static_cast<std::size_t>(kShots));
  for (const Shot& shot : seq.shots) {
    ASSERT_EQ(shot.image.width, 1440u) << shot.path;
    std::printf("[ capture  ] %s\n", shot.path.c_str());
  }
  const GameState& s = seq.shots.front().state;
  const render::Image& first = seq.shots.front().image;

  // The generator burns and smokes; the smoke drifts, so the air above its chimney changes between pictures.
  const glm::vec2 above_chimney = to_pixel(seq, first, on_model(s, BuildingType::generator, {0.5f, 3.75f, -0.32f}));
  std::size_t drifting = 0;
  for (int i = 0; i < kShots; ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(seq.shots[i].smoke, 0u) << "the generator smokes";
    if (i > 0) drifting += changed_in(seq.shots[i - 1].image, seq.shots[i].image, box_around(above_chimney, 28)) > 10;
  }
  EXPECT_GE(drifting, 3u) << "the smoke above the chimney moves";

  // The working smelter's furnace mouth glows white-hot in every picture: its glow is far past what the
  // screen shows, so it reads warm white in an orange-lit front.
  const glm::vec2 mouth = to_pixel(seq, first, on_model(s, BuildingType::smelter, {0, 0.755f, 0.72f}));
  for (const Shot& shot : seq.shots) {
    const glm::vec3 c = mean_in(shot.image, box_around(mouth, 3));
    EXPECT_GT(c.r, 220.0f) << shot.path;
    EXPECT_GE(c.r, c.g) << shot.path;
    EXPECT_GE(c.g, c.b) << shot.path;
  }

  // The press ram strokes and the drill head turns: their parts of the picture change, and the head's
  // turn differs from picture to picture.
  const render::Image& last = seq.shots.back().image;
  const glm::vec2 press = to_pixel(seq, first, on_model(s, BuildingType::assembler, {0, 1.3f, 0.2f}));
  const glm::vec2 drill = to_pixel(seq, first, on_model(s, BuildingType::auto_miner, {0, 0.85f, 0.24f}));
  std::size_t press_moves = 0, drill_moves = 0;
  for (int i = 1; i < kShots; ++i) {
    press_moves += changed_in(seq.shots[i - 1].image, seq.shots[i].image, box_around(press, 22)) > 10;
    drill_moves += changed_in(seq.shots[i - 1].image, seq.shots[i].image, box_around(drill, 18)) > 10;
    ASSERT_EQ(seq.shots[i].drill_heads.size(), 1u);
    // No belt takes its ore away: it mines, and its head turns, only while its buffer has room.
    for (const BuildingState& b : seq.shots[i].state.buildings) {
      if (b.kind != BuildingType::auto_miner) continue;
      EXPECT_LT(inventory_total(b.output), kMachineOutputCapacity) << i;
    }
    EXPECT_LT(std::fabs(glm::dot(seq.shots[i].drill_heads[0], seq.shots[i - 1].drill_heads[0])), 0.9999f) << i;
  }
  EXPECT_GE(press_moves, 2u);
  EXPECT_GE(drill_moves, 2u);
  EXPECT_GT(changed_in(first, last, box_around(drill, 18)), 10u);
}

}  // namespace
}  // namespace korvan::app
