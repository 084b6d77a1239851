// Layout and draw-list emission of a 400-node tree shaped like the game's HUD: panels of label and
// value rows, cards with badges and cost lines, bars, a crosshair and toasts.
#include <benchmark/benchmark.h>

#include <string>

#include "ui/ecs_ui.h"
#include "ui/embedded_font.h"
#include "ui/font_setup.h"
#include "ui/painter.h"

using namespace korvan::ui;

namespace {

// Builds a HUD-like tree of exactly kNodes nodes and times separate parts of the UI work on it.
// Hud spawns the tree and lays it out once, and the Layout and Emit benchmarks drive that tree
// directly. EcsHud copies the same nodes into an ECS world, where update_ui does the work. Setup
// happens before the timed loops, so the first full layout is not measured. The relayout
// benchmarks change something on each iteration, as otherwise there would be nothing new to lay
// out.
constexpr size_t kNodes = 400;

struct Hud {
  // Declared before font and tree because both are initialised from it, and members are
  // constructed in declaration order.
  FontStore fonts;
  // Loaded before any node exists, since each text section stores font.handle. Log messages from
  // loading are dropped.
  UiFont font = load_ui_font(fonts, embedded_font(), [](LogLevel, const std::string&) {});
  UiTree tree{fonts};
  NodeId fill;  // a bar whose width the benchmark changes to force a relayout

  // Wraps one string as a text with a single section; the cost lines on the cards build their
  // three sections by hand.
  Text text(std::string v, float size, Color c = rgba(0.93f, 0.965f, 1.0f)) {
    return {{{std::move(v), font.handle, size, c}}};
  }

  // Spawns a titled panel with label and value rows and a progress bar at the bottom. It adds 8 +
  // 3 * rows nodes, so the nine rows used here make 35.
  NodeId panel(NodeId parent, int rows) {
    Style s;
    s.direction = Direction::Column;
    s.row_gap = px(7);
    s.padding = Edges::lrtb(15, 15, 13, 13);
    s.border = Edges::all(px(1));
    Look l{rgba(0.016f, 0.032f, 0.064f, 0.95f)};
    l.set_border_color(rgba(0.35f, 0.78f, 0.92f, 0.26f));
    l.radius = Corners::all(11);
    NodeId p = tree.spawn(parent, s, l);
    Style head;
    head.width = pct(100);
    head.justify = Justify::SpaceBetween;
    head.align_items = Align::Center;
    head.column_gap = px(8);
    NodeId h = tree.spawn(p, head);
    Style group;
    group.column_gap = px(7);
    group.align_items = Align::Center;
    NodeId g = tree.spawn(h, group);
    Style bar;
    bar.width = px(3);
    bar.height = px(11);
    Look bar_look{rgba(1.0f, 0.69f, 0.36f)};
    bar_look.radius = Corners::all(2);
    tree.spawn(g, bar, bar_look);
    tree.spawn_text(g, text("ЭНЕРГОСЕТЬ", 12, rgba(0.47f, 0.90f, 0.96f)));
    tree.spawn_text(h, text("НЕ ПОДКЛЮЧЕНА", 10.5f, rgba(0.47f, 0.58f, 0.70f)));
    for (int r = 0; r < rows; ++r) {
      // Starts from the header's style to get the same full width and spread-out ends, then
      // changes the gap.
      Style row = head;
      row.column_gap = px(10);
      NodeId rn = tree.spawn(p, row);
      tree.spawn_text(rn, text("ПОТРЕБИТЕЛИ", 10.5f, rgba(0.47f, 0.58f, 0.70f)));
      tree.spawn_text(rn, text(std::to_string(r) + " подкл. · 0 активны", 12.5f));
    }
    Style track;
    track.width = pct(100);
    track.height = px(5);
    Look track_look{rgba(0.2f, 0.3f, 0.42f, 0.55f)};
    track_look.radius = Corners::all(2.5f);
    NodeId t = tree.spawn(p, track, track_look);
    Style f;
    // A percentage of the track, not of the panel. The 40 is also one of the two widths the
    // benchmarks switch between.
    f.width = pct(40);
    f.height = pct(100);
    Look fl{rgba(0.47f, 0.90f, 0.96f)};
    fl.radius = Corners::all(3);
    // Each panel overwrites fill, so after construction it names the bar of the last panel, the
    // second one in the right column.
    fill = tree.spawn(t, f, fl);
    return p;
  }

