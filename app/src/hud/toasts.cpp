/*
 * Runs toasts as entities under one column. spawn_toasts turns each event into a toast with its
 * full time left, and update_toasts counts that time down, repaints the toast and despawns it at
 * zero. The two systems share no state beyond the ToastItem component, and the colours are looked
 * up again from its kind in each update.
 */
#include "hud/toasts.h"

#include <algorithm>
#include <vector>

#include "hud/node_builders.h"
#include "hud/style_writes.h"
#include "theme/theme.h"

namespace korvan::app {
namespace {

constexpr ui::Color kToastBackground = ui::rgba(0.025f, 0.05f, 0.095f, 0.95f);
constexpr float kFadeIn = 0.16f;  // seconds

LayoutNode toast_frame(ui::Color accent) {
  return node()
      .row(9)
      .centred()
      .max_width(620)
      .pad(14, 14, 7, 7)
      .border_left(3)
      .radius(8)
      .background(kToastBackground)
      .border_color(accent);
}

// Spawns the toast as the column's last child and returns its id.
ecs::Entity spawn_toast(ecs::Commands& commands, ecs::Entity container, ui::FontId font, const ToastEvent& event) {
  const ToastColors colors = toast_colors(event.kind);
  // Filled in by the callback below and read after it, so that the caller gets the id for its own
  // list.
  ecs::Entity toast = ecs::Entity::null();
  commands.entity(container).with_children([&](ecs::ChildSpawner& column) {
    toast = spawn_node(column, toast_frame(colors.accent), ToastItem{kToastLife, kToastLife, event.kind})
                .with_children([&](ecs::ChildSpawner& t) {
                  spawn_node(t, swatch_node(colors.accent, 7));
                  spawn_text(t, text_bundle_owned(font, event.text, 13, colors.text), ToastText{});
                })
                .id();
  });
  return toast;
}

}  // namespace

ToastColors toast_colors(ToastKind kind) {
  switch (kind) {
    case ToastKind::Success: return {SUCCESS, SUCCESS};
    case ToastKind::Warning: return {WARN, WARN};
    case ToastKind::Error: return {ERROR, ERROR};
    case ToastKind::Highlight: return {GOLD, GOLD};
    case ToastKind::Info: break;
  }
  return {ACCENT, TEXT};
}

// The product of two ramps, one for each end of the life. With a life of 4 s, 3.92 left means an
// age of 0.08 s and gives 1 x 0.5; 0.25 left gives 0.5 x 1. The first factor has no lower bound,
// so a negative remaining gives a negative result; update_toasts returns before that can happen.
float toast_opacity(float remaining, float life) {
  return std::min(1.0f, 2.0f * remaining) * std::min(1.0f, std::max(0.0f, (life - remaining) / kFadeIn));
}

void spawn_toasts(ecs::Commands commands, ecs::Res<ui::UiFont> font, ecs::EventReader<ToastEvent> events,
                  ecs::Query<ecs::Entity, ecs::Opt<const ecs::Children>, ecs::With<ToastContainer>> containers,
                  ecs::Query<ecs::Entity, const ToastItem> toasts) {
  const auto column = containers.single();
  if (!column) return;  // the events wait for a frame with exactly one column
  const auto [container, children] = *column;
  struct Shown {
    ecs::Entity entity;
    float remaining;
  };
  // In the column's order, oldest first, so that of toasts with equal time left the oldest goes.
  std::vector<Shown> shown;
  // The column may have no children component yet, and children that are not toasts are passed
  // over.
  if (children)
    for (ecs::Entity c : *children)
      if (const auto t = toasts.get(c)) shown.push_back({c, std::get<1>(*t).remaining});
  for (const ToastEvent& event : events.read()) {
    // Makes room before spawning. With an empty column and six events in one frame, the sixth
    // removes the first: all have the same time left, and min_element returns the earliest of
    // equals.
    while (shown.size() >= kMaxToasts) {
      const auto oldest = std::min_element(shown.begin(), shown.end(),
                                           [](const Shown& a, const Shown& b) { return a.remaining < b.remaining; });
      commands.entity(oldest->entity).despawn();
      shown.erase(oldest);
    }
    // The new toast's id exists at once, so a later event of this frame can push it out again.
    shown.push_back({spawn_toast(commands, container, font->handle, event), kToastLife});
  }
}

// Without<ToastItem> on the text query keeps the two queries, which both write, from matching the
// same entity.
void update_toasts(ecs::Commands commands, ecs::Res<ecs::Time> time,
                   ecs::Query<ecs::Entity, ToastItem, const ecs::Children, ui::Look> toasts,
                   ecs::Query<ecs::Entity, ui::Text, ecs::With<ToastText>, ecs::Without<ToastItem>> texts) {
  toasts.each([&](ecs::Entity e, ToastItem& toast, const ecs::Children& children, ui::Look& look) {
    toast.remaining -= time->delta;
    if (toast.remaining <= 0.0f) {
      commands.entity(e).despawn();
      return;
    }
    const float a = toast_opacity(toast.remaining, toast.life);
    const ToastColors colors = toast_colors(toast.kind);
    // The background's own alpha is scaled, not replaced: at half opacity 0.95 becomes 0.475.
    bool wrote = set_background(look, with_alpha(kToastBackground, kToastBackground.a * a));
    // The setter stands before the || so that it runs even when the background was written; the
    // other way round it would be skipped.
    wrote = set_border_color(look, with_alpha(colors.accent, a)) || wrote;
    if (wrote) toasts.mark_changed<ui::Look>(e);
    for (ecs::Entity child : children)
      if (auto text = texts.get(child))
        if (set_text_color(std::get<1>(*text), with_alpha(colors.text, a))) texts.mark_changed<ui::Text>(child);
  });
}

}  // namespace korvan::app
