// The two full-screen research overlays: the technology tree the player opens with T, and the card
// that celebrates the first satellite in orbit. Both start hidden; the per-frame update shows them.
#pragma once

#include <array>
#include <span>

#include "content/content.h"
#include "ecs/ecs.h"
#include "research_ui/research_view.h"
#include "ui/font.h"

namespace korvan::app {

// Where the tree's era headings and technology rows sit, from the top of its panel: an era heading
// per tier, then that tier's rows in table order.
struct TreeLayout {
  std::array<float, kEraCount> heading_tops{};
  std::array<float, kTechCount> row_tops{};  // by technology index
};
TreeLayout tree_layout(std::span<const TechDef> techs);

// The tree overlay with a row per technology of `techs`, placed by their tiers.
void spawn_tree_overlay(ecs::ChildSpawner& root, ui::FontId font, std::span<const TechDef> techs = tech_table());
void spawn_final_overlay(ecs::ChildSpawner& root, ui::FontId font);

}  // namespace korvan::app
