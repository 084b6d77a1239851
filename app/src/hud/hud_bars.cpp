/*
 * Turns the game state into visibility, width and colour of marked nodes. For a HudStyle node a
 * system first works out a BarLook, then apply writes the fields that are set, and the node is
 * marked changed only if a setter reported a write. Two systems share the HudStyle nodes by kind:
 * bar_look answers nothing for the prompt's kinds, and update_hud_prompt_layout skips the others.
 * Objective markers and rows have a system of their own that sets colours directly.
 */
#include "hud/hud_bars.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/status_texts.h"
#include "hud/hud_snapshot.h"
#include "hud/object_panel_texts.h"
#include "hud/style_writes.h"
#include "theme/theme.h"

namespace korvan::app {
namespace {

using K = HudStyleKind;

constexpr ui::Color kIdleMarker = ui::rgba(0.24f, 0.33f, 0.45f, 0.9f);
constexpr ui::Color kClear = ui::rgba(0, 0, 0, 0);
constexpr float kTopSpeed = 12.0f;     // m/s at a full speed bar
constexpr float kFullBattery = 36.0f;  // kJ
constexpr float kHold = 60.0f;         // items

// 0..1, with NaN on 0.
float unit(float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; }

// What one node should look like; an empty field leaves that property alone.
struct BarLook {
  std::optional<bool> shown;
  std::optional<float> width;  // percent
  std::optional<ui::Color> color;
};

struct Wrote {
  bool style = false, look = false;
};

Wrote apply(const BarLook& want, ui::Style& style, ui::Look& look) {
  Wrote wrote;
  if (want.shown) wrote.style = set_shown(style, *want.shown);
  // The setter stands left of the || on purpose: with wrote.style first, a node whose visibility
  // had just changed would short-circuit and miss its new width.
  if (want.width) wrote.style = set_width_percent(style, *want.width) || wrote.style;
  if (want.color) wrote.look = set_background(look, *want.color);
  return wrote;
}

// The parts of the state the bars read, taken once per frame.
struct BarInputs {
  const GameState& state;
  const Overlay& overlay;
  HudSnapshot snap;
  std::size_t focus_rows = 0;
  bool driving = false;

