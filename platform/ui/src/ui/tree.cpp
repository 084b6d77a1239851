/*
 * Keeps the UI nodes in a vector of reusable slots, addressed by index and generation, and derives
 * painting order and button states from them. Setters compare and then mark what has become
 * outdated: dirty_ for the rectangles, order_dirty_ for the stacking. update_layout clears the
 * first by running a pass, and paint_order clears the second by rebuilding its list on demand.
 * update_interaction hit-tests through paint_order against the rectangles of the last pass, so
 * layout should run before it.
 */
#include "ui/tree.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "ui/layout.h"

namespace korvan::ui {

namespace {
[[noreturn]] void stale(NodeId id) {
  std::fprintf(stderr, "ui: node %u/%u used after despawn\n", id.index, id.generation);
  std::abort();
}
}  // namespace

// A reused slot gets a higher generation, so ids kept from its former node stay dead. Adding a
// slot may reallocate nodes_, so a Node reference taken before a spawn must not be used after it.
NodeId UiTree::make(NodeId parent, NodeKind kind) {
  if (parent.valid() && !alive(parent)) stale(parent);
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = uint32_t(nodes_.size());
    nodes_.emplace_back();
  }
  Node& n = nodes_[index];
  const uint32_t generation = n.generation + 1;
  n = Node{};
  n.generation = generation;
  n.alive = true;
  n.kind = kind;
  n.spawn_seq = next_seq_++;
  n.parent = parent;
  const NodeId id{index, generation};
  if (parent.valid()) nodes_[parent.index].children.push_back(id);
  else roots_.push_back(id);
  ++live_;
  mark_layout();
  return id;
}

NodeId UiTree::spawn(NodeId parent, const Style& style, const Look& look) {
  NodeId id = make(parent, NodeKind::Layout);
  nodes_[id.index].style = style;
  nodes_[id.index].look = look;
  return id;
}

NodeId UiTree::spawn_text(NodeId parent, Text text, const Style& style) {
  NodeId id = make(parent, NodeKind::Text);
  nodes_[id.index].style = style;
  nodes_[id.index].text = std::move(text);
  return id;
}

NodeId UiTree::spawn_button(NodeId parent, const Style& style, const Look& look) {
  NodeId id = make(parent, NodeKind::Button);
  nodes_[id.index].style = style;
  nodes_[id.index].look = look;
  return id;
}

void UiTree::despawn(NodeId id) {
  if (!alive(id)) return;
  Node& n = nodes_[id.index];
  // Iterates over a copy, because each child's despawn erases that child from n.children.
  for (NodeId c : std::vector<NodeId>(n.children)) despawn(c);
  auto& siblings = n.parent.valid() ? nodes_[n.parent.index].children : roots_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), id));
  if (press_target_ == id) press_target_ = {};
  n.alive = false;
  n.children.clear();
  n.shape.reset();
  free_.push_back(id.index);
  --live_;
  mark_layout();
}

bool UiTree::alive(NodeId id) const {
  return id.index < nodes_.size() && nodes_[id.index].alive && nodes_[id.index].generation == id.generation;
}

// A stale id aborts the program here, while despawn ignores one; check alive first when the id may
// be outdated.
const Node& UiTree::node(NodeId id) const {
  if (!alive(id)) stale(id);
  return nodes_[id.index];
}

Node& UiTree::mutable_node(NodeId id) {
  if (!alive(id)) stale(id);
  return nodes_[id.index];
}

void UiTree::set_name(NodeId id, std::string name) { mutable_node(id).name = std::move(name); }

NodeId UiTree::find_root(std::string_view name) const {
  for (NodeId r : roots_)
    if (nodes_[r.index].name == name) return r;
  return {};
}

bool UiTree::set_style(NodeId id, const Style& style) {
  Node& n = mutable_node(id);
  if (n.style == style) return false;
  n.style = style;
  mark_layout();
  return true;
}

bool UiTree::set_look(NodeId id, const Look& look) {
  Node& n = mutable_node(id);
  if (n.look == look) return false;
  n.look = look;
  return true;
}

bool UiTree::set_background(NodeId id, Color c) {
  Look l = node(id).look;
  l.background = c;
  return set_look(id, l);
}

bool UiTree::set_border_color(NodeId id, Color c) {
  Look l = node(id).look;
  l.set_border_color(c);
  return set_look(id, l);
}

bool UiTree::set_z(NodeId id, ZOrder z) {
  Node& n = mutable_node(id);
  if (n.z == z) return false;
  // Stacking does not move rectangles, so the paint order is rebuilt without a layout pass.
  n.z = z;
  order_dirty_ = true;
  return true;
}

bool UiTree::set_sections(NodeId id, std::vector<TextSection> sections) {
  Node& n = mutable_node(id);
  if (n.text.sections == sections) return false;
  bool same_shape = n.text.sections.size() == sections.size();
  // Colours are left out of this comparison: a recolour keeps the measured shape and the broken
  // lines, while a new value, font or size discards both.
  for (size_t i = 0; same_shape && i < sections.size(); ++i) {
    const TextSection &a = n.text.sections[i], &b = sections[i];
    same_shape = a.value == b.value && a.font == b.font && a.size == b.size;
  }
  n.text.sections = std::move(sections);
  if (!same_shape) {
    n.shape.reset();
    n.lines_width = -1;
    mark_layout();
  }
  return true;
}

bool UiTree::set_section_color(NodeId id, size_t section, Color c) {
  Node& n = mutable_node(id);
  if (section >= n.text.sections.size() || n.text.sections[section].color == c) return false;
  n.text.sections[section].color = c;
  return true;
}

