/*
 * Applies one frame's queued actions to the game through a shared ActionContext. The system builds
 * the context, the queue is taken out whole, and each action is dispatched by its type to a
 * handler. Handlers for building, digging and driving ask the core to make the change; a refusal
 * becomes a toast and a success passes the core's events on. Actions share the same state and
 * selection, so a later one sees what an earlier one did, such as a tool put away. Toasts collect
 * in the context and are sent after the last action.
 */
#include "gameplay/actions.h"

#include <chrono>
#include <cmath>
#include <numbers>
#include <type_traits>

#include "automation/conveyors.h"
#include "automation/interaction.h"
#include "automation/placement.h"
#include "automation/rover.h"
#include "gameplay/save_actions.h"

namespace korvan::app {

namespace {

void toast(ActionContext& ctx, std::string text, ToastKind kind) {
  ctx.toasts.push_back(ToastEvent{std::move(text), kind});
}

// Appends to the events already gathered, so those of several actions in one frame add up in queue
// order.
void queue(ActionContext& ctx, Events&& evs) { append_events(ctx.events.events, std::move(evs)); }

bool tool_is(const Selection& sel, ToolKind t) { return sel.tool == static_cast<u8>(t); }

// Selecting what is already in hand puts it away. For the conveyor the tool alone decides; other
// tools must match in kind too. With building kind 2 in hand, selecting kind 3 switches to it, and
// selecting kind 3 again leaves no tool.
void select(ActionContext& ctx, const act::Select& a) {
  Selection& sel = ctx.selection;
  u8 result = a.tool;
  if (sel.tool != kNoTool && a.tool == sel.tool) {
    if (a.tool == static_cast<u8>(ToolKind::Conveyor)) result = kNoTool;
    else if (a.kind == sel.kind) result = kNoTool;
  } else if (a.tool == static_cast<u8>(ToolKind::Conveyor)) {
    // Read from the camera just when the conveyor tool is taken up, so a direction the player
    // rotated to is not overwritten by looking around.
    sel.conveyor_dir = conveyor_dir_for_yaw(ctx.game.state.camera.yaw);
  }
  sel.tool = result;
  sel.kind = a.kind;
}

// Works out the spot from the player and camera as they are now instead of reading the ghost. A
// refusal keeps the tool in hand for another try; a success puts it away, so one selection builds
// one building.
void place_with_building_tool(ActionContext& ctx) {
  GameState& s = ctx.game.state;
  const auto kind = static_cast<BuildingType>(ctx.selection.kind);
  const PlaceSpot spot = building_spot(s, kind);
  BuildingPlacement r = place_building(s, kind, spot.x, spot.z, spot.yaw);
  if (!r.ok()) {
    toast(ctx, "Нельзя построить: " + std::string(placement_error_text(*r.error)), ToastKind::Error);
    return;
  }
  queue(ctx, std::move(r.events));
  ctx.selection.tool = kNoTool;
}

// Shared by the conveyor tool and PlaceAt. It leaves the selection alone, so with the tool in hand
// one tile after another can be laid.
void lay_conveyor(ActionContext& ctx, i32 tx, i32 tz, Dir dir) {
  ConveyorPlacement r = place_conveyor(ctx.game.state, tx, tz, dir);
  if (!r.ok()) {
    toast(ctx, "Нельзя проложить конвейер: " + std::string(conveyor_error_text(*r.error)), ToastKind::Error);
    return;
  }
  queue(ctx, std::move(r.events));
}

void place_with_block_tool(ActionContext& ctx) {
  const AimState& aim = ctx.aim;
  // In the aim, kAllowed as the block means that nothing is aimed at, so there is no cell in front
  // to fill.
  if (aim.block == kAllowed) {
    toast(ctx, "Наведите прицел на блок, чтобы поставить", ToastKind::Info);
    return;
  }
  const VoxelCell cell = cell_in_front(aim);
  Outcome<BlockEditError> r =
      place_block(ctx.game.state, static_cast<BlockKind>(ctx.selection.kind), cell.x, cell.y, cell.z);
  if (!r.ok()) {
    toast(ctx, "Нельзя поставить: " + std::string(block_edit_error_text(*r.error)), ToastKind::Error);
    return;
  }
  queue(ctx, std::move(r.events));
}

// Uses the tool in hand; with no tool selected nothing happens and no toast appears.
void place(ActionContext& ctx) {
  const Selection& sel = ctx.selection;
  if (tool_is(sel, ToolKind::Building)) {
    place_with_building_tool(ctx);
  } else if (tool_is(sel, ToolKind::Conveyor)) {
    // Checks that the ghost has a tile, not whether that tile is valid: place_conveyor judges it
    // against the current state and supplies the error for the toast.
    if (!ctx.conveyor_ghost.active) {
      toast(ctx, "Наведите камеру на клетку для конвейера", ToastKind::Info);
      return;
    }
    lay_conveyor(ctx, ctx.conveyor_ghost.x, ctx.conveyor_ghost.z, ctx.conveyor_ghost.dir);
  } else if (tool_is(sel, ToolKind::Block)) {
    place_with_block_tool(ctx);
  }
}

// Each attempt that gets past the cooldown check sets the cooldown again, whether it succeeds or
// not. Two Dig actions in one queue therefore make one attempt, and the second returns silently.
void dig(ActionContext& ctx) {
  if (ctx.dig.seconds > 0) return;
  if (ctx.aim.block == kAllowed) {
    toast(ctx, "Нет цели: наведите прицел на блок", ToastKind::Info);
    // A refusal waits 0.3 s against 0.15 s after a successful dig, which also spaces out the
    // repeated toasts.
    ctx.dig.seconds = kDigRefusal;
    return;
  }
  Outcome<BlockEditError> r = dig_block(ctx.game.state, ctx.aim.x, ctx.aim.y, ctx.aim.z);
  if (!r.ok()) {
    toast(ctx, "Нельзя копать: " + std::string(block_edit_error_text(*r.error)), ToastKind::Error);
    ctx.dig.seconds = kDigRefusal;
    return;
  }
  queue(ctx, std::move(r.events));
  ctx.dig.seconds = kDigPause;
}

void rotate_conveyor(ActionContext& ctx) {
  if (!tool_is(ctx.selection, ToolKind::Conveyor)) return;
  const auto d = static_cast<u8>(ctx.selection.conveyor_dir);
  // The modulo takes the last direction back to the first. Just the selection turns; belts already
  // laid keep their direction.
  ctx.selection.conveyor_dir = static_cast<Dir>((d + 1) % kDirCount);
}

// Needs an assembler as the interaction target. Another building, the rover or no target at all
// gives the same hint and changes nothing.
void cycle_recipe(ActionContext& ctx) {
  const std::optional<InteractTarget> t = find_interact_target(ctx.game.state);
  if (t && t->kind == InteractTargetKind::Facility && t->building_kind == BuildingType::assembler) {
    queue(ctx, cycle_assembly_recipe(ctx.game.state, t->id));
    return;
  }
  toast(ctx, "Подойдите к сборочному станку", ToastKind::Info);
}

void withdraw_half(ActionContext& ctx) {
  // Returns without a toast, since the player may be in the right place and merely early.
  if (ctx.game.state.interact_cooldown > 0) return;
  const std::optional<InteractTarget> t = find_interact_target(ctx.game.state);
  const bool storage = t && t->kind == InteractTargetKind::Facility && t->building_kind == BuildingType::storage;
  const bool rover = t && t->kind == InteractTargetKind::Vehicle;
  if (!storage && !rover) {
    toast(ctx, "Shift+F — половина склада или загрузка в ровер (подойдите ближе)", ToastKind::Info);
    return;
  }
  queue(ctx, perform_interaction(ctx.game.state, InteractMode::Half));
  // This frame's step must not also run a plain interaction.
  ctx.intent.frame.interact = false;
}

// A direction other than kAllowed makes this a conveyor request, even if a kind is set as well;
// otherwise the kind names a building. With both at kAllowed nothing is placed. Coordinates are
// passed on as given, without the snapping of building_spot, and a building gets yaw 0.
void place_at(ActionContext& ctx, const act::PlaceAt& a) {
  if (a.dir != kAllowed) {
    // Must come before the cast to Dir, which would accept a number that names no direction.
    if (a.dir >= kDirCount) return;
    lay_conveyor(ctx, a.tx, a.tz, static_cast<Dir>(a.dir));
  } else if (a.kind != kAllowed) {
    BuildingPlacement r = place_building(ctx.game.state, static_cast<BuildingType>(a.kind), a.x, a.z, 0.0f);
    if (!r.ok()) {
      toast(ctx, "Нельзя построить: " + std::string(placement_error_text(*r.error)), ToastKind::Error);
      return;
    }
    queue(ctx, std::move(r.events));
  }
}

// Puts the player on the ground at the target with no vertical speed, so a fall or jump under way
// does not carry over. Camera values are clamped: a pitch of 2 becomes 1.08 and a distance of 3
// becomes 6.2.
void teleport(ActionContext& ctx, const act::Teleport& a) {
  GameState& s = ctx.game.state;
  const float h = ground_height(s, a.x, a.z);
  s.player.x = a.x;
  s.player.y = h;
  s.player.z = a.z;
  s.player.vy = 0;
  s.player.grounded = true;
  s.camera.yaw = a.yaw;
  s.camera.pitch = std::clamp(a.pitch, 0.1f, 1.08f);
  s.camera.distance = std::clamp(a.distance, 6.2f, 15.5f);
  // An occupied vehicle has to come along, or the player would be parted from it while still
  // counted as inside. An empty one stays where it is.
  if (s.vehicle && s.vehicle->occupied) {
    VehicleState& v = *s.vehicle;
    v.x = a.x;
    v.z = a.z;
    // The camera looks along (-sin yaw, -cos yaw), as building_spot uses it. Adding π gives the
    // yaw whose (sin, cos) is that same direction, and the player faces it too.
    v.yaw = wrap_pi(a.yaw + std::numbers::pi_v<float>);
    v.speed = 0;
    s.player.x = a.x;
    s.player.y = h;
    s.player.z = a.z;
    s.player.facing = v.yaw;
    s.player.vy = 0;
    s.player.grounded = true;
  }
}

// The caller has already run the vehicle operation when this is entered; here its outcome is just
// reported. Building and toggling the vehicle put the tool away on success, while switching the
// lights keeps it.
void vehicle_action(ActionContext& ctx, Outcome<VehicleError> r, bool drops_tool, ToastKind refusal) {
  if (!r.ok()) {
    toast(ctx, std::string(vehicle_error_text(*r.error)), refusal);
    return;
  }
  queue(ctx, std::move(r.events));
  if (drops_tool) ctx.selection.tool = kNoTool;
}

}  // namespace

// With the player at (10.2, 20) and yaw 0 the raw spot is (10.2, 15.7); a generator or smelter
// stays there, other kinds snap to (10.5, 15.5). update_ghost_info repeats this calculation with
// its own reach constant, so change both together or the ghost will show a different place.
PlaceSpot building_spot(const GameState& s, BuildingType kind) {
  const float yaw = s.camera.yaw;
  float x = s.player.x - std::sin(yaw) * kPlaceAhead;
  float z = s.player.z - std::cos(yaw) * kPlaceAhead;
  if (kind != BuildingType::generator && kind != BuildingType::smelter) {
    // Rounds down rather than towards zero, so -0.3 goes to -0.5, the centre of its own tile.
    x = std::floor(x) + 0.5f;
    z = std::floor(z) + 0.5f;
  }
  return {x, z, yaw};
}

// Picks the axis the view leans to most, with an exact tie going to east or west. The view runs
// along (-sin, -cos), so yaw 0 gives north and yaw π/2, where the sine is 1, gives west.
Dir conveyor_dir_for_yaw(float yaw) {
  const double s = std::sin(static_cast<double>(yaw));
  const double c = std::cos(static_cast<double>(yaw));
  if (std::abs(s) >= std::abs(c)) return s > 0 ? Dir::west : Dir::east;
  return c <= 0 ? Dir::south : Dir::north;
}

// The branches are resolved at compile time for each action type, so a new type without a branch
// stops the build at the static_assert. PlaceAt, Teleport, SaveBot and LoadBot are ignored without
// a toast unless the mode is bot.
void apply_action(ActionContext& ctx, const GameAction& action) {
  const bool bot = ctx.mode.bot;
  std::visit(
      [&](const auto& a) {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, act::Select>) select(ctx, a);
        else if constexpr (std::is_same_v<A, act::Cancel>) ctx.selection.tool = kNoTool;
        else if constexpr (std::is_same_v<A, act::Place>) place(ctx);
        else if constexpr (std::is_same_v<A, act::Dig>) dig(ctx);
        else if constexpr (std::is_same_v<A, act::RotateConveyor>) rotate_conveyor(ctx);
        else if constexpr (std::is_same_v<A, act::CycleRecipe>) cycle_recipe(ctx);
        else if constexpr (std::is_same_v<A, act::WithdrawHalf>) withdraw_half(ctx);
        else if constexpr (std::is_same_v<A, act::PlaceAt>) {
          if (bot) place_at(ctx, a);
        } else if constexpr (std::is_same_v<A, act::Teleport>) {
          if (bot) teleport(ctx, a);
        } else if constexpr (std::is_same_v<A, act::Save>) save_to(ctx, false);
        else if constexpr (std::is_same_v<A, act::Load>) load_from(ctx, false);
        else if constexpr (std::is_same_v<A, act::SaveBot>) {
          if (bot) save_to(ctx, true);
        } else if constexpr (std::is_same_v<A, act::LoadBot>) {
          if (bot) load_from(ctx, true);
        } else if constexpr (std::is_same_v<A, act::DismissOverlay>) dismiss_overlay(ctx);
        else if constexpr (std::is_same_v<A, act::ToggleResearch>) toggle_research(ctx);
        else if constexpr (std::is_same_v<A, act::MoveTechCursor>) move_tech_cursor(ctx, a.delta);
        else if constexpr (std::is_same_v<A, act::ConfirmResearch>) confirm_research(ctx);
        else if constexpr (std::is_same_v<A, act::PickTech>) pick_tech(ctx, a.index);
        else if constexpr (std::is_same_v<A, act::DismissM4Overlay>) dismiss_m4_overlay(ctx);
        else if constexpr (std::is_same_v<A, act::BuildVehicle>)
          vehicle_action(ctx, build_vehicle(ctx.game.state), true, ToastKind::Error);
        else if constexpr (std::is_same_v<A, act::ToggleVehicle>)
          vehicle_action(ctx, toggle_vehicle(ctx.game.state), true, ToastKind::Warning);
        else if constexpr (std::is_same_v<A, act::ToggleLights>)
          vehicle_action(ctx, toggle_lights(ctx.game.state), false, ToastKind::Warning);
        else static_assert(!sizeof(A), "every action is applied");
      },
      action);
}

