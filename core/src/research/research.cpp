/*
 * Turns lab power into points for the one current technology, carries launches to their end, and
 * answers what the completed technologies change in the machines. tick_research drives a step:
 * advance_current adds points and reports marks and completion, advance_launches moves the
 * cosmodromes, then the labs are given the resulting fraction. Points are kept per technology in
 * s.research.progress, so pausing clears only the current choice and a later start goes on from
 * the kept points. A lab's own progress is a copy for display that no calculation here reads back.
 */
#include "research/research.h"

#include <algorithm>
#include <cmath>

#include "content/content.h"

namespace korvan {

namespace {

constexpr float kBaseSmeltTime = 4.2f;
constexpr float kBaseMinerFactor = 1.0f;
constexpr std::array<float, 3> kMilestones = {0.25f, 0.5f, 0.75f};
constexpr std::array<u32, 3> kMilestonePercent = {25, 50, 75};

// A power fraction as the research step trusts it: 0..1, NaN counting as none.
float clamped_fraction(float f) { return std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f); }

float tech_cost(TechId t) { return static_cast<float>(tech_def(t).cost); }

bool done(const GameState& s, TechId t) { return is_completed(s.research, t); }

// Powered or not, the labs all show the same fraction, because they work on one shared technology.
void show_on_labs(GameState& s, float fraction) {
  for (BuildingState& b : s.buildings)
    if (b.kind == BuildingType::lab) b.progress = fraction;
}

// The current technology's points, milestones and completion.
void advance_current(GameState& s, float dt, Events& out) {
  if (!s.research.current) return;
  const TechId t = *s.research.current;
  const float cost = tech_cost(t);
  const float before = progress_of(s.research, t);
  // The rate must be read while the technology is still current, as research_rate gives 0
  // otherwise. Points beyond the cost are dropped, not carried to another technology.
  const float after = std::min(before + research_rate(s) * dt, cost);
  s.research.progress[t] = after;
  for (std::size_t i = 0; i < kMilestones.size(); ++i) {
    const float mark = kMilestones[i] * cost;
    // Strict against the old points and inclusive against the new, so a mark is reported once even
    // when a step lands exactly on it. With a cost of 40, a step from 8 to 21 passes 10 and 20 and
    // reports 25 and 50 percent.
    if (mark > before && after >= mark) out.push_back(ev::ResearchProgress{t, kMilestonePercent[i]});
  }
  // Float sums can stop just short of the cost, so the slack finishes them and the stored points
  // are set to the cost itself.
  if (after >= cost - research::kCompletionSlack) {
    s.research.progress[t] = cost;
    if (!done(s, t)) s.research.completed.push_back(t);
    s.research.current.reset();
    out.push_back(ev::ResearchCompleted{t});
  }
}

// Cosmodromes preparing a launch, at the pace of their power.
void advance_launches(GameState& s, float dt, Events& out) {
  for (BuildingState& b : s.buildings) {
    // A finished launch stays at 1 and is skipped here, which keeps its satellite from being
    // counted again. The negated test also skips a NaN progress.
    if (b.kind != BuildingType::cosmodrome || !b.launch_started || !(b.progress < 1.0f)) continue;
    // Power scales the pace: at half power a launch takes twice kLaunchTime, and without power it
    // holds its place.
    const float p = std::min(b.progress + dt / cosmodrome_def::kLaunchTime * clamped_fraction(b.power_fraction), 1.0f);
    if (p >= research::kLaunchDone) {
      b.progress = 1.0f;
      s.stats.satellites_launched = sat_add(s.stats.satellites_launched, 1);
      out.push_back(ev::SatelliteLaunched{b.id});
      // Tested after counting, so when two cosmodromes finish in one step only the earlier in
      // building order brings the milestone.
      if (s.stats.satellites_launched == 1) out.push_back(ev::M4Completed{});
    } else {
      b.progress = p;
    }
  }
}

}  // namespace

std::vector<TechId> missing_prerequisites(const GameState& s, TechId tech) {
  std::vector<TechId> missing;
  for (TechId p : tech_def(tech).prerequisites)
    if (!done(s, p)) missing.push_back(p);
  return missing;
}

