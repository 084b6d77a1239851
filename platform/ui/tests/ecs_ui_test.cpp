// The UI layer driven from the engine: nodes as entities with parent/child order, the font set up
// in the start-up chain, change detection on interactions, and no relayout for unchanged writes.
#include <gtest/gtest.h>

#include "ui/ecs_ui.h"

using namespace korvan;
using namespace korvan::ui;
using ecs::Changed;
using ecs::Commands;
using ecs::Entity;
using ecs::Query;
using ecs::Res;
using ecs::ResMut;
using ecs::With;

namespace {

// right and bottom stay automatic, so the size comes from w and h alone.
Style abs_box(float x, float y, float w, float h) {
  Style s;
  s.position = Position::Absolute;
  s.inset.left = px(x);
  s.inset.top = px(y);
  s.width = px(w);
  s.height = px(h);
  return s;
}

// Filled in by setup_test_hud during start-up, so the entities are usable after the first app
// update.
struct Spawned {
  Entity root, row, label, button;
};

// What a HUD set-up does: spawn a named root with children, reading UiFont.
void setup_test_hud(Commands commands, Res<UiFont> font, ResMut<Spawned> out) {
  Style row;
  // This gap is the 10 that the position checks on the row's children add between neighbours.
  row.column_gap = px(10);
  auto root = commands.spawn(abs_box(0, 0, 400, 300), Name{"HudRoot"});
  out->root = root.id();
  root.with_children([&](ecs::ChildSpawner& c) { out->row = c.spawn(row).id(); });
  commands.entity(out->row).with_children([&](ecs::ChildSpawner& c) {
    // The label sets no width, so what it occupies in the row depends on its measured text.
    out->label = c.spawn(Style{}, Text{{{"СКЛАД", font->handle, 13.0f, rgba(1, 1, 1)}}}).id();
    Style b;
    b.width = px(50);
    b.height = px(20);
    out->button = c.spawn(b, Look{rgba(1.0f, 0.69f, 0.36f)}, Button{}).id();
  });
}

// Counts what watch_button sees and keeps the latest state, so a test can tell a repeated report
// from a new one.
struct Presses {
  int changes = 0;
  Interaction last = Interaction::None;
};

// Like a button-colouring system: runs on the buttons whose interaction changed.
void watch_button(Query<const Interaction, With<Button>, Changed<Interaction>> q, ResMut<Presses> p) {
  for (auto [i] : q) {
    ++p->changes;
    p->last = i;
  }
}

// Runs the UI without a window or renderer, so a test writes UiPointer itself. watch_button is in
// Update and update_ui in PostUpdate, so an interaction written in one frame reaches the watcher
// in the next.
struct Fixture {
  ecs::App app;
  Fixture() {
    add_ui_resources(app.world());
    app.insert_resource(Spawned{}).insert_resource(Presses{});
    // setup_test_hud reads UiFont, so the font has to be set up before it.
    app.add_startup(ecs::system("setup_font", setup_font), ecs::system("setup_test_hud", setup_test_hud));
    app.add_systems(ecs::Stage::Update, "Hud", ecs::system("watch_button", watch_button));
    app.add_systems(ecs::Stage::PostUpdate, "Ui", ecs::system("update_ui", update_ui));
  }
  ecs::World& w() { return app.world(); }
  UiLayer& ui() { return *w().resource<UiLayer>(); }
  Spawned& s() { return *w().resource<Spawned>(); }
};

TEST(EcsUi, EntitiesBecomeLaidOutNodesInOrder) {
  Fixture f;
  f.app.update(1.0f / 60);
  ASSERT_NE(f.w().resource<UiFont>(), nullptr);
  // Tells a properly loaded font from the built-in fallback, with which the layout checks below
  // could pass as well.
  EXPECT_TRUE(f.ui().fonts().is_truetype(f.w().resource<UiFont>()->handle));
  EXPECT_EQ(f.ui().tree().find_root("HudRoot"), f.ui().node_of(f.s().root));
  const Rect label = f.ui().rect(f.s().label), button = f.ui().rect(f.s().button);
  EXPECT_GT(label.w, 0.0f);
  EXPECT_FLOAT_EQ(button.x, label.w + 10.0f);  // after the label, one gap along the row
  EXPECT_FLOAT_EQ(button.w, 50.0f);

  // A toast-like child spawned later goes last; a despawned one leaves no node behind.
  const Entity extra = f.w().spawn(abs_box(0, 0, 1, 1));
  Style late;
  late.width = px(5);
  late.height = px(5);
  const Entity tail = f.w().spawn(late);
  f.w().set_parent(tail, f.s().row);
  f.app.update(1.0f / 60);
  // The tail starts after the button's 50 pixels and one gap of 10.
  EXPECT_FLOAT_EQ(f.ui().rect(tail).x, button.x + 50.0f + 10.0f);
  f.w().despawn(f.s().label);
  f.w().despawn(extra);
  f.app.update(1.0f / 60);
  EXPECT_FALSE(f.ui().node_of(f.s().label).valid());
  EXPECT_FALSE(f.ui().node_of(extra).valid());
  // With the label gone the button is first in the row, and no gap is left in front of it.
  EXPECT_FLOAT_EQ(f.ui().rect(f.s().button).x, 0.0f);
  EXPECT_EQ(f.ui().tree().size(), 4u);  // root, row, button, tail
}

// A font that cannot be loaded must cost one log line and no more: the built-in font takes its
// place and the same nodes are built.
TEST(EcsUi, CorruptFontStillBuildsTheUi) {
  ecs::App app;
  add_ui_resources(app.world());
  app.insert_resource(Spawned{}).insert_resource(Presses{});
  std::vector<std::string> lines;
  app.add_startup(ecs::system("setup_font",
                              [&](Commands c, ResMut<UiLayer> ui) {
                                // 4096 zero bytes are long enough to be read as data but hold no
                                // valid font header.
                                const std::vector<uint8_t> zeroed(4096, 0);
                                setup_font_from(c, *ui, zeroed,
                                                [&](LogLevel, const std::string& l) { lines.push_back(l); });
                              }),
                  ecs::system("setup_test_hud", setup_test_hud));
  app.add_systems(ecs::Stage::PostUpdate, "Ui", ecs::system("update_ui", update_ui));
  app.update(1.0f / 60);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("InvalidFont"), std::string::npos);
  ASSERT_NE(app.world().resource<UiFont>(), nullptr);
  EXPECT_EQ(app.world().resource<UiFont>()->handle, FontStore::builtin());
  const UiLayer& ui = *app.world().resource<UiLayer>();
  // Root, row, label and button: the same tree as with a good font.
  EXPECT_EQ(ui.tree().size(), 4u);
  // A positive width shows that the fallback font really measures the label.
  EXPECT_GT(ui.rect(app.world().resource<Spawned>()->label).w, 0.0f);
}