  Hud() {
    Style root;
    root.position = Position::Absolute;
    root.width = pct(100);
    root.height = pct(100);
    NodeId r = tree.spawn({}, root);
    // A negative argument leaves that side unset, so the column is anchored by the other side and
    // its fixed width. At 1440 wide the right column spans 1064 to 1414.
    auto column = [&](float left, float right) {
      Style c;
      c.position = Position::Absolute;
      if (left >= 0) c.inset.left = px(left);
      if (right >= 0) c.inset.right = px(right);
      c.inset.top = px(20);
      c.width = px(350);
      c.direction = Direction::Column;
      c.row_gap = px(8);
      return tree.spawn(r, c);
    };
    NodeId left = column(26, -1), right = column(-1, 26);
    for (int i = 0; i < 4; ++i) panel(i % 2 ? right : left, 9);
    // The bottom bar: rows of cards.
    Style bar;
    bar.position = Position::Absolute;
    bar.inset.left = px(0);
    bar.inset.right = px(0);
    bar.inset.bottom = px(11);
    bar.direction = Direction::Column;
    bar.align_items = Align::Center;
    bar.row_gap = px(6);
    NodeId b = tree.spawn(r, bar);
    // A row is started only if it and one card fit, 1 + 6 = 7 nodes. Root, columns, panels and bar
    // make 1 + 2 + 140 + 1 = 144; thirteen full rows of 19 bring that to 391, and a last row with
    // one card to 398.
    while (tree.size() + 7 <= kNodes) {
      Style row;
      row.column_gap = px(8);
      row.align_items = Align::Center;
      NodeId rn = tree.spawn(b, row);
      // Checked again per card, so a row can end early and the total never passes kNodes.
      for (int c = 0; c < 3 && tree.size() + 6 <= kNodes; ++c) {
        Style card;
        card.direction = Direction::Column;
        card.width = px(208);
        card.min_height = px(68);
        card.row_gap = px(4);
        card.padding = Edges::lrtb(10, 10, 6, 6);
        card.border = Edges::all(px(1));
        Look cl{rgba(0.032f, 0.058f, 0.105f, 0.96f)};
        cl.set_border_color(rgba(0.35f, 0.78f, 0.92f, 0.26f));
        cl.radius = Corners::all(9);
        NodeId cn = tree.spawn(rn, card, cl);
        Style head;
        head.align_items = Align::Center;
        head.column_gap = px(6);
        NodeId hn = tree.spawn(cn, head);
        Style badge;
        badge.width = px(18);
        badge.height = px(18);
        // Keeps the badge at its 18 px when the card's title needs more room than there is.
        badge.shrink = 0;
        badge.justify = Justify::Center;
        badge.align_items = Align::Center;
        Look bl{rgba(0.47f, 0.90f, 0.96f)};
        bl.radius = Corners::all(5);
        NodeId bn = tree.spawn(hn, badge, bl);
        tree.spawn_text(bn, text("1", 11.5f, rgba(0.035f, 0.065f, 0.10f)));
        tree.spawn_text(hn, text("ГЕНЕРАТОР «ИСКРА»", 11.5f));
        // One text node with three sections, so the colour changes within a line without adding
        // nodes.
        tree.spawn_text(cn, {{{"Железо 1", font.handle, 10.5f, rgba(0.93f, 0.965f, 1.0f)},
                              {" · ", font.handle, 10.5f, rgba(0.47f, 0.58f, 0.70f)},
                              {"Медь 2 · Камень 3", font.handle, 10.5f, rgba(0.93f, 0.965f, 1.0f)}}});
      }
    }
    // Fills the remainder, two nodes with the present counts, so that the tree ends at exactly
    // kNodes.
    while (tree.size() < kNodes) {  // crosshair-like pieces
      Style s;
      s.position = Position::Absolute;
      s.inset.left = pct(50);
      s.inset.top = pct(50);
      s.width = px(1.5f);
      s.height = px(7);
      // Half the width of 1.5 px, which centres the piece on the 50% line.
      s.margin.left = px(-0.75f);
      Look l{rgba(0.85f, 0.95f, 1.0f, 0.8f)};
      l.radius = Corners::all(0.75f);
      tree.spawn(r, s, l);
    }
    // Leaves the tree laid out, which BM_Emit400 relies on because it never calls update_layout
    // itself.
    tree.update_layout(1440, 900);
  }
};

// Times a relayout after one style edit. The width alternates between 60 and 40 percent; the bar
// starts at 40 and the first pass sets 60, so every iteration is a real change.
void BM_Layout400(benchmark::State& state) {
  Hud hud;
  bool wide = false;
  for (auto _ : state) {
    wide = !wide;
    hud.tree.edit_style(hud.fill, [&](Style& s) { s.width = pct(wide ? 60.0f : 40.0f); });
    hud.tree.update_layout(1440, 900);
  }
  state.counters["nodes"] = double(hud.tree.size());
}
BENCHMARK(BM_Layout400)->Unit(benchmark::kMicrosecond);

void BM_Layout400NewTexts(benchmark::State& state) {
  // Every text rewritten with a new value each frame: line breaking redone for all of them.
  Hud hud;
  // Collected once before timing by a depth-first walk with an explicit stack. Each panel holds 20
  // texts and each of the 40 cards 3, which makes 200.
  std::vector<NodeId> texts;
  for (NodeId r : hud.tree.roots()) {
    std::vector<NodeId> stack{r};
    while (!stack.empty()) {
      NodeId n = stack.back();
      stack.pop_back();
      if (hud.tree.node(n).kind == NodeKind::Text) texts.push_back(n);
      for (NodeId c : hud.tree.children(n)) stack.push_back(c);
    }
  }
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (NodeId t : texts) {
      // A copy, edited and then handed back through set_sections. Only the first section changes,
      // so the cost lines keep their other two. The frame number makes the string differ from the
      // one before.
      auto sections = hud.tree.node(t).text.sections;
      sections[0].value = std::to_string(frame) + " кВт · готово";
      hud.tree.set_sections(t, std::move(sections));
    }
    hud.tree.update_layout(1440, 900);
  }
  state.counters["texts"] = double(texts.size());
}
BENCHMARK(BM_Layout400NewTexts)->Unit(benchmark::kMicrosecond);

