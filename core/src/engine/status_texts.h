// Everything the player reads about the world's objects, worded from the state alone: the
// prompt for whatever F would act on, the one-line state of each machine, item lists.
// The HUD, the self-play reports and the event toasts all show these same strings.
#pragma once

#include <optional>
#include <string>

#include "automation/interaction.h"
#include "engine/model/state.h"

namespace korvan {

struct InteractionPrompt {
  std::string text;                // the action F would perform, or the target's name or state
  std::string detail;              // contents, fuel, rates or advice
  std::string target;              // id of the node, building or rover
  std::optional<std::string> key;  // "F" when pressing F now does something
  std::optional<float> progress;   // 0..1 of a running process
  friend bool operator==(const InteractionPrompt&, const InteractionPrompt&) = default;
};

// x * 100 rounded half away from zero; NaN gives 0, values past the i32 range saturate.
i32 percent_of(float x);

// "Уголь ×3 · Пластина ×12", or "пусто".
std::string inventory_text(const Inventory& inventory);
// The same list over input plus output.
std::string building_contents_text(const BuildingState& building);

std::string smelter_status_text(const BuildingState& building);
std::string assembler_status_text(const GameState& s, const BuildingState& building);
std::string storage_status_text(const BuildingState& building);
// `vein` is the miner's assigned vein, null when it has none.
std::string miner_status_text(const BuildingState& building, const ResourceNodeState* vein);
std::string lab_status_text(const GameState& s, const BuildingState& building);
std::string cosmodrome_status_text(const GameState& s, const BuildingState& building);

InteractionPrompt lab_prompt(const GameState& s, const BuildingState& building);
InteractionPrompt cosmodrome_prompt(const GameState& s, const BuildingState& building);

// The prompt for the target of find_interact_target; none without a target.
std::optional<InteractionPrompt> interaction_prompt(const GameState& s);
// The prompt for a given target; none when its id no longer names a node, building or rover.
std::optional<InteractionPrompt> prompt_for_target(const GameState& s, const InteractTarget& target);

}  // namespace korvan
