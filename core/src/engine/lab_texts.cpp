// The laboratory's state line and prompt.
#include <algorithm>
#include <cmath>

#include "content/content.h"
#include "engine/status_texts.h"
#include "engine/text_format.h"

namespace korvan {
namespace {

// Read straight from the research state until the research module's queries are on this
// branch; same meaning: points over cost, clamped to 0..1.
float points_of(const GameState& s, TechId t) {
  auto it = s.research.progress.find(t);
  return it == s.research.progress.end() ? 0.0f : it->second;
}
float fraction(const GameState& s, TechId t) {
  const float f = points_of(s, t) / static_cast<float>(tech_def(t).cost);
  return std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
}
float rate(const GameState& s) {
  if (!s.research.current) return 0.0f;
  float sum = 0.0f;
  for (const BuildingState& b : s.buildings)
    if (b.kind == BuildingType::lab) sum += std::isnan(b.power_fraction) ? 0.0f : std::clamp(b.power_fraction, 0.0f, 1.0f);
  const bool telemetry = std::ranges::find(s.research.completed, TechId::telemetry) != s.research.completed.end();
  return sum * (telemetry ? 1.5f : 1.0f);
}

}  // namespace

std::string lab_status_text(const GameState& s, const BuildingState& b) {
  if (!s.research.current) return "Исследование не выбрано";
  if (!b.connected) return std::string(text::kNoGrid);
  switch (text::power_state(b.power_fraction)) {
    case text::PowerState::none: return std::string(text::kAwaitingPower);
    case text::PowerState::short_of: return text::shortage_text(b.power_fraction);
    case text::PowerState::full: break;
  }
  const TechId t = *s.research.current;
  return "Исследует: " + std::string(tech_def(t).name) + " · " + text::percent_text(fraction(s, t));
}

InteractionPrompt lab_prompt(const GameState& s, const BuildingState& b) {
  InteractionPrompt p{"Лаборатория «Эврика»", "", b.id, std::nullopt, std::nullopt};
  if (!s.research.current) {
    p.detail = "Исследование не выбрано · T — открыть дерево · очки не начисляются";
    return p;
  }
  const TechId t = *s.research.current;
  p.detail = lab_status_text(s, b) + " · " + text::one_decimal(points_of(s, t)) + "/" +
             std::to_string(tech_def(t).cost) + " очк. · +" + text::one_decimal(rate(s)) + " очк/с · T — дерево наук";
  p.progress = fraction(s, t);
  return p;
}

}  // namespace korvan