// Compares the pass counter before and after the writes, which shows a needless relayout even when
// the rectangles come out the same.
TEST(EcsUi, UnchangedComponentsDoNotRelayout) {
  Fixture f;
  f.app.update(1.0f / 60);
  const uint64_t passes = f.ui().tree().layout_passes();
  for (int frame = 0; frame < 3; ++frame) {
    // Rewriting equal values, and colours with a changing alpha, every frame.
    f.w().insert(f.s().button, abs_box(0, 0, 50, 20));
    // abs_box made the style absolute with zero offsets. Undoing both before the update leaves
    // width 50 and height 20, equal to the style the button was spawned with, so there is no
    // difference to lay out.
    f.w().get<Style>(f.s().button)->position = Position::Relative;
    f.w().get<Style>(f.s().button)->inset = {};
    f.w().get<Look>(f.s().button)->background.a = 0.2f * float(frame + 1);
    // Colour is not part of a text's measured shape, so this write must not cause a pass either.
    f.w().get<Text>(f.s().label)->sections[0].color.a = 0.3f * float(frame + 1);
    f.app.update(1.0f / 60);
  }
  EXPECT_EQ(f.ui().tree().layout_passes(), passes);
  // The last frame wrote 0.2 * 3, so the paint-only writes did reach the tree although no pass
  // ran.
  EXPECT_FLOAT_EQ(f.ui().tree().node(f.ui().node_of(f.s().button)).look.background.a, 0.6f);
  // A new string changes the measured width, and that must cost exactly one pass.
  f.w().get<Text>(f.s().label)->sections[0].value = "СКЛАД · 12";
  f.app.update(1.0f / 60);
  EXPECT_EQ(f.ui().tree().layout_passes(), passes + 1);
}

TEST(EcsUi, InteractionChangesAreSeenOnce) {
  Fixture f;
  f.app.update(1.0f / 60);
  // The button was spawned without an Interaction component, so finding one shows that the UI
  // layer added it.
  ASSERT_NE(f.w().get<Interaction>(f.s().button), nullptr);
  const Rect b = f.ui().rect(f.s().button);
  *f.w().resource<UiPointer>() = {b.x + 5, b.y + 5, true, false};
  f.app.update(1.0f / 60);  // the layer writes Hovered at the end of this frame
  f.app.update(1.0f / 60);  // the watching system sees it now
  EXPECT_EQ(*f.w().get<Interaction>(f.s().button), Interaction::Hovered);
  // Taken as a baseline, because the check that matters is that the count stays put while the
  // pointer rests.
  const int seen = f.w().resource<Presses>()->changes;
  EXPECT_GE(seen, 1);
  EXPECT_EQ(f.w().resource<Presses>()->last, Interaction::Hovered);
  f.app.update(1.0f / 60);
  EXPECT_EQ(f.w().resource<Presses>()->changes, seen);  // a still pointer changes nothing
  // The pointer is already over the button when the press begins, which makes this button the
  // press target.
  f.w().resource<UiPointer>()->left_down = true;
  f.app.update(1.0f / 60);
  // The second update lets watch_button see the state that the first one wrote after it had run.
  f.app.update(1.0f / 60);
  EXPECT_EQ(*f.w().get<Interaction>(f.s().button), Interaction::Pressed);
  EXPECT_EQ(f.w().resource<Presses>()->last, Interaction::Pressed);
}

}  // namespace
