// The laboratory's state line and prompt.
#include "content/content.h"
#include "engine/status_texts.h"
#include "engine/text_format.h"
#include "research/research.h"

namespace korvan {

// Blockers are tested from the outermost inwards: no technology chosen, then no grid, then too
// little power. The first that applies is the whole text, so an unconnected lab says nothing of
// its power, and the percentage shows only at full power.
std::string lab_status_text(const GameState& s, const BuildingState& b) {
  if (!s.research.current) return "Исследование не выбрано";
  if (!b.connected) return std::string(text::kNoGrid);
  switch (text::power_state(b.power_fraction)) {
    case text::PowerState::none: return std::string(text::kAwaitingPower);
    case text::PowerState::short_of: return text::shortage_text(b.power_fraction);
    case text::PowerState::full: break;
  }
  const TechId t = *s.research.current;
  return "Исследует: " + std::string(tech_def(t).name) + " · " + text::percent_text(fraction_of(s.research, t));
}

InteractionPrompt lab_prompt(const GameState& s, const BuildingState& b) {
  InteractionPrompt p{"Лаборатория «Эврика»", "", b.id, std::nullopt, std::nullopt};
  if (!s.research.current) {
    p.detail = "Исследование не выбрано · T — открыть дерево · очки не начисляются";
    return p;
  }
  // Set for certain here, since the empty case has already returned.
  const TechId t = *s.research.current;
  // The points, cost and rate follow even when the status part reports a missing grid or short
  // power. The rate is computed from the whole state, not from this lab.
  p.detail = lab_status_text(s, b) + " · " + text::one_decimal(progress_of(s.research, t)) + "/" +
             std::to_string(tech_def(t).cost) + " очк. · +" + text::one_decimal(research_rate(s)) +
             " очк/с · T — дерево наук";
  p.progress = fraction_of(s.research, t);
  return p;
}

}  // namespace korvan
