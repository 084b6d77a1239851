// Toasts: every ToastEvent of the frame becomes a short message under the toast column, at most five
// at a time; each fades in, holds, fades out and goes when its time is up.
#pragma once

#include "ecs/ecs.h"
#include "gameplay/gameplay_resources.h"
#include "hud/markers.h"
#include "ui/ecs_ui.h"

namespace korvan::app {

inline constexpr std::size_t kMaxToasts = 5;

struct ToastColors {
  ui::Color accent, text;
};
// By kind; a kind outside the list reads as Info.
ToastColors toast_colors(ToastKind kind);

// How visible a toast is with `remaining` of its `life` seconds left: in over 0.16 s, out over 0.5 s.
float toast_opacity(float remaining, float life);

void spawn_toasts(ecs::Commands commands, ecs::Res<ui::UiFont> font, ecs::EventReader<ToastEvent> events,
                  ecs::Query<ecs::Entity, ecs::Opt<const ecs::Children>, ecs::With<ToastContainer>> containers,
                  ecs::Query<ecs::Entity, const ToastItem> toasts);

void update_toasts(ecs::Commands commands, ecs::Res<ecs::Time> time,
                   ecs::Query<ecs::Entity, ToastItem, const ecs::Children, ui::Look> toasts,
                   ecs::Query<ecs::Entity, ui::Text, ecs::With<ToastText>, ecs::Without<ToastItem>> texts);

}  // namespace korvan::app
