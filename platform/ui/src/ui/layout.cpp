#include "ui/layout.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <optional>

#include "ui/tree.h"

namespace korvan::ui {
namespace {

using Opt = std::optional<float>;

struct Box {
  float l = 0, r = 0, t = 0, b = 0;
  float h() const { return l + r; }
  float v() const { return t + b; }
};

Box edges(const Edges& e, Opt base) {
  return {e.left.resolve(base).value_or(0), e.right.resolve(base).value_or(0), e.top.resolve(base).value_or(0),
          e.bottom.resolve(base).value_or(0)};
}

// Min wins over max, as in CSS.
float clampf(float v, Opt lo, Opt hi) {
  if (hi) v = std::min(v, *hi);
  if (lo) v = std::max(v, *lo);
  return v;
}

// The content size within padding and border of a known outer size. (Read through value_or:
// with the value read under a test, GCC 12 at -O3 warns falsely that it may be uninitialized.)
Opt inside(Opt outer, float padding_and_border) {
  const float v = outer.value_or(0.0f);
  return outer ? Opt(std::max(0.0f, v - padding_and_border)) : std::nullopt;
}

bool same(float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; }
float key(Opt v) { return v ? *v : std::numeric_limits<float>::quiet_NaN(); }

struct Size {
  float w = 0, h = 0;
};

struct Item {
  NodeId id;
  float m_ms = 0, m_me = 0, m_cs = 0, m_ce = 0;  // margins: main start/end, cross start/end
  float base = 0, hyp = 0, target = 0, cross = 0, violation = 0;
  float grow = 0, shrink = 1;
  Opt min_main, max_main, min_cross, max_cross, spec_cross;
  Align align = Align::Stretch;
  bool frozen = false;
  float m_main() const { return m_ms + m_me; }
  float m_cross() const { return m_cs + m_ce; }
};

class Pass {
 public:
  Pass(UiTree& t, uint64_t pass) : t_(t), pass_(pass) {}

  // Border-box size of a node. kw/kh are sizes imposed by the parent; a missing one is sized to
  // content (max-content width, height at the resulting width). cb is the containing block width
  // that percent padding and borders resolve against.
  Size measure(NodeId id, Opt kw, Opt kh, Opt cb) {
    Node& n = t_.mutable_node(id);
    if (n.cache_pass != pass_) {
      n.cache_pass = pass_;
      n.cache.clear();
    }
    for (const auto& e : n.cache)
      if (same(e.kw, key(kw)) && same(e.kh, key(kh)) && same(e.cb, key(cb))) return {e.w, e.h};
    const Size s = compute(id, kw, kh, cb, false, 0, 0);  // (no node moves during a pass)
    if (n.cache.size() >= 8) n.cache.erase(n.cache.begin());
    n.cache.push_back({key(kw), key(kh), key(cb), s.w, s.h});
    return s;
  }

  // Places a node whose border box is final and lays out its subtree.
  void place(NodeId id, float x, float y, float w, float h, Opt cb) { compute(id, w, h, cb, true, x, y); }

  void hide(NodeId id) {
    Node& n = t_.mutable_node(id);
    n.hidden = true;
    n.rect = {};
    for (size_t i = 0; i < n.children.size(); ++i) hide(n.children[i]);
  }

