// The shell built headless with its HUD as start-up spawns it (no frame has run, so no update has
// touched it yet), laid out once at the window's logical size, and the lookups HUD tests use to find a
// node by its marker.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/markers.h"
#include "support/shell_harness.h"
#include "ui/ecs_ui.h"

namespace korvan::app::testing {

struct HudShell : Shell {
  HudShell() : Shell(false, false) { layout(); }

  ui::UiLayer& ui() { return res<ui::UiLayer>(); }
  ecs::World& world() { return app.world(); }
  // Mirrors the entities into the UI tree and lays it out, as the frame's update_ui does.
  void layout() { ui().sync(world()); }

  template <class M>
  std::vector<ecs::Entity> with() {
    std::vector<ecs::Entity> out;
    for (auto [e, m] : world().query<ecs::Entity, const M>()) out.push_back(e);
    return out;
  }
  // The one node whose marker equals `want` (kind and payload); null when there is none or more than one.
  template <class M>
  ecs::Entity only_node(const M& want) {
    ecs::Entity found = ecs::Entity::null();
    int n = 0;
    for (auto [e, m] : world().query<ecs::Entity, const M>())
      if (m == want) found = e, ++n;
    return n == 1 ? found : ecs::Entity::null();
  }
  ecs::Entity text_node(HudText want) { return only_node(want); }
  ecs::Entity style_node(HudStyle want) { return only_node(want); }
  // All sections of a text node joined.
  std::string text_of(ecs::Entity e) {
    std::string out;
    if (const ui::Text* t = world().get<ui::Text>(e))
      for (const ui::TextSection& s : t->sections) out += s.value;
    return out;
  }
  // The texts of a subtree, depth first in child order, the node's own first.
  std::vector<std::string> texts_under(ecs::Entity e) {
    std::vector<std::string> out;
    if (world().has<ui::Text>(e)) out.push_back(text_of(e));
    for (ecs::Entity c : world().children_of(e))
      for (std::string& t : texts_under(c)) out.push_back(std::move(t));
    return out;
  }
  // The Hud set alone, once, with `dt` as the frame time, then the layout: what a frame's HUD updates do
  // after Sim and Events. No other set runs, so the resources and the state a test sets stay as set.
  void hud_frame(float dt = kFrame) {
    res<ecs::Time>().delta = dt;
    for (const auto& set : app.schedule(ecs::Stage::Update).sets()) {
      if (set.label.name() != "Hud") continue;
      for (const auto& e : set.systems) e.system->run(world());
      world().advance_tick();
      for (const auto& e : set.systems) e.system->commands().apply(world());
    }
    layout();
  }
  // The text of the one node with this marker.
  std::string shown(HudText want) { return text_of(text_node(want)); }
  ui::Color color(HudText want) {
    const ui::Text* t = world().get<ui::Text>(text_node(want));
    return t && !t->sections.empty() ? t->sections[0].color : ui::Color{};
  }
  ui::Style& style(HudStyle want) { return *world().get<ui::Style>(style_node(want)); }
  ui::Look& look(HudStyle want) { return *world().get<ui::Look>(style_node(want)); }

  ui::Rect rect(ecs::Entity e) { return ui().rect(e); }
  bool displayed(ecs::Entity e) {
    const ui::NodeId n = ui().node_of(e);
    return n.valid() && !ui().tree().node(n).hidden;
  }
};

}  // namespace korvan::app::testing
