#pragma once
// The game's entity-component-system engine and its frame loop, in one include.
//
// Written here rather than taken from a library: the Debian release we build on packages no ECS (neither
// EnTT nor flecs), and what the shell needs is small: sparse-set storage, queries, resources, two-frame
// events, deferred commands, ordered sets with run conditions, a parent/child hierarchy with transform
// and visibility propagation. Maths comes from GLM. Systems run one at a time; their declared access is
// recorded (see Access and conflicts()) so that a parallel runner could be added without changing them.
#include "ecs/app.h"
#include "ecs/commands.h"
#include "ecs/entity.h"
#include "ecs/events.h"
#include "ecs/hierarchy.h"
#include "ecs/query.h"
#include "ecs/schedule.h"
#include "ecs/system.h"
#include "ecs/transform.h"
#include "ecs/world.h"
