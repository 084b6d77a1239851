#pragma once
// The UI layer inside the entity-component-system engine. A UI node is an entity with a `Style`;
// `Look`, `Text`, `ZOrder`, `Button` and `Name` add to it, and the engine's parent/child links give
// the tree and its order. Once per frame `update_ui` mirrors those entities into the layer's node
// tree (every write compares first, so unchanged components never relayout), lays it out, and hit-
// tests the buttons, writing `Interaction` only when it changes so that systems can filter on it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ecs/ecs.h"
#include "ui/font_setup.h"
#include "ui/tree.h"

namespace korvan::ui {

// A button node: blocks the pointer from the nodes below it and gets an `Interaction`.
struct Button {};

// Named roots are how the shell finds its trees.
using ecs::Name;

// The window's size in logical pixels and the pointer over it, kept by the window layer.
struct UiViewport {
  float width = 1440, height = 900;
};
struct UiPointer {
  float x = -1, y = -1;
  bool inside = false;
  bool left_down = false;
};

// The layer's state as one resource: the font store (the engine's font store of the game) and the
// node tree mirrored from the entities.
class UiLayer {
 public:
  UiLayer();

  FontStore& fonts() { return *fonts_; }
  const FontStore& fonts() const { return *fonts_; }
  UiTree& tree() { return *tree_; }
  const UiTree& tree() const { return *tree_; }

  // The entity's node, or an invalid id while it has none (before its first update_ui).
  NodeId node_of(ecs::Entity e) const;
  ecs::Entity entity_of(NodeId n) const;
  // Its border box after the latest layout; empty when hidden or unknown.
  Rect rect(ecs::Entity e) const;

  // The per-frame work of update_ui, for callers that hold the world themselves.
  void sync(ecs::World& world);

 private:
  NodeId create(ecs::World& world, ecs::Entity e);
  NodeId ui_parent_node(ecs::World& world, ecs::Entity e);
  void forget_dead();

  std::unique_ptr<FontStore> fonts_;  // the tree points at it: keep it in place when the layer moves
  std::unique_ptr<UiTree> tree_;
  // Entity ↔ node, both indexed by slot: entity index → (entity, node), node index → entity.
  struct Link {
    ecs::Entity entity;
    NodeId node;
  };
  std::vector<Link> by_entity_;
  std::vector<ecs::Entity> by_node_;
  std::vector<ecs::Entity> scratch_;
};

// Start-up: parses the embedded font into the layer's store and inserts `UiFont` (the built-in
// font, with the warning, when the bytes do not parse). Logs one line either way.
void setup_font(ecs::Commands commands, ecs::ResMut<UiLayer> ui);
// The same from given bytes.
void setup_font_from(ecs::Commands& commands, UiLayer& ui, std::span<const uint8_t> bytes, const LogSink& log);

// Per frame, after the systems that write UI components and before drawing.
void update_ui(ecs::World& world);

// Inserts the layer's resources that are not there yet: UiLayer, UiViewport, UiPointer. An app may
// insert them before the window exists (so that start-up can load the font headless) and add the
// drawing later without losing them.
void add_ui_resources(ecs::World& world);

}  // namespace korvan::ui