bool UiTree::set_text(NodeId id, const Text& text) {
  if (node(id).text == text) return false;
  return set_sections(id, text.sections);
}

// The node goes last even if it already belongs to this parent. A move under itself or one of its
// own descendants is ignored without a report.
void UiTree::adopt(NodeId child, NodeId parent) {
  Node& c = mutable_node(child);
  if (parent.valid() && !alive(parent)) stale(parent);
  for (NodeId up = parent; up.valid(); up = nodes_[up.index].parent)
    if (up == child) return;  // would make a cycle
  auto& from = c.parent.valid() ? nodes_[c.parent.index].children : roots_;
  from.erase(std::find(from.begin(), from.end(), child));
  c.parent = parent;
  (parent.valid() ? nodes_[parent.index].children : roots_).push_back(child);
  mark_layout();
}

bool UiTree::order_children(NodeId parent, const std::vector<NodeId>& order) {
  auto& list = parent.valid() ? mutable_node(parent).children : roots_;
  if (list == order) return false;
  // An order with a missing, extra or foreign id is refused and the old one stays; the caller gets
  // the same false as for an unchanged order.
  if (list.size() != order.size() || !std::is_permutation(list.begin(), list.end(), order.begin())) return false;
  list = order;
  mark_layout();
  return true;
}

void UiTree::update_layout(float viewport_w, float viewport_h) {
  if (!dirty_ && viewport_w == vw_ && viewport_h == vh_) return;
  vw_ = viewport_w;
  vh_ = viewport_h;
  // Counted before the run, so the first pass is number 1 and differs from the cache_pass of 0 in
  // a new node.
  ++passes_;
  run_layout(*this, viewport_w, viewport_h, passes_);
  dirty_ = false;
  // A pass can change which nodes are hidden, and the paint order leaves those out.
  order_dirty_ = true;
}

// Returns a reference to a member that the next rebuild overwrites, so copy the list to keep it
// across changes.
const std::vector<NodeId>& UiTree::paint_order() {
  if (!order_dirty_) return order_;
  order_dirty_ = false;
  order_.clear();
  struct Context {
    int z;
    uint64_t seq;
    NodeId root;
  };
  std::vector<Context> contexts;
  for (NodeId r : roots_) {
    const Node& n = nodes_[r.index];
    // A root without a global z counts as 0, so a nested node with global z -1 paints below that
    // root and one with 1 above it.
    contexts.push_back({n.z.global.value_or(0), n.spawn_seq, r});
  }
  // Walks one stacking context; nodes with a global z start contexts of their own.
  auto walk = [&](auto& self, NodeId id) -> void {
    const Node& n = nodes_[id.index];
    // Returning here leaves out the whole subtree, including descendants that have a global z.
    if (n.hidden) return;
    order_.push_back(id);
    std::vector<NodeId> kids(n.children.begin(), n.children.end());
    std::stable_sort(kids.begin(), kids.end(),
                     [&](NodeId a, NodeId b) { return nodes_[a.index].z.local < nodes_[b.index].z.local; });
    for (NodeId c : kids) {
      const Node& cn = nodes_[c.index];
      if (cn.z.global) contexts.push_back({*cn.z.global, cn.spawn_seq, c});
      else self(self, c);
    }
  };
  // Contexts found while walking are appended and sorted in afterwards; walk until none is left.
  std::vector<std::pair<Context, std::vector<NodeId>>> done;
  for (size_t k = 0; k < contexts.size(); ++k) {
    order_.clear();
    // Copied, since walk may append to contexts and reallocate it. The loop goes by index for the
    // same reason and so reaches the appended entries.
    const Context ctx = contexts[k];
    walk(walk, ctx.root);
    done.push_back({ctx, order_});
  }
  // Contexts with z and seq of (0, 1), (5, 2) and (0, 3) come out in the seq order 1, 3, 2, so the
  // one with z 5 is painted last.
  std::stable_sort(done.begin(), done.end(), [](const auto& a, const auto& b) {
    return a.first.z != b.first.z ? a.first.z < b.first.z : a.first.seq < b.first.seq;
  });
  order_.clear();
  for (auto& [ctx, list] : done) order_.insert(order_.end(), list.begin(), list.end());
  return order_;
}

// The press target is set on the frame the mouse button goes down and cleared on release. Pressing
// on one button and dragging to another leaves the second Hovered; coming back to the first shows
// Pressed again. A press that starts off the buttons presses none of them until it is released and
// repeated.
std::vector<NodeId> UiTree::update_interaction(const Pointer& p) {
  ++input_frame_;
  const std::vector<NodeId>& order = paint_order();
  NodeId over;
  if (p.inside)
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      const Node& n = nodes_[it->index];
      // Other node kinds are passed over, so a panel painted above a button does not take the
      // pointer from it.
      if (n.kind == NodeKind::Button && n.rect.contains(p.x, p.y)) {
        over = *it;
        break;
      }
    }
  if (p.left_down && !was_down_) press_target_ = over;
  if (!p.left_down) press_target_ = {};
  was_down_ = p.left_down;

  std::vector<NodeId> changed;
  // Goes through the slots and not the paint order, so that a button that has become hidden falls
  // back to None.
  for (uint32_t i = 0; i < nodes_.size(); ++i) {
    Node& n = nodes_[i];
    if (!n.alive || n.kind != NodeKind::Button) continue;
    const NodeId id{i, n.generation};
    Interaction want = Interaction::None;
    if (id == over) want = (p.left_down && press_target_ == id) ? Interaction::Pressed : Interaction::Hovered;
    if (want != n.interaction) {
      n.interaction = want;
      n.interaction_changed = input_frame_;
      changed.push_back(id);
    }
  }
  return changed;
}

}  // namespace korvan::ui
