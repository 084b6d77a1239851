// The transport scenario's stage handlers, each filling this frame's input: at the base (200–205), the
// trip (206–211) and the closing part (212–217).
#pragma once

#include <optional>
#include <string>

#include "bot/bot_frame.h"
#include "engine/step.h"

namespace korvan::app {

void transport_base_stage(BotFrame& f, FrameInput& input);
void transport_trip_stage(BotFrame& f, FrameInput& input);
void transport_closing_stage(BotFrame& f, FrameInput& input);

// The prompt as checks print it: its text and its key in debug form (empty and None without one).
struct PromptShown {
  std::optional<InteractionPrompt> prompt;
  std::string text, key;
};
PromptShown prompt_shown(const GameState& s);

// Whether F now acts on the rover "v1", respectively on the deposit with this id.
bool targets_rover(const GameState& s);
bool targets_node(const GameState& s, std::string_view id);

float rover_battery(const GameState& s);
std::uint32_t cargo_total(const GameState& s);

}  // namespace korvan::app
