// Keys and mouse turned into controls and queued actions, frame by frame, in each state of the shell.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <functional>
#include <initializer_list>

#include "engine/new_game.h"
#include "gameplay/input.h"
#include "support/shell_harness.h"

namespace korvan::app {
namespace {

using Actions = std::vector<GameAction>;

// Holds what collect_frame_input reads and writes, without a shell around it. Queued actions are
// compared but not carried out, so the tool, the overlays and the tree stay as the test set them,
// even after a Cancel or a ToggleResearch.
struct Rig {
  window::Input in;
  Selection selection;
  Overlay overlay;
  ResearchUi research;
  M4Overlay m4;
  GameState state = new_game(20261221);
  Intent intent;
  bool bot = false;

  // One frame: these keys go down at its start; `held` stay down from before.
  // `mouse` moves the mouse during the frame.
  Actions frame(std::initializer_list<int> keys, std::initializer_list<int> held = {},
                const std::function<void(window::Input&)>& mouse = {}) {
    // The held keys go down in a frame of their own. The second begin_frame then leaves them down
    // but no longer newly pressed, which is what separates `held` from `keys`.
    in.begin_frame();
    for (int k : held) in.key_down(k);
    in.begin_frame();
    // Runs after begin_frame, which would otherwise drop the motion and wheel before they are
    // read.
    if (mouse) mouse(in);
    for (int k : keys) in.key_down(k);
    // collect_frame_input appends to the list, so without this the previous frame's actions would
    // be returned again. intent.frame is left alone on purpose of the self-play test, which checks
    // that it survives.
    intent.actions.clear();
    collect_frame_input(in, bot, PanelState{selection, overlay, research, m4}, state, intent);
    // Keys are released so that the same key counts as a new press in the next call. Mouse buttons
    // are not: one pressed through `mouse` stays down until a test releases it.
    for (int k : keys) in.key_up(k);
    for (int k : held) in.key_up(k);
    return intent.actions;
  }
  // Sets the tool directly, since an act::Select would only be queued here.
  void pick_tool() { selection.tool = static_cast<u8>(ToolKind::Building); }
};

// Scancodes are not negative, so -1 cannot clash with a key.
constexpr int kLeftClick = -1;  // stands for the left mouse button in a key list

TEST(Input, OnFootControls) {
  Rig r;
  const Actions a = r.frame({SDL_SCANCODE_SPACE},
                            {SDL_SCANCODE_W, SDL_SCANCODE_LEFT, SDL_SCANCODE_E, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_F});
  EXPECT_TRUE(a.empty());
  // W gives 1, Left gives -1, E gives 1, and Space and Shift set the next two flags.
  EXPECT_EQ(r.intent.frame, (FrameInput{1, -1, 1, true, true, false})) << "Shift keeps F from interacting";
  r.frame({}, {SDL_SCANCODE_W, SDL_SCANCODE_S, SDL_SCANCODE_D, SDL_SCANCODE_F, SDL_SCANCODE_Q});
  // W and S cancel out to 0, and F without Shift sets the last flag.
  EXPECT_EQ(r.intent.frame, (FrameInput{0, 1, -1, false, false, true}));
}

TEST(Input, ToolAndActionKeysInOrder) {
  Rig r;
  EXPECT_EQ(r.frame({SDL_SCANCODE_4, SDL_SCANCODE_3}), (Actions{act::Select{1, 2}, act::Select{1, 3}}))
      << "dirt before stone";
  EXPECT_EQ(r.frame({SDL_SCANCODE_0, SDL_SCANCODE_9, SDL_SCANCODE_8, SDL_SCANCODE_7, SDL_SCANCODE_6, SDL_SCANCODE_5,
                     SDL_SCANCODE_2, SDL_SCANCODE_1}),
            (Actions{act::Select{0, 0}, act::Select{0, 1}, act::Select{0, 3}, act::Select{0, 2}, act::Select{2, 0},
                     act::Select{0, 4}, act::Select{0, 5}, act::Select{0, 6}}));
  // T goes down sixth and F9 before F5, yet ToggleResearch comes first and Save before Load: the
  // actions have a fixed order, whatever the order of the presses.
  EXPECT_EQ(r.frame({SDL_SCANCODE_G, SDL_SCANCODE_R, SDL_SCANCODE_H, SDL_SCANCODE_V, SDL_SCANCODE_B, SDL_SCANCODE_T,
                     SDL_SCANCODE_F9, SDL_SCANCODE_F5}),
            (Actions{act::ToggleResearch{}, act::BuildVehicle{}, act::ToggleVehicle{}, act::ToggleLights{},
                     act::RotateConveyor{}, act::CycleRecipe{}, act::Save{}, act::Load{}}));
  // The numeric keypad's digits are not tool keys.
  EXPECT_TRUE(r.frame({SDL_SCANCODE_KP_1}).empty());
}

TEST(Input, ShiftFTakesHalfOnFootOnly) {
  Rig r;
  EXPECT_EQ(r.frame({SDL_SCANCODE_F}, {SDL_SCANCODE_RSHIFT}), (Actions{act::WithdrawHalf{}}));
  EXPECT_FALSE(r.intent.frame.interact);
  r.state.vehicle = VehicleState{};
  r.state.vehicle->occupied = true;
  EXPECT_TRUE(r.frame({SDL_SCANCODE_F}, {SDL_SCANCODE_LSHIFT}).empty());
  EXPECT_FALSE(r.intent.frame.interact);
}

TEST(Input, EscapeAndClick) {
  struct Case {
    bool tool, overlay;
    std::initializer_list<int> keys;
    Actions expected;
  };
  // Escape goes to the tool first and to the overlay only without one; click and Enter go to the
  // overlay first and place only without one. The state does not change while keys are read: in
  // the third row Place still follows Cancel, and in the fifth both keys dismiss the same overlay.
  const Case cases[] = {
      {true, true, {SDL_SCANCODE_ESCAPE}, {act::Cancel{}}},
      {true, true, {SDL_SCANCODE_ESCAPE, kLeftClick}, {act::Cancel{}, act::DismissOverlay{}}},
      {true, false, {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_RETURN}, {act::Cancel{}, act::Place{}}},
      {false, true, {SDL_SCANCODE_ESCAPE}, {act::DismissOverlay{}}},
      {false, true, {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_KP_ENTER}, {act::DismissOverlay{}, act::DismissOverlay{}}},
      {false, false, {SDL_SCANCODE_ESCAPE, kLeftClick}, {}},
      {true, false, {kLeftClick}, {act::Place{}}},
      {true, true, {SDL_SCANCODE_KP_ENTER}, {act::DismissOverlay{}}},
      {false, false, {SDL_SCANCODE_RETURN}, {}},
  };
  for (const Case& c : cases) {
    Rig r;
    if (c.tool) r.pick_tool();
    r.overlay.visible = c.overlay;
    r.in.begin_frame();
    std::vector<int> keys;
    for (int k : c.keys) {
      if (k == kLeftClick) r.in.button_down(window::MouseButton::Left);
      else keys.push_back(k);
    }
    for (int k : keys) r.in.key_down(k);
    collect_frame_input(r.in, false, PanelState{r.selection, r.overlay, r.research, r.m4}, r.state, r.intent);
    EXPECT_EQ(r.intent.actions, c.expected) << c.tool << c.overlay << c.keys.size();
  }
}

TEST(Input, FinalOverlayTakesEscapeAndClickButNotTheRest) {
  Rig r;
  r.pick_tool();
  r.m4.visible = true;
  // Escape and Return together give a single dismissal. The tool in hand is neither cancelled nor
  // placed.
  EXPECT_EQ(r.frame({SDL_SCANCODE_ESCAPE, SDL_SCANCODE_RETURN, SDL_SCANCODE_T}, {SDL_SCANCODE_W}),
            (Actions{act::DismissM4Overlay{}}));
  EXPECT_EQ(r.intent.frame.forward, 1) << "walking keeps working";
  r.in.begin_frame();
  r.in.button_down(window::MouseButton::Left);
  // Called directly, so the list is not cleared: the second dismissal expected below is the
  // click's, behind the one from the keys.
  collect_frame_input(r.in, false, PanelState{r.selection, r.overlay, r.research, r.m4}, r.state, r.intent);
  r.in.button_up(window::MouseButton::Left);
  EXPECT_EQ(r.intent.actions, (Actions{act::DismissM4Overlay{}, act::DismissM4Overlay{}}));
  // Armed but not yet shown: T still does not open the tree.
  r.m4 = M4Overlay{0.5f, true, false};
  EXPECT_TRUE(r.frame({SDL_SCANCODE_T}).empty());
  r.m4 = M4Overlay{};
  r.overlay.visible = true;
  EXPECT_TRUE(r.frame({SDL_SCANCODE_T}).empty());
}

TEST(Input, TreeOpenReadsOnlyItsKeys) {
  Rig r;
  r.research.open = true;
  r.overlay.visible = true;
  const CameraState cam = r.state.camera;
  // The right button is not released here, and the orbit check at the end of this test relies on
  // it still being down.
  const auto drag = [](window::Input& in) {
    in.button_down(window::MouseButton::Right);
    in.mouse_moved(0, 0, 300, 200);
    in.wheel(0, 3);
  };
  // Key 1 picks index 0 and key 7 index 6; 9 has no entry and is ignored, as are saving, loading
  // and the lights. The visible stage overlay does not take Return away from the tree.
  EXPECT_EQ(r.frame({SDL_SCANCODE_W, SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN, SDL_SCANCODE_7, SDL_SCANCODE_1,
                     SDL_SCANCODE_9, SDL_SCANCODE_F5, SDL_SCANCODE_F9, SDL_SCANCODE_V, SDL_SCANCODE_T},
                    {SDL_SCANCODE_D}, drag),
            (Actions{act::ToggleResearch{}, act::MoveTechCursor{1}, act::MoveTechCursor{-1}, act::ConfirmResearch{},
                     act::PickTech{0}, act::PickTech{6}}));
  EXPECT_EQ(r.intent.frame, FrameInput{});
  EXPECT_EQ(r.state.camera, cam);
  // Escape closes the tree and leaves the overlay behind it alone.
  EXPECT_EQ(r.frame({SDL_SCANCODE_ESCAPE}), (Actions{act::ToggleResearch{}}));
  EXPECT_EQ(r.state.camera, cam);
  // Mouse input of a frame with the tree open is gone once it closes: the next frame orbits by its own
  // motion only.
  r.research.open = false;
  r.frame({}, {}, [](window::Input& in) { in.mouse_moved(0, 0, 10, 0); });
  // Ten pixels turn the yaw by 0.045. Had the 300 from the earlier drag been kept, it would have
  // turned by 1.395.
  EXPECT_EQ(r.state.camera.yaw, cam.yaw - 0.0045f * 10.0f);
  EXPECT_EQ(r.state.camera.pitch, cam.pitch);
  EXPECT_EQ(r.state.camera.distance, cam.distance);
}

TEST(Input, DrivingReadsOnlyTheRoverKeys) {
  Rig r;
  r.state.vehicle = VehicleState{};
  r.state.vehicle->occupied = true;
  const CameraState cam = r.state.camera;
  r.in.begin_frame();
  r.in.button_down(window::MouseButton::Right);
  r.frame({});
  // There is no begin_frame before this, so the motion joins the frame that r.frame began, with
  // the right button already held.
  r.in.mouse_moved(0, 0, 100, 100);
  r.in.wheel(0, 2);
  collect_frame_input(r.in, false, PanelState{r.selection, r.overlay, r.research, r.m4}, r.state, r.intent);
  EXPECT_EQ(r.state.camera, cam) << "no orbit or zoom while driving";
  const Actions a = r.frame({SDL_SCANCODE_SPACE, SDL_SCANCODE_1, SDL_SCANCODE_B, SDL_SCANCODE_R, SDL_SCANCODE_G,
                             SDL_SCANCODE_T, SDL_SCANCODE_H, SDL_SCANCODE_V, SDL_SCANCODE_F5},
                            {SDL_SCANCODE_S, SDL_SCANCODE_D, SDL_SCANCODE_E, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_X});
  // The digit and the held X give nothing while driving. ToggleResearch comes behind the rover's
  // two toggles here, while on foot it comes first.
  EXPECT_EQ(a, (Actions{act::ToggleVehicle{}, act::ToggleLights{}, act::ToggleResearch{}, act::Save{}}));
  // S and D steer, but E and Space leave their fields at 0 and false; Shift still counts.
  EXPECT_EQ(r.intent.frame, (FrameInput{-1, 1, 0, false, true, false}));
}

TEST(Input, DigEveryFrameWhileXIsHeld) {
  Rig r;
  // X is held from before, so no new press is needed. The rate of digging is not limited at this
  // point: collect_frame_input is not given a cooldown.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(r.frame({}, {SDL_SCANCODE_X}), (Actions{act::Dig{}}));
}

TEST(Input, OrbitAndZoomStayInTheirLimits) {
  Rig r;
  r.state.camera = CameraState{0.0f, 0.37f, 10.4f};
  r.in.begin_frame();
  r.in.button_down(window::MouseButton::Right);
  r.in.mouse_moved(0, 0, -1000, 100000);
  r.in.wheel(0, 1);
  collect_frame_input(r.in, false, PanelState{r.selection, r.overlay, r.research, r.m4}, r.state, r.intent);
  // The yaw becomes 4.5 and is kept as it is, unlike pitch and distance, which are clamped.
  EXPECT_EQ(r.state.camera.yaw, -0.0045f * -1000.0f) << "yaw is not wrapped";
  EXPECT_EQ(r.state.camera.pitch, kMaxPitch);
  // One wheel notch brings the camera 0.8 closer, from 10.4 to 9.6.
  EXPECT_EQ(r.state.camera.distance, 10.4f - 0.8f);
  r.in.begin_frame();
  // The right button is still down from the first frame, so this motion orbits too.
  r.in.mouse_moved(0, 0, 0, -100000);
  // 100 notches are worth 80 units of distance, enough to pass the limit from anywhere in the
  // range.
  r.in.wheel(0, 100);
  collect_frame_input(r.in, false, PanelState{r.selection, r.overlay, r.research, r.m4}, r.state, r.intent);
  EXPECT_EQ(r.state.camera.pitch, kMinPitch);
  EXPECT_EQ(r.state.camera.distance, kMinDistance);
  r.in.begin_frame();
  r.in.wheel(0, -100);
  collect_frame_input(r.in, false, PanelState{r.selection, r.overlay, r.research, r.m4}, r.state, r.intent);
  EXPECT_EQ(r.state.camera.distance, kMaxDistance);
  // Motion without the right button does not orbit.
  r.in.begin_frame();
  r.in.button_up(window::MouseButton::Right);
  r.in.mouse_moved(0, 0, 50, 50);
  const CameraState before = r.state.camera;
  collect_frame_input(r.in, false, PanelState{r.selection, r.overlay, r.research, r.m4}, r.state, r.intent);
  EXPECT_EQ(r.state.camera, before);
}

TEST(Input, SelfPlayIgnoresKeysAndMouse) {
  Rig r;
  r.bot = true;
  // Rig::frame does not reset the controls, so this value reaches the collector. The held S would
  // turn it into -1 if keys were read.
  r.intent.frame.forward = 1;  // written by the self-play driver
  const CameraState cam = r.state.camera;
  EXPECT_TRUE(r.frame({SDL_SCANCODE_1, SDL_SCANCODE_F5, SDL_SCANCODE_T}, {SDL_SCANCODE_S}, [](window::Input& in) {
                 in.button_down(window::MouseButton::Right);
                 in.mouse_moved(0, 0, 40, 40);
                 in.wheel(0, 2);
               }).empty());
  EXPECT_EQ(r.intent.frame.forward, 1);
  EXPECT_EQ(r.state.camera, cam);
}

TEST(Input, RightDragThroughTheShell) {
  testing::Shell sh;
  sh.state().camera.pitch = 1.0f;
  const float yaw = sh.state().camera.yaw;
  sh.input().begin_frame();
  sh.input().button_down(window::MouseButton::Right);
  sh.input().mouse_moved(0, 0, 10, 400);
  // No time passes in this update, yet the camera turns: the orbit depends on pixels, not on the
  // length of the frame.
  sh.app.update(0);
  EXPECT_EQ(sh.state().camera.yaw, yaw + -0.0045f * 10.0f);
  EXPECT_EQ(sh.state().camera.pitch, kMaxPitch);
  // The next frame brings no new motion: the camera stays.
  sh.input().begin_frame();
  sh.app.update(0);
  EXPECT_EQ(sh.state().camera.pitch, kMaxPitch);
  // The yaw is the telling check here: the pitch is at its limit and would look the same if the
  // old motion were applied twice.
  EXPECT_EQ(sh.state().camera.yaw, yaw + -0.0045f * 10.0f);
}

}  // namespace
}  // namespace korvan::app
