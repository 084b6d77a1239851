// The rover and the launch as the window draws them, through the game's own camera. The transport demo at
// night with the player driving: the headlights light the ground ahead (the same picture with the lights
// off for comparison), also when they are switched on after the rover has moved and turned. A cosmodrome's
// launch half a second and two seconds in: the exhaust under the climbing rocket, and the satellite first
// hidden, then flying out to its orbit. Leave rover-night-lights.png, rover-night-dark.png,
// rover-night-turned-lights.png, rover-night-turned-dark.png, launch-0.5s.png and launch-2s.png in the
// tests' temporary folders.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <string>

#include "actors/rover_markers.h"
#include "actors/satellites.h"
#include "automation/placement.h"
#include "automation/rover.h"
#include "gameplay/mode.h"
#include "render/color.h"
#include "render/ecs_components.h"
#include "support/scene_stand_ins.h"
#include "support/window_capture.h"
#include "support/window_lens.h"
#include "ui/style.h"
#include "voxel/voxel.h"
#include "world/assets.h"
#include "world/camera_lights.h"
#include "world/main_camera.h"

namespace korvan::app {
namespace {

using testing::Lens;
using testing::note_lens;

constexpr float kPi = std::numbers::pi_v<float>;

// Until the scene brings its own camera and sun, stand-ins take their places (by day or at night); the
// ground is the game's own terrain; the HUD is hidden.
void stand_ins(ecs::App& app, bool night) {
  app.add_startup(ecs::system("stand_ins", [night](ecs::Commands c, ecs::Query<ecs::With<MainCamera>> cams,
                                                   ecs::Query<ecs::With<SunLight>> suns) {
    testing::bring_camera_and_sun(c, !cams.empty(), !suns.empty(), night);
  }));
  app.add_systems(ecs::Stage::Update, "hud_off",
                  ecs::system("hide_hud", [](ecs::Query<ui::Style, ecs::Without<ecs::Parent>> roots) {
                    testing::hide_hud(roots);
                  }));
}

glm::vec3 pixel(const render::Image& img, int x, int y) {
  const uint8_t* c = img.at(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
  return {c[0], c[1], c[2]};
}

// The pixels within `r` of `at` (a square), through `f`.
template <class F>
void each_near(const render::Image& img, glm::vec2 at, int r, F&& f) {
  for (int y = static_cast<int>(at.y) - r; y <= static_cast<int>(at.y) + r; ++y)
    for (int x = static_cast<int>(at.x) - r; x <= static_cast<int>(at.x) + r; ++x)
      if (x >= 0 && y >= 0 && x < static_cast<int>(img.width) && y < static_cast<int>(img.height)) f(pixel(img, x, y));
}

float mean_brightness(const render::Image& img, glm::vec2 at, int r) {
  float sum = 0;
  int n = 0;
  each_near(img, at, r, [&](glm::vec3 c) {
    sum += c.r + c.g + c.b;
    ++n;
  });
  return n ? sum / static_cast<float>(n) : 0.0f;
}

template <class Test>
std::size_t count_near(const render::Image& img, glm::vec2 at, int r, Test test) {
  std::size_t n = 0;
  each_near(img, at, r, [&](glm::vec3 c) { n += test(c) ? 1 : 0; });
  return n;
}

// ---------------------------------------------------------------------------------------------------------
// The rover at night.

struct Night {
  testing::WindowCapture shot;
  Lens lens;
  GameState state;  // as the last frame left it
  VehicleState rover;
  float ground = 0;  // under the rover
};

// Where the rover stands and which way it faces.
struct Pose {
  float x, z, yaw;
};

// The player sits in the rover at `pose`, the camera behind as the seat puts it, looking down a little
// more steeply, over the cab.
void seat_at(GameState& s, Pose pose) {
  VehicleState& v = *s.vehicle;
  v.x = pose.x;
  v.z = pose.z;
  v.yaw = pose.yaw;
  v.speed = 0;
  s.player.x = v.x;
  s.player.z = v.z;
  s.player.y = ground_height(s, v.x, v.z);
  s.player.facing = v.yaw;
  s.camera = CameraState{v.yaw + kPi, 0.55f, rover::kSeatedDistance};
}

// A drive that ends somewhere else: the rover stands at `from` with its lights off until `at` seconds of
// play, then at `to` (turned and moved in one frame), and its lights are switched on then if `lights`.
struct Drive {
  Pose from;
  Pose to;
  double at = 0;
};

// The transport demo deep in the first night; the player has built the rover beside the base and sits in
// it, facing away from the buildings towards open ground, the camera behind.
constexpr Pose kOpenGround{10.0f, 1.5f, kPi / 2};  // towards +x, away from the base

Night drive_at_night(const std::string& name, bool lights, const Drive& drive = {kOpenGround, kOpenGround, 0}) {
  Night out;
  out.shot = testing::capture_new_game(name, 1.5, [&, drive](ecs::App& app) {
    app.world().resource<Mode>()->scenario = BotScenario::Transport;
    testing::park_bot(app);  // the scene as set up here, not the transport run
    const bool lit_from_start = lights && drive.at <= 0;
    app.add_startup(ecs::system("night_drive", [lit_from_start, drive](ecs::ResMut<Game> g) {
      GameState& s = g->state;
      s.time = 232.0f;  // between dusk and dawn
      for (u32& n : s.inventory.counts) n = 200;
      if (auto e = build_vehicle(s).error) ADD_FAILURE() << vehicle_error_text(*e);
      if (!s.vehicle) return;
      seat_at(s, drive.from);
      s.vehicle->occupied = true;
      s.vehicle->lights_on = lit_from_start;
      s.vehicle->battery_kj = rover::kFullBatteryKj;
    }));
    if (drive.at > 0)
      app.add_systems(
          ecs::Stage::Update, "drive",
          ecs::system("drive_on", [lights, drive, done = false](ecs::Res<ecs::Time> t, ecs::ResMut<Game> g) mutable {
            if (done || t->elapsed < drive.at || !g->state.vehicle) return;
            done = true;
            seat_at(g->state, drive.to);
            g->state.vehicle->lights_on = lights;
          }));
    stand_ins(app, true);
    note_lens(app, out.lens);
    app.add_systems(ecs::Stage::Update, "note", ecs::system("note_rover", [&](ecs::Res<Game> g) {
                      if (!g->state.vehicle) return;
                      out.state = g->state;
                      out.rover = *g->state.vehicle;
                      out.ground = ground_height(g->state, out.rover.x, out.rover.z);
                    }));
  });
  return out;
}

// The mean brightness of the ground `d` m ahead of the rover, with the lights and without.
struct AheadReading {
  std::optional<glm::vec2> px;
  float on = 0, off = 0;
};
AheadReading ground_ahead(const Night& lit, const Night& dark, float yaw, float d) {
  const glm::vec2 size(static_cast<float>(lit.shot.image.width), static_cast<float>(lit.shot.image.height));
  const VehicleState& r = lit.rover;
  const glm::vec3 p = glm::vec3(r.x, 0, r.z) + d * glm::vec3(std::sin(yaw), 0, std::cos(yaw));
  AheadReading out;
  out.px = lit.lens.on_screen({p.x, ground_height(lit.state, p.x, p.z), p.z}, size);
  if (!out.px) return out;
  out.on = mean_brightness(lit.shot.image, *out.px, 10);
  out.off = mean_brightness(dark.shot.image, *out.px, 10);
  return out;
}

TEST(RoverWindow, HeadlightsLightTheGroundAheadAtNight) {
  const Night lit = drive_at_night("rover-night-lights", true);
  ASSERT_TRUE(lit.shot.error.empty()) << lit.shot.error;
  const Night dark = drive_at_night("rover-night-dark", false);
  ASSERT_TRUE(dark.shot.error.empty()) << dark.shot.error;
  std::printf("[ capture  ] %s\n[ capture  ] %s\n", lit.shot.png.c_str(), dark.shot.png.c_str());
  const render::Image& a = lit.shot.image;
  const render::Image& b = dark.shot.image;
  ASSERT_EQ(a.width, b.width);
  const glm::vec2 size(static_cast<float>(a.width), static_cast<float>(a.height));

  // The rover stands in view in both pictures, where the game left it.
  const VehicleState& r = lit.rover;
  EXPECT_NEAR(r.x, 10.0f, 0.05f);
  ASSERT_TRUE(lit.lens.on_screen({r.x, lit.ground + 0.8f, r.z}, size)) << "the rover out of the frame";

  // The ground a few metres ahead, inside the beams' cones, is brighter with the lights on; the same
  // ground well off to the side is not.
  const glm::vec3 forward(std::sin(r.yaw), 0, std::cos(r.yaw)), side(std::cos(r.yaw), 0, -std::sin(r.yaw));
  for (float d : {4.0f, 5.0f, 6.0f}) {
    const glm::vec3 p = glm::vec3(r.x, 0, r.z) + d * forward;
    const auto px = lit.lens.on_screen({p.x, ground_height(lit.state, p.x, p.z), p.z}, size);
    ASSERT_TRUE(px) << d << " m ahead out of the frame";
    const float on = mean_brightness(a, *px, 10), off = mean_brightness(b, *px, 10);
    std::printf("[ capture  ] %.1f m ahead at %.0f,%.0f: %.1f with the lights, %.1f without\n", d, px->x, px->y, on,
                off);
    EXPECT_GT(on, off * 1.3f + 10.0f) << d << " m ahead";
  }
  glm::vec3 aside = glm::vec3(r.x, 0, r.z) + 4.0f * forward + 7.0f * side;
  aside.y = ground_height(lit.state, aside.x, aside.z);
  if (const auto px = lit.lens.on_screen(aside, size)) {
    const float on = mean_brightness(a, *px, 10), off = mean_brightness(b, *px, 10);
    std::printf("[ capture  ] off to the side at %.0f,%.0f: %.1f with the lights, %.1f without\n", px->x, px->y, on,
                off);
    EXPECT_LT(std::fabs(on - off), 0.15f * off + 6.0f);
  }
}

// The lights switched on after a drive light the ground ahead of where the rover now stands and faces,
// not of where it stood before: the beams go wherever the body goes.
TEST(RoverWindow, AfterADriveAndATurnTheLightsLightTheGroundAheadOfTheNewHeading) {
  const Drive drive{kOpenGround, {12.0f, -2.0f, 0.2f}, 0.6};
  const Night lit = drive_at_night("rover-night-turned-lights", true, drive);
  ASSERT_TRUE(lit.shot.error.empty()) << lit.shot.error;
  const Night dark = drive_at_night("rover-night-turned-dark", false, drive);
  ASSERT_TRUE(dark.shot.error.empty()) << dark.shot.error;
  std::printf("[ capture  ] %s\n[ capture  ] %s\n", lit.shot.png.c_str(), dark.shot.png.c_str());
  ASSERT_EQ(lit.shot.image.width, dark.shot.image.width);

  const VehicleState& r = lit.rover;
  ASSERT_NEAR(r.x, drive.to.x, 0.05f);
  ASSERT_NEAR(r.z, drive.to.z, 0.05f);
  ASSERT_NEAR(r.yaw, drive.to.yaw, 1e-4f);
  ASSERT_TRUE(r.lights_on);
  for (float d : {4.0f, 5.0f, 6.0f}) {
    const AheadReading ahead = ground_ahead(lit, dark, r.yaw, d);
    ASSERT_TRUE(ahead.px) << d << " m ahead out of the frame";
    std::printf("[ capture  ] %.1f m ahead at %.0f,%.0f: %.1f with the lights, %.1f without\n", d, ahead.px->x,
                ahead.px->y, ahead.on, ahead.off);
    EXPECT_GT(ahead.on, ahead.off * 1.3f + 10.0f) << d << " m ahead";
  }
  // Along the old heading, well off the new one, the ground stays as dark as without the lights.
  const AheadReading before = ground_ahead(lit, dark, drive.from.yaw, 5.0f);
  if (before.px) {
    std::printf("[ capture  ] 5 m along the old heading at %.0f,%.0f: %.1f with the lights, %.1f without\n",
                before.px->x, before.px->y, before.on, before.off);
    EXPECT_LT(std::fabs(before.on - before.off), 0.15f * before.off + 6.0f);
  }
}

// ---------------------------------------------------------------------------------------------------------
// The launch.

constexpr float kPadX = 8.5f, kPadZ = -3.5f;
constexpr double kLaunchAt = 1.0;  // s of game start when the launch completes

// What the captured frame shows of the launch, noted in that frame.
struct Launch {
  testing::WindowCapture shot;
  Lens lens;
  float timer = -1;  // of the launch being shown
  float ground = 0;  // under the pad
  glm::vec3 satellite{0.0f};
  bool satellite_shown = false;
};

// The transport demo by day with a cosmodrome beyond the base; the player stands south of it, looking
// north at it. The launch completes `kLaunchAt` s in, told to the shell as the core tells it, and the
// picture is of the launch `seconds` (or one frame more) after it.
Launch launch_seen_after(const std::string& name, float seconds) {
  Launch out;
  bool ready = false;
  const auto when = [&](double) { return ready; };
  out.shot = testing::capture_new_game_when(name, when, kLaunchAt + seconds + 60.0, [&](ecs::App& app) {
    app.world().resource<Mode>()->scenario = BotScenario::Transport;
    testing::park_bot(app);  // the scene as set up here, not the transport run
    app.add_startup(ecs::system("pad", [](ecs::ResMut<Game> g) {
      GameState& s = g->state;
      for (u32& n : s.inventory.counts) n = 200;
      if (auto e = place_building(s, BuildingType::cosmodrome, kPadX, kPadZ, 0).error)
        ADD_FAILURE() << placement_error_name(*e);
      s.player.x = kPadX;
      s.player.z = kPadZ + 14.0f;
      s.player.y = ground_height(s, s.player.x, s.player.z);
      s.player.facing = kPi;  // north
      s.camera = CameraState{0.0f, 0.12f, 8.0f};
    }));
    stand_ins(app, false);
    // Looking north, towards the sun: the sky's warm glow there would read as gold foil, so the backdrop
    // is hidden in these pictures.
    using Named = ecs::Query<ecs::Entity, const ecs::Name, ecs::Without<ecs::Visibility>>;
    app.add_systems(ecs::Stage::Update, "backdrop_off", ecs::system("hide_backdrop", [](ecs::Commands c, Named named) {
                      testing::hide_backdrop(c, named);
                    }));
    // Slow frames may skip drawing, so the frame drawn after the capture is asked for can come a few
    // updates later: from the noted moment on the launch is held there (after the shell's timer has moved).
    app.add_systems(ecs::Stage::Update, UpdateSet::Events,
                    ecs::system("hold_launch", [&](ecs::ResMut<LaunchFx> launch) {
                      if (ready) launch->timer = out.timer;
                    }));
    app.add_systems(ecs::Stage::Update, UpdateSet::Sim,
                    ecs::system("launch", [done = false](ecs::Res<ecs::Time> t, ecs::ResMut<Game> g,
                                                         ecs::ResMut<EngineEvents> events) mutable {
                      if (done || t->elapsed < kLaunchAt) return;
                      done = true;
                      for (BuildingState& b : g->state.buildings)
                        if (b.kind == BuildingType::cosmodrome) {
                          b.launch_started = true;
                          b.progress = 1.0f;
                          g->state.stats.satellites_launched += 1;
                          events->events.push_back(ev::SatelliteLaunched{b.id});
                        }
                    }));
    note_lens(app, out.lens);
    // After the game's systems: the satellite's root has been placed for this frame.
    app.add_systems(
        ecs::Stage::Update, "note",
        ecs::system(
            "note_launch",
            [&, seconds](
                ecs::Res<Game> g, ecs::Res<LaunchFx> launch,
                ecs::Query<const ecs::Transform, const ecs::Visibility, ecs::With<SatelliteVisual>> satellites) {
              if (ready || !launch->building || launch->timer < seconds) return;
              ready = true;
              out.timer = launch->timer;
              out.ground = ground_height(g->state, kPadX, kPadZ);
              if (const auto s = satellites.single()) {
                out.satellite = std::get<0>(*s).translation;
                out.satellite_shown = std::get<1>(*s) != ecs::Visibility::Hidden;
              }
            }));
  });
  return out;
}

// The flame's unlit orange, sRGB (1, 0.65, 0.25), as the frame shows it.
bool flame_hue(glm::vec3 c) { return c.r > 200 && c.g > 110 && c.g < 210 && c.b < 120 && c.r - c.g > 40; }
// The satellite's gold foil, lit: warm and bright.
bool gold_hue(glm::vec3 c) { return c.r > 120 && c.r > c.g + 10 && c.g > c.b + 25; }

TEST(LaunchWindow, HalfASecondInTheExhaustBurnsAndTheSatelliteWaits) {
  const Launch l = launch_seen_after("launch-0.5s", 0.5);
  ASSERT_TRUE(l.shot.error.empty()) << l.shot.error;
  std::printf("[ capture  ] %s (launch timer %.2f s)\n", l.shot.png.c_str(), l.timer);
  ASSERT_GE(l.timer, 0.5f);
  ASSERT_LT(l.timer, 1.2f) << "the frames were too slow to catch the satellite before it shows";
  const glm::vec2 size(static_cast<float>(l.shot.image.width), static_cast<float>(l.shot.image.height));
  EXPECT_FALSE(l.satellite_shown);

  // Flame between the pad and the rocket's base as it has climbed by now.
  std::size_t flames = 0;
  for (float h = 0.2f; h <= 2.5f; h += 0.4f)
    if (const auto px = l.lens.on_screen({kPadX, l.ground + h, kPadZ}, size))
      flames += count_near(l.shot.image, *px, 14, flame_hue);
  std::printf("[ capture  ] %zu flame pixels under the rocket\n", flames);
  EXPECT_GT(flames, 15u);
  // Nothing gold where the satellite will circle.
  const auto sat = l.lens.on_screen(l.satellite, size);
  ASSERT_TRUE(sat);
  EXPECT_LT(count_near(l.shot.image, *sat, 8, gold_hue), 5u);
}

TEST(LaunchWindow, TwoSecondsInTheSatelliteFliesOutBesideTheRocket) {
  const Launch l = launch_seen_after("launch-2s", 2.0);
  ASSERT_TRUE(l.shot.error.empty()) << l.shot.error;
  std::printf("[ capture  ] %s (launch timer %.2f s)\n", l.shot.png.c_str(), l.timer);
  ASSERT_GE(l.timer, 2.0f);
  ASSERT_LT(l.timer, 2.4f) << "the frames were too slow to catch the satellite on its way";
  const glm::vec2 size(static_cast<float>(l.shot.image.width), static_cast<float>(l.shot.image.height));
  EXPECT_TRUE(l.satellite_shown);
  // On its way from beside the rocket (5.9 m up, 3.5 m east, 2.8 m north) to its orbit 6.2 m up.
  EXPECT_GT(l.satellite.y, l.ground + 5.5f);
  EXPECT_LT(l.satellite.y, l.ground + 6.5f);
  const auto sat = l.lens.on_screen(l.satellite, size);
  ASSERT_TRUE(sat) << "the satellite out of the frame";
  const std::size_t gold = count_near(l.shot.image, *sat, 14, gold_hue);
  std::printf("[ capture  ] satellite at %.0f,%.0f: %zu gold pixels\n", sat->x, sat->y, gold);
  EXPECT_GT(gold, 8u);
}

}  // namespace
}  // namespace korvan::app