  // An absolutely placed node (or a root) inside the padding box pb; (cx, cy) is where a node
  // without insets goes.
  void place_absolute(NodeId id, Rect pb, float cx, float cy) {
    const Style& s = t_.node(id).style;
    if (s.display == Display::None) return hide(id);
    const Box m = edges(s.margin, pb.w);
    const bool abs = s.position == Position::Absolute;
    Opt l, r, top, bot;
    if (abs) {
      l = s.inset.left.resolve(pb.w);
      r = s.inset.right.resolve(pb.w);
      top = s.inset.top.resolve(pb.h);
      bot = s.inset.bottom.resolve(pb.h);
    }
    Opt w = s.width.resolve(pb.w), h = s.height.resolve(pb.h);
    if (!w && l && r) w = pb.w - *l - *r - m.h();
    if (!h && top && bot) h = pb.h - *top - *bot - m.v();
    const Opt min_w = s.min_width.resolve(pb.w), max_w = s.max_width.resolve(pb.w);
    const Opt min_h = s.min_height.resolve(pb.h), max_h = s.max_height.resolve(pb.h);
    const float fw = clampf(w ? *w : measure(id, std::nullopt, h, pb.w).w, min_w, max_w);
    const float fh = clampf(h ? *h : measure(id, fw, std::nullopt, pb.w).h, min_h, max_h);
    const float x = l ? pb.x + *l + m.l : r ? pb.x + pb.w - *r - fw - m.r : cx + m.l;
    const float y = top ? pb.y + *top + m.t : bot ? pb.y + pb.h - *bot - fh - m.b : cy + m.t;
    place(id, x, y, fw, fh, pb.w);
  }

 private:
  const TextShape& shape(Node& n) {
    if (!n.shape) n.shape = std::make_shared<TextShape>(t_.fonts(), n.text);
    return *n.shape;
  }

  static void record(Node& n, Rect r, const Box& pad, const Box& bor) {
    n.hidden = false;
    n.rect = r;
    n.content = {r.x + bor.l + pad.l, r.y + bor.t + pad.t, std::max(0.0f, r.w - pad.h() - bor.h()),
                 std::max(0.0f, r.h - pad.v() - bor.v())};
    n.border_px[0] = bor.l;
    n.border_px[1] = bor.r;
    n.border_px[2] = bor.t;
    n.border_px[3] = bor.b;
  }

  Size compute(NodeId id, Opt kw, Opt kh, Opt cb, bool perform, float x, float y) {
    Node& n = t_.mutable_node(id);
    const Style& s = n.style;
    const Box pad = edges(s.padding, cb), bor = edges(s.border, cb);
    const float pbw = pad.h() + bor.h(), pbh = pad.v() + bor.v();

    if (n.kind == NodeKind::Text) {
      const TextShape& sh = shape(n);
      const float w = kw ? *kw : sh.max_content().w + pbw;
      const float h = kh ? *kh : sh.measure(std::max(0.0f, w - pbw)).h + pbh;
      if (perform) {
        record(n, {x, y, w, h}, pad, bor);
        const float width = std::max(0.0f, w - pbw);
        if (n.lines_width != width) {
          n.lines = sh.lines(width);
          n.lines_width = width;
        }
      }
      return {w, h};
    }

    const bool row = s.direction == Direction::Row;
    const Opt cw = inside(kw, pbw), ch = inside(kh, pbh);
    const Opt inner_main = row ? cw : ch, inner_cross = row ? ch : cw;
    const float gap = (row ? s.column_gap : s.row_gap).resolve(inner_main).value_or(0);

    if (depth_ >= pool_.size()) pool_.resize(depth_ + 1);
    std::vector<Item>& items = pool_[depth_];
    items.clear();
    const Depth nested(depth_);
    for (NodeId c : n.children) {
      const Node& cn = t_.node(c);
      if (cn.style.display == Display::None || cn.style.position == Position::Absolute) continue;
      items.push_back(size_item(c, row, cw, ch, inner_main, inner_cross));
    }
    const float gaps = items.empty() ? 0 : gap * float(items.size() - 1);
    if (inner_main) flex(items, *inner_main - gaps);
    else
      for (Item& it : items) it.target = it.hyp;

    // Cross sizes; stretched items fill the line, which without a definite cross size is as wide
    // as the widest item.
    float line = 0;
    for (Item& it : items) {
      const float main = it.target;
      if (it.spec_cross) it.cross = *it.spec_cross;
      else if (it.align == Align::Stretch && inner_cross) it.cross = *inner_cross - it.m_cross();
      else if (row) it.cross = measure(it.id, main, std::nullopt, cw).h;
      // (a column child keeps the fit width chosen while sizing it)
      it.cross = clampf(it.cross, it.min_cross, it.max_cross);
      line = std::max(line, it.cross + it.m_cross());
    }
    const float line_cross = inner_cross ? *inner_cross : line;
    for (Item& it : items)
      if (it.align == Align::Stretch && !it.spec_cross && !inner_cross)
        it.cross = clampf(line_cross - it.m_cross(), it.min_cross, it.max_cross);

    float used = gaps;
    for (const Item& it : items) used += it.target + it.m_main();
    const float main_total = inner_main ? *inner_main : used;
    const float w = kw ? *kw : (row ? main_total : line_cross) + pbw;
    const float h = kh ? *kh : (row ? line_cross : main_total) + pbh;
    if (!perform) return {w, h};

    record(n, {x, y, w, h}, pad, bor);
    const float cx = x + bor.l + pad.l, cy = y + bor.t + pad.t;
    const float in_w = std::max(0.0f, w - pbw), in_h = std::max(0.0f, h - pbh);
    const float in_main = row ? in_w : in_h, in_cross = row ? in_h : in_w;
    const float free = in_main - used;
    float pos = 0, between = 0;
    switch (s.justify) {
      case Justify::Start: break;
      case Justify::Center: pos = free / 2; break;
      case Justify::End: pos = free; break;
      case Justify::SpaceBetween:
        if (free > 0 && items.size() > 1) between = free / float(items.size() - 1);
        break;
    }
    for (const Item& it : items) {
      pos += it.m_ms;
      const float slack = in_cross - it.cross - it.m_cross();
      float off = it.m_cs;
      if (it.align == Align::Center) off += slack / 2;
      if (it.align == Align::End) off += slack;
      const float ix = row ? cx + pos : cx + off, iy = row ? cy + off : cy + pos;
      place(it.id, ix, iy, row ? it.target : it.cross, row ? it.cross : it.target, in_w);
      pos += it.target + it.m_me + gap + between;
    }
    const Rect padding_box{x + bor.l, y + bor.t, w - bor.h(), h - bor.v()};
    for (NodeId c : t_.node(id).children) {
      const Style& cs = t_.node(c).style;
      if (cs.display == Display::None) hide(c);
      else if (cs.position == Position::Absolute) place_absolute(c, padding_box, cx, cy);
    }
    return {w, h};
  }