std::optional<ResearchError> can_research(const GameState& s, TechId tech) {
  // Asked first, so a completed technology gets this answer whatever its prerequisites are.
  if (done(s, tech)) return ResearchError::AlreadyCompleted;
  if (!missing_prerequisites(s, tech).empty()) return ResearchError::PrerequisitesMissing;
  return std::nullopt;
}

Events start_research(GameState& s, TechId tech) {
  // A value from can_research is a refusal, so an empty event list means that nothing changed.
  if (s.research.current == tech || can_research(s, tech)) return {};
  Events out;
  if (s.research.current) {
    const TechId paused = *s.research.current;
    s.research.current.reset();
    show_on_labs(s, 0.0f);
    out.push_back(ev::ResearchPaused{paused});
  }
  s.research.current = tech;
  // A resumed technology shows its kept points at once.
  show_on_labs(s, fraction_of(s.research, tech));
  out.push_back(ev::ResearchStarted{tech});
  return out;
}

Events pause_research(GameState& s) {
  if (!s.research.current) return {};
  const TechId t = *s.research.current;
  s.research.current.reset();
  show_on_labs(s, 0.0f);
  return {ev::ResearchPaused{t}};
}

Events tick_research(GameState& s, float dt) {
  // Rejects NaN, infinite, zero and negative steps before they can reach the stored points or
  // launches.
  if (!std::isfinite(dt) || !(dt > 0.0f)) return {};
  Events out;
  advance_current(s, dt, out);
  advance_launches(s, dt, out);
  // Runs last so that a completion in this step, which leaves nothing current, puts the labs back
  // to 0.
  show_on_labs(s, research_fraction(s));
  return out;
}

TechId suggested_tech(const GameState& s) {
  if (s.research.current) return *s.research.current;
  for (TechId t : kAllTechs)
    if (!can_research(s, t)) return t;
  // Reached when every technology is completed or locked, so the answer may be one that cannot be
  // started.
  return TechId::thermal_processing;
}

float effective_lab_rate(const GameState& s) {
  return done(s, TechId::telemetry) ? lab_def::kPointsPerSecond * tech_effect::kLabRateFactor
                                    : lab_def::kPointsPerSecond;
}

// Labs add up by their power: one at full and one at half power earn 1.5 times the rate of a
// single lab.
float research_rate(const GameState& s) {
  if (!s.research.current) return 0.0f;
  float powered = 0.0f;
  for (const BuildingState& b : s.buildings)
    if (b.kind == BuildingType::lab) powered += clamped_fraction(b.power_fraction);
  return powered * effective_lab_rate(s);
}

float research_fraction(const GameState& s) {
  return s.research.current ? fraction_of(s.research, *s.research.current) : 0.0f;
}

bool building_unlocked(const GameState& s, BuildingType kind) {
  return kind != BuildingType::cosmodrome || done(s, cosmodrome_def::kRequires);
}

u32 assembly_output_amount(const GameState& s, AssemblyRecipeId recipe) {
  const u32 base = assembly_recipe(recipe).amount;
  if (recipe == AssemblyRecipeId::circuit && done(s, TechId::printed_circuits))
    return sat_add(base, tech_effect::kExtraCircuits);
  return base;
}

float miner_cycle_factor(const GameState& s) {
  return done(s, TechId::deep_drilling) ? tech_effect::kMinerCycleFactor : kBaseMinerFactor;
}

float smelt_time(const GameState& s) {
  return kBaseSmeltTime * (done(s, TechId::thermal_processing) ? tech_effect::kSmeltCycleFactor : 1.0f);
}

float generator_buffer_kj(const GameState& s) {
  return generator_def::kBufferKj * (done(s, TechId::power_storage) ? tech_effect::kBufferFactor : 1.0f);
}

// Looks up without inserting, so a technology with no entry reads as 0 points.
float progress_of(const ResearchState& r, TechId tech) {
  const auto it = r.progress.find(tech);
  return it == r.progress.end() ? 0.0f : it->second;
}

bool is_completed(const ResearchState& r, TechId tech) {
  return std::find(r.completed.begin(), r.completed.end(), tech) != r.completed.end();
}

float fraction_of(const ResearchState& r, TechId tech) {
  const float f = progress_of(r, tech) / tech_cost(tech);
  // std::clamp would let NaN through, hence the separate test.
  return std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
}

void fill_research_progress(ResearchState& r) {
  for (TechId t : kAllTechs) r.progress.try_emplace(t, 0.0f);
}

}  // namespace korvan
