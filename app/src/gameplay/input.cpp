/*
 * Turns one frame of keyboard and mouse state into an Intent: continuous controls in its frame
 * field and one-off commands queued in actions. collect_input unpacks the resources for
 * collect_frame_input, which picks one of three schemes: the research panel, then the rover, then
 * walking. Only camera orbit and zoom change the game state directly. Panel flags are not updated
 * during the call, so an action queued here does not affect later checks in the same frame.
 */
#include "gameplay/input.h"

#include <SDL2/SDL_scancode.h>

#include <algorithm>

namespace korvan::app {

namespace {

struct Keys {
  const window::Input& in;
  bool held(SDL_Scancode k) const { return in.pressed(static_cast<int>(k)); }
  bool pressed(SDL_Scancode k) const { return in.just_pressed(static_cast<int>(k)); }
  bool shift() const { return held(SDL_SCANCODE_LSHIFT) || held(SDL_SCANCODE_RSHIFT); }
  bool confirm() const { return pressed(SDL_SCANCODE_RETURN) || pressed(SDL_SCANCODE_KP_ENTER); }
  // Enter counts as a left click, so placing and dismissing also work from the keyboard.
  bool click() const { return in.just_pressed(window::MouseButton::Left) || confirm(); }
  // Opposite directions cancel out: W with S gives 0, while W with the up arrow still gives 1, not
  // 2.
  float axis(SDL_Scancode p1, SDL_Scancode p2, SDL_Scancode n1, SDL_Scancode n2) const {
    const bool p = held(p1) || held(p2), n = held(n1) || held(n2);
    return p == n ? 0.0f : (p ? 1.0f : -1.0f);
  }
  float forward() const { return axis(SDL_SCANCODE_W, SDL_SCANCODE_UP, SDL_SCANCODE_S, SDL_SCANCODE_DOWN); }
  float strafe() const { return axis(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT, SDL_SCANCODE_A, SDL_SCANCODE_LEFT); }
};

// Key 0 comes last, at index 9. kToolKeys must keep this same order, since on_foot uses one index
// for both tables.
constexpr SDL_Scancode kDigits[10] = {SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4, SDL_SCANCODE_5,
                                      SDL_SCANCODE_6, SDL_SCANCODE_7, SDL_SCANCODE_8, SDL_SCANCODE_9, SDL_SCANCODE_0};

// The tools behind the digit keys 1 to 0, in key order.
constexpr act::Select kToolKeys[10] = {
    {static_cast<u8>(ToolKind::Building), static_cast<u8>(BuildingType::generator)},
    {static_cast<u8>(ToolKind::Building), static_cast<u8>(BuildingType::smelter)},
    {static_cast<u8>(ToolKind::Block), static_cast<u8>(BlockKind::dirt)},
    {static_cast<u8>(ToolKind::Block), static_cast<u8>(BlockKind::stone)},
    {static_cast<u8>(ToolKind::Building), static_cast<u8>(BuildingType::auto_miner)},
    {static_cast<u8>(ToolKind::Building), static_cast<u8>(BuildingType::assembler)},
    {static_cast<u8>(ToolKind::Conveyor), 0},
    {static_cast<u8>(ToolKind::Building), static_cast<u8>(BuildingType::storage)},
    {static_cast<u8>(ToolKind::Building), static_cast<u8>(BuildingType::lab)},
    {static_cast<u8>(ToolKind::Building), static_cast<u8>(BuildingType::cosmodrome)},
};

void tree_input(const Keys& k, Intent& intent) {
  // Clears the movement controls, because W and S move the cursor here and must not also move the
  // player.
  intent.frame = FrameInput{};
  auto& q = intent.actions;
  if (k.pressed(SDL_SCANCODE_T) || k.pressed(SDL_SCANCODE_ESCAPE)) q.push_back(act::ToggleResearch{});
  if (k.pressed(SDL_SCANCODE_S) || k.pressed(SDL_SCANCODE_DOWN)) q.push_back(act::MoveTechCursor{1});
  if (k.pressed(SDL_SCANCODE_W) || k.pressed(SDL_SCANCODE_UP)) q.push_back(act::MoveTechCursor{-1});
  if (k.confirm()) q.push_back(act::ConfirmResearch{});
  // Only keys 1 to 7 pick a technology, giving indices 0 to 6, the same range as
  // ResearchUi::cursor.
  for (std::uint64_t i = 0; i < 7; ++i)
    if (k.pressed(kDigits[i])) q.push_back(act::PickTech{i});
}

// A pending final overlay blocks the panel too; otherwise the panel could open just before the
// overlay appears and take its input, as the open panel is tested first.
bool tree_may_open(const PanelState& p) { return !p.overlay.visible && !p.m4.visible && !p.m4.pending; }

void orbit_and_zoom(const window::Input& in, CameraState& cam) {
  const float dx = in.motion_x(), dy = in.motion_y();
  if (in.pressed(window::MouseButton::Right) && (dx != 0 || dy != 0)) {
    cam.yaw += kOrbitYawPerPixel * dx;
    // Pitch is clamped to its limits, while yaw is left to run past a full turn.
    cam.pitch = std::clamp(cam.pitch + kOrbitPitchPerPixel * dy, kMinPitch, kMaxPitch);
  }
  const float w = in.wheel_y() * kWheelLineZoom;
  // Scrolling by a positive amount brings the camera closer, and the distance stays within its
  // limits.
  if (w != 0) cam.distance = std::clamp(cam.distance - w, kMinDistance, kMaxDistance);
}

void on_foot(const Keys& k, const PanelState& p, GameState& state, Intent& intent) {
  orbit_and_zoom(k.in, state.camera);
  const bool shift = k.shift();
  intent.frame = FrameInput{};
  intent.frame.forward = k.forward();
  intent.frame.strafe = k.strafe();
  intent.frame.turn = k.axis(SDL_SCANCODE_E, SDL_SCANCODE_E, SDL_SCANCODE_Q, SDL_SCANCODE_Q);
  intent.frame.sprint = shift;
  intent.frame.jump = k.pressed(SDL_SCANCODE_SPACE);
  // F has two uses: held alone it interacts in each frame, while with Shift it queues a single
  // WithdrawHalf on the press.
  intent.frame.interact = k.held(SDL_SCANCODE_F) && !shift;

  auto& q = intent.actions;
  for (int i = 0; i < 10; ++i)
    if (k.pressed(kDigits[i])) q.push_back(kToolKeys[i]);
  if (k.pressed(SDL_SCANCODE_T) && tree_may_open(p)) q.push_back(act::ToggleResearch{});
  if (k.pressed(SDL_SCANCODE_B)) q.push_back(act::BuildVehicle{});
  if (k.pressed(SDL_SCANCODE_V)) q.push_back(act::ToggleVehicle{});
  if (k.pressed(SDL_SCANCODE_H)) q.push_back(act::ToggleLights{});
  if (k.pressed(SDL_SCANCODE_R)) q.push_back(act::RotateConveyor{});
  if (k.pressed(SDL_SCANCODE_G)) q.push_back(act::CycleRecipe{});
  if (k.pressed(SDL_SCANCODE_F) && shift) q.push_back(act::WithdrawHalf{});

  const bool tool = p.selection.tool != kNoTool;
  const bool escape = k.pressed(SDL_SCANCODE_ESCAPE);
  const bool click = k.click();
  if (escape && p.m4.visible) {
    // The final overlay took the Escape; nothing else is done with it or the click.
  } else if (escape) {
    // Escape drops the chosen tool first and closes the overlay only when no tool is chosen. A
    // click in the same frame is then handled by its own rule, where the overlay comes before the
    // tool.
    if (tool) q.push_back(act::Cancel{});
    else if (p.overlay.visible) q.push_back(act::DismissOverlay{});
    if (click) {
      if (p.overlay.visible) q.push_back(act::DismissOverlay{});
      else if (tool) q.push_back(act::Place{});
    }
  } else if (!p.m4.visible && click) {
    if (p.overlay.visible) q.push_back(act::DismissOverlay{});
    else if (tool) q.push_back(act::Place{});
  }
  // Uses held, not pressed, so a Dig is queued in every frame while X is down.
  if (k.held(SDL_SCANCODE_X)) q.push_back(act::Dig{});
}

// turn and sprint keep their defaults here. The digit keys, building commands and camera orbit are
// read only on foot.
void driving(const Keys& k, const PanelState& p, Intent& intent) {
  intent.frame = FrameInput{};
  intent.frame.forward = k.forward();
  intent.frame.strafe = k.strafe();
  intent.frame.jump = k.pressed(SDL_SCANCODE_SPACE);
  intent.frame.interact = k.held(SDL_SCANCODE_F) && !k.shift();
  auto& q = intent.actions;
  if (k.pressed(SDL_SCANCODE_V)) q.push_back(act::ToggleVehicle{});
  if (k.pressed(SDL_SCANCODE_H)) q.push_back(act::ToggleLights{});
  if (k.pressed(SDL_SCANCODE_T) && tree_may_open(p)) q.push_back(act::ToggleResearch{});
}

}  // namespace

void collect_frame_input(const window::Input& in, bool bot, const PanelState& panels, GameState& state,
                         Intent& intent) {
  // With self-play on, the intent is left untouched, so whatever has already been put there is
  // kept.
  if (bot) return;
  const Keys k{in};
  if (panels.research.open) {
    tree_input(k, intent);
    return;
  }
  // Queued before the schemes run. on_foot then ignores the same click or Escape while this
  // overlay is visible, so one press does not also place or cancel something.
  if (panels.m4.visible && (k.click() || k.pressed(SDL_SCANCODE_ESCAPE)))
    intent.actions.push_back(act::DismissM4Overlay{});
  if (state.vehicle && state.vehicle->occupied) driving(k, panels, intent);
  else on_foot(k, panels, state, intent);
  // Saving and loading work both on foot and in the rover, but not with the research panel open,
  // which has returned above.
  if (k.pressed(SDL_SCANCODE_F5)) intent.actions.push_back(act::Save{});
  if (k.pressed(SDL_SCANCODE_F9)) intent.actions.push_back(act::Load{});
}

void collect_input(ecs::Res<Mode> mode, ecs::Res<window::Input> input, ecs::ResMut<Game> game,
                   ecs::ResMut<Intent> intent, ecs::Res<Selection> selection, ecs::Res<Overlay> overlay,
                   ecs::Res<ResearchUi> research, ecs::Res<M4Overlay> m4) {
  collect_frame_input(*input, mode->bot, PanelState{*selection, *overlay, *research, *m4}, game->state, *intent);
}

}  // namespace korvan::app