  // Flex base size and the limits of one in-flow child.
  Item size_item(NodeId c, bool row, Opt cw, Opt ch, Opt inner_main, Opt inner_cross) {
    const Node& cn = t_.node(c);
    const Style& cs = cn.style;
    Item it;
    it.id = c;
    it.grow = std::max(0.0f, cs.grow);
    it.shrink = std::max(0.0f, cs.shrink);
    const Box m = edges(cs.margin, cw);
    it.m_ms = row ? m.l : m.t;
    it.m_me = row ? m.r : m.b;
    it.m_cs = row ? m.t : m.l;
    it.m_ce = row ? m.b : m.r;
    const Opt spec_w = cs.width.resolve(cw), spec_h = cs.height.resolve(ch);
    const Opt min_w = cs.min_width.resolve(cw), max_w = cs.max_width.resolve(cw);
    const Opt min_h = cs.min_height.resolve(ch), max_h = cs.max_height.resolve(ch);
    const Opt spec_main = row ? spec_w : spec_h;
    it.spec_cross = row ? spec_h : spec_w;
    it.min_main = row ? min_w : min_h;
    it.max_main = row ? max_w : max_h;
    it.min_cross = row ? min_h : min_w;
    it.max_cross = row ? max_h : max_w;
    if (it.spec_cross) it.spec_cross = clampf(*it.spec_cross, it.min_cross, it.max_cross);
    const AlignSelf self = cs.align_self;
    // AlignSelf lists Auto first, then the values of Align in the same order.
    it.align = self == AlignSelf::Auto ? t_.node(cn.parent).style.align_items : static_cast<Align>(int(self) - 1);

    Opt known_cross = it.spec_cross;
    if (!known_cross && it.align == Align::Stretch && inner_cross)
      known_cross = clampf(*inner_cross - it.m_cross(), it.min_cross, it.max_cross);
    if (!row && !known_cross) {
      // A column child that does not stretch is as wide as its content, within the column.
      float fit = measure(c, std::nullopt, std::nullopt, cw).w;
      if (inner_cross) fit = std::min(fit, *inner_cross - it.m_cross());
      known_cross = clampf(fit, it.min_cross, it.max_cross);
    }
    if (!row) it.cross = *known_cross;

    const Opt basis = cs.basis.resolve(inner_main);
    const Box cpad = edges(cs.padding, cw), cbor = edges(cs.border, cw);
    const float child_pb = row ? cpad.h() + cbor.h() : cpad.v() + cbor.v();
    bool content_based = false;
    if (basis) it.base = *basis;
    else if (spec_main) it.base = *spec_main;
    else {
      content_based = true;
      it.base = row ? measure(c, std::nullopt, known_cross, cw).w : measure(c, known_cross, std::nullopt, cw).h;
    }
    if (!it.min_main && cn.kind == NodeKind::Text) {
      // Text does not shrink below its longest word (across) or its height (down).
      const TextShape& sh = shape(t_.mutable_node(c));
      it.min_main = row ? sh.min_content_width() + child_pb
                        : (content_based ? it.base : measure(c, known_cross, std::nullopt, cw).h);
    }
    it.min_main = std::max(it.min_main.value_or(0), child_pb);
    it.base = std::max(it.base, 0.0f);
    it.hyp = clampf(it.base, it.min_main, it.max_main);
    return it;
  }

