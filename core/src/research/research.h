// Research: one chosen technology earns points from the powered labs until its cost is
// reached. The same step counts down the cosmodromes' launches.
#pragma once

#include <optional>
#include <vector>

#include "engine/model/events.h"
#include "engine/model/state.h"

namespace korvan {

enum class ResearchError : u8 { AlreadyCompleted = 0, PrerequisitesMissing = 1 };
inline constexpr std::size_t kResearchErrorCount = 2;

namespace research {
inline constexpr float kCompletionSlack = 0.0001f;  // points short of the cost that still complete
inline constexpr float kLaunchDone = 0.99999f;
}  // namespace research

// Why `tech` may not be started; none when it may. Whether it is already current is not asked.
std::optional<ResearchError> can_research(const GameState& s, TechId tech);
// The prerequisites of `tech` not yet completed, in table order.
std::vector<TechId> missing_prerequisites(const GameState& s, TechId tech);

// Makes `tech` current (pausing another); no events when it is current, done or locked.
Events start_research(GameState& s, TechId tech);
// Stops the current research, keeping its points.
Events pause_research(GameState& s);
// Points from the labs, quarter marks and completion, then the cosmodrome launches.
Events tick_research(GameState& s, float dt);

// The technology the research panel opens on.
TechId suggested_tech(const GameState& s);
// Points per second the labs earn now (0 with nothing current).
float research_rate(const GameState& s);
// Points per second of one fully powered lab.
float effective_lab_rate(const GameState& s);
// The current technology's points over its cost; 0 with nothing current.
float research_fraction(const GameState& s);
bool building_unlocked(const GameState& s, BuildingType kind);

// What the completed technologies do to the machines.
u32 assembly_output_amount(const GameState& s, AssemblyRecipeId recipe);
float miner_cycle_factor(const GameState& s);
float smelt_time(const GameState& s);
float generator_buffer_kj(const GameState& s);

float progress_of(const ResearchState& r, TechId tech);
bool is_completed(const ResearchState& r, TechId tech);
float fraction_of(const ResearchState& r, TechId tech);
// Gives every technology without an entry 0 points (a save may leave some out).
void fill_research_progress(ResearchState& r);

}  // namespace korvan
