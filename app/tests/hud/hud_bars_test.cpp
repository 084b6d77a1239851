// The HUD's shown and hidden blocks, bar widths and bar colours after a run of the HUD updates: the
// prompt and its hold bar, the buffer, objective and object-panel bars, the bottom bar's rows while
// driving, the rover's meters, and the objective rows with their markers.
#include "hud/hud_bars.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/demo.h"
#include "support/hud_harness.h"
#include "theme/theme.h"

namespace korvan::app {
namespace {

using testing::HudShell;
using S = HudStyleKind;

// Returns the length with its unit, so comparing it with ui::pct checks both. Where the percentage
// comes from a division, the tests compare the value field with float tolerance instead.
ui::Length width_of(HudShell& h, HudStyle m) { return h.style(m).width; }

// Tests the pure decision without a HUD shell. The expected fields are, in order, whether the
// prompt shows, whether the key badge shows, whether the hold track shows, and the fill in
// percent.
TEST(HudBars, PromptLayoutForEachPrompt) {
  const auto prompt = [](std::optional<std::string> key, std::optional<float> progress) {
    return std::optional<InteractionPrompt>(InteractionPrompt{"Действие", "", "b1", key, progress});
  };
  struct Case {
    std::optional<InteractionPrompt> prompt;
    PromptLayout want;
  };
  // Key and progress are independent, so either may be missing. Progress 0.4 becomes 40 percent,
  // 1.5 is held at 100 and -0.2 at 0. NaN gives an empty bar but keeps the track, because a
  // progress value is present.
  const Case cases[] = {
      {std::nullopt, {false, false, false, 0}},
      {prompt("F", std::nullopt), {true, true, false, 0}},
      {prompt(std::nullopt, 0.4f), {true, false, true, 40}},
      {prompt("F", 1.5f), {true, true, true, 100}},
      {prompt("F", -0.2f), {true, true, true, 0}},
      {prompt(std::nullopt, std::nanf("")), {true, false, true, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(prompt_layout(c.prompt), c.want);
}

TEST(HudBars, APromptAtALabShowsItsHoldBarWithoutAKey) {
  HudShell h;
  GameState& s = h.state();
  s = create_research_demo(s.seed);
  // Points into the building list, so it is looked up after the demo state has replaced the old
  // one and must not be used once that list changes.
  const BuildingState* lab = nullptr;
  for (const BuildingState& b : s.buildings)
    if (b.kind == BuildingType::lab) lab = &b;
  ASSERT_TRUE(lab);
  s.player.x = lab->x + 1;
  s.player.z = lab->z;
  s.research.current = TechId::telemetry;
  // The bar shows 40 percent for 20 points, which means telemetry takes 50.
  s.research.progress[TechId::telemetry] = 20;
  h.hud_frame();
  EXPECT_TRUE(h.displayed(h.style_node(hud_style(S::PromptRoot))));
  EXPECT_FALSE(h.displayed(h.style_node(hud_style(S::PromptKeyBadge))));
  EXPECT_TRUE(h.displayed(h.style_node(hud_style(S::HoldTrack))));
  EXPECT_EQ(width_of(h, hud_style(S::HoldFill)), ui::pct(40));
  // Moving out of reach must hide the prompt and also empty the bar, so that no old progress is
  // left in it.
  s.player.x += 40;
  h.hud_frame();
  EXPECT_FALSE(h.displayed(h.style_node(hud_style(S::PromptRoot))));
  EXPECT_EQ(width_of(h, hud_style(S::HoldFill)), ui::pct(0));
}

TEST(HudBars, BufferBar) {
  HudShell h;
  h.hud_frame();
  EXPECT_EQ(width_of(h, hud_style(S::BufferFill)), ui::pct(0)) << "no generator";
  EXPECT_EQ(h.look(hud_style(S::BufferFill)).background, WARN);
  struct Case {
    float battery;
    bool power_storage;
    float width;
    ui::Color color;
  };
  // The capacity is 24 kJ, or 36 with power_storage researched. So 9 gives 37.5 percent, 6 gives
  // 25 and 30 of 36 gives about 83.3, while 40 of 24 is held at 100. Exactly 25 percent still
  // counts as low and is drawn in WARN.
  const Case cases[] = {
      {9, false, 37.5f, ACCENT},
      {6, false, 25, WARN},
      {30, true, 30.0f / 36 * 100, ACCENT},
      {40, false, 100, ACCENT},
  };
  for (const Case& c : cases) {
    BuildingState g;
    g.id = "b1";
    g.kind = BuildingType::generator;
    g.x = 20;
    g.battery_kj = c.battery;
    h.state().buildings = {g};
    // The shell is shared by the rows, so research from an earlier one must not raise the capacity
    // for the next.
    h.state().research.completed.clear();
    if (c.power_storage) h.state().research.completed = {TechId::thermal_processing, TechId::power_storage};
    h.hud_frame();
    EXPECT_FLOAT_EQ(width_of(h, hud_style(S::BufferFill)).value, c.width) << c.battery;
    EXPECT_EQ(h.look(hud_style(S::BufferFill)).background, c.color) << c.battery;
  }
}

TEST(HudBars, DrivingSwapsTheBottomRows) {
  HudShell h;
  GameState& s = h.state();
  s.vehicle = VehicleState{};
  const S on_foot[] = {S::BuildBar, S::HintBar, S::RoverCraftPanel};
  // Sitting down a second time checks that the rows were hidden again after having been restored.
  for (bool seated : {true, false, true}) {
    s.vehicle->occupied = seated;
    h.hud_frame();
    for (S kind : on_foot) EXPECT_EQ(h.displayed(h.style_node(hud_style(kind))), !seated) << int(kind);
    EXPECT_EQ(h.displayed(h.style_node(hud_style(S::DrivePanel))), seated);
  }
  s.vehicle.reset();
  h.hud_frame();
  EXPECT_FALSE(h.displayed(h.style_node(hud_style(S::DrivePanel))));
}

TEST(HudBars, RoverMeters) {
  struct Case {
    float speed, battery;
    u32 cargo;
    float speed_pct, charge_pct, cargo_pct;
    ui::Color speed_color, charge_color, cargo_color;
  };
  // Speed is measured without its sign against 12 m/s, charge against 36 kJ and cargo against 60
  // units, each held at 100 percent. Reverse turns the speed bar to WARN, but -0.05 is still
  // treated as standing. The charge limit is a fifth, 7.2 kJ: 7.3 passes and 7.0 is ERROR. Cargo
  // turns GOLD at 60.
  const Case cases[] = {
      {6, 36, 61, 50, 100, 100, ACCENT, SUCCESS, GOLD},
      {-3, 7.3f, 30, 25, 7.3f / 36 * 100, 50, WARN, SUCCESS, WARN},
      {15, 7.0f, 60, 100, 7.0f / 36 * 100, 100, ACCENT, ERROR, GOLD},
      {-0.05f, 50, 0, 0.05f / 12 * 100, 100, 0, ACCENT, SUCCESS, WARN},
  };
  for (const Case& c : cases) {
    HudShell h;
    VehicleState v;
    v.speed = c.speed;
    v.battery_kj = c.battery;
    v.cargo[ResourceId::stone] = c.cargo;
    h.state().vehicle = v;
    h.hud_frame();
    EXPECT_FLOAT_EQ(width_of(h, hud_style(S::SpeedFill)).value, c.speed_pct) << c.speed;
    EXPECT_FLOAT_EQ(width_of(h, hud_style(S::ChargeFill)).value, c.charge_pct) << c.battery;
    EXPECT_FLOAT_EQ(width_of(h, hud_style(S::CargoFill)).value, c.cargo_pct) << c.cargo;
    EXPECT_EQ(h.look(hud_style(S::SpeedFill)).background, c.speed_color) << c.speed;
    EXPECT_EQ(h.look(hud_style(S::ChargeFill)).background, c.charge_color) << c.battery;
    EXPECT_EQ(h.look(hud_style(S::CargoFill)).background, c.cargo_color) << c.cargo;
  }
  HudShell none;
  none.hud_frame();
  for (S kind : {S::SpeedFill, S::ChargeFill, S::CargoFill})
    EXPECT_EQ(width_of(none, hud_style(kind)), ui::pct(0)) << "no rover";
}

TEST(HudBars, ObjectiveRowsOfANewGameAndOfADoneStage) {
  constexpr ui::Color kIdle = ui::rgba(0.24f, 0.33f, 0.45f, 0.9f);
  constexpr ui::Color kClear{};
  HudShell h;
  h.state().stats.gathered = inventory_of({{ResourceId::stone, 3}});
  h.state().inventory = h.state().stats.gathered;
  h.hud_frame();
  // Returns a reference, so there is no harmless value to give back for a missing row, and it
  // throws instead. The marker lookup below returns by value and can fall back to the default
  // colour.
  const auto row_look = [&](u32 i) -> ui::Look& {
    for (auto [e, r] : h.world().query<ecs::Entity, const ObjRow>())
      if (r.index == i) return *h.world().get<ui::Look>(e);
    throw std::runtime_error("no row");
  };
  const auto marker_color = [&](u32 i) {
    for (auto [e, m] : h.world().query<ecs::Entity, const ObjMarker>())
      if (m.index == i) return h.world().get<ui::Look>(e)->background;
    return ui::Color{};
  };
  EXPECT_EQ(row_look(0).border_left, WARN);
  EXPECT_EQ(row_look(0).background, with_alpha(WARN, 0.06f));
  EXPECT_EQ(marker_color(0), WARN);
  EXPECT_EQ(h.look(hud_style(S::ObjectiveFill, 0)).background, WARN);
  // Three stone meet only part of the first stage, so its bar must have begun to fill; the exact
  // share is left open.
  EXPECT_GT(width_of(h, hud_style(S::ObjectiveFill, 0)).value, 0.0f);
  // Stages after the current one have no highlight, an idle marker and a muted bar.
  for (u32 i = 1; i < 5; ++i) {
    EXPECT_EQ(row_look(i).border_left, kClear) << i;
    EXPECT_EQ(row_look(i).background, kClear) << i;
    EXPECT_EQ(marker_color(i), kIdle) << i;
    EXPECT_EQ(h.look(hud_style(S::ObjectiveFill, i)).background, TEXT_MUTED) << i;
  }

  // The same shell goes on, so the first row must also lose the highlight it was given in the
  // previous frame.
  h.state() = create_research_demo(h.state().seed);
  h.hud_frame();
  for (u32 i = 0; i < 5; ++i) {
    EXPECT_EQ(row_look(i).border_left, kClear) << i;
    EXPECT_EQ(row_look(i).background, kClear) << i;
    EXPECT_EQ(marker_color(i), SUCCESS) << i;
    EXPECT_EQ(width_of(h, hud_style(S::ObjectiveFill, i)), ui::pct(100)) << i;
    EXPECT_EQ(h.look(hud_style(S::ObjectiveFill, i)).background, SUCCESS) << i;
  }
}

TEST(HudBars, OverlayPanelFollowsTheOverlay) {
  HudShell h;
  for (bool visible : {true, false}) {
    h.res<Overlay>().visible = visible;
    h.hud_frame();
    EXPECT_EQ(h.displayed(h.style_node(hud_style(S::OverlayPanel))), visible);
  }
}

TEST(HudBars, ObjectProgressBarByBuilding) {
  struct Case {
    BuildingType kind;
    float power;
    bool running;  // recipe, research
    float width;
    ui::Color color;
  };
  // Building progress 0.3 gives 30 percent; the lab reads its research instead, where 3 points
  // give 10 percent. Any power below 1 turns a running bar to WARN, even 0.998. The cosmodrome
  // fills without a recipe, and the generator shows an empty bar even with the recipes set.
  const Case cases[] = {
      {BuildingType::smelter, 1.0f, true, 30, GOLD},      {BuildingType::smelter, 0.5f, true, 30, WARN},
      {BuildingType::smelter, 1.0f, false, 0, TEXT_DIM},  {BuildingType::assembler, 1.0f, true, 30, ACCENT},
      {BuildingType::lab, 0.998f, true, 10, WARN},        {BuildingType::cosmodrome, 1.0f, false, 30, ACCENT},
      {BuildingType::generator, 1.0f, true, 0, TEXT_DIM},
  };
  for (const Case& c : cases) {
    HudShell h;
    GameState& s = h.state();
    // With the ore nodes gone and the player at the origin, the building one unit away is the
    // object the panel describes.
    s.nodes.clear();
    s.player.x = s.player.z = 0;
    BuildingState b;
    b.id = "b1";
    b.kind = c.kind;
    b.x = 1;
    b.connected = true;
    b.power_fraction = c.power;
    b.progress = 0.3f;
    // Both recipes and the research are set for whichever kind is tested, so the bar has to pick
    // its source by the building's kind.
    if (c.running) {
      b.active_recipe = RecipeId::iron;
      b.assembly_recipe = AssemblyRecipeId::iron_plate;
      s.research.current = TechId::deep_drilling;
      s.research.progress[TechId::deep_drilling] = 3;
    }
    s.buildings = {b};
    h.hud_frame();
    SCOPED_TRACE(int(c.kind));
    EXPECT_FLOAT_EQ(width_of(h, hud_style(S::ObjectProgressFill)).value, c.width);
    EXPECT_EQ(h.look(hud_style(S::ObjectProgressFill)).background, c.color);
  }
}

}  // namespace
}  // namespace korvan::app
