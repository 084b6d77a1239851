// Deposits and belts as the window draws them: the automation demo with a working line and a stand of
// full belts, and the start of a new game with its deposits. Leaves belts.png and deposits.png in the
// test's temporary folder. Where the scene does not yet make its own camera, sun or ground, the test
// puts in stand-ins; otherwise it looks through the game's camera.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <cmath>
#include <functional>
#include <set>

#include <glm/gtc/matrix_transform.hpp>

#include "automation/conveyors.h"
#include "automation/placement.h"
#include "engine/demo.h"
#include "engine/new_game.h"
#include "render/color.h"
#include "render/ecs_components.h"
#include "render/screenshot.h"
#include "shared/assets.h"
#include "shared/look_along.h"
#include "shell/game_window.h"
#include "shell/schedules.h"
#include "visuals/belt_items.h"
#include "voxel/voxel.h"
#include "window/testing/xvfb.h"

namespace korvan::app {
namespace {

namespace fs = std::filesystem;

// Where a world point lands in the captured frame, by the camera that drew it.
struct Projector {
  glm::mat4 view_proj{1.0f};
  float width = 0, height = 0;
  // Pixel coordinates; false when the point is behind the camera or off the frame.
  bool project(glm::vec3 p, glm::vec2& px) const {
    const glm::vec4 c = view_proj * glm::vec4(p, 1.0f);
    if (c.w <= 0.0f) return false;
    const glm::vec3 ndc = glm::vec3(c) / c.w;
    px = {(ndc.x * 0.5f + 0.5f) * width, (0.5f - ndc.y * 0.5f) * height};
    return px.x >= 2 && px.y >= 2 && px.x < width - 2 && px.y < height - 2;
  }
};

struct Capture {
  render::Image image;
  std::string error = "not captured";
  Projector projector;
  // Filled just before the capture from the world as it stands: what the checks look for.
  std::function<void(ecs::World&, const Projector&)> probe;
};

// The average colour of the 3 × 3 pixels around a point.
glm::vec3 colour_at(const render::Image& img, glm::vec2 px) {
  glm::vec3 sum(0.0f);
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const uint8_t* c = img.at(static_cast<uint32_t>(px.x) + dx, static_cast<uint32_t>(px.y) + dy);
      sum += glm::vec3(c[0], c[1], c[2]);
    }
  return sum / 9.0f;
}

// The glowing colours as the frame shows them: bright and washed towards white, the hue still clear.
bool brightish(glm::vec3 c, float min_sum) { return c.r + c.g + c.b > min_sum; }
bool iron_hue(glm::vec3 c) { return c.r > c.g + 20 && c.g > c.b; }
bool copper_hue(glm::vec3 c) { return c.g > c.r + 20 && c.g >= c.b - 5 && c.b > c.r + 10; }
bool coal_hue(glm::vec3 c) { return c.b > c.g + 25 && c.r > c.g + 10; }
bool stone_hue(glm::vec3 c) { return c.b > c.r + 12 && c.b > c.g + 5 && c.g > c.r; }
bool ember_hue(glm::vec3 c) { return c.r > 200 && c.r >= c.g && c.r - c.g < 25 && c.g > c.b + 10; }

glm::vec3 pixel(const render::Image& img, uint32_t x, uint32_t y) {
  const uint8_t* c = img.at(x, y);
  return {c[0], c[1], c[2]};
}

// Where the game's orbit camera stands for the state's player and camera settings on level ground: behind
// and above a pivot over the player's right shoulder, looking just over it.
std::pair<glm::vec3, glm::vec3> orbit_view(const GameState& s) {
  const PlayerState& p = s.player;
  const CameraState& c = s.camera;
  const glm::vec3 pivot(p.x + 0.9f * std::cos(c.yaw), p.y + 1.5f, p.z - 0.9f * std::sin(c.yaw));
  const glm::vec3 eye = pivot + c.distance * glm::vec3(std::sin(c.yaw) * std::cos(c.pitch), std::sin(c.pitch),
                                                       std::cos(c.yaw) * std::cos(c.pitch));
  return {eye, pivot + glm::vec3(0, 0.38f, 0)};
}

// Runs the game from `state` in a window and captures the frame `settle` seconds of game time after
// the first one drawn. The stand-in camera stands where the game's camera would.
void run_and_capture(const GameState& state, double settle, const fs::path& png, Capture& out) {
  const auto [eye, target] = orbit_view(state);
  korvan::testing::Xvfb x;
  ASSERT_TRUE(x.ok()) << x.error();
  Mode mode;
  mode.save_path = png.parent_path() / "savegame.json";
  mode.shot_dir = png.parent_path() / "shots";
  StartSources sources = real_sources();
  sources.new_game = [state](u32) { return state; };
  sources.probe = [](const fs::path&) { return PathProbe::Absent; };

  ecs::App app;
  build_app(app, mode, std::move(sources));
  std::string error;
  GameWindow game = open_game_window(app, &error);
  ASSERT_TRUE(game.window) << error;
  render::Renderer* renderer = game.renderer.get();

  double start = -1;
  bool requested = false;
  app.add_systems(ecs::Stage::Update, "watch", ecs::system("watch", [&](ecs::World& w) {
    const double now = w.resource<ecs::Time>()->elapsed;
    auto& exit = *w.resource<ecs::Events<ecs::AppExit>>();
    if (start < 0 && renderer->frames_rendered() > 0) {
      start = now;
      if (w.query<const render::Camera3d>().empty())
        w.spawn(render::Camera3d{}, ecs::Transform{eye, look_along(target - eye)});
      // The stand-in sun and sky light are the game's full-day ones.
      if (w.query<const render::DirectionalLight>().empty()) {
        render::DirectionalLight sun{render::srgb_to_linear(render::float3{1.0f, 0.9f, 0.78f}), 7200.0f, true};
        w.spawn(sun, ecs::Transform{glm::vec3(0), look_along({0.5214621f, -0.7420808f, -0.4211810f})});
        w.insert_resource(render::AmbientLight{render::srgb_to_linear(render::float3{0.52f, 0.66f, 0.95f}), 300.0f});
      }
      // Without terrain chunks the pieces would float in the dark: a plane at the ground under them.
      const Mats& mats = *w.resource<Mats>();
      bool terrain = false;
      w.query<const render::MeshMaterial3d>().each(
          [&](const render::MeshMaterial3d& m) { terrain = terrain || m.material == mats.terrain; });
      if (!terrain)
        w.spawn(render::Mesh3d{w.resource<Meshes3d>()->plane}, render::MeshMaterial3d{mats.rock},
                ecs::Transform::from_xyz(target.x, ground_height(w.resource<Game>()->state, target.x, target.z) - 0.01f,
                                         target.z));
    }
    if (start >= 0 && !requested && now > start + settle) {
      w.query<const render::Camera3d, const ecs::GlobalTransform>().each(
          [&](const render::Camera3d& c, const ecs::GlobalTransform& g) {
            if (out.projector.width > 0) return;  // the first camera is the one drawn
            out.projector.width = static_cast<float>(renderer->width());
            out.projector.height = static_cast<float>(renderer->height());
            out.projector.view_proj = glm::perspective(c.fov_y, out.projector.width / out.projector.height, c.near, c.far) *
                                      glm::inverse(g.matrix);
          });
      if (out.probe) out.probe(w, out.projector);
      requested = renderer->request_capture([&](const render::Image& img) {
        out.image = img;
        out.error = render::write_png(png.native(), img);
      });
    }
    if (requested && !renderer->capture_pending()) exit.send(ecs::AppExit{0});
    if (now > 90.0) exit.send(ecs::AppExit{2});
  }));
  EXPECT_EQ(app.run(), 0) << "the capture was not written in time";
}

fs::path shot_dir(const char* name) {
  const fs::path dir = fs::temp_directory_path() / (std::string("korvan-") + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The automation demo with the line the automation run lays (auto-miner → belts → smelter → belts →
// storage) and, nearer the player and the camera, two belts that end in nothing, full of iron and copper
// ore: items that stand still for the camera. Nothing stands between the stand and the camera.
GameState automation_with_belts() {
  using R = ResourceId;
  GameState s = create_automation_demo(20261221);
  s.inventory[R::iron_plate] += 20;
  s.inventory[R::gear] += 2;
  s.inventory[R::copper_ingot] += 2;
  s.inventory[R::stone] += 10;
  s.inventory[R::iron_ingot] += 10;
  for (const auto& [tx, tz] : {std::pair{-4, -2}, {-3, -2}, {-1, -2}, {0, -2}, {-4, 0}, {-3, 0}})
    if (auto e = place_conveyor(s, tx, tz, Dir::east).error) ADD_FAILURE() << "belt " << tx << "," << tz << ": " << conveyor_error_name(*e);
  if (auto e = place_building(s, BuildingType::auto_miner, -4.5f, -1.5f, 0).error) ADD_FAILURE() << placement_error_name(*e);
  if (auto e = place_building(s, BuildingType::storage, 1.5f, -1.5f, 0).error) ADD_FAILURE() << placement_error_name(*e);
  // Ore already on its way, and the stand full; a belt lists its items from the rear one forward.
  s.conveyors[0].items = {{R::iron_ore, 0.3f}, {R::iron_ore, 0.7f}};
  s.conveyors[1].items = {{R::iron_ore, 0.4f}, {R::iron_ore, 0.8f}};
  s.conveyors[3].items = {{R::iron_ingot, 0.5f}};
  for (std::size_t stand : {4u, 5u})
    for (float p : {0.2499f, 0.4999f, 0.7499f, 0.9999f})
      s.conveyors[stand].items.push_back({stand == 4 ? R::iron_ore : R::copper_ore, p});
  // The player just behind the stand, the camera looking north over it along the line; the HUD's panels
  // leave the middle of the frame open.
  s.player.x = -1.4f;
  s.player.z = 2.2f;
  s.player.y = ground_height(s, s.player.x, s.player.z);
  s.camera = CameraState{0.0f, 0.5f, 7.0f};
  return s;
}

TEST(BeltsWindow, TheDemoLineCarriesOre) {
  const GameState state = automation_with_belts();
  const fs::path png = shot_dir("belts-window") / "belts.png";
  struct Seen {
    glm::vec2 px;
    bool copper;
  };
  std::vector<Seen> items;
  std::vector<std::pair<glm::vec2, float>> plates;  // the centres and half widths of the belts in plain view
  Capture cap;
  cap.probe = [&](ecs::World& w, const Projector& p) {
    glm::vec2 px;
    w.query<const BeltItemVisual, const ecs::GlobalTransform>().each(
        [&](const BeltItemVisual& v, const ecs::GlobalTransform& g) {
          if ((v.conveyor == "c5" || v.conveyor == "c6") && p.project(g.translation(), px))
            items.push_back({px, v.conveyor == "c6"});
        });
    // The smelter stands in front of the belts beside it; the line's first belt and the stand lie open.
    w.query<const ConveyorVisual, const ecs::GlobalTransform>().each(
        [&](const ConveyorVisual& v, const ecs::GlobalTransform& g) {
          glm::vec2 side;
          if (v.id != "c1" && v.id != "c5" && v.id != "c6") return;
          if (p.project(g.translation(), px) && p.project(g.translation() + glm::vec3(0.4f, 0, 0), side))
            plates.emplace_back(px, glm::length(side - px));
        });
  };
  run_and_capture(state, 1.5, png, cap);
  ASSERT_TRUE(cap.error.empty()) << cap.error;
  std::printf("[ capture  ] %s\n", png.c_str());

  // Every cube of the stand is in sight and shows its ore's colour: iron reddish, copper teal.
  ASSERT_EQ(items.size(), 8u) << "the stand's cubes in the frame";
  for (const Seen& s : items) {
    const glm::vec3 c = colour_at(cap.image, s.px);
    SCOPED_TRACE(::testing::Message() << (s.copper ? "copper" : "iron") << " at " << s.px.x << "," << s.px.y << ": "
                                      << c.r << " " << c.g << " " << c.b);
    EXPECT_TRUE(s.copper ? copper_hue(c) : iron_hue(c));
    EXPECT_TRUE(brightish(c, 400)) << "lit, not black";
  }
  // The chevrons glow ember on every belt, wherever they have scrolled to.
  ASSERT_EQ(plates.size(), 3u);
  for (const auto& [centre, half] : plates) {
    std::size_t glowing = 0;
    const int r = static_cast<int>(half);
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        glowing += ember_hue(pixel(cap.image, static_cast<uint32_t>(centre.x + dx), static_cast<uint32_t>(centre.y + dy)));
    std::printf("[ capture  ] belt at %.0f,%.0f: %zu ember pixels\n", centre.x, centre.y, glowing);
    EXPECT_GT(glowing, 200u) << "belt at " << centre.x << "," << centre.y;
  }
}

// The new game as the player first sees it.
TEST(BeltsWindow, TheStartShowsItsDeposits) {
  const GameState state = new_game(20261221);
  const fs::path png = shot_dir("deposits-window") / "deposits.png";
  // Each start deposit shows crystals of its kind's colour around it.
  struct Seen {
    std::string id;
    OreKind kind;
    glm::vec2 px;
    float reach;  // pixels: about the pile's radius
  };
  std::vector<Seen> piles;
  Capture cap;
  cap.probe = [&](ecs::World& w, const Projector& p) {
    for (const ResourceNodeState& n : w.resource<Game>()->state.nodes) {
      if (!std::set<std::string>{"iron-a", "stone-a", "copper-a", "coal-a", "stone-b", "iron-b"}.contains(n.id)) continue;
      const glm::vec3 at(n.x, ground_height(w.resource<Game>()->state, n.x, n.z) + 0.5f, n.z);
      glm::vec2 px, side;
      if (p.project(at, px) && p.project(at + glm::vec3(1.3f * n.radius, 0, 0), side))
        piles.push_back({n.id, n.kind, px, glm::length(side - px)});
    }
  };
  run_and_capture(state, 1.0, png, cap);
  ASSERT_TRUE(cap.error.empty()) << cap.error;
  std::printf("[ capture  ] %s\n", png.c_str());

  ASSERT_EQ(piles.size(), 6u) << "all six start deposits in sight";
  for (const Seen& pile : piles) {
    bool (*hue)(glm::vec3) = pile.kind == OreKind::iron_ore     ? iron_hue
                             : pile.kind == OreKind::copper_ore ? copper_hue
                             : pile.kind == OreKind::coal       ? coal_hue
                                                                : stone_hue;
    std::size_t n = 0;
    const int r = static_cast<int>(pile.reach);
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        const int x = static_cast<int>(pile.px.x) + dx, y = static_cast<int>(pile.px.y) + dy;
        if (x < 0 || y < 0 || x >= static_cast<int>(cap.image.width) || y >= static_cast<int>(cap.image.height)) continue;
        const glm::vec3 c = pixel(cap.image, x, y);
        if (brightish(c, 540) && hue(c)) ++n;
      }
    std::printf("[ capture  ] %s: %zu crystal pixels within %d px\n", pile.id.c_str(), n, r);
    EXPECT_GT(n, 40u) << pile.id;
  }
}

}  // namespace
}  // namespace korvan::app