  // Counts the panel rows once here, as bar_look compares against the count for each
  // ObjectInfoBlock node. The struct holds references to its arguments, so it must not outlive the
  // system run that made it.
  BarInputs(const GameState& s, const Overlay& o) : state(s), overlay(o), snap(take_snapshot(s)) {
    if (snap.focus) focus_rows = object_rows(s, *snap.focus).size();
    driving = s.vehicle && s.vehicle->occupied;
  }
  bool progress_shown() const { return snap.focus && shows_progress(state, *snap.focus); }
};

ui::Color object_progress_color(const BarInputs& in) {
  if (!in.progress_shown()) return TEXT_DIM;
  // progress_shown is true only with a focus, so the pointer can be followed after the return
  // above.
  const BuildingState& b = *in.snap.focus;
  // A power share within a thousandth of full counts as full, so rounding does not turn the bar to
  // the warning colour.
  if (b.power_fraction < 0.999f) return WARN;
  return b.kind == BuildingType::smelter ? GOLD : ACCENT;
}

BarLook objective_fill(const HudSnapshot& snap, std::size_t i) {
  // An index past the goals gives an empty bar, and since it is neither completed nor current it
  // ends up in TEXT_MUTED.
  const float progress = i < snap.goals.size() ? unit(snap.goals[i].progress) : 0.0f;
  const ui::Color color = snap.completed(i) ? SUCCESS : snap.is_current(i) ? WARN : TEXT_MUTED;
  return {std::nullopt, progress * 100.0f, color};
}

BarLook buffer_fill(const PowerSummary& p) {
  // A grid with next to no capacity reads as empty, which also avoids dividing by zero. With 30 of
  // 120 kJ stored the bar is 25 percent wide and still WARN, because ACCENT needs more than a
  // quarter.
  const float fraction = p.capacity_kj > 0.01f ? unit(p.stored_kj / p.capacity_kj) : 0.0f;
  return {std::nullopt, fraction * 100.0f, fraction > 0.25f ? ACCENT : WARN};
}

BarLook rover_fill(K kind, const std::optional<VehicleState>& rover) {
  // Without a rover each meter falls back to zero and shows an empty bar.
  const float speed = rover ? rover->speed : 0.0f;
  switch (kind) {
    case K::SpeedFill:
      // Width ignores direction and colour shows it: at -6 m/s the bar is 50 percent wide and
      // WARN. The small margin keeps a rover that is barely drifting backwards in ACCENT.
      return {std::nullopt, unit(std::abs(speed) / kTopSpeed) * 100.0f, speed < -0.05f ? WARN : ACCENT};
    case K::ChargeFill: {
      const float charge = unit((rover ? rover->battery_kj : 0.0f) / kFullBattery);
      return {std::nullopt, charge * 100.0f, charge < 0.2f ? ERROR : SUCCESS};
    }
    default: {
      const u32 cargo = rover ? inventory_total(rover->cargo) : 0;
      // 30 items fill half the bar; from 60 on it stays at 100 percent and turns GOLD to show a
      // full hold.
      return {std::nullopt, unit(float(cargo) / kHold) * 100.0f, float(cargo) >= kHold ? GOLD : WARN};
    }
  }
}

std::optional<BarLook> bar_look(const HudStyle& m, const BarInputs& in) {
  const BuildingState* focus = in.snap.focus;
  switch (m.kind) {
    case K::PromptRoot:
    case K::PromptKeyBadge:
    case K::HoldTrack:
    case K::HoldFill: return std::nullopt;  // the prompt's own system
    case K::OverlayPanel: return BarLook{in.overlay.visible, {}, {}};
    case K::ObjectiveFill: return objective_fill(in.snap, m.index);
    case K::BufferFill: return buffer_fill(in.snap.power);
    case K::ObjectProgressBlock: return BarLook{in.progress_shown(), {}, {}};
    case K::ObjectProgressFill:
      return BarLook{{}, focus ? building_progress(in.state, *focus) * 100.0f : 0.0f, object_progress_color(in)};
    // With three rows, blocks 0 to 2 are shown and the later ones hidden.
    case K::ObjectInfoBlock: return BarLook{m.index < in.focus_rows, {}, {}};
    case K::ObjectPanel: return BarLook{focus != nullptr, {}, {}};
    case K::BuildBar:
    // Hidden while driving, exactly when DrivePanel is shown, so the two sets replace each other.
    case K::HintBar:
    case K::RoverCraftPanel: return BarLook{!in.driving, {}, {}};
    case K::DrivePanel: return BarLook{in.driving, {}, {}};
    case K::SpeedFill:
    case K::ChargeFill:
    case K::CargoFill: return rover_fill(m.kind, in.state.vehicle);
  }
  return std::nullopt;
}

BarLook prompt_look(K kind, const PromptLayout& p) {
  switch (kind) {
    case K::PromptRoot: return {p.root, {}, {}};
    case K::PromptKeyBadge: return {p.key_badge, {}, {}};
    case K::HoldTrack: return {p.hold_track, {}, {}};
    default: return {{}, p.hold_fill, {}};
  }
}

}  // namespace

PromptLayout prompt_layout(const std::optional<InteractionPrompt>& prompt) {
  if (!prompt) return {};
  // A prompt is a hold prompt when it carries a progress, even one of 0: the track then appears
  // with an empty fill. A progress of 0.25 gives a fill of 25 percent.
  const bool hold = prompt->progress.has_value();
  return {true, prompt->key.has_value(), hold, hold ? unit(*prompt->progress) * 100.0f : 0.0f};
}

void update_hud_prompt_layout(ecs::Res<Game> game, ecs::Query<ecs::Entity, const HudStyle, ui::Style> nodes) {
  const PromptLayout layout = prompt_layout(interaction_prompt(game->state));
  nodes.each([&](ecs::Entity e, const HudStyle& m, ui::Style& style) {
    // Kinds are compared by their order, so the prompt's four must come first in HudStyleKind with
    // HoldFill the last of them. Another kind placed ahead of it would be sized as the hold bar by
    // the default branch of prompt_look.
    if (m.kind > K::HoldFill) return;
    ui::Look unused;  // the prompt's nodes keep their colours
    if (apply(prompt_look(m.kind, layout), style, unused).style) nodes.mark_changed<ui::Style>(e);
  });
}

void update_hud_bars(ecs::Res<Game> game, ecs::Res<Overlay> overlay,
                     ecs::Query<ecs::Entity, const HudStyle, ui::Style, ui::Look> nodes) {
  const BarInputs in(game->state, *overlay);
  nodes.each([&](ecs::Entity e, const HudStyle& m, ui::Style& style, ui::Look& look) {
    const std::optional<BarLook> want = bar_look(m, in);
    if (!want) return;
    const Wrote wrote = apply(*want, style, look);
    if (wrote.style) nodes.mark_changed<ui::Style>(e);
    if (wrote.look) nodes.mark_changed<ui::Look>(e);
  });
}

// Both queries write ui::Look; the Without filters keep them disjoint, so no entity is reached
// through both.
void update_hud_objective_colors(ecs::Res<Game> game,
                                 ecs::Query<ecs::Entity, const ObjMarker, ui::Look, ecs::Without<ObjRow>> markers,
                                 ecs::Query<ecs::Entity, const ObjRow, ui::Look, ecs::Without<ObjMarker>> rows) {
  const HudSnapshot snap = objective_snapshot(game->state);
  markers.each([&](ecs::Entity e, const ObjMarker& m, ui::Look& look) {
    const ui::Color c = snap.completed(m.index) ? SUCCESS : snap.is_current(m.index) ? WARN : kIdleMarker;
    if (set_background(look, c)) markers.mark_changed<ui::Look>(e);
  });
  rows.each([&](ecs::Entity e, const ObjRow& r, ui::Look& look) {
    const bool open = r.index < snap.goals.size() && !snap.completed(r.index) && snap.is_current(r.index);
    // Rows that are not open are written back to clear, which takes the highlight off a row once
    // its objective is completed.
    bool wrote = set_border_color(look, open ? WARN : kClear);
    wrote = set_background(look, open ? with_alpha(WARN, 0.06f) : kClear) || wrote;
    if (wrote) rows.mark_changed<ui::Look>(e);
  });
}

}  // namespace korvan::app
