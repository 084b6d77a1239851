/*
 * Mirrors UI entities into a node tree, lays the tree out and feeds pointer state back to the
 * entities. sync does this in a fixed order: drop dead nodes, create missing ones, fix parents and
 * sibling order, copy properties, lay out, then hit-test. Two slot-indexed tables link entities
 * and nodes, and both directions are verified on lookup, so later steps can rely on them once the
 * first steps have run.
 */
#include "ui/ecs_ui.h"

#include "ui/embedded_font.h"

namespace korvan::ui {

using ecs::Entity;
using ecs::Opt;

UiLayer::UiLayer() : fonts_(std::make_unique<FontStore>()), tree_(std::make_unique<UiTree>(*fonts_)) {}

// Slots are reused, so the whole entity is compared and not just its index; a link left by an
// earlier occupant yields an invalid id.
NodeId UiLayer::node_of(Entity e) const {
  if (e.index >= by_entity_.size() || by_entity_[e.index].entity != e) return {};
  return by_entity_[e.index].node;
}

// The reverse table may hold an outdated entry, so the answer counts only if the entity's own link
// points back to n.
Entity UiLayer::entity_of(NodeId n) const {
  if (n.index >= by_node_.size()) return Entity::null();
  const Entity e = by_node_[n.index];
  return node_of(e) == n ? e : Entity::null();
}

Rect UiLayer::rect(Entity e) const {
  const NodeId n = node_of(e);
  return n.valid() && tree_->alive(n) ? tree_->rect(n) : Rect{};
}

NodeId UiLayer::ui_parent_node(ecs::World& world, Entity e) {
  const Entity p = world.parent_of(e);
  return p.is_null() ? NodeId{} : node_of(p);
}

// Creates missing ancestors first, so the query may deliver a child before its parent. A parent
// without a Style leaves the node a root.
NodeId UiLayer::create(ecs::World& world, Entity e) {
  if (NodeId known = node_of(e); known.valid()) return known;
  NodeId parent;
  const Entity p = world.parent_of(e);
  if (!p.is_null() && world.has<Style>(p)) parent = create(world, p);
  const Style& style = *world.get<Style>(e);
  NodeId n;
  if (const Text* text = world.get<Text>(e)) n = tree_->spawn_text(parent, *text, style);
  else if (world.has<Button>(e)) n = tree_->spawn_button(parent, style);
  else n = tree_->spawn(parent, style);
  if (e.index >= by_entity_.size()) by_entity_.resize(e.index + 1);
  if (n.index >= by_node_.size()) by_node_.resize(n.index + 1);
  by_entity_[e.index] = {e, n};
  by_node_[n.index] = e;
  return n;
}

// Despawning takes a whole subtree, so links of descendants must be cleared too, even where their
// entities live on.
void UiLayer::forget_dead() {
  for (Link& l : by_entity_)
    if (l.node.valid() && !tree_->alive(l.node)) {
      by_node_[l.node.index] = Entity::null();
      l = {};
    }
}

void UiLayer::sync(ecs::World& world) {
  // Entities gone, or no longer UI nodes: their nodes go, with their subtrees (children that are
  // still UI entities come back below, under their new place).
  bool structure = false;
  // The alive check comes last because an earlier despawn in this loop may already have taken this
  // node along with its ancestor.
  for (const Link& l : by_entity_)
    if (l.node.valid() && (!world.alive(l.entity) || !world.has<Style>(l.entity)) && tree_->alive(l.node)) {
      tree_->despawn(l.node);
      structure = true;
    }
  if (structure) forget_dead();

  scratch_.clear();
  for (auto [e, style] : world.query<Entity, const Style>())
    if (!node_of(e).valid()) scratch_.push_back(e);
  // An entity in the list may already have its node, made as the parent of an earlier one; create
  // then returns the known node.
  for (Entity e : scratch_) create(world, e);
  structure = structure || !scratch_.empty();

  // Re-parenting of existing nodes, then sibling order as the engine keeps it.
  for (const Link& l : by_entity_) {
    if (!l.node.valid()) continue;
    // A parent that has no node gives an invalid id, which moves the node to the root level.
    const NodeId want = ui_parent_node(world, l.entity);
    if (tree_->node(l.node).parent != want) {
      tree_->adopt(l.node, want);
      structure = true;
    }
  }
  if (structure) {
    std::vector<NodeId> order;
    for (const Link& l : by_entity_) {
      const Entity e = l.entity;
      const NodeId n = l.node;
      if (!n.valid() || tree_->node(n).children.empty()) continue;
      order.clear();
      for (Entity c : world.children_of(e))
        if (NodeId cn = node_of(c); cn.valid() && tree_->node(cn).parent == n) order.push_back(cn);
      tree_->order_children(n, order);
    }
  }

  // Properties: the tree compares each value and relayouts only for a real change.
  for (auto [e, style, look, text, z, name] :
       world.query<Entity, const Style, Opt<const Look>, Opt<const Text>, Opt<const ZOrder>, Opt<const Name>>()) {
    // Every entity with a Style has a node by now. A missing Look or ZOrder is written as its
    // default, so removing the component undoes its effect.
    const NodeId n = node_of(e);
    tree_->set_style(n, style);
    tree_->set_look(n, look ? *look : Look{});
    if (text) tree_->set_text(n, *text);
    tree_->set_z(n, z ? *z : ZOrder{});
    if (name && tree_->node(n).name != name->value) tree_->set_name(n, name->value);
  }

  const UiViewport* vp = world.resource<UiViewport>();
  tree_->update_layout(vp ? vp->width : 1440.0f, vp ? vp->height : 900.0f);

  scratch_.clear();
  // Collected first and inserted afterwards, because adding a component during the query would
  // change what is being iterated.
  for (auto [e, b] : world.query<Entity, const Button>())
    if (!world.has<Interaction>(e)) scratch_.push_back(e);
  for (Entity e : scratch_) world.insert(e, Interaction::None);
  if (const UiPointer* p = world.resource<UiPointer>()) {
    // Runs after the layout so that the pointer is tested against this frame's rectangles.
    for (NodeId n : tree_->update_interaction({p->x, p->y, p->inside, p->left_down})) {
      const Entity e = entity_of(n);
      if (!e.is_null()) world.insert(e, tree_->node(n).interaction);
    }
  }
}

void setup_font_from(ecs::Commands& commands, UiLayer& ui, std::span<const uint8_t> bytes, const LogSink& log) {
  commands.insert_resource(load_ui_font(ui.fonts(), bytes, log));
}

void setup_font(ecs::Commands commands, ecs::ResMut<UiLayer> ui) {
  setup_font_from(commands, *ui, embedded_font(), console_log());
}

void update_ui(ecs::World& world) {
  if (UiLayer* ui = world.resource<UiLayer>()) ui->sync(world);
}

void add_ui_resources(ecs::World& world) {
  if (!world.has_resource<UiLayer>()) world.insert_resource(UiLayer{});
  if (!world.has_resource<UiViewport>()) world.insert_resource(UiViewport{});
  if (!world.has_resource<UiPointer>()) world.insert_resource(UiPointer{});
}

}  // namespace korvan::ui
