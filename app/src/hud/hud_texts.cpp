/*
 * Each run takes one snapshot, one prompt and one set of object rows from the game state, then
 * serves all the marked nodes from them. ObjectInfo nodes get their row through show_info_row; the
 * other kinds get a value from hud_text_value, written by show. Both writers report whether they
 * changed anything, and that answer decides whether the node's text is marked as changed.
 */
#include "hud/hud_texts.h"

#include "hud/hud_text_values.h"
#include "theme/theme.h"

namespace korvan::app {
namespace {

bool show(ui::Text& text, const ShownText& v) {
  bool wrote = set_first_text(text, v.text);
  // The setter stands left of ||, so the colour is still set when the text has already been
  // written.
  if (v.color) wrote = set_text_color(text, *v.color) || wrote;
  return wrote;
}

bool set_value(ui::TextSection& section, std::string_view value) {
  if (section.value == value) return false;
  section.value.assign(value);
  return true;
}

}  // namespace

bool show_info_row(ui::Text& text, const ObjectRow* row) {
  if (text.sections.size() < 3) return false;
  // Section 1, between label and value, is left untouched.
  ui::TextSection& label = text.sections[0];
  ui::TextSection& value = text.sections[2];
  if (!row) {
    const bool wrote = set_value(label, "");
    return set_value(value, "") || wrote;
  }
  bool wrote = set_value(label, row->label);  // labels are plain words the font has
  wrote = set_value(value, font_safe_text(row->value)) || wrote;
  if (value.color != row->color) {
    value.color = row->color;
    wrote = true;
  }
  return wrote;
}

void update_hud_texts(ecs::Res<Game> game, ecs::Res<Selection> selection, ecs::Res<GhostInfo> ghost,
                      ecs::Res<AimState> aim, ecs::Res<BlockGhost> block_ghost, ecs::Res<ConveyorGhost> conveyor_ghost,
                      ecs::Res<SaveStatus> save, ecs::Res<FrameStats> frame,
                      ecs::Query<ecs::Entity, const HudText, ui::Text> texts) {
  const GameState& s = game->state;
  const HudSnapshot snap = take_snapshot(s);
  const std::optional<InteractionPrompt> prompt = interaction_prompt(s);
  const std::vector<ObjectRow> rows = snap.focus ? object_rows(s, *snap.focus) : std::vector<ObjectRow>{};
  // `in` keeps references to snap and prompt, so both must live until the loop below ends.
  const HudTextInputs in{{s, *selection, *ghost, *block_ghost, *conveyor_ghost}, *aim, *save, *frame, snap, prompt};
  texts.each([&](ecs::Entity e, const HudText& marker, ui::Text& text) {
    bool wrote = false;
    if (marker.kind == HudTextKind::ObjectInfo)
      wrote = show_info_row(text, marker.index < rows.size() ? &rows[marker.index] : nullptr);
    else if (const std::optional<ShownText> v = hud_text_value(marker, in)) wrote = show(text, *v);
    if (wrote) texts.mark_changed<ui::Text>(e);
  });
}

}  // namespace korvan::app
