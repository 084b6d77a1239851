#include "main/schedules.h"

#include <utility>

#include "actors/actor_resources.h"
#include "actors/building_animation.h"
#include "actors/building_ghost_visual.h"
#include "actors/building_sync.h"
#include "actors/deposits.h"
#include "actors/launch_trail.h"
#include "actors/particles.h"
#include "actors/player_animation.h"
#include "actors/player_model.h"
#include "actors/research_pulse.h"
#include "actors/rover_animation.h"
#include "actors/rover_sync.h"
#include "actors/satellites.h"
#include "actors/third_person_camera.h"
#include "bot/bot_driver.h"
#include "bot/bot_state.h"
#include "factory/belt_items.h"
#include "factory/conveyor_ghost.h"
#include "factory/conveyor_sync.h"
#include "factory/factory_resources.h"
#include "gameplay/actions.h"
#include "gameplay/autosave.h"
#include "gameplay/building_ghost.h"
#include "gameplay/energy_watch.h"
#include "gameplay/event_feedback.h"
#include "gameplay/frame_advance.h"
#include "gameplay/gameplay_resources.h"
#include "gameplay/input.h"
#include "gameplay/overlays.h"
#include "gameplay/screenshots.h"
#include "gameplay/world_reset.h"
#include "hud/aim_hud.h"
#include "hud/card_updates.h"
#include "hud/hud_bars.h"
#include "hud/hud_texts.h"
#include "hud/hud_tree.h"
#include "hud/toasts.h"
#include "main/env.h"
#include "render/color.h"
#include "render/ecs_components.h"
#include "research_ui/research_tree.h"
#include "research_ui/research_update.h"
#include "shared/resources.h"
#include "ui/ecs_ui.h"
#include "voxel/block_ghost.h"
#include "voxel/chunk_sync.h"
#include "voxel/voxel_aim.h"
#include "voxel/voxel_overlays.h"
#include "voxel/voxel_resources.h"
#include "winwatch/primary_window.h"
#include "winwatch/winwatch.h"
#include "world/camera_lights.h"
#include "world/day_night.h"
#include "world/environment.h"
#include "world/world_assets.h"

