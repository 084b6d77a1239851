// Deposits and belts as the window draws them: the automation demo with a working line and a stand of
// full belts, and the start of a new game with its deposits, both through the orbit camera. Leave
// belts-window.png and deposits-window.png in the tests' temporary folders.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "automation/conveyors.h"
#include "automation/placement.h"
#include "engine/demo.h"
#include "factory/belt_items.h"
#include "render/color.h"
#include "render/ecs_components.h"
#include "support/scene_stand_ins.h"
#include "support/window_capture.h"
#include "support/window_lens.h"
#include "ui/style.h"
#include "voxel/voxel.h"
#include "world/assets.h"
#include "world/camera_lights.h"
#include "world/look_along.h"
#include "world/main_camera.h"

namespace korvan::app {
namespace {

using testing::Lens;
using testing::note_lens;

glm::vec3 pixel(const render::Image& img, int x, int y) {
  const uint8_t* c = img.at(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
  return {c[0], c[1], c[2]};
}

// The average colour of the 3 × 3 pixels around a point.
glm::vec3 colour_at(const render::Image& img, glm::vec2 at) {
  glm::vec3 sum(0.0f);
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) sum += pixel(img, static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy);
  return sum / 9.0f;
}

// Pixels within `r` of `at` that pass `test`.
template <class Test>
std::size_t count_near(const render::Image& img, glm::vec2 at, int r, Test test) {
  std::size_t n = 0;
  for (int y = static_cast<int>(at.y) - r; y <= static_cast<int>(at.y) + r; ++y)
    for (int x = static_cast<int>(at.x) - r; x <= static_cast<int>(at.x) + r; ++x) {
      if (x < 0 || y < 0 || x >= static_cast<int>(img.width) || y >= static_cast<int>(img.height)) continue;
      if (test(pixel(img, x, y))) ++n;
    }
  return n;
}

// The glowing colours as the frame shows them: bright and washed towards white, the hue still clear.
bool brightish(glm::vec3 c, float min_sum) { return c.r + c.g + c.b > min_sum; }
bool iron_hue(glm::vec3 c) { return c.r > c.g + 20 && c.g > c.b; }
bool copper_hue(glm::vec3 c) { return c.g > c.r + 20 && c.g >= c.b - 5 && c.b > c.r + 10; }
bool coal_hue(glm::vec3 c) { return c.b > c.g + 25 && c.r > c.g + 10; }
bool stone_hue(glm::vec3 c) { return c.b > c.r + 12 && c.b > c.g + 5 && c.g > c.r; }
bool ember_hue(glm::vec3 c) { return c.r > 200 && c.r >= c.g && c.r - c.g < 25 && c.g > c.b + 10; }

// Until the scene spawns its own camera and sun, the test puts stand-ins in their place, as the scene sets
// them up (the orbit camera then places the camera every frame). The ground is the game's own terrain.
void stand_ins(ecs::Commands commands, ecs::Query<ecs::With<MainCamera>> cameras,
               ecs::Query<ecs::With<SunLight>> suns) {
  if (cameras.empty()) commands.spawn(render::Camera3d{}, MainCamera{}, ecs::Transform::from_xyz(0, 9, 10));
  if (suns.empty()) {
    const render::float4 c = render::srgb(1.0f, 0.9f, 0.78f);
    commands.spawn(
        render::DirectionalLight{{c.r, c.g, c.b}, 7200, true, 0.025f, 1.4f}, SunLight{},
        ecs::Transform{glm::vec3(-62.57545f, 89.04969f, 50.541714f), look_along({62.57545f, -89.04969f, -50.541714f})});
    const render::float4 a = render::srgb(0.52f, 0.66f, 0.95f);
    commands.insert_resource(render::AmbientLight{{a.r, a.g, a.b}, 300});
  }
}

// The automation demo with the line the automation run lays (auto-miner → belts → smelter → belts →
// storage) and, nearer the player, two belts that end in nothing, full of iron and copper ore: items that
// stand still for the camera. The player stands to the right of the stand, the camera looking north past
// both.
GameState automation_with_belts() {
  using R = ResourceId;
  GameState s = create_automation_demo(20261221);
  s.inventory[R::iron_plate] += 20;
  s.inventory[R::gear] += 2;
  s.inventory[R::copper_ingot] += 2;
  s.inventory[R::stone] += 10;
  s.inventory[R::iron_ingot] += 10;
  for (const auto& [tx, tz] : {std::pair{-4, -2}, {-3, -2}, {-1, -2}, {0, -2}, {-4, 0}, {-3, 0}})
    if (auto e = place_conveyor(s, tx, tz, Dir::east).error)
      ADD_FAILURE() << "belt " << tx << "," << tz << ": " << conveyor_error_name(*e);
  if (auto e = place_building(s, BuildingType::auto_miner, -4.5f, -1.5f, 0).error)
    ADD_FAILURE() << placement_error_name(*e);
  if (auto e = place_building(s, BuildingType::storage, 1.5f, -1.5f, 0).error)
    ADD_FAILURE() << placement_error_name(*e);
  // Ore already on its way, and the stand full; a belt lists its items from the rear one forward.
  s.conveyors[0].items = {{R::iron_ore, 0.3f}, {R::iron_ore, 0.7f}};
  s.conveyors[1].items = {{R::iron_ore, 0.4f}, {R::iron_ore, 0.8f}};
  s.conveyors[3].items = {{R::iron_ingot, 0.5f}};
  for (std::size_t stand : {4u, 5u})
    for (float p : {0.2499f, 0.4999f, 0.7499f, 0.9999f})
      s.conveyors[stand].items.push_back({stand == 4 ? R::iron_ore : R::copper_ore, p});
  s.player.x = 0.2f;
  s.player.z = 2.6f;
  s.player.y = ground_height(s, s.player.x, s.player.z);
  s.camera = CameraState{0.0f, 0.5f, 8.0f};
  return s;
}

TEST(BeltsWindow, TheDemoLineCarriesOre) {
  struct Cube {
    glm::vec3 at;
    bool copper;
  };
  std::vector<Cube> stand;
  std::vector<glm::vec3> open_belts;  // the smelter stands in front of the belts beside it
  Lens lens;
  const testing::WindowCapture shot = testing::capture_new_game("belts-window", 1.5, [&](ecs::App& app) {
    app.add_startup(ecs::system("automation", [](ecs::ResMut<Game> g) { g->state = automation_with_belts(); }),
                    ecs::system<stand_ins>());
    note_lens(app, lens);
    // The research cards stand over the line's left end, between the HUD's panels: the picture is of the
    // belts.
    app.add_systems(ecs::Stage::Update, "belts",
                    ecs::system("hide_research_cards", [](ecs::Query<const ecs::Name, ui::Style> roots) {
                      roots.each([](const ecs::Name& n, ui::Style& style) {
                        if (n.value == "ResearchHudRoot") style.display = ui::Display::None;
                      });
                    }));
    app.add_systems(ecs::Stage::Update, "belts",
                    ecs::system("belts", [&](ecs::Query<const BeltItemVisual, const ecs::GlobalTransform> items,
                                             ecs::Query<const ConveyorVisual, const ecs::GlobalTransform> belts) {
                      stand.clear();
                      items.each([&](const BeltItemVisual& v, const ecs::GlobalTransform& g) {
                        if (v.conveyor == "c5" || v.conveyor == "c6")
                          stand.push_back({g.translation(), v.conveyor == "c6"});
                      });
                      open_belts.clear();
                      belts.each([&](const ConveyorVisual& v, const ecs::GlobalTransform& g) {
                        if (v.id == "c1" || v.id == "c5" || v.id == "c6") open_belts.push_back(g.translation());
                      });
                    }));
  });
  ASSERT_TRUE(shot.error.empty()) << shot.error;
  std::printf("[ capture  ] %s\n", shot.png.c_str());
  const render::Image& img = shot.image;
  const glm::vec2 size(static_cast<float>(img.width), static_cast<float>(img.height));

  // Every cube of the stand is in sight and shows its ore's colour: iron reddish, copper teal.
  ASSERT_EQ(stand.size(), 8u);
  for (const Cube& cube : stand) {
    const auto px = lens.on_screen(cube.at, size);
    ASSERT_TRUE(px) << "a cube of the stand out of the frame";
    const glm::vec3 c = colour_at(img, *px);
    SCOPED_TRACE(::testing::Message() << (cube.copper ? "copper" : "iron") << " at " << px->x << "," << px->y << ": "
                                      << c.r << " " << c.g << " " << c.b);
    EXPECT_TRUE(cube.copper ? copper_hue(c) : iron_hue(c));
    EXPECT_TRUE(brightish(c, 400)) << "lit, not black";
  }
  // The chevrons glow ember on the belts in plain view, wherever they have scrolled to.
  ASSERT_EQ(open_belts.size(), 3u);
  for (const glm::vec3& centre : open_belts) {
    const auto px = lens.on_screen(centre, size), side = lens.on_screen(centre + glm::vec3(0.4f, 0, 0), size);
    ASSERT_TRUE(px && side);
    const std::size_t glowing = count_near(img, *px, static_cast<int>(glm::length(*side - *px)), ember_hue);
    std::printf("[ capture  ] belt at %.0f,%.0f: %zu ember pixels\n", px->x, px->y, glowing);
    EXPECT_GT(glowing, 200u) << "belt at " << px->x << "," << px->y;
  }
}

// The new game as the player first sees it: each start deposit shows crystals of its kind's colour. The
// HUD is hidden: its objectives panel covers copper-a, which the terrain behind no longer lets show through.
TEST(BeltsWindow, TheStartShowsItsDeposits) {
  struct Pile {
    std::string id;
    OreKind kind;
    glm::vec3 at;
    float radius;
  };
  std::vector<Pile> piles;
  Lens lens;
  const testing::WindowCapture shot = testing::capture_new_game("deposits-window", 1.0, [&](ecs::App& app) {
    app.add_startup(
        ecs::system<stand_ins>(), ecs::system("piles", [&](ecs::Res<Game> g) {
          const std::set<std::string> start = {"iron-a", "stone-a", "copper-a", "coal-a", "stone-b", "iron-b"};
          for (const ResourceNodeState& n : g->state.nodes)
            if (start.contains(n.id))
              piles.push_back({n.id, n.kind, {n.x, ground_height(g->state, n.x, n.z) + 0.5f, n.z}, n.radius});
        }));
    note_lens(app, lens);
    app.add_systems(ecs::Stage::Update, "deposits",
                    ecs::system("hide_hud", [](ecs::Query<ui::Style, ecs::Without<ecs::Parent>> roots) {
                      testing::hide_hud(roots);
                    }));
  });
  ASSERT_TRUE(shot.error.empty()) << shot.error;
  std::printf("[ capture  ] %s\n", shot.png.c_str());
  const render::Image& img = shot.image;
  const glm::vec2 size(static_cast<float>(img.width), static_cast<float>(img.height));

  ASSERT_EQ(piles.size(), 6u);
  for (const Pile& pile : piles) {
    const auto px = lens.on_screen(pile.at, size),
               side = lens.on_screen(pile.at + glm::vec3(1.3f * pile.radius, 0, 0), size);
    ASSERT_TRUE(px && side) << pile.id << " out of the frame";
    bool (*hue)(glm::vec3) = pile.kind == OreKind::iron_ore     ? iron_hue
                             : pile.kind == OreKind::copper_ore ? copper_hue
                             : pile.kind == OreKind::coal       ? coal_hue
                                                                : stone_hue;
    const int r = static_cast<int>(glm::length(*side - *px));
    const std::size_t n = count_near(img, *px, r, [&](glm::vec3 c) { return brightish(c, 540) && hue(c); });
    std::printf("[ capture  ] %s: %zu crystal pixels within %d px\n", pile.id.c_str(), n, r);
    EXPECT_GT(n, 40u) << pile.id;
  }
}

}  // namespace
}  // namespace korvan::app
