// Draw-list emission without a renderer: which nodes produce geometry, and which baked font a
// size draws with.
#include <gtest/gtest.h>
#include <imgui.h>

#include "ui/embedded_font.h"
#include "ui/font_setup.h"
#include "ui/painter.h"

using namespace korvan::ui;

namespace {

// Placed by its insets and out of the flow, so boxes spawned side by side never push each other.
Style box(float x, float y, float w, float h) {
  Style s;
  s.position = Position::Absolute;
  s.inset.left = px(x);
  s.inset.top = px(y);
  s.width = px(w);
  s.height = px(h);
  return s;
}

// Members are initialised in declaration order: the store must come first, because loading the
// font and building the tree both use it.
struct Fixture {
  FontStore fonts;
  UiFont font = load_ui_font(fonts, embedded_font(), [](LogLevel, const std::string&) {});
  UiTree tree{fonts};
};

// A size between two baked ones takes the next larger, 11.16 to 11.5, and one above them all takes
// the largest, 60 to 42. The built-in font stays at 13 whatever is asked.
TEST(Painter, BakedSizeIsTheNearestLargerOne) {
  Fixture f;
  UiPainter painter(f.fonts, {10.0f, 11.5f, 42.0f});
  ASSERT_TRUE(f.fonts.is_truetype(f.font.handle));
  EXPECT_FLOAT_EQ(painter.font_for(f.font.handle, 10.0f)->FontSize, 10.0f);
  EXPECT_FLOAT_EQ(painter.font_for(f.font.handle, 11.16f)->FontSize, 11.5f);
  EXPECT_FLOAT_EQ(painter.font_for(f.font.handle, 9.5f)->FontSize, 10.0f);
  EXPECT_FLOAT_EQ(painter.font_for(f.font.handle, 60.0f)->FontSize, 42.0f);
  EXPECT_FLOAT_EQ(painter.font_for(FontStore::builtin(), 20.0f)->FontSize, 13.0f);
}

// The painter is built without a size list here, so its defaults must contain each interface size
// exactly; rounding up to a neighbour would fail the loop.
TEST(Painter, EveryInterfaceSizeIsBakedExactly) {
  Fixture f;
  UiPainter painter(f.fonts);
  EXPECT_FLOAT_EQ(kInterfaceSizes.front(), 9.5f);
  EXPECT_FLOAT_EQ(kInterfaceSizes.back(), 42.0f);
  for (float size : kInterfaceSizes) EXPECT_FLOAT_EQ(painter.font_for(f.font.handle, size)->FontSize, size);
}

TEST(Painter, DrawnAdvancesMatchMeasuredOnes) {
  Fixture f;
  UiPainter painter(f.fonts, {13.0f});
  ImFont* font = painter.font_for(f.font.handle, 13.0f);
  const std::string s = "Энергосеть: 12 / 24 кВт — Тувелин «№»";
  const TextShape shape(f.fonts, {{{s, f.font.handle, 13.0f, rgba(1, 1, 1)}}});
  // The huge maximum width and a wrap width of 0 keep ImGui on a single line, comparable with
  // max_content. The size equals the baked one, so no scaling enters the result.
  const ImVec2 drawn = font->CalcTextSizeA(13.0f, 1e9f, 0.0f, s.data(), s.data() + s.size());
  EXPECT_NEAR(drawn.x, shape.max_content().w, 0.01f);
}

// Three ways to be invisible: no fill or border, a red fill under Display::None, and text with
// zero alpha.
TEST(Painter, InvisibleAndHiddenNodesEmitNothing) {
  Fixture f;
  UiPainter painter(f.fonts);
  NodeId root = f.tree.spawn({}, box(0, 0, 100, 100));  // transparent, no border
  NodeId hidden = f.tree.spawn(root, box(0, 0, 10, 10), Look{rgba(1, 0, 0)});
  f.tree.edit_style(hidden, [](Style& s) { s.display = Display::None; });
  f.tree.spawn_text(root, {{{"невидимый", f.font.handle, 13.0f, rgba(1, 1, 1, 0)}}});
  f.tree.update_layout(800, 600);
  EXPECT_EQ(painter.emit_offscreen(f.tree, 800, 600), 0u);
}

TEST(Painter, BoxesBordersAndTextEmitGeometry) {
  Fixture f;
  UiPainter painter(f.fonts);
  Look panel{rgba(0.016f, 0.032f, 0.064f, 0.95f)};
  panel.radius = Corners::all(11);
  NodeId root = f.tree.spawn({}, box(10, 10, 200, 60), panel);
  // The comma operator runs the layout first, since emission needs the rectangles. A plain quad
  // has 4 vertices, so more than 4 shows that the rounded corners were built.
  const size_t fill_only = (f.tree.update_layout(800, 600), painter.emit_offscreen(f.tree, 800, 600));
  EXPECT_GT(fill_only, 4u);

  // A border on the left side only adds the ring's quads for that side, nothing for the others.
  f.tree.edit_style(root, [](Style& s) { s.border.left = px(3); });
  Look one_side = panel;
  one_side.border_left = rgba(0.47f, 0.90f, 0.96f);
  one_side.border_top = rgba(1, 0, 0);  // a colour without a width draws nothing
  f.tree.set_look(root, one_side);
  f.tree.update_layout(800, 600);
  const size_t with_border = painter.emit_offscreen(f.tree, 800, 600);
  EXPECT_GT(with_border, fill_only);
  // The border must add whole quads of 4 vertices each.
  EXPECT_EQ((with_border - fill_only) % 4, 0u);

  // A circle outline: border plus a radius of half the side, no fill.
  NodeId ring = f.tree.spawn({}, box(300, 300, 24, 24));
  f.tree.edit_style(ring, [](Style& s) { s.border = Edges::all(px(1.5f)); });
  Look ring_look;
  ring_look.set_border_color(rgba(0.85f, 0.95f, 1.0f, 0.7f));
  ring_look.radius = Corners::all(12);
  f.tree.set_look(ring, ring_look);
  f.tree.spawn_text(root, {{{"Энергосеть", f.font.handle, 13.0f, rgba(1, 1, 1)}}});
  f.tree.update_layout(800, 600);
  // The text has 10 letters at 4 vertices each. Exceeding that strictly leaves room for the ring's
  // own geometry as well.
  EXPECT_GT(painter.emit_offscreen(f.tree, 800, 600), with_border + 10 * 4);
}

}  // namespace

