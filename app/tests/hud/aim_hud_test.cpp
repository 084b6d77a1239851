// The crosshair's colours and the aim hint's display for each tool, ghost and aim, and the continue
// button's colour as the pointer moves over it and presses it.
#include "hud/aim_hud.h"

#include <gtest/gtest.h>

#include "support/hud_harness.h"
#include "theme/theme.h"

namespace korvan::app {
namespace {

using testing::HudShell;

// The ring colour comes first and the fill colour second, the same order in which shown_colors
// returns them.
const CrosshairColors kIdle{ui::rgba(0.85f, 0.95f, 1.0f, 0.55f), ui::rgba(0.92f, 0.97f, 1.0f, 0.8f)};
const CrosshairColors kInReach{ui::rgba(0.47f, 0.90f, 0.96f), ui::rgba(0.96f, 1.0f, 1.0f)};
const CrosshairColors kRefused{ERROR, ERROR};

// Reads the crosshair back from the world as one colour pair. It expects one ring entity and five
// fill entities that share a background, so the first fill can stand for the rest. A missing ring
// or fill makes at(0) throw instead of yielding a made-up colour.
CrosshairColors shown_colors(HudShell& h) {
  const auto ring = h.with<CrosshairRing>();
  EXPECT_EQ(ring.size(), 1u);
  const ui::Look& r = *h.world().get<ui::Look>(ring.at(0));
  EXPECT_EQ(r.border_left, r.border_bottom);
  const auto fills = h.with<CrosshairFill>();
  EXPECT_EQ(fills.size(), 5u);
  for (ecs::Entity f : fills)
    EXPECT_EQ(h.world().get<ui::Look>(f)->background, h.world().get<ui::Look>(fills[0])->background);
  return {r.border_top, h.world().get<ui::Look>(fills.at(0))->background};
}

bool hint_shown(HudShell& h) { return h.displayed(h.with<AimHintRoot>().at(0)); }

TEST(AimHud, CrosshairAndHintForEachToolAndAim) {
  struct Case {
    std::string name;
    u8 tool;
    u8 aimed;  // block code, 255 for the sky
    bool in_reach;
    bool ghost_active, ghost_valid;  // of the held tool's ghost
    CrosshairColors colors;
    bool hint;
  };
  const u8 building = static_cast<u8>(ToolKind::Building), block = static_cast<u8>(ToolKind::Block),
           belt = static_cast<u8>(ToolKind::Conveyor);
  const u8 stone = code(BlockKind::stone);
  // Crosshair and hint are decided separately. A voxel too far away leaves the crosshair idle but
  // still shows the hint. Over the sky the block tool keeps its hint, while the building tool and
  // the empty hand lose it. A refused building ghost leaves the crosshair in its in-reach colour,
  // whereas a refused block or belt ghost turns it to ERROR.
  const Case cases[] = {
      {"no tool, sky", kNoTool, kAllowed, false, false, false, kIdle, false},
      {"no tool, a voxel in reach", kNoTool, stone, true, false, false, kInReach, true},
      {"no tool, a voxel too far", kNoTool, stone, false, false, false, kIdle, true},
      {"block tool, sky", block, kAllowed, false, false, false, kIdle, true},
      {"block ghost on a taken cell", block, stone, true, true, false, kRefused, true},
      {"block ghost allowed", block, stone, true, true, true, kInReach, true},
      {"belt ghost refused", belt, kAllowed, false, true, false, kRefused, true},
      {"belt tool, no ghost", belt, stone, true, false, false, kInReach, true},
      {"building ghost refused", building, stone, true, true, false, kInReach, true},
      {"building tool, sky", building, kAllowed, false, true, false, kIdle, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HudShell h;
    h.res<Selection>().tool = c.tool;
    h.res<AimState>().block = c.aimed;
    h.res<AimState>().in_reach = c.in_reach;
    h.res<GhostInfo>().valid = c.ghost_valid;
    // The 3 is the refusal code for a taken cell. It stays set in the allowed row too, so the
    // crosshair has to follow the valid flag and not the code.
    if (c.tool == block) h.res<BlockGhost>() = {0, 0, 0, 3, stone, c.ghost_active, c.ghost_valid};
    // Here the third value is the refusal code, and 4 means that a belt already runs through the
    // cell.
    if (c.tool == belt) h.res<ConveyorGhost>() = {0, 0, 4, Dir::north, c.ghost_active, c.ghost_valid};
    h.hud_frame();
    EXPECT_EQ(shown_colors(h), c.colors);
    EXPECT_EQ(hint_shown(h), c.hint);
  }
}

TEST(AimHud, DrivingHidesTheHintWhateverTheTool) {
  HudShell h;
  h.res<Selection>().tool = static_cast<u8>(ToolKind::Block);
  h.res<AimState>().block = code(BlockKind::dirt);
  // The optional must hold a rover before its occupied flag can be written.
  h.state().vehicle = VehicleState{};
  h.state().vehicle->occupied = true;
  h.hud_frame();
  EXPECT_FALSE(hint_shown(h));
  h.state().vehicle->occupied = false;
  h.hud_frame();
  EXPECT_TRUE(hint_shown(h)) << "back at once on leaving the seat";
}

TEST(AimHud, ContinueButtonFollowsThePointer) {
  HudShell h;
  h.res<Overlay>().visible = true;
  h.hud_frame();
  const ecs::Entity button = h.with<ContinueButton>().at(0);
  const ui::Rect r = h.rect(button);
  // The steps below are offsets from this rectangle, so a button without a width would make them
  // meaningless.
  ASSERT_GT(r.w, 0.0f);
  ui::UiPointer& pointer = h.res<ui::UiPointer>();
  struct Step {
    float x, y;
    bool down;
    ui::Color color;
  };
  // The second step moves one pixel and presses; the third releases on the same spot, so the
  // colour must return to the hover shade without any movement.
  const Step steps[] = {
      {r.x + 5, r.y + 5, false, ui::rgba(1.0f, 0.78f, 0.46f)},
      {r.x + 6, r.y + 5, true, GOLD},
      {r.x + 6, r.y + 5, false, ui::rgba(1.0f, 0.78f, 0.46f)},
      {r.x - 50, r.y - 50, false, WARN},
  };
  for (const Step& s : steps) {
    pointer = {s.x, s.y, true, s.down};
    h.layout();  // the UI layer hit-tests and sets the button's interaction
    h.hud_frame();
    EXPECT_EQ(h.world().get<ui::Look>(button)->background, s.color) << s.x << (s.down ? " down" : "");
  }
  // With the pointer still, the button is not visited again and keeps its colour.
  h.world().get<ui::Look>(button)->background = INK;
  h.layout();
  h.hud_frame();
  // INK is a colour that no step expects, so a repaint in this frame would replace it and show up
  // here.
  EXPECT_EQ(h.world().get<ui::Look>(button)->background, INK);
}

}  // namespace
}  // namespace korvan::app