namespace korvan::app {

std::string_view label_name(UpdateSet s) {
  switch (s) {
    case UpdateSet::Bot: return "Bot";
    case UpdateSet::Input: return "Input";
    case UpdateSet::Actions: return "Actions";
    case UpdateSet::Sim: return "Sim";
    case UpdateSet::Events: return "Events";
    case UpdateSet::Visuals: return "Visuals";
    case UpdateSet::Hud: return "Hud";
  }
  return "?";
}

bool bot_enabled(ecs::Res<Mode> mode) { return mode->bot; }

ecs::SystemConfig run_if_bot_enabled(ecs::SystemConfig system) {
  return std::move(system).run_if(ecs::condition<bot_enabled>());
}

ecs::SystemConfig bot_driver_config() { return run_if_bot_enabled(ecs::system<bot_driver>()); }

bool bot_watch_enabled() {
  static const bool on = read_watch_flag(process_env()("KORVAN_BOT_WATCH"));
  return on;
}

void insert_resources(ecs::App& app, const Mode& mode) {
  // No renderer until a window opens one (and none at all in the headless shell).
  app.insert_resource(render::RenderContext{})
      .insert_resource(render::ClearColor{render::srgb(0.008f, 0.016f, 0.036f, 1.0f)})
      .insert_resource(render::Msaa{4})
      .insert_resource(render::DirectionalShadowMap{2048})
      .insert_resource(mode)
      .insert_resource(Selection{})
      .insert_resource(Intent{})
      .insert_resource(GhostInfo{})
      .insert_resource(Overlay{})
      .insert_resource(SaveStatus{})
      .insert_resource(EngineEvents{})
      .insert_resource(ScreenshotQueue{})
      .insert_resource(FrameStats{})
      .insert_resource(WorldReset{})
      .insert_resource(CameraRig{})
      .insert_resource(PlayerAnim{})
      .insert_resource(default_bot_state())
      .insert_resource(StartupLoad{})
      .insert_resource(DigCooldown{})
      .insert_resource(VoxelDirty{})
      .insert_resource(AimState{})
      .insert_resource(BlockGhost{})
      .insert_resource(ConveyorGhost{})
      .insert_resource(EnergyWatch{})
      .insert_resource(EventCounters{})
      .insert_resource(LastLoaded{})
      .insert_resource(ResearchUi{})
      .insert_resource(M4Overlay{})
      .insert_resource(LaunchFx{})
      .insert_resource(VehicleAnim{})
      .insert_resource(PrimaryWindow{})
      .insert_resource(BotWatch{&bot_watch_enabled});
  // The UI layer's font store and node tree: setup_font fills the one, setup_hud's entities the other.
  ui::add_ui_resources(app.world());
}

void add_startup_chain(ecs::App& app, StartSources sources) {
  // Each step sees what the earlier ones inserted through commands: setup_world finds Game, and every
  // later step finds Meshes3d and Mats. The chain in full: setup_world, setup_camera_and_lights, setup_font,
  // setup_player, setup_ghost, setup_voxel_overlays, setup_conveyor_ghost, setup_hud, setup_research_hud;
  // the steps of later work go in at their places.
  app.add_startup(load_initial_state(std::move(sources)), ecs::system<setup_world>(),
                  ecs::system<setup_camera_and_lights>(), ecs::system<ui::setup_font>(), ecs::system<setup_player>(),
                  ecs::system<setup_ghost>(), ecs::system<setup_voxel_overlays>(), ecs::system<setup_conveyor_ghost>(),
                  ecs::system<setup_hud>(), ecs::system<setup_research_hud>());
}

void add_update_sets(ecs::App& app) {
  std::vector<ecs::Label> order(std::begin(kUpdateSets), std::end(kUpdateSets));
  app.configure_sets(ecs::Stage::Update, order);
  // The eight registrations, in order. Those of later work go where the comments say:
  // 1. Bot: the frame statistics, the window watchdog (it returns at once outside self-play) and the driver.
  app.add_systems(ecs::Stage::Update, UpdateSet::Bot, ecs::system<update_frame_stats>(),
                  ecs::system<bot_window_watchdog>(), bot_driver_config());
  // 2. Input:
  app.add_systems(ecs::Stage::Update, UpdateSet::Input, ecs::system<collect_input>());
  // 3. Actions:
  app.add_systems(ecs::Stage::Update, UpdateSet::Actions, ecs::system<apply_actions>());
  // 4. Sim:
  app.add_systems(ecs::Stage::Update, UpdateSet::Sim, ecs::system<advance_simulation>());
  // 5. Events: handle_engine_events first, so that the overlay timers see this frame's events.
  app.add_systems(ecs::Stage::Update, UpdateSet::Events, ecs::system<handle_engine_events>(),
                  ecs::system<energy_watch>(), ecs::system<update_ghost>(), ecs::system<update_block_ghost>(),
                  ecs::system<autosave>(), ecs::system<tick_overlay>(), ecs::system<tick_m4_overlay>(),
                  ecs::system<reset_world_visuals>(), ecs::system<update_conveyor_ghost>());
  // 6. Visuals, first group: animate_environment, update_day_night, sync_voxel_chunks, the conveyor and
  //    deposit systems here, then sync_buildings, animate_buildings, animate_m4, sync_satellites,
  //    animate_satellites, fx_launch_trail:
  app.add_systems(ecs::Stage::Update, UpdateSet::Visuals, ecs::system<animate_environment>(),
                  ecs::system<update_day_night>(), ecs::system<sync_voxel_chunks>(), ecs::system<sync_conveyors>(),
                  ecs::system<update_belt_visuals>(), ecs::system<update_conveyor_ghost_visual>(),
                  ecs::system<sync_ore_visuals>(), ecs::system<update_ore_visuals>(), ecs::system<sync_buildings>(),
                  ecs::system<animate_buildings>(), ecs::system<animate_m4>(), ecs::system<sync_satellites>(),
                  ecs::system<animate_satellites>(), ecs::system<fx_launch_trail>());
  // 7. Visuals, second group: sync_vehicle, animate_vehicle, animate_vehicle_agents, animate_player,
  //    update_camera, update_voxel_aim, update_aim_visuals, update_block_ghost_visual, update_ghost_visual,
  //    and update_particles. The camera is placed before the aim is cast from it, and the aim before its
  //    highlight is shown, so the highlight, the crosshair and the next frame's actions all agree with
  //    the picture this frame draws:
  app.add_systems(ecs::Stage::Update, UpdateSet::Visuals, ecs::system<sync_vehicle>(), ecs::system<animate_vehicle>(),
                  ecs::system<animate_vehicle_agents>(), ecs::system<animate_player>(), ecs::system<update_camera>(),
                  ecs::system<update_voxel_aim>(), ecs::system<update_aim_visuals>(),
                  ecs::system<update_block_ghost_visual>(), ecs::system<update_ghost_visual>(),
                  ecs::system<update_particles>());
  // 8. Hud, process_screenshots last of all:
  app.add_systems(
      ecs::Stage::Update, UpdateSet::Hud, ecs::system<update_hud_texts>(), ecs::system<update_hud_prompt_layout>(),
      ecs::system<update_hud_bars>(), ecs::system<update_hud_objective_colors>(), ecs::system<update_build_cards>(),
      ecs::system<update_build_prices>(), ecs::system<update_block_cards>(), ecs::system<update_block_prices>(),
      ecs::system<update_conveyor_card>(), ecs::system<update_aim_hud>(), ecs::system<update_continue_button>(),
      ecs::system<update_research_hud>(), ecs::system<spawn_toasts>(), ecs::system<update_toasts>(),
      ecs::system<process_screenshots>());
}

void build_app(ecs::App& app, const Mode& mode, StartSources sources) {
  if (!app.world().has_resource<ecs::Events<ToastEvent>>()) app.add_event<ToastEvent>();
  // Sent by the renderer's plugin once a window opens; headless, no frame is ever presented.
  app.add_event<render::FramePresented>();
  insert_resources(app, mode);
  add_startup_chain(app, std::move(sources));
  add_update_sets(app);
}

}  // namespace korvan::app
