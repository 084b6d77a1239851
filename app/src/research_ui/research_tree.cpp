/*
 * Makes one root of full width and height and hands its spawner to the card and overlay builders
 * in turn.
 */
#include "research_ui/research_tree.h"

#include "hud/node_builders.h"
#include "research_ui/research_cards.h"
#include "research_ui/research_overlays.h"

namespace korvan::app {

// Takes a plain spawner and font instead of ECS resources, so the same groups can be built under
// another root.
void spawn_research_tree(ecs::ChildSpawner& root, ui::FontId font) {
  spawn_research_card(root, font);
  spawn_goal_card(root, font);
  spawn_research_buildings_card(root, font);
  spawn_tree_overlay(root, font);
  spawn_final_overlay(root, font);
}

void setup_research_hud(ecs::Commands commands, ecs::Res<ui::UiFont> ui_font) {
  const LayoutNode root = node().absolute().left(ui::px(0)).top(ui::px(0)).width(ui::pct(100)).height(ui::pct(100));
  commands.spawn(root.style, root.look, ecs::Name{"ResearchHudRoot"}).with_children([&](ecs::ChildSpawner& r) {
    spawn_research_tree(r, ui_font->handle);
  });
}

}  // namespace korvan::app
