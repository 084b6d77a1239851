/*
 * Builds the controls help as one panel pinned to the lower right corner: a status line on top,
 * then a row for each entry of a fixed table. Only the status line gets a HudText marker, so
 * hud_text_value can supply its text later through the FpsClock kind. The key rows carry no marker
 * and keep the text and colour they are spawned with.
 */
#include "hud/help_panel.h"

#include <string_view>

#include "hud/markers.h"
#include "hud/node_builders.h"
#include "theme/theme.h"

namespace korvan::app {
namespace {

struct HelpLine {
  std::string_view text;
  ui::Color color;
};

// Under the frame-rate line, all at 10 px.
const HelpLine kKeyLines[] = {
    {"WASD — движение · Shift — бег · Space — прыжок", TEXT_SOFT},
    {"Q/E или ПКМ — камера · колесо — зум", TEXT_SOFT},
    {"F — действие · Shift+F — половина склада · G — рецепт", TEXT_SOFT},
    {"1–2 — энергия · 5–6 — автоматизация · 8 — склад", TEXT_MUTED},
    {"7 — конвейер (R) · X — копать · 3/4 — блоки", TEXT_MUTED},
    {"Enter или ЛКМ — поставить · Esc — отмена", TEXT_SOFT},
    {"T — наука · 9/0 — лаборатория/космодром", TEXT_MUTED},
    {"B — ровер · V — сесть/выйти · H — фары", TEXT_MUTED},
    {"F5 — сохранить · F9 — загрузить", TEXT_SOFT},
};

}  // namespace

void spawn_help_panel(ecs::ChildSpawner& root, ui::FontId font) {
  const LayoutNode frame = node()
                               .absolute()
                               .right(ui::px(26))
                               .bottom(ui::px(18))
                               .width(ui::px(366))
                               .col(3)
                               .align_end()
                               .pad(10, 10, 7, 7)
                               .radius(9)
                               .background(with_alpha(PANEL_BG, 0.72f));
  spawn_node(root, frame).with_children([&](ecs::ChildSpawner& panel) {
    // The dash and 00:00 are what the line reads until a value for FpsClock is written to the
    // node.
    spawn_text(panel, text_bundle(font, "FPS — · T+ 00:00", 10.5f, TEXT_DIM), hud_text(HudTextKind::FpsClock));
    for (const HelpLine& line : kKeyLines) spawn_text(panel, text_bundle(font, line.text, 10, line.color));
  });
}

}  // namespace korvan::app