void apply_queued_actions(ActionContext& ctx) {
  // Taken out before the loop, so an action added to the intent while these run cannot disturb the
  // iteration and waits for a later call.
  std::vector<GameAction> queued = std::move(ctx.intent.actions);
  ctx.intent.actions.clear();
  for (const GameAction& a : queued) apply_action(ctx, a);
}

void apply_actions(ecs::ResMut<Game> game, ecs::ResMut<Intent> intent, ecs::ResMut<Selection> selection,
                   ecs::ResMut<EngineEvents> events, ecs::Res<Mode> mode, ecs::ResMut<Overlay> overlay,
                   ecs::ResMut<SaveStatus> save, ecs::ResMut<WorldReset> reset, ecs::ResMut<LastLoaded> last_loaded,
                   ecs::ResMut<ResearchUi> research, ecs::ResMut<M4Overlay> m4, ecs::ResMut<DigCooldown> dig,
                   ecs::Res<AimState> aim, ecs::Res<ConveyorGhost> conveyor_ghost,
                   ecs::EventWriter<ToastEvent> toasts) {
  if (intent->actions.empty()) return;
  // The initialisers follow the field order of ActionContext. Most fields are references, so the
  // handlers write straight into the resources and nothing is copied back afterwards.
  ActionContext ctx{*game,
                    *intent,
                    *selection,
                    *events,
                    *mode,
                    *overlay,
                    *save,
                    *reset,
                    *last_loaded,
                    *research,
                    *m4,
                    *dig,
                    *aim,
                    *conveyor_ghost,
                    [] {
                      return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                                           std::chrono::system_clock::now().time_since_epoch())
                                                           .count());
                    },
                    {}};
  apply_queued_actions(ctx);
  for (ToastEvent& t : ctx.toasts) toasts.send(std::move(t));
}

}  // namespace korvan::app
