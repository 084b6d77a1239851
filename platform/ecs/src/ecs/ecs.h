#pragma once
// The game's entity-component-system engine and its frame loop, in one include.
//
// Written here rather than taken from a library: the Debian release we build on packages no ECS (neither
// EnTT nor flecs), and what the shell needs is small: sparse-set storage, queries, resources, two-frame
// events, deferred commands, ordered sets with run conditions, a parent/child hierarchy with transform
// and visibility propagation. Maths comes from GLM. Systems run one at a time; their declared access is
// recorded (see Access and conflicts()) so that a parallel runner could be added without changing them.
//
// In use:
//   enum class UpdateSet { Input, Sim };
//   std::string_view label_name(UpdateSet s);            // optional: names the sets in describe()
//   bool bot_enabled(Res<Mode> mode) { return mode->bot; }
//   void advance(ResMut<Game> g, Res<Time> t, EventWriter<ToastEvent> toasts) { ... }
//
//   App app;
//   app.insert_resource(Mode{...}).add_event<ToastEvent>();
//   app.add_startup(system<load_initial_state>(), system<setup_world>());   // one chain, in order
//   app.configure_sets(Stage::Update, {UpdateSet::Input, UpdateSet::Sim});   // chained in this order
//   app.add_systems(Stage::Update, UpdateSet::Sim, system<advance>(),
//                   system<bot_driver>().run_if(condition<bot_enabled>()));
//   app.update(1.0f / 60);   // one frame without a window; app.run() hands the loop to the runner
#include "ecs/app.h"
#include "ecs/commands.h"
#include "ecs/entity.h"
#include "ecs/events.h"
#include "ecs/hierarchy.h"
#include "ecs/name.h"
#include "ecs/query.h"
#include "ecs/schedule.h"
#include "ecs/system.h"
#include "ecs/transform.h"
#include "ecs/world.h"
