/*
 * Builds the node tree along the bottom of the HUD, with starting texts and colours; nothing here
 * updates it afterwards. spawn_bottom_bar makes one full-width column and passes it to a helper
 * per block, and the order of those calls sets the order of the blocks. Nodes meant to be found
 * again carry a HudStyle or HudText marker, while the markers of cards and prices come from the
 * card helpers. The same font handle is passed down to each block.
 */
#include "hud/bottom_bar.h"

#include "hud/cards.h"
#include "hud/node_builders.h"
#include "theme/theme.h"

namespace korvan::app {
namespace {

using ui::pct;
using ui::px;

// The prompt's and the driving panel's background.
constexpr ui::Color kStripPanel = ui::rgba(0.025f, 0.05f, 0.095f, 0.95f);
constexpr ui::Color kClockColor = ui::rgba(1.0f, 0.824f, 0.49f);

// Builds the prompt hidden and with blank action and detail lines, so it depends on its markers to
// be shown and filled. "F" is only the starting key label; it has a marker too.
void spawn_prompt(ecs::ChildSpawner& bar, ui::FontId font) {
  const LayoutNode frame = node()
                               .hidden()
                               .row(11)
                               .centred()
                               .pad(14, 14, 9, 9)
                               .border(1)
                               .radius(11)
                               .background(kStripPanel)
                               .border_color(PANEL_BORDER);
  spawn_node(bar, frame, hud_style(HudStyleKind::PromptRoot)).with_children([&](ecs::ChildSpawner& prompt) {
    spawn_node(prompt, node().size(34, 34).no_shrink().centred_both().radius(8).background(WARN),
               hud_style(HudStyleKind::PromptKeyBadge))
        .with_children([&](ecs::ChildSpawner& badge) {
          spawn_text(badge, text_bundle(font, "F", 18, INK), hud_text(HudTextKind::PromptKey));
        });
    spawn_node(prompt, node().col(3)).with_children([&](ecs::ChildSpawner& lines) {
      spawn_text(lines, text_bundle(font, "", 14.5f, TEXT), hud_text(HudTextKind::PromptAction));
      spawn_text(lines, text_bundle(font, "", 11.5f, TEXT_SOFT), hud_text(HudTextKind::PromptDetail));
      // The hold track has its own hidden state and marker, apart from the prompt's, so a prompt
      // can be shown without a hold bar. Its fill starts at 0.
      spawn_node(lines, node().hidden().size(300, 4).margin(0, 0, 2, 0).radius(2).background(TRACK),
                 hud_style(HudStyleKind::HoldTrack))
          .with_children([&](ecs::ChildSpawner& track) {
            spawn_node(track, fill_node(0, WARN), hud_style(HudStyleKind::HoldFill));
          });
    });
  });
}

// The cards are not in key order: the rows run 1, 2, 5, then 6, 7, 8, then 3, 4. Keys 9 and 0 have
// no card and are named only in the hint bar.
void spawn_build_bar(ecs::ChildSpawner& bar, ui::FontId font) {
  const LayoutNode card_row = node().row(8).centred();
  spawn_node(bar, node().col(6).centred(), hud_style(HudStyleKind::BuildBar))
      .with_children([&](ecs::ChildSpawner& rows) {
        spawn_node(rows, card_row).with_children([&](ecs::ChildSpawner& r) {
          spawn_build_card(r, font, BuildingType::generator, "1");
          spawn_build_card(r, font, BuildingType::smelter, "2");
          spawn_build_card(r, font, BuildingType::auto_miner, "5");
        });
        spawn_node(rows, card_row).with_children([&](ecs::ChildSpawner& r) {
          spawn_build_card(r, font, BuildingType::assembler, "6");
          spawn_conveyor_card(r, font);
          spawn_build_card(r, font, BuildingType::storage, "8");
        });
        spawn_node(rows, card_row).with_children([&](ecs::ChildSpawner& r) {
          // Block prices are typed in as text and update_block_prices changes only their colour,
          // so a new block_cost amount needs a matching edit here.
          spawn_block_card(r, font, BlockKind::dirt, "3", "ГРУНТ", "1 Грунт");
          spawn_block_card(r, font, BlockKind::stone, "4", "КАМЕНЬ", "1 Камень");
        });
      });
}

void spawn_clock_block(ecs::ChildSpawner& bar, ui::FontId font) {
  spawn_node(bar, node().col(3).centred().max_width(660)).with_children([&](ecs::ChildSpawner& block) {
    spawn_node(block, node().row(10).centred()).with_children([&](ecs::ChildSpawner& clock) {
      // Starting texts: 3:15 is the 195 seconds from time 0 to the end of the first day part in
      // clock_texts.cpp.
      spawn_text(clock, text_bundle(font, "ДЕНЬ · 06:00", 11, kClockColor), hud_text(HudTextKind::DayClock));
      spawn_text(clock, text_bundle(font, "ЯСНО · ДО ЗАКАТА 3:15", 10.5f, TEXT_SOFT),
                 hud_text(HudTextKind::DayForecast));
    });
    spawn_node(block, node().col().centred(), hud_style(HudStyleKind::RoverCraftPanel))
        .with_children([&](ecs::ChildSpawner& hint) {
          spawn_text(
              hint,
              text_bundle(font, "B — СОБРАТЬ РОВЕР «СТРАННИК» · 5 пластин · 2 шестерни · 4 провода · 2 схемы · 2 камня",
                          11, ACCENT),
              hud_text(HudTextKind::RoverCraftHint));
        });
  });
}

// The views point at string literals, which outlive the table; a Meter built from a temporary
// string would dangle.
struct Meter {
  std::string_view label, value;
  HudTextKind value_kind;
  HudStyleKind fill_kind;
  ui::Color color;
};
const Meter kMeters[] = {
    {"СКОРОСТЬ", "0.0 м/с", HudTextKind::RoverSpeed, HudStyleKind::SpeedFill, ACCENT},
    {"ЗАРЯД", "36.0 / 36 кДж", HudTextKind::RoverCharge, HudStyleKind::ChargeFill, SUCCESS},
    {"ОТСЕК", "0 / 60", HudTextKind::RoverCargo, HudStyleKind::CargoFill, WARN},
};

// The title and its short key list carry no marker, so no marker-driven update reaches them; the
// help line at the bottom has one.
void spawn_drive_panel(ecs::ChildSpawner& bar, ui::FontId font) {
  const LayoutNode frame = node()
                               .hidden()
                               .col(6)
                               .width(px(620))
                               .pad(14, 14, 9, 9)
                               .border(1)
                               .radius(11)
                               .background(kStripPanel)
                               .border_color(WARN);
  spawn_node(bar, frame, hud_style(HudStyleKind::DrivePanel)).with_children([&](ecs::ChildSpawner& panel) {
    spawn_node(panel, node().row().centred().spread().width(pct(100))).with_children([&](ecs::ChildSpawner& title) {
      spawn_text(title, text_bundle(font, "ЗА РУЛЁМ · РОВЕР «СТРАННИК»", 13, WARN));
      spawn_text(title, text_bundle(font, "V — выйти · H — фары", 10.5f, TEXT_SOFT));
    });
    spawn_node(panel, node().row(14).centred()).with_children([&](ecs::ChildSpawner& meters) {
      // Three meters of 185 px take 555 of the panel's 620, which leaves 65 for padding, border
      // and gaps; a fourth would need 740.
      for (const Meter& m : kMeters)
        spawn_meter_row(meters, font, m.label, m.value, hud_text(m.value_kind), hud_style(m.fill_kind), m.color);
    });
    spawn_text(panel,
               text_bundle(font, "W/S — газ/назад · A/D — руль · Space — тормоз · F — бур · H — фары · V — выйти",
                           10.5f, TEXT_SOFT),
               hud_text(HudTextKind::RoverHelp));
  });
}

void spawn_hint_bar(ecs::ChildSpawner& bar, ui::FontId font) {
  const LayoutNode frame = node().col(1).centred().pad(12, 12, 2, 2).radius(7).background(with_alpha(PANEL_BG, 0.78f));
  spawn_node(bar, frame, hud_style(HudStyleKind::HintBar)).with_children([&](ecs::ChildSpawner& hints) {
    spawn_text(
        hints,
        text_bundle(font,
                    "1–2 — энергия · 5–6 — автоматизация · 7 — конвейер (R) · 8 — склад · X — копать · 3/4 — блоки",
                    10.5f, TEXT_SOFT),
        hud_text(HudTextKind::BuildHint));
    spawn_text(hints, text_bundle(font, "9 — лаборатория · 0 — космодром · T — дерево наук", 10, TEXT_MUTED));
  });
}

}  // namespace

// The caller supplies both markers, one for the value text and one for the fill, so each meter
// needs its own pair to be told apart later.
void spawn_meter_row(ecs::ChildSpawner& parent, ui::FontId font, std::string_view label, std::string_view value,
                     HudText value_marker, HudStyle fill_marker, ui::Color color) {
  spawn_node(parent, node().col(3).width(px(185))).with_children([&](ecs::ChildSpawner& meter) {
    spawn_node(meter, node().row().centred().spread().width(pct(100))).with_children([&](ecs::ChildSpawner& head) {
      spawn_text(head, text_bundle(font, label, 10.5f, TEXT_DIM));
      spawn_text(head, text_bundle(font, value, 12, color), value_marker);
    });
    // The track spans the meter's full width and the fill is its child, starting at 0 whatever
    // starting value the text shows.
    spawn_node(meter, node().width(pct(100)).height(px(5)).radius(3).background(TRACK))
        .with_children([&](ecs::ChildSpawner& track) { spawn_node(track, fill_node(0, color), fill_marker); });
  });
}

void spawn_bottom_bar(ecs::ChildSpawner& root, ui::FontId font) {
  // Pinning both left and right to 0 stretches the column across the root, so centring its
  // children centres them on the root.
  const LayoutNode frame = node().absolute().left(px(0)).right(px(0)).bottom(px(11)).col(6).centred();
  spawn_node(root, frame).with_children([&](ecs::ChildSpawner& bar) {
    spawn_prompt(bar, font);
    spawn_build_bar(bar, font);
    spawn_clock_block(bar, font);
    spawn_drive_panel(bar, font);
    spawn_hint_bar(bar, font);
  });
}

}  // namespace korvan::app
