// Where the bot stands and builds: the site of a building among fixed candidates, the standing point
// beside a deposit, deposit lookups, and the bot's own copies of the refusal and block texts it prints.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "bot/bot_state.h"
#include "engine/model/state.h"

namespace korvan::app {

// The first candidate the core would accept; else the last one refused only for want of resources or
// because the player stands there; else none. Kinds other than the generator need a generator within
// 17.5 m.
std::optional<GroundPoint> choose_build_site(const GameState& s, BuildingType kind,
                                             const std::array<GroundPoint, 4>& candidates);

// A point about 2.35 m from the deposit on the side of the origin, clear of deposits and buildings, on
// dry ground within 38.6 m of the origin; that plain point when nothing fits.
GroundPoint approach_point(const GameState& s, const ResourceNodeState& node);

const ResourceNodeState* find_node_by_id(const std::vector<ResourceNodeState>& nodes, std::string_view id);
// The same, only while the deposit has ore left.
const ResourceNodeState* find_node_with_ore(const std::vector<ResourceNodeState>& nodes, std::string_view id);

// The first building of a kind in the state's list, or null.
const BuildingState* first_building(const GameState& s, BuildingType kind);

// Refusal texts by code; none for 255 (allowed) or an unknown code.
std::optional<std::string_view> placement_error_text(u8 code);
std::optional<std::string_view> block_edit_refusal_text(u8 code);
// Codes 0..10 of the conveyor check (the player's texts); none for 255 or a later code.
std::optional<std::string_view> conveyor_error_text(u8 code);

// "Воздух", "Трава", "Блок грунта", "Каменный блок".
std::string_view block_display_name(BlockKind block);

}  // namespace korvan::app
