#include "ui/painter.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace korvan::ui {
namespace {

constexpr float kPi = 3.14159265358979f;

ImU32 to_u32(Color c) {
  auto byte = [](float v) { return ImU32(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return byte(c.r) << IM_COL32_R_SHIFT | byte(c.g) << IM_COL32_G_SHIFT | byte(c.b) << IM_COL32_B_SHIFT |
         byte(c.a) << IM_COL32_A_SHIFT;
}

bool visible(Color c) { return c.a > 0.0f; }

// Corner radii scaled down together when adjacent ones do not fit the side, as CSS does.
Corners fitted(Corners r, float w, float h) {
  r = {std::max(0.0f, r.top_left), std::max(0.0f, r.top_right), std::max(0.0f, r.bottom_right),
       std::max(0.0f, r.bottom_left)};
  float f = 1.0f;
  auto limit = [&](float side, float a, float b) {
    if (a + b > side && a + b > 0) f = std::min(f, side / (a + b));
  };
  limit(w, r.top_left, r.top_right);
  limit(w, r.bottom_left, r.bottom_right);
  limit(h, r.top_left, r.bottom_left);
  limit(h, r.top_right, r.bottom_right);
  return {r.top_left * f, r.top_right * f, r.bottom_right * f, r.bottom_left * f};
}

// Clockwise outline of a rounded rectangle into the list's path.
void rounded_path(ImDrawList* dl, float x, float y, float w, float h, const Corners& r) {
  auto corner = [&](float cx, float cy, float radius, float a0) {
    if (radius <= 0.0f) dl->PathLineTo({cx, cy});  // a square corner is its own centre
    else dl->PathArcTo({cx, cy}, radius, a0, a0 + kPi / 2);
  };
  corner(x + r.top_left, y + r.top_left, r.top_left, kPi);
  corner(x + w - r.top_right, y + r.top_right, r.top_right, 1.5f * kPi);
  corner(x + w - r.bottom_right, y + h - r.bottom_right, r.bottom_right, 0.0f);
  corner(x + r.bottom_left, y + h - r.bottom_left, r.bottom_left, 0.5f * kPi);
  // Where two arcs meet without a straight piece between them (a circle, a pill) the point is
  // there twice; a zero-length segment makes the stroke's joints bulge, so drop repeats.
  ImVector<ImVec2>& path = dl->_Path;
  auto same = [](ImVec2 a, ImVec2 b) { return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f; };
  int kept = 0;
  for (int i = 0; i < path.Size; ++i)
    if (kept == 0 || !same(path[kept - 1], path[i])) path[kept++] = path[i];
  while (kept > 1 && same(path[kept - 1], path[0])) --kept;
  path.Size = kept;
}

// Borders of differing widths or colours: the ring between the outer rounded box and the inner
// one (inset by each side's width, with elliptical inner corners), cut into quads that take the
// colour of their side; at a corner the split leans towards the wider side.
void border_ring(ImDrawList* dl, const Rect& b, const Corners& r, const float wid[4], const Color col[4]) {
  enum { L, R, T, B };
  constexpr int kSteps = 8;
  const float ix = b.x + wid[L], iy = b.y + wid[T], iw = b.w - wid[L] - wid[R], ih = b.h - wid[T] - wid[B];
  if (iw < 0 || ih < 0) return;  // borders wider than the box: nothing sensible to draw
  struct CornerDef {
    float ox, oy, radius, a0;
    int first, second;  // the sides at the start and at the end of the arc
    float rx, ry;       // inner radii
  };
  const CornerDef corners[4] = {
      {b.x + r.top_left, b.y + r.top_left, r.top_left, kPi, L, T, std::max(0.0f, r.top_left - wid[L]),
       std::max(0.0f, r.top_left - wid[T])},
      {b.x + b.w - r.top_right, b.y + r.top_right, r.top_right, 1.5f * kPi, T, R, std::max(0.0f, r.top_right - wid[R]),
       std::max(0.0f, r.top_right - wid[T])},
      {b.x + b.w - r.bottom_right, b.y + b.h - r.bottom_right, r.bottom_right, 0, R, B,
       std::max(0.0f, r.bottom_right - wid[R]), std::max(0.0f, r.bottom_right - wid[B])},
      {b.x + r.bottom_left, b.y + b.h - r.bottom_left, r.bottom_left, 0.5f * kPi, B, L,
       std::max(0.0f, r.bottom_left - wid[L]), std::max(0.0f, r.bottom_left - wid[B])},
  };
  // Inner corner centres, from the inner box.
  const float icx[4] = {ix + corners[0].rx, ix + iw - corners[1].rx, ix + iw - corners[2].rx, ix + corners[3].rx};
  const float icy[4] = {iy + corners[0].ry, iy + corners[1].ry, iy + ih - corners[2].ry, iy + ih - corners[3].ry};

  constexpr int n = 4 * (kSteps + 1);
  std::array<ImVec2, n> outer, inner;
  std::array<int, n> side;  // the side whose colour the segment starting at each point takes
  int at = 0;
  for (int c = 0; c < 4; ++c) {
    const CornerDef& k = corners[c];
    const float w1 = wid[k.first], w2 = wid[k.second];
    const float split = (w1 + w2) > 0 ? w1 / (w1 + w2) : 0.5f;
    for (int s = 0; s <= kSteps; ++s) {
      const float t = float(s) / kSteps, a = k.a0 + t * kPi / 2;
      const float ca = std::cos(a), sa = std::sin(a);
      const float mid = (float(s) + 0.5f) / kSteps;
      outer[at] = {k.ox + k.radius * ca, k.oy + k.radius * sa};
      inner[at] = {icx[c] + k.rx * ca, icy[c] + k.ry * sa};
      side[at++] = s == kSteps ? k.second : (mid < split ? k.first : k.second);
    }
  }
  const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    const Color& c = col[side[i]];
    if (!visible(c) || wid[side[i]] <= 0) continue;
    const ImU32 u = to_u32(c);
    dl->PrimReserve(6, 4);
    const auto base = ImDrawIdx(dl->_VtxCurrentIdx);
    dl->PrimWriteVtx(outer[i], uv, u);
    dl->PrimWriteVtx(outer[j], uv, u);
    dl->PrimWriteVtx(inner[j], uv, u);
    dl->PrimWriteVtx(inner[i], uv, u);
    for (int k : {0, 1, 2, 0, 2, 3}) dl->PrimWriteIdx(ImDrawIdx(base + k));
  }
}

void draw_box(ImDrawList* dl, const Node& n) {
  const Rect& b = n.rect;
  if (b.w <= 0 || b.h <= 0) return;
  const Look& look = n.look;
  const Corners r = fitted(look.radius, b.w, b.h);
  if (visible(look.background)) {
    rounded_path(dl, b.x, b.y, b.w, b.h, r);
    dl->PathFillConvex(to_u32(look.background));
  }
  const float* wid = n.border_px;
  const Color col[4] = {look.border_left, look.border_right, look.border_top, look.border_bottom};
  bool any = false;
  for (int i = 0; i < 4; ++i) any = any || (wid[i] > 0 && visible(col[i]));
  if (!any) return;
  const bool uniform = wid[0] == wid[1] && wid[0] == wid[2] && wid[0] == wid[3] && col[0] == col[1] &&
                       col[0] == col[2] && col[0] == col[3];
  if (uniform && (2 * wid[0] >= b.w || 2 * wid[0] >= b.h)) {
    // Borders that meet in the middle: the whole box is border.
    rounded_path(dl, b.x, b.y, b.w, b.h, r);
    dl->PathFillConvex(to_u32(col[0]));
  } else if (uniform) {
    // A stroke centred half a width inside the edge covers exactly the border area.
    const float t = wid[0], h = t / 2;
    const Corners inset{std::max(0.0f, r.top_left - h), std::max(0.0f, r.top_right - h),
                        std::max(0.0f, r.bottom_right - h), std::max(0.0f, r.bottom_left - h)};
    rounded_path(dl, b.x + h, b.y + h, b.w - t, b.h - t, inset);
    dl->PathStroke(to_u32(col[0]), ImDrawFlags_Closed, t);
  } else {
    border_ring(dl, b, r, wid, col);
  }
}

}  // namespace

UiPainter::UiPainter(const FontStore& fonts, const std::vector<float>& sizes) {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  builtin_ = io.Fonts->AddFontDefault();
  std::vector<float> sorted = sizes;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  for (uint32_t id = 1;; ++id) {
    const FontId font{id};
    if (!fonts.is_truetype(font)) break;
    const std::span<const uint8_t> bytes = fonts.bytes(font);
    for (float size : sorted) {
      ImFontConfig cfg;
      cfg.FontDataOwnedByAtlas = false;  // the store keeps the bytes
      cfg.OversampleH = 2;
      cfg.OversampleV = 1;
      cfg.PixelSnapH = false;
      ImFont* f = io.Fonts->AddFontFromMemoryTTF(const_cast<uint8_t*>(bytes.data()), int(bytes.size()), size, &cfg,
                                                 kGlyphRanges);
      if (f) baked_[id].emplace_back(size, f);
    }
  }
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);  // builds the atlas so frames can open
  ImGui::SetCurrentContext(previous ? previous : context_);
}