// Times draw-list emission alone: the tree stays untouched between iterations, so the same
// vertices are produced from the same layout.
void BM_Emit400(benchmark::State& state) {
  Hud hud;
  UiPainter painter(hud.fonts);
  size_t vertices = 0;
  for (auto _ : state) vertices = painter.emit_offscreen(hud.tree, 1440, 900);
  state.counters["vertices"] = double(vertices);
}
BENCHMARK(BM_Emit400)->Unit(benchmark::kMicrosecond);

// The same tree as entities, mirrored by update_ui every frame: the per-frame cost when nothing
// changed (every component compared, no relayout) and when one bar width changes.
struct EcsHud {
  // The source of the copy. Its fill id is also how the matching entity is recognised.
  Hud hud;
  korvan::ecs::World world;
  korvan::ecs::Entity fill;
  EcsHud() {
    add_ui_resources(world);
    UiLayer& ui = *world.resource<UiLayer>();
    // The UI layer has its own font store, while the copied texts carry handles obtained from
    // hud's store. The same font is therefore loaded in the same way here.
    load_ui_font(ui.fonts(), embedded_font(), [](LogLevel, const std::string&) {});
    // Recursive lambda that receives itself as self. A parent is spawned before its children and
    // they follow in order, so the entity hierarchy repeats the tree. Roots arrive with a null
    // parent and are not attached.
    auto copy = [&](auto& self, NodeId n, korvan::ecs::Entity parent) -> void {
      const Node& node = hud.tree.node(n);
      korvan::ecs::Entity e = world.spawn(node.style, node.look);
      if (node.kind == NodeKind::Text) world.insert(e, node.text);
      if (!parent.is_null()) world.set_parent(e, parent);
      if (n == hud.fill) fill = e;
      for (NodeId c : node.children) self(self, c, e);
    };
    for (NodeId r : hud.tree.roots()) copy(copy, r, korvan::ecs::Entity::null());
    *world.resource<UiViewport>() = {1440, 900};
    // The first update has to mirror the whole world, so it runs here, outside the timed loops.
    update_ui(world);
  }
};

// passes is the tree's own layout count, so work that slips into unchanged frames would show up as
// a number that grows with the iterations.
void BM_EcsSync400Unchanged(benchmark::State& state) {
  EcsHud h;
  for (auto _ : state) update_ui(h.world);
  state.counters["passes"] = double(h.world.resource<UiLayer>()->tree().layout_passes());
}
BENCHMARK(BM_EcsSync400Unchanged)->Unit(benchmark::kMicrosecond);

void BM_EcsSync400OneWidth(benchmark::State& state) {
  EcsHud h;
  bool wide = false;
  for (auto _ : state) {
    wide = !wide;
    // The component is fetched anew each time and written directly, so update_ui has to find the
    // change by itself.
    h.world.get<Style>(h.fill)->width = pct(wide ? 60.0f : 40.0f);
    update_ui(h.world);
  }
}
BENCHMARK(BM_EcsSync400OneWidth)->Unit(benchmark::kMicrosecond);

}  // namespace
