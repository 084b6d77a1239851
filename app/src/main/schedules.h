// The game's application: its event, its resources in their start-up order, the Startup chain and the
// seven chained Update sets.
#pragma once

#include <cstdint>
#include <string_view>

#include "ecs/ecs.h"
#include "gameplay/mode.h"
#include "gameplay/startup_load.h"

namespace korvan::app {

enum class UpdateSet : std::uint8_t { Bot, Input, Actions, Sim, Events, Visuals, Hud };
inline constexpr UpdateSet kUpdateSets[] = {UpdateSet::Bot,    UpdateSet::Input,   UpdateSet::Actions, UpdateSet::Sim,
                                            UpdateSet::Events, UpdateSet::Visuals, UpdateSet::Hud};
// The name the engine prints for the set.
std::string_view label_name(UpdateSet s);

// The one run condition: self-play is on.
bool bot_enabled(ecs::Res<Mode> mode);
// A registration that runs only in self-play.
ecs::SystemConfig run_if_bot_enabled(ecs::SystemConfig system);
// The self-play driver's Update registration: bot_driver under its own name, run only in self-play.
ecs::SystemConfig bot_driver_config();

// Whether the self-play window watchdog may act: KORVAN_BOT_WATCH is read on the first call only, and
// every later call (from any thread) sees that first answer.
bool bot_watch_enabled();

// Every resource start-up inserts, in order. Game is not among them: the first Startup step makes it.
void insert_resources(ecs::App& app, const Mode& mode);
void add_startup_chain(ecs::App& app, StartSources sources);
void add_update_sets(ecs::App& app);

// All of the above, with ToastEvent registered first.
void build_app(ecs::App& app, const Mode& mode, StartSources sources);

}  // namespace korvan::app
