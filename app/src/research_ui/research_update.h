// The research panel's per-frame update: every marked node of the panel brought into line with the
// game, the tree cursor, the tool in hand and the final overlay, writing only what differs.
#pragma once

#include "ecs/ecs.h"
#include "gameplay/gameplay_resources.h"
#include "research_ui/research_markers.h"
#include "shared/resources.h"
#include "ui/style.h"
#include "ui/text.h"

namespace korvan::app {

// In the Hud set. Reads the game and the shell's panel state; writes only the panel's nodes.
void update_research_hud(ecs::Res<Game> game, ecs::Res<Selection> selection, ecs::Res<ResearchUi> research_ui,
                         ecs::Res<M4Overlay> m4, ecs::Query<ecs::Entity, ui::Text, const SciText> texts,
                         ecs::Query<ecs::Entity, ui::Look, const SciColor> colors,
                         ecs::Query<ecs::Entity, ui::Style, const SciBar> bars,
                         ecs::Query<ecs::Entity, ui::Style, const SciVis> shown);

}  // namespace korvan::app
