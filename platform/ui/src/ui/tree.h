#pragma once
// The UI node tree: layout nodes, text nodes and buttons with parent/child order. Every write
// compares first; only a change of something the layout reads marks the tree for relayout, and a
// paint-only change (colours, radii) never does.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/font.h"
#include "ui/style.h"
#include "ui/text.h"

namespace korvan::ui {

struct NodeId {
  uint32_t index = UINT32_MAX;
  uint32_t generation = 0;
  bool valid() const { return index != UINT32_MAX; }
  friend bool operator==(NodeId, NodeId) = default;
};

enum class Interaction : uint8_t { None, Hovered, Pressed };

enum class NodeKind : uint8_t { Layout, Text, Button };

struct Node {
  NodeKind kind = NodeKind::Layout;
  uint32_t generation = 0;
  bool alive = false;
  uint64_t spawn_seq = 0;  // spawn order, for stacking ties
  NodeId parent;
  std::vector<NodeId> children;
  std::string name;
  Style style;
  Look look;
  ZOrder z;
  Text text;
  Interaction interaction = Interaction::None;
  uint64_t interaction_changed = 0;  // input frame of the last change, 0 = never

  // Layout results: the border box in screen pixels; hidden when this node or an ancestor is
  // not displayed.
  Rect rect;
  Rect content;             // the box inside padding and border
  float border_px[4] = {};  // resolved border widths: left, right, top, bottom
  bool hidden = false;
  std::shared_ptr<const TextShape> shape;  // for text nodes, made lazily by the layout pass
  TextLines lines;                         // broken to the node's content width
  float lines_width = -1;                  // the width `lines` was broken for; -1 = stale

  // Layout scratch, valid within one pass.
  struct CacheEntry {
    float kw, kh, cb, w, h;
  };
  uint64_t cache_pass = 0;
  std::vector<CacheEntry> cache;
};

class UiTree {
 public:
  explicit UiTree(const FontStore& fonts) : fonts_(&fonts) {}

  // New nodes go last among the parent's children; without a parent they are roots.
  NodeId spawn(NodeId parent, const Style& style = {}, const Look& look = {});
  NodeId spawn_text(NodeId parent, Text text, const Style& style = {});
  NodeId spawn_button(NodeId parent, const Style& style = {}, const Look& look = {});
  // Removes the node and its whole subtree.
  void despawn(NodeId id);
  bool alive(NodeId id) const;

  // Named nodes are looked up among the roots.
  void set_name(NodeId id, std::string name);
  NodeId find_root(std::string_view name) const;

  const Node& node(NodeId id) const;
  std::span<const NodeId> children(NodeId id) const { return node(id).children; }
  std::span<const NodeId> roots() const { return roots_; }
  size_t size() const { return live_; }

  // Each setter returns whether anything changed.
  bool set_style(NodeId id, const Style& style);
  template <class F>
  bool edit_style(NodeId id, F&& f) {
    Style s = node(id).style;
    f(s);
    return set_style(id, s);
  }
  bool set_look(NodeId id, const Look& look);
  bool set_background(NodeId id, Color c);
  bool set_border_color(NodeId id, Color c);
  bool set_z(NodeId id, ZOrder z);
  // Replaces all sections of a text node; a change of values, fonts or sizes relayouts, a change
  // of colours alone does not.
  bool set_sections(NodeId id, std::vector<TextSection> sections);
  bool set_section_color(NodeId id, size_t section, Color c);
  // The same as set_sections, comparing before it copies anything.
  bool set_text(NodeId id, const Text& text);

  // Moves a node to the end of another parent's children (or to the roots).
  void adopt(NodeId child, NodeId parent);
  // Puts a parent's children (or the roots) in this order; `order` must hold exactly the current
  // children. Returns whether the order changed.
  bool order_children(NodeId parent, const std::vector<NodeId>& order);

  // Layout. Runs only when something the layout reads has changed or the viewport has.
  void update_layout(float viewport_w, float viewport_h);
  bool needs_layout() const { return dirty_; }
  uint64_t layout_passes() const { return passes_; }
  Rect rect(NodeId id) const { return node(id).rect; }

  // Interaction, fed by the input layer once per frame.
  struct Pointer {
    float x = -1, y = -1;
    bool inside = false;  // the pointer is over the window
    bool left_down = false;
  };
  // Hit-tests the buttons top-most first and updates their interaction; returns the buttons whose
  // state changed this frame.
  std::vector<NodeId> update_interaction(const Pointer& pointer);
  uint64_t input_frame() const { return input_frame_; }
  // True when the button's interaction changed in the latest update_interaction call.
  bool interaction_changed(NodeId id) const {
    return node(id).interaction_changed != 0 && node(id).interaction_changed == input_frame_;
  }

  // Visible nodes in painting order, bottom first (stacking by global z, then local z, then
  // tree order). Valid after update_layout.
  const std::vector<NodeId>& paint_order();

  const FontStore& fonts() const { return *fonts_; }
  Node& mutable_node(NodeId id);  // for the layout pass

 private:
  NodeId make(NodeId parent, NodeKind kind);
  void mark_layout() {
    dirty_ = true;
    order_dirty_ = true;
  }

  const FontStore* fonts_;
  std::vector<Node> nodes_;
  std::vector<uint32_t> free_;
  std::vector<NodeId> roots_;
  size_t live_ = 0;
  uint64_t next_seq_ = 1;
  bool dirty_ = true;
  bool order_dirty_ = true;
  float vw_ = -1, vh_ = -1;
  uint64_t passes_ = 0;
  uint64_t input_frame_ = 0;
  NodeId press_target_;
  bool was_down_ = false;
  std::vector<NodeId> order_;
};

}  // namespace korvan::ui