  // Resolves flexible lengths within `space` (the inner main size less the gaps): grow or shrink
  // by the factors, freezing items at their min/max limits until the space is shared out.
  static void flex(std::vector<Item>& items, float space) {
    float sum_hyp = 0;
    for (const Item& it : items) sum_hyp += it.hyp + it.m_main();
    const bool growing = sum_hyp < space;
    for (Item& it : items) {
      const float f = growing ? it.grow : it.shrink;
      it.target = it.hyp;
      it.frozen = f == 0 || (growing && it.base > it.hyp) || (!growing && it.base < it.hyp);
    }
    float initial_free = space;
    for (const Item& it : items) initial_free -= (it.frozen ? it.target : it.base) + it.m_main();
    for (;;) {
      float remaining = space, factors = 0;
      bool any = false;
      for (const Item& it : items) {
        remaining -= (it.frozen ? it.target : it.base) + it.m_main();
        if (!it.frozen) {
          any = true;
          factors += growing ? it.grow : it.shrink * it.base;
        }
      }
      if (!any) break;
      if (growing && factors < 1 && std::abs(initial_free * factors) < std::abs(remaining))
        remaining = initial_free * factors;
      float violation = 0;
      for (Item& it : items) {
        if (it.frozen) continue;
        float want = it.base;
        if (factors > 0) want += remaining * (growing ? it.grow : it.shrink * it.base) / factors;
        const float got = clampf(want, it.min_main, it.max_main);
        it.target = got;
        it.violation = got - want;
        violation += it.violation;
      }
      for (Item& it : items) {
        if (it.frozen) continue;
        if (violation == 0 || (violation > 0 && it.violation > 0) || (violation < 0 && it.violation < 0))
          it.frozen = true;
      }
    }
  }

  // Item lists are reused per nesting depth instead of allocated per node.
  struct Depth {
    size_t& d;
    explicit Depth(size_t& depth) : d(depth) { ++d; }
    ~Depth() { --d; }
  };

  UiTree& t_;
  uint64_t pass_;
  size_t depth_ = 0;
  std::deque<std::vector<Item>> pool_;  // a deque: growing it keeps outer lists in place
};

}  // namespace

void run_layout(UiTree& tree, float vw, float vh, uint64_t pass) {
  Pass p(tree, pass);
  const Rect viewport{0, 0, vw, vh};
  for (NodeId r : std::vector<NodeId>(tree.roots().begin(), tree.roots().end())) p.place_absolute(r, viewport, 0, 0);
}

}  // namespace korvan::ui
