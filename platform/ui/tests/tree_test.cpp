// Tree behaviour around the layout: which writes relayout, stacking order, named roots, and the
// buttons' interaction states.
#include <gtest/gtest.h>

#include "ui/tree.h"

using namespace korvan::ui;

namespace {

// Absolute placement by left and top keeps siblings out of each other's layout, so tests can
// overlap boxes and know every edge in advance.
Style box(float x, float y, float w, float h) {
  Style s;
  s.position = Position::Absolute;
  s.inset.left = px(x);
  s.inset.top = px(y);
  s.width = px(w);
  s.height = px(h);
  return s;
}

// One section in the built-in font. Its text advances 7 units per character at this size, which
// the width check on "abcd" relies on.
Text cell(const char* v, Color c = rgba(1, 1, 1)) { return {{{v, FontStore::builtin(), 13.0f, c}}}; }

TEST(Relayout, OnlyWritesThatChangeLayoutRelayout) {
  FontStore fonts;
  UiTree tree(fonts);
  NodeId root = tree.spawn({}, box(0, 0, 100, 100));
  NodeId text = tree.spawn_text(root, cell("abc"));
  tree.update_layout(800, 600);
  // The first layout has already been counted here, so the later checks compare against this
  // baseline rather than an absolute number.
  const uint64_t passes = tree.layout_passes();

  // Equal writes change nothing.
  EXPECT_FALSE(tree.set_style(root, box(0, 0, 100, 100)));
  EXPECT_FALSE(tree.set_sections(text, cell("abc").sections));
  // The root was spawned without a look, so a default colour equals what it already has.
  EXPECT_FALSE(tree.set_background(root, Color{}));
  // Paint-only writes: colours with straight alpha, every frame, never relayout.
  for (int frame = 0; frame < 5; ++frame) {
    // Alpha runs from 0.2 to 1.0, a new value on every pass, so each setter has a real change to
    // report.
    EXPECT_TRUE(tree.set_background(root, rgba(0.1f, 0.2f, 0.3f, 0.2f * float(frame + 1))));
    EXPECT_TRUE(tree.set_section_color(text, 0, rgba(1, 1, 1, 0.1f * float(frame + 1))));
    // The string stays "abc" and only the colour differs, so set_sections has to tell a repaint
    // from a change of measured text. It also turns the section red, which makes the white written
    // on the next pass a change again.
    EXPECT_TRUE(tree.set_sections(text, cell("abc", rgba(1, 0, 0, 0.5f + 0.1f * float(frame))).sections));
    tree.update_layout(800, 600);
  }
  EXPECT_EQ(tree.layout_passes(), passes);
  EXPECT_FALSE(tree.needs_layout());

  // A new text value and a new width do relayout.
  EXPECT_TRUE(tree.set_sections(text, cell("abcd").sections));
  tree.update_layout(800, 600);
  EXPECT_EQ(tree.layout_passes(), passes + 1);
  // Four characters of 7 units each give 28.
  EXPECT_FLOAT_EQ(tree.rect(text).w, 28.0f);
  EXPECT_TRUE(tree.edit_style(root, [](Style& s) { s.width = pct(50); }));
  tree.update_layout(800, 600);
  EXPECT_EQ(tree.layout_passes(), passes + 2);
  // Half of the 800 wide viewport. The 1000 wide one below gives 500 with no style write in
  // between, so the viewport size alone must trigger that pass.
  EXPECT_FLOAT_EQ(tree.rect(root).w, 400.0f);
  // So does a new viewport.
  tree.update_layout(1000, 600);
  EXPECT_FLOAT_EQ(tree.rect(root).w, 500.0f);
}

TEST(Stacking, GlobalZThenLocalZThenTreeOrder) {
  FontStore fonts;
  UiTree tree(fonts);
  NodeId hud = tree.spawn({}, box(0, 0, 10, 10));
  NodeId a = tree.spawn(hud, box(0, 0, 1, 1));
  NodeId b = tree.spawn(hud, box(0, 0, 1, 1));
  NodeId lifted = tree.spawn(hud, box(0, 0, 1, 1));
  // It sets no z of its own, yet is expected right after its parent and before tie: a global z
  // lifts the whole subtree.
  NodeId lifted_child = tree.spawn(lifted, box(0, 0, 1, 1));
  NodeId tie = tree.spawn(hud, box(0, 0, 1, 1));
  // The pair is local z, then an optional global z. A local z reorders siblings, while a global
  // one takes the node out of its root's place in the order.
  tree.set_z(lifted, {0, 40});
  tree.set_z(tie, {0, 40});
  tree.set_z(a, {1, std::nullopt});                     // above its sibling b, still under every global 40
  NodeId research = tree.spawn({}, box(0, 0, 10, 10));  // a later root: above the first at equal z
  NodeId hidden = tree.spawn(research, box(0, 0, 1, 1));
  tree.edit_style(hidden, [](Style& s) { s.display = Display::None; });
  tree.update_layout(100, 100);
  // hidden is missing because undisplayed nodes are not painted. lifted comes before tie at the
  // same global 40 because it was spawned first.
  const std::vector<NodeId> want{hud, b, a, research, lifted, lifted_child, tie};
  EXPECT_EQ(tree.paint_order(), want);
}

TEST(Names, RootsAreFoundByName) {
  FontStore fonts;
  UiTree tree(fonts);
  NodeId hud = tree.spawn({});
  NodeId research = tree.spawn({});
  tree.set_name(hud, "HudRoot");
  tree.set_name(research, "ResearchHudRoot");
  EXPECT_EQ(tree.find_root("HudRoot"), hud);
  EXPECT_EQ(tree.find_root("ResearchHudRoot"), research);
  EXPECT_FALSE(tree.find_root("Missing").valid());
  // Despawning must drop the name as well as the node, or the lookup would return a dead id.
  tree.despawn(hud);
  EXPECT_FALSE(tree.find_root("HudRoot").valid());
  EXPECT_FALSE(tree.alive(hud));
}

// The steps share one tree and each starts from the state the last one left, so their order
// matters. The button covers x 10 to 60 and y 10 to 30. A press that began on it survives being
// dragged off and back.
TEST(Buttons, HoverPressAndChangeDetection) {
  FontStore fonts;
  UiTree tree(fonts);
  NodeId root = tree.spawn({}, box(0, 0, 200, 200));
  NodeId button = tree.spawn_button(root, box(10, 10, 50, 20));
  tree.update_layout(800, 600);
  using P = UiTree::Pointer;
  struct Step {
    P pointer;
    Interaction want;
    bool changed;
  };
  const Step steps[] = {
      {{100, 100, true, false}, Interaction::None, false},   // elsewhere
      {{20, 15, true, false}, Interaction::Hovered, true},   // enters
      {{21, 15, true, false}, Interaction::Hovered, false},  // moves inside: no change
      {{21, 15, true, true}, Interaction::Pressed, true},    // presses
      {{22, 16, true, true}, Interaction::Pressed, false},   // held
      {{100, 100, true, true}, Interaction::None, true},     // dragged off
      {{22, 16, true, true}, Interaction::Pressed, true},    // back while still held
      {{22, 16, true, false}, Interaction::Hovered, true},   // released
      {{22, 16, false, false}, Interaction::None, true},     // pointer left the window
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    const auto changed = tree.update_interaction(steps[i].pointer);
    EXPECT_EQ(tree.node(button).interaction, steps[i].want) << "step " << i;
    EXPECT_EQ(tree.interaction_changed(button), steps[i].changed) << "step " << i;
    // The returned list holds just the nodes whose state changed in this call, so it is empty when
    // the pointer merely moves within the button.
    EXPECT_EQ(changed.size(), steps[i].changed ? 1u : 0u) << "step " << i;
  }
}

// The first update puts the press down outside the button, and the second brings it over while
// still held. Only a press that starts on a button may press it.
TEST(Buttons, PressStartedElsewhereOnlyHovers) {
  FontStore fonts;
  UiTree tree(fonts);
  NodeId button = tree.spawn_button({}, box(10, 10, 50, 20));
  tree.update_layout(800, 600);
  tree.update_interaction({100, 100, true, true});
  tree.update_interaction({20, 15, true, true});
  EXPECT_EQ(tree.node(button).interaction, Interaction::Hovered);
}

TEST(Buttons, TopButtonBlocksThoseBelowOtherNodesDoNot) {
  FontStore fonts;
  UiTree tree(fonts);
  NodeId lower = tree.spawn_button({}, box(0, 0, 100, 100));
  NodeId upper = tree.spawn_button({}, box(20, 20, 40, 40));
  NodeId panel = tree.spawn({}, box(0, 0, 100, 100));  // a plain node on top lets the pointer through
  tree.spawn_text(panel, cell("covering text"));
  tree.update_layout(800, 600);
  // This point lies in both buttons, as upper spans 20 to 60 on each axis; (5, 5) below lies in
  // lower alone.
  tree.update_interaction({30, 30, true, false});
  EXPECT_EQ(tree.node(upper).interaction, Interaction::Hovered);
  EXPECT_EQ(tree.node(lower).interaction, Interaction::None);
  tree.update_interaction({5, 5, true, false});
  EXPECT_EQ(tree.node(upper).interaction, Interaction::None);
  EXPECT_EQ(tree.node(lower).interaction, Interaction::Hovered);
  // A hidden button neither hovers nor blocks.
  tree.edit_style(upper, [](Style& s) { s.display = Display::None; });
  tree.update_layout(800, 600);
  tree.update_interaction({30, 30, true, false});
  EXPECT_EQ(tree.node(upper).interaction, Interaction::None);
  EXPECT_EQ(tree.node(lower).interaction, Interaction::Hovered);
}

}  // namespace
