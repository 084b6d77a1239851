// The game shell's own resources: the queued actions, the overlays, saving, the frame statistics, the
// start-up load and the feedback counters, plus the one game event (a toast). Start-up inserts all of them;
// none is ever removed. The HUD, the research panel and self-play read them; nothing below gameplay does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/model/events.h"
#include "engine/model/ids.h"
#include "engine/model/state.h"
#include "engine/step.h"
#include "gameplay/timer.h"

namespace korvan::app {

namespace act {
// One line per action, so the table reads as one.
// clang-format off
#define KORVAN_EQ(T) friend bool operator==(const T&, const T&) = default
struct Select { u8 tool; u8 kind; KORVAN_EQ(Select); };
struct Cancel { KORVAN_EQ(Cancel); };
struct Place { KORVAN_EQ(Place); };
struct Dig { KORVAN_EQ(Dig); };
struct RotateConveyor { KORVAN_EQ(RotateConveyor); };
struct CycleRecipe { KORVAN_EQ(CycleRecipe); };
struct WithdrawHalf { KORVAN_EQ(WithdrawHalf); };
// Self-play only, like Teleport, SaveBot and LoadBot: ignored unless self-play is on.
struct PlaceAt { u8 kind; float x, z; i32 tx, tz; u8 dir; KORVAN_EQ(PlaceAt); };  // 255: none
struct Teleport { float x, z, yaw, pitch, distance; KORVAN_EQ(Teleport); };
struct Save { KORVAN_EQ(Save); };
struct Load { KORVAN_EQ(Load); };
struct SaveBot { KORVAN_EQ(SaveBot); };
struct LoadBot { KORVAN_EQ(LoadBot); };
struct DismissOverlay { KORVAN_EQ(DismissOverlay); };
struct ToggleResearch { KORVAN_EQ(ToggleResearch); };
struct MoveTechCursor { i32 delta; KORVAN_EQ(MoveTechCursor); };
struct ConfirmResearch { KORVAN_EQ(ConfirmResearch); };
struct PickTech { std::uint64_t index; KORVAN_EQ(PickTech); };
struct DismissM4Overlay { KORVAN_EQ(DismissM4Overlay); };
struct BuildVehicle { KORVAN_EQ(BuildVehicle); };
struct ToggleVehicle { KORVAN_EQ(ToggleVehicle); };
struct ToggleLights { KORVAN_EQ(ToggleLights); };
// clang-format on
#undef KORVAN_EQ
}  // namespace act

// One queued action; the variant index is its tag.
using GameAction =
    std::variant<act::Select, act::Cancel, act::Place, act::Dig, act::RotateConveyor, act::CycleRecipe,
                 act::WithdrawHalf, act::PlaceAt, act::Teleport, act::Save, act::Load, act::SaveBot, act::LoadBot,
                 act::DismissOverlay, act::ToggleResearch, act::MoveTechCursor, act::ConfirmResearch, act::PickTech,
                 act::DismissM4Overlay, act::BuildVehicle, act::ToggleVehicle, act::ToggleLights>;
static_assert(std::variant_size_v<GameAction> == 22);

struct Intent {
  std::vector<GameAction> actions;  // drained in order by apply_actions
  FrameInput frame;                 // handed to the core's step, then cleared
};

struct Overlay {
  float timer = 0;
  bool visible = false;
  friend bool operator==(const Overlay&, const Overlay&) = default;
};

// At most one of pending and visible is true.
struct M4Overlay {
  float timer = 0;
  bool pending = false;
  bool visible = false;
  friend bool operator==(const M4Overlay&, const M4Overlay&) = default;
};

inline constexpr float kAutosavePeriod = 5.0f;

struct SaveStatus {
  std::optional<std::string> last_saved;  // "hh:mm:ss"
  std::optional<std::string> last_error;
  RepeatingTimer timer{kAutosavePeriod, 0.0f};
  u32 saves = 0;
  // Set when a save that failed to load could not be moved out of the way: autosave must then leave the
  // save path alone so that it does not overwrite the player's only copy. The player's own save clears it.
  bool autosave_held = false;
  friend bool operator==(const SaveStatus&, const SaveStatus&) = default;
};

struct EngineEvents {
  korvan::Events events;  // in the order the core returned them
};

struct ScreenshotQueue {
  std::vector<std::string> pending;    // still to request, oldest first
  std::vector<std::string> requested;  // handed to the engine, in request order
  friend bool operator==(const ScreenshotQueue&, const ScreenshotQueue&) = default;
};

struct FrameStats {
  std::uint64_t total_frames = 0;
  float fps = 0;
  float frame_ms = 0;
  u32 window_frames = 0;
  float window_time = 0;
  float elapsed = 0;
  float min_fps = 0;
  float max_fps = 0;
  float last_fps = 0;
  friend bool operator==(const FrameStats&, const FrameStats&) = default;
};

struct StartupLoad {
  std::optional<std::string> error;
  bool attempted = false;  // a save load or a demo state was tried
  bool loaded = false;     // and put in place
  friend bool operator==(const StartupLoad&, const StartupLoad&) = default;
};

struct LastLoaded {
  std::optional<GameState> state;
};

struct DigCooldown {
  float seconds = 0;
};

struct EnergyWatch {
  float last_warning = -100.0f;
  bool shortage = false;
  friend bool operator==(const EnergyWatch&, const EnergyWatch&) = default;
};

struct ResearchUi {
  std::size_t cursor = 0;  // 0..6
  bool open = false;
  friend bool operator==(const ResearchUi&, const ResearchUi&) = default;
};

struct EventCounters {
  u32 auto_mined = 0, auto_mined_iron = 0, auto_mined_copper = 0, assembled = 0, smelted = 0, belt_delivered = 0,
      assembler_loaded = 0, recipe_changed = 0, conveyor_placed = 0, collected = 0, research_started = 0,
      research_paused = 0, research_progress = 0, research_completed = 0, launch_started = 0, satellite_launched = 0,
      m4_completed = 0, vehicle_built = 0, vehicle_boarded = 0, vehicle_left = 0, vehicle_lights = 0, vehicle_mined = 0,
      cargo_loaded = 0, cargo_unloaded = 0;
  friend bool operator==(const EventCounters&, const EventCounters&) = default;
};

enum class ToastKind : u8 { Info = 0, Success = 1, Warning = 2, Error = 3, Highlight = 4 };

// The game's one engine event: a complete Russian message shown as a toast.
struct ToastEvent {
  std::string text;
  ToastKind kind = ToastKind::Info;
  friend bool operator==(const ToastEvent&, const ToastEvent&) = default;
};

}  // namespace korvan::app
