// The research panel on its own: the UI layer, the font, the panel's tree and, unless asked not to,
// its per-frame update over a game state the test sets freely (no simulation step runs, so nothing
// but the test changes the state). Laid out at 1440 × 900 after every frame.
#pragma once

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/new_game.h"
#include "gameplay/gameplay_resources.h"
#include "research_ui/research_markers.h"
#include "research_ui/research_tree.h"
#include "research_ui/research_update.h"
#include "shared/resources.h"
#include "ui/ecs_ui.h"

namespace korvan::ui {
inline void PrintTo(const Color& c, std::ostream* os) {
  *os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
}  // namespace korvan::ui

namespace korvan::app::testing {

inline constexpr u32 kPanelSeed = 20261221;

// Nodes that carry every one of these components.
template <class... Ms>
std::size_t count_of(ecs::World& w) {
  return w.query<ecs::Entity, const Ms...>().count();
}

struct ResearchPanel {
  ecs::App app;

  explicit ResearchPanel(bool with_update = true) {
    spdlog::set_level(spdlog::level::warn);
    ui::add_ui_resources(app.world());
    app.insert_resource(Game{new_game(kPanelSeed)})
        .insert_resource(Selection{})
        .insert_resource(ResearchUi{})
        .insert_resource(M4Overlay{});
    app.add_startup(ecs::system<ui::setup_font>(), ecs::system<setup_research_hud>());
    if (with_update) app.add_systems(ecs::Stage::Update, "Hud", ecs::system<update_research_hud>());
    app.run_startup();
    layout();
  }

  ecs::World& world() { return app.world(); }
  template <class T>
  T& res() {
    return *world().resource<T>();
  }
  GameState& state() { return res<Game>().state; }
  ResearchUi& panel() { return res<ResearchUi>(); }
  ui::UiLayer& ui() { return res<ui::UiLayer>(); }
  void layout() { ui().sync(world()); }
  // One frame of the update, then the layout.
  void frame() {
    app.update(1.0f / 60);
    layout();
  }

  template <class M>
  ecs::Entity only(const M& want) {
    ecs::Entity found = ecs::Entity::null();
    int n = 0;
    for (auto [e, m] : world().query<ecs::Entity, const M>())
      if (m == want) found = e, ++n;
    EXPECT_EQ(n, 1) << "nodes with the wanted marker";
    return n == 1 ? found : ecs::Entity::null();
  }
  std::string text(const SciText& m) {
    const ui::Text* t = world().get<ui::Text>(only(m));
    return t && !t->sections.empty() ? t->sections.front().value : "<no text>";
  }
  ui::Color text_color(const SciText& m) {
    const ui::Text* t = world().get<ui::Text>(only(m));
    return t && !t->sections.empty() ? t->sections.front().color : ui::Color{-1, -1, -1, -1};
  }
  ui::Color background(const SciColor& m) { return world().get<ui::Look>(only(m))->background; }
  ui::Length width(const SciBar& m) { return world().get<ui::Style>(only(m))->width; }
  bool shown(const SciVis& m) { return world().get<ui::Style>(only(m))->display == ui::Display::Flex; }
  ecs::Entity named(std::string_view name) {
    for (auto [e, n] : world().query<ecs::Entity, const ecs::Name>())
      if (n.value == name) return e;
    return ecs::Entity::null();
  }
  ui::Rect rect(ecs::Entity e) { return ui().rect(e); }
};

}  // namespace korvan::app::testing