UiPainter::~UiPainter() {
  if (owns_context_) ImGui::DestroyContext(context_);
}

ImFont* UiPainter::font_for(FontId font, float size) const {
  auto it = baked_.find(font.index);
  if (it == baked_.end() || it->second.empty()) return builtin_;
  for (const auto& [baked, f] : it->second)
    if (baked >= size - 1e-4f) return f;
  return it->second.back().second;
}

void UiPainter::emit(UiTree& tree, ImDrawList* dl, ImDrawList* overflow) const {
  // Room left for the largest single node (a long text line or a rounded, bordered box).
  constexpr unsigned kSwitchAt = 60000;
  for (NodeId id : tree.paint_order()) {
    if (overflow && dl->_VtxCurrentIdx > kSwitchAt) {
      dl = overflow;
      overflow = nullptr;
    }
    const Node& n = tree.node(id);
    draw_box(dl, n);
    if (n.kind != NodeKind::Text) continue;
    for (const TextPiece& p : n.lines.pieces) {
      const TextSection& s = n.text.sections[p.section];
      if (!visible(s.color) || p.end <= p.begin) continue;
      const char* text = s.value.data();
      dl->AddText(font_for(s.font, s.size), s.size, {n.content.x + p.x, n.content.y + p.y}, to_u32(s.color),
                  text + p.begin, text + p.end);
    }
  }
}

size_t UiPainter::emit_offscreen(UiTree& tree, float w, float h) const {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = {w, h};
  io.DeltaTime = 1.0f / 60.0f;
  ImGui::NewFrame();
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  emit(tree, dl);
  const size_t vertices = size_t(dl->VtxBuffer.Size);
  ImGui::EndFrame();
  ImGui::SetCurrentContext(previous);
  return vertices;
}

}  // namespace korvan::ui
