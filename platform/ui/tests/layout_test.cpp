// Layout cases: small trees with rectangles worked out by hand. Texts use the built-in 7 × 13 px
// cell font, so every advance is 7 px at size 13 and every line 13 px high.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ui/tree.h"

using namespace korvan::ui;

namespace {

// Starts from a default Style and lets f change it, so a case spells out only the properties it is
// about and leaves the rest at their defaults.
Style style(const std::function<void(Style&)>& f) {
  Style s;
  f(s);
  return s;
}

// A root pinned to the top left corner, which makes expected coordinates count from (0, 0). A
// negative w or h leaves that side automatic, so the content decides it; f runs last and can
// override anything set here.
Style root_box(
    float w, float h, const std::function<void(Style&)>& f = [](Style&) {}) {
  return style([&](Style& s) {
    s.position = Position::Absolute;
    s.inset.left = px(0);
    s.inset.top = px(0);
    s.width = w < 0 ? Length{} : px(w);
    s.height = h < 0 ? Length{} : px(h);
    f(s);
  });
}

// An item that stays in its parent's flow. A negative size leaves that side untouched, while 0 is
// a real size of 0 px. The callback f runs after the sizes are set.
Style sized(
    float w, float h, const std::function<void(Style&)>& f = [](Style&) {}) {
  return style([&](Style& s) {
    if (w >= 0) s.width = px(w);
    if (h >= 0) s.height = px(h);
    f(s);
  });
}

// One section at size 13 in the cell font, so the width is 7 px per character: "ab cd" measures 5
// × 7 = 35 px.
Text cell_text(const std::string& value) { return {{{value, FontStore::builtin(), 13.0f, rgba(1, 1, 1)}}}; }

// The rectangle a node should have after layout, as x, y, w, h. Positions count from the window's
// corner and not from the parent: a text inside a padded row at x = 150 is expected at x = 155.
struct Expect {
  NodeId node;
  Rect rect;
};

// build spawns the nodes and returns what to expect of them. It runs before layout, so it must not
// read rectangles itself.
struct Case {
  std::string name;
  std::function<std::vector<Expect>(UiTree&)> build;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Case. It makes a failure show the case's name instead of a dump of the object's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class LayoutCases : public ::testing::TestWithParam<Case> {};

// Builds the case's tree, lays it out once in an 800 × 600 window and compares every listed
// rectangle. The checks are EXPECT, so one run reports all mismatches; the printed "node" number
// is the index in the returned list, not a NodeId.
TEST_P(LayoutCases, Rectangles) {
  FontStore fonts;
  UiTree tree(fonts);
  const auto expects = GetParam().build(tree);
  tree.update_layout(800, 600);
  for (size_t i = 0; i < expects.size(); ++i) {
    const Rect got = tree.rect(expects[i].node), want = expects[i].rect;
    EXPECT_FLOAT_EQ(got.x, want.x) << "node " << i;
    EXPECT_FLOAT_EQ(got.y, want.y) << "node " << i;
    EXPECT_FLOAT_EQ(got.w, want.w) << "node " << i;
    EXPECT_FLOAT_EQ(got.h, want.h) << "node " << i;
  }
}

// Each lambda runs later, inside the test body, after this function has returned. Whatever it
// needs from here must therefore be captured by value.
std::vector<Case> cases() {
  std::vector<Case> c;
  // A percentage refers to the parent's content box. Padding takes 10 + 30 px across and 5 + 5 px
  // down, leaving 160 × 90, so half of it is 80 × 45, placed at the padding's corner (10, 5).
  c.push_back({"PercentOfParentWithPadding", [](UiTree& t) -> std::vector<Expect> {
                 NodeId r = t.spawn({}, root_box(200, 100, [](Style& s) { s.padding = Edges::lrtb(10, 30, 5, 5); }));
                 NodeId a = t.spawn(r, style([](Style& s) {
                                      s.width = pct(50);
                                      s.height = pct(50);
                                    }));
                 return {{r, {0, 0, 200, 100}}, {a, {10, 5, 80, 45}}};
               }});
  // An even split of 300 px would be 100 each. The first item stops at its maximum of 50, and the
  // 250 px left are shared again by the other two, 125 each. An argument of 0 means no maximum.
  c.push_back({"GrowSharedWithMax", [](UiTree& t) -> std::vector<Expect> {
                 NodeId r = t.spawn({}, root_box(300, 20));
                 auto grow = [](float max) {
                   return sized(-1, 10, [=](Style& s) {
                     s.grow = 1;
                     s.basis = px(0);
                     if (max > 0) s.max_width = px(max);
                   });
                 };
                 NodeId a = t.spawn(r, grow(50)), b = t.spawn(r, grow(0)), d = t.spawn(r, grow(0));
                 return {{a, {0, 0, 50, 10}}, {b, {50, 0, 125, 10}}, {d, {175, 0, 125, 10}}};
               }});
  // The mirror case: the even share of 100 is below the first item's minimum of 150, so it is held
  // at 150 and the others split the remaining 150 into 75 each.
  c.push_back({"GrowSharedWithMin", [](UiTree& t) -> std::vector<Expect> {
                 NodeId r = t.spawn({}, root_box(300, 20));
                 auto grow = [](float min) {
                   return sized(-1, 10, [=](Style& s) {
                     s.grow = 1;
                     s.basis = px(0);
                     if (min > 0) s.min_width = px(min);
                   });
                 };
                 NodeId a = t.spawn(r, grow(150)), b = t.spawn(r, grow(0)), d = t.spawn(r, grow(0));
                 return {{a, {0, 0, 150, 10}}, {b, {150, 0, 75, 10}}, {d, {225, 0, 75, 10}}};
               }});
  // Two 200 px items overflow a 300 px row by 100. Their bases are equal, so each gives up 50. No
  // shrink is set here, so the case also relies on items shrinking by default.
  c.push_back({"ShrinkByBasis", [](UiTree& t) -> std::vector<Expect> {
                 NodeId r = t.spawn({}, root_box(300, 10));
                 NodeId a = t.spawn(r, sized(200, 10)), b = t.spawn(r, sized(200, 10));
                 return {{a, {0, 0, 150, 10}}, {b, {150, 0, 150, 10}}};
               }});
  // The second item refuses to shrink, so the first absorbs the whole 100 px overflow and ends at
  // 200 - 100 = 100.
  c.push_back({"ShrinkZeroKeepsSize", [](UiTree& t) -> std::vector<Expect> {
                 NodeId r = t.spawn({}, root_box(300, 10));
                 NodeId a = t.spawn(r, sized(200, 10));
                 NodeId b = t.spawn(r, sized(200, 10, [](Style& s) { s.shrink = 0; }));
                 return {{a, {0, 0, 100, 10}}, {b, {100, 0, 200, 10}}};
               }});
  // With a basis of 0 the children's widths, 30 and 80, have no say: both columns get (200 - 16) /
  // 2 = 92, and the second starts at 92 + 16 = 108. The row is as high as its tallest column, 12,
  // and the shorter column is stretched to match.
  c.push_back({"EqualColumnsFromBasisZero", [](UiTree& t) -> std::vector<Expect> {
                 NodeId r = t.spawn({}, root_box(200, -1, [](Style& s) { s.column_gap = px(16); }));
                 auto col = style([](Style& s) {
                   s.direction = Direction::Column;
                   s.grow = 1;
                   s.basis = px(0);
                 });
                 NodeId a = t.spawn(r, col), b = t.spawn(r, col);
                 t.spawn(a, sized(30, 10));
                 t.spawn(b, sized(80, 12));
                 return {{r, {0, 0, 200, 12}}, {a, {0, 0, 92, 12}}, {b, {108, 0, 92, 12}}};
               }});
  // Two 20 px items leave 60 px free in a 100 px row. Centring puts 30 before them, End puts all
  // 60 there, and SpaceBetween puts all 60 between them, so the second starts at 20 + 60 = 80.
  for (auto [name, j, x0, x1] :
       {std::tuple{"JustifyStart", Justify::Start, 0.f, 20.f}, std::tuple{"JustifyCenter", Justify::Center, 30.f, 50.f},
        std::tuple{"JustifyEnd", Justify::End, 60.f, 80.f},
        std::tuple{"JustifySpaceBetween", Justify::SpaceBetween, 0.f, 80.f}}) {
    // Structured bindings can't be captured directly in C++17, so each is copied into a capture of
    // the same name.
    c.push_back({name, [j = j, x0 = x0, x1 = x1](UiTree& t) -> std::vector<Expect> {
                   NodeId r = t.spawn({}, root_box(100, 10, [&](Style& s) { s.justify = j; }));
                   NodeId a = t.spawn(r, sized(20, 10)), b = t.spawn(r, sized(20, 10));
                   return {{a, {x0, 0, 20, 10}}, {b, {x1, 0, 20, 10}}};
                 }});
  }
  // The parent centres its items, (50 - 10) / 2 = 20 from the top, and align_self overrides that
  // for one item at a time. Stretch fills the full 50 px only because that item has no height of
  // its own.
  c.push_back({"AlignItemsAndSelf", [](UiTree& t) -> std::vector<Expect> {
                 NodeId r = t.spawn({}, root_box(100, 50, [](Style& s) { s.align_items = Align::Center; }));
                 NodeId a = t.spawn(r, sized(10, 10));
                 NodeId b = t.spawn(r, sized(10, 10, [](Style& s) { s.align_self = AlignSelf::Start; }));
                 NodeId d = t.spawn(r, sized(10, 10, [](Style& s) { s.align_self = AlignSelf::End; }));
                 NodeId e = t.spawn(r, sized(10, -1, [](Style& s) { s.align_self = AlignSelf::Stretch; }));
                 return {{a, {0, 20, 10, 10}}, {b, {10, 0, 10, 10}}, {d, {20, 40, 10, 10}}, {e, {30, 0, 10, 50}}};
               }});
  // In a column, align_items works across the width: right edges meet the content edge at 100 - 10
  // = 90, giving x = 60 and x = 40. The second item starts at 7 + 10 + 3 = 20, and the automatic
  // height is 7 + 10 + 3 + 5 + 7 = 32.
  c.push_back({"ColumnAlignEndAndGap", [](UiTree& t) -> std::vector<Expect> {
                 NodeId r = t.spawn({}, root_box(100, -1, [](Style& s) {
                                      s.direction = Direction::Column;
                                      s.align_items = Align::End;
                                      s.row_gap = px(3);
                                      s.padding = Edges::lrtb(10, 10, 7, 7);
                                    }));
                 NodeId a = t.spawn(r, sized(30, 10)), b = t.spawn(r, sized(50, 5));
                 return {{r, {0, 0, 100, 32}}, {a, {60, 7, 30, 10}}, {b, {40, 20, 50, 5}}};
               }});
  // Nothing is rounded to whole pixels. The first item starts at 1.5 - 4.25 = -2.75, outside its
  // parent, and the second follows at -2.75 + 20 + 0.5 = 17.75. The top margin moves only the item
  // that has it.
  c.push_back({"NegativeFractionalMarginsAndOneSidedBorder", [](UiTree& t) -> std::vector<Expect> {
                 NodeId r = t.spawn({}, root_box(100, 100, [](Style& s) { s.border.left = px(1.5f); }));
                 NodeId a = t.spawn(r, sized(20, 10, [](Style& s) {
                                      s.margin.left = px(-4.25f);
                                      s.margin.right = px(0.5f);
                                      s.margin.top = px(2.5f);
                                    }));
                 NodeId b = t.spawn(r, sized(10, 10));
                 return {{a, {-2.75f, 2.5f, 20, 10}}, {b, {17.75f, 0, 10, 10}}};
               }});
  // Limits win over both stretching and explicit sizes: the stretched width of 100 is cut to 40,
  // an empty box is raised to 30 high, and a height of 90 is cut to 20. The parent adds up the
  // limited heights, 10 + 30 + 20 = 60.
  c.push_back({"MinAndMaxSizes", [](UiTree& t) -> std::vector<Expect> {
                 NodeId r = t.spawn({}, root_box(100, -1, [](Style& s) { s.direction = Direction::Column; }));
                 NodeId a = t.spawn(r, sized(-1, 10, [](Style& s) { s.max_width = px(40); }));
                 NodeId b = t.spawn(r, style([](Style& s) { s.min_height = px(30); }));
                 NodeId d = t.spawn(r, sized(-1, 90, [](Style& s) { s.max_height = px(20); }));
                 return {{a, {0, 0, 40, 10}}, {b, {0, 10, 100, 30}}, {d, {0, 40, 100, 20}}, {r, {0, 0, 100, 60}}};
               }});
  // Insets count from the inside of the border, a 396 × 296 box at (2, 2), and ignore the padding.
  c.push_back({"AbsoluteInsets", [](UiTree& t) -> std::vector<Expect> {
                 NodeId r = t.spawn({}, root_box(400, 300, [](Style& s) {
                                      s.padding = Edges::all(px(10));
                                      s.border = Edges::all(px(2));
                                    }));
                 auto abs = [](const std::function<void(Style&)>& f) {
                   return style([&](Style& s) {
                     s.position = Position::Absolute;
                     f(s);
                   });
                 };
                 NodeId a = t.spawn(r, abs([](Style& s) {
                                      s.inset.left = px(5);
                                      s.inset.top = px(7);
                                      s.width = px(50);
                                      s.height = px(20);
                                    }));
                 // Right and bottom insets place the far edges: x = 398 - 10 - 30 = 358 and y =
                 // 298 - 20 - 40 = 238.
                 NodeId b = t.spawn(r, abs([](Style& s) {
                                      s.inset.right = px(10);
                                      s.inset.bottom = px(20);
                                      s.width = px(30);
                                      s.height = px(40);
                                    }));
                 // Both side insets with no width stretch the node to 396. With neither top nor
                 // bottom set, y falls back to where the content starts, 2 + 10 = 12.
                 NodeId d = t.spawn(r, abs([](Style& s) {
                                      s.inset.left = px(0);
                                      s.inset.right = px(0);
                                      s.height = px(10);
                                    }));
                 // Centring by percentage and negative margin: half of 396 is 198, so x = 2 + 198
                 // - 12 = 188, and likewise y = 2 + 148 - 12 = 138.
                 NodeId e = t.spawn(r, abs([](Style& s) {
                                      s.inset.left = pct(50);
                                      s.inset.top = pct(50);
                                      s.width = px(24);
                                      s.height = px(24);
                                      s.margin.left = px(-12);
                                      s.margin.top = px(-12);
                                    }));
                 // With no insets at all the node sits at the content box's corner, so here the
                 // padding does count: 2 + 10 = 12 on both axes.
                 NodeId f = t.spawn(r, abs([](Style& s) {
                                      s.width = px(5);
                                      s.height = px(5);
                                    }));
                 return {{a, {7, 9, 50, 20}},
                         {b, {358, 238, 30, 40}},
                         {d, {2, 12, 396, 10}},
                         {e, {188, 138, 24, 24}},
                         {f, {12, 12, 5, 5}}};
               }});
  // A hidden node and its child both get an all-zero rectangle, and the next sibling moves up to x
  // = 10 as if they weren't there.
  c.push_back({"DisplayNoneTakesNoSpace", [](UiTree& t) -> std::vector<Expect> {
                 NodeId r = t.spawn({}, root_box(100, 10));
                 NodeId a = t.spawn(r, sized(10, 10));
                 NodeId b = t.spawn(r, sized(20, 10, [](Style& s) { s.display = Display::None; }));
                 NodeId b1 = t.spawn(b, sized(5, 5));
                 NodeId d = t.spawn(r, sized(30, 10));
                 return {{a, {0, 0, 10, 10}}, {b, {0, 0, 0, 0}}, {b1, {0, 0, 0, 0}}, {d, {10, 0, 30, 10}}};
               }});
  // The text is 14 cells, 98 px, but 70 px hold only 10 cells. "aaaa bbbb" fits in 63 and "cccc"
  // goes to a second line, so the height is 2 × 13 = 26, which the automatic parent takes over.
  c.push_back({"WrappedTextHeight", [](UiTree& t) -> std::vector<Expect> {
                 NodeId r = t.spawn({}, root_box(70, -1, [](Style& s) { s.direction = Direction::Column; }));
                 NodeId a = t.spawn_text(r, cell_text("aaaa bbbb cccc"));
                 return {{a, {0, 0, 70, 26}}, {r, {0, 0, 70, 26}}};
               }});
  // The maximum must reach the text before its height is computed. Text and padding want 98 + 10 =
  // 108, the row stops at 100, and the 90 px inside force two lines: 26 + 4 = 30 high. The row is
  // centred at (400 - 100) / 2 = 150.
  c.push_back({"MaxWidthMakesTextWrap", [](UiTree& t) -> std::vector<Expect> {
                 NodeId r = t.spawn({}, root_box(400, -1, [](Style& s) {
                                      s.direction = Direction::Column;
                                      s.align_items = Align::Center;
                                    }));
                 NodeId row = t.spawn(r, style([](Style& s) {
                                        s.max_width = px(100);
                                        s.padding = Edges::lrtb(5, 5, 2, 2);
                                      }));
                 NodeId a = t.spawn_text(row, cell_text("aaaa bbbb cccc"));
                 return {{row, {150, 0, 100, 30}}, {a, {155, 2, 90, 26}}};
               }});
  // The cell scales with the font size, so "x" at 26 is 14 × 26. The root wraps its content: 35 +
  // 14 = 49 wide and as high as the taller text.
  c.push_back({"TextSizedToContent", [](UiTree& t) -> std::vector<Expect> {
                 NodeId r = t.spawn({}, root_box(-1, -1, [](Style& s) { s.align_items = Align::Start; }));
                 NodeId a = t.spawn_text(r, cell_text("ab cd"));
                 NodeId b = t.spawn_text(r, Text{{{"x", FontStore::builtin(), 26.0f, rgba(1, 1, 1)}}});
                 return {{a, {0, 0, 35, 13}}, {b, {35, 0, 14, 26}}, {r, {0, 0, 49, 26}}};
               }});
  // A text with no sections and one with an empty section both have zero height, so the box after
  // them stays at y = 0. Their width of 10 comes from being stretched to the column.
  c.push_back({"TextWithoutSectionsTakesNoSpace", [](UiTree& t) -> std::vector<Expect> {
                 NodeId r = t.spawn({}, root_box(-1, -1, [](Style& s) { s.direction = Direction::Column; }));
                 NodeId a = t.spawn_text(r, Text{});
                 NodeId b = t.spawn_text(r, cell_text(""));
                 NodeId d = t.spawn(r, sized(10, 10));
                 return {{a, {0, 0, 10, 0}}, {b, {0, 0, 10, 0}}, {d, {0, 0, 10, 10}}};
               }});
  // The widest child, 50, sets the column's width, and only then is the child without a width
  // stretched to it. The child with its own width keeps 30.
  c.push_back({"ColumnSizedByWidestChild", [](UiTree& t) -> std::vector<Expect> {
                 NodeId r = t.spawn({}, root_box(-1, -1, [](Style& s) { s.direction = Direction::Column; }));
                 NodeId a = t.spawn(r, sized(30, 10));
                 NodeId b = t.spawn(r, sized(50, 10));
                 NodeId d = t.spawn(r, sized(-1, 4));
                 return {{r, {0, 0, 50, 24}}, {a, {0, 0, 30, 10}}, {b, {0, 10, 50, 10}}, {d, {0, 20, 50, 4}}};
               }});
  // Width and min_height include border and padding. The content needs just 18 + 12 + 2 = 32, so
  // the minimum of 68 applies, and the child gets 208 - 20 - 2 = 186 across.
  c.push_back({"BorderBoxSizing", [](UiTree& t) -> std::vector<Expect> {
                 NodeId r = t.spawn({}, root_box(208, -1, [](Style& s) {
                                      s.direction = Direction::Column;
                                      s.padding = Edges::lrtb(10, 10, 6, 6);
                                      s.border = Edges::all(px(1));
                                      s.min_height = px(68);
                                    }));
                 NodeId a = t.spawn(r, sized(-1, 18));
                 return {{r, {0, 0, 208, 68}}, {a, {11, 7, 186, 18}}};
               }});
  // Growing adds equal shares on top of the bases and doesn't even out the result: 300 - 150 = 150
  // is free, so the items become 100 + 75 and 50 + 75.
  c.push_back({"GrowFromPixelBasis", [](UiTree& t) -> std::vector<Expect> {
                 NodeId r = t.spawn({}, root_box(300, 10));
                 auto item = [](float basis) {
                   return sized(-1, 10, [=](Style& s) {
                     s.basis = px(basis);
                     s.grow = 1;
                   });
                 };
                 NodeId a = t.spawn(r, item(100)), b = t.spawn(r, item(50));
                 return {{a, {0, 0, 175, 10}}, {b, {175, 0, 125, 10}}};
               }});
  // Percentage padding is taken from the parent's width, 10% of 200 = 20, and lies inside the
  // node's own 200 px. Its child's 100% then means the remaining 180.
  c.push_back({"PercentPaddingOfParentWidth", [](UiTree& t) -> std::vector<Expect> {
                 NodeId r = t.spawn({}, root_box(200, 100));
                 NodeId a = t.spawn(r, style([](Style& s) {
                                      s.width = pct(100);
                                      s.padding.left = pct(10);
                                    }));
                 NodeId b = t.spawn(a, sized(-1, 10, [](Style& s) { s.width = pct(100); }));
                 return {{a, {0, 0, 200, 100}}, {b, {20, 0, 180, 10}}};
               }});
  return c;
}

// The name becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Trees, LayoutCases, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
