// The shell built headless with its HUD, laid out once at the window's logical size, and the lookups
// HUD tests use to find a node by its marker.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/markers.h"
#include "support/shell_harness.h"
#include "ui/ecs_ui.h"

namespace korvan::app::testing {

struct HudShell : Shell {
  HudShell() { layout(); }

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
  ui::Rect rect(ecs::Entity e) { return ui().rect(e); }
  bool displayed(ecs::Entity e) {
    const ui::NodeId n = ui().node_of(e);
    return n.valid() && !ui().tree().node(n).hidden;
  }
};

}  // namespace korvan::app::testing
