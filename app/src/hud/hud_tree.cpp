/*
 * Builds the HUD's entity tree under one full-screen root. setup_hud takes the font handle and
 * hands it to the spawners that write text; the side columns are absolute boxes on the root,
 * filled by the panel spawners in call order. Texts that change later start empty here and carry a
 * HudTextKind, while the aim hint and the overlay start hidden under a marker of their own.
 * Stacking among the pieces built here follows the global z: 40 and 41 for crosshair and aim hint,
 * 50 for the overlay, 60 for toasts.
 */
#include "hud/hud_tree.h"

#include "hud/bottom_bar.h"
#include "hud/help_panel.h"
#include "hud/markers.h"
#include "hud/node_builders.h"
#include "hud/objectives_panel.h"
#include "hud/side_panels.h"
#include "shared/continue_button.h"
#include "theme/theme.h"

namespace korvan::app {
namespace {

using ui::pct;
using ui::px;

// A piece of the crosshair: placed at the screen centre and moved off it by its margins.
struct CrosshairPiece {
  // Margins run from the screen centre to the piece's left and top edges, so a piece is centred on
  // an axis when its margin is minus half its size: a width of 1.5 takes -0.75.
  float w, h, margin_left, margin_top, radius;
};
// The four ticks span 15 to 22 px from the centre.
constexpr CrosshairPiece kTicks[] = {
    {1.5f, 7, -0.75f, -22, 0.75f},  // upper
    {1.5f, 7, -0.75f, 15, 0.75f},   // lower
    {7, 1.5f, -22, -0.75f, 0.75f},  // left
    {7, 1.5f, 15, -0.75f, 0.75f},   // right
};

// The 50% insets bring the piece's top left corner, not its middle, to the screen centre, and the
// margins do the rest. For the upper tick, a top margin of -22 and a height of 7 cover 22 to 15 px
// above the centre.
LayoutNode at_centre(const CrosshairPiece& p, int z) {
  return node()
      .absolute()
      .left(pct(50))
      .top(pct(50))
      .size(p.w, p.h)
      .margin(p.margin_left, 0, p.margin_top, 0)
      .radius(p.radius)
      .global_z(z);
}

void spawn_crosshair(ecs::ChildSpawner& root) {
  // A side of 24 with a radius of 12 makes a circle, and with no background its middle stays
  // clear. It lies one level below the dot and the ticks.
  LayoutNode ring = at_centre({24, 24, -12, -12, 12}, 40).border(1.5f).border_color(with_alpha(CROSSHAIR, 0.7f));
  spawn_node(root, ring, CrosshairRing{});
  spawn_node(root, at_centre({4, 4, -2, -2, 2}, 41).background(ui::rgba(0.95f, 1.0f, 1.0f, 0.95f)), CrosshairFill{});
  for (const CrosshairPiece& tick : kTicks)
    spawn_node(root, at_centre(tick, 41).background(with_alpha(CROSSHAIR, 0.8f)), CrosshairFill{});
}

void spawn_aim_hint(ecs::ChildSpawner& root, ui::FontId font) {
  // Left and right at 0 stretch the frame over the full width, so the chip stays centred however
  // long its text is. The top margin of 22 starts it where the lower tick ends (15 + 7).
  const LayoutNode frame = node()
                               .absolute()
                               .left(px(0))
                               .right(px(0))
                               .top(pct(50))
                               .margin(0, 0, 22, 0)
                               .justify_centre()
                               .hidden()
                               .global_z(40);
  spawn_node(root, frame, AimHintRoot{}).with_children([&](ecs::ChildSpawner& hint) {
    spawn_node(hint, node().pad(9, 9, 2, 2).radius(6).background(with_alpha(PANEL_BG, 0.66f)))
        .with_children([&](ecs::ChildSpawner& chip) {
          spawn_text(chip, text_bundle(font, "", 11, TEXT), hud_text(HudTextKind::AimHint));
        });
  });
}

void spawn_toast_container(ecs::ChildSpawner& root) {
  // A z above the overlay's 50 keeps toasts readable while the overlay is shown.
  spawn_node(root, node().absolute().left(px(0)).right(px(0)).top(px(18)).col(5).centred().global_z(60),
             ToastContainer{});
}

}  // namespace

void spawn_overlay(ecs::ChildSpawner& root, ui::FontId font) {
  // The frame fills the screen only to centre the card; it has no background of its own.
  const LayoutNode frame =
      node().absolute().left(px(0)).top(px(0)).width(pct(100)).height(pct(100)).col().centred_both().hidden().global_z(
          50);
  spawn_node(root, frame, hud_style(HudStyleKind::OverlayPanel), OverlayRoot{})
      .with_children([&](ecs::ChildSpawner& o) {
        const LayoutNode card = node()
                                    .col(7)
                                    .centred()
                                    .pad(46, 46, 24, 24)
                                    .border(2)
                                    .radius(18)
                                    .background(ui::rgba(0.022f, 0.045f, 0.092f, 0.94f))
                                    .border_color(GOLD);
        spawn_node(o, card).with_children([&](ecs::ChildSpawner& c) {
          spawn_text(c, text_bundle(font, "ПРОТОКОЛ ВЫЖИВАНИЯ · ВЫПОЛНЕНО 5 / 5", 11.5f, ACCENT));
          spawn_text(c, text_bundle(font, "ЦИКЛ ЗАМКНУТ", 42, GOLD));
          spawn_text(c, text_bundle(font, "Вертикальный срез пройден", 19, TEXT));
          spawn_node(c, node().size(380, 1).margin(0, 0, 4, 4).background(with_alpha(GOLD, 0.35f)));
          spawn_text(c, text_bundle(font, "", 12.5f, TEXT_SOFT), hud_text(HudTextKind::OverlayStats));
          const LayoutNode button = node()
                                        .margin(0, 0, 7, 0)
                                        .pad(24, 24, 10, 10)
                                        .border(1)
                                        .radius(9)
                                        .centred_both()
                                        .background(WARN)
                                        .border_color(GOLD);
          // Spawned directly with its button components; spawn_node would add nothing but a
          // ZOrder, and `button` sets none.
          c.spawn(button.style, button.look, ui::Button{}, ui::Interaction::None, ContinueButton{})
              .with_children([&](ecs::ChildSpawner& b) {
                spawn_text(b, text_bundle(font, "Продолжить исследование  ·  Enter / клик", 14, INK));
              });
          spawn_text(c, text_bundle(font, "Оверлей закроется сам — игра не остановлена", 10.5f, TEXT_DIM));
        });
      });
}

void setup_hud(ecs::Commands commands, ecs::Res<ui::UiFont> ui_font) {
  const ui::FontId font = ui_font->handle;
  const LayoutNode root = node().absolute().left(px(0)).top(px(0)).width(pct(100)).height(pct(100));
  // The root has no parent, so it goes through Commands instead of spawn_node. A global z set on
  // `root` would therefore not be inserted.
  commands.spawn(root.style, root.look, HudRoot{}, ecs::Name{"HudRoot"}).with_children([&](ecs::ChildSpawner& r) {
    spawn_node(r, node().absolute().left(px(26)).top(px(20)).width(px(372)).col(9))
        .with_children([&](ecs::ChildSpawner& column) {
          spawn_title_block(column, font);
          spawn_objectives_panel(column, font);
        });
    spawn_node(r, node().absolute().right(px(26)).top(px(20)).width(px(330)).col(8))
        .with_children([&](ecs::ChildSpawner& column) {
          spawn_power_panel(column, font);
          spawn_automation_panel(column, font);
          spawn_object_panel(column, font);
        });
    // Anchored by its bottom edge with no height set, so taller content makes the column grow
    // upwards.
    spawn_node(r, node().absolute().left(px(26)).bottom(px(18)).width(px(372)).col())
        .with_children([&](ecs::ChildSpawner& column) { spawn_backpack_panel(column, font); });
    spawn_bottom_bar(r, font);
    spawn_help_panel(r, font);
    spawn_crosshair(r);
    spawn_aim_hint(r, font);
    spawn_toast_container(r);
    spawn_overlay(r, font);
  });
}

}  // namespace korvan::app