namespace {

// With ImGui's default 16-bit indices one list can address 65536 vertices. The 2500 rounded boxes,
// 40 to a row, are meant to exceed that, so the rest must go to the second list while both stay
// under the limit.
TEST(Painter, AFullListOverflowsIntoTheSecond) {
  Fixture f;
  UiPainter painter(f.fonts);
  Look look{rgba(0.2f, 0.3f, 0.4f, 0.9f)};
  look.radius = Corners::all(11);
  for (int i = 0; i < 2500; ++i) f.tree.spawn({}, box(float(i % 40) * 20, float(i / 40) * 20, 18, 18), look);
  f.tree.update_layout(800, 800);
  // ImGui calls act on the current context, so the painter's own must be selected first. NewFrame
  // then needs a display size, and the draw lists are fetched only once the frame has begun.
  ImGui::SetCurrentContext(painter.context());
  ImGui::GetIO().DisplaySize = {800, 800};
  ImGui::NewFrame();
  ImDrawList* first = ImGui::GetBackgroundDrawList();
  ImDrawList* second = ImGui::GetForegroundDrawList();
  painter.emit(f.tree, first, second);
  EXPECT_GT(second->VtxBuffer.Size, 0);
  EXPECT_LT(first->VtxBuffer.Size, 65536);
  EXPECT_LT(second->VtxBuffer.Size, 65536);
  ImGui::EndFrame();
}

}  // namespace
