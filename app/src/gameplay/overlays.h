// The timed milestone overlays and the launch effect's clock. The core event feedback arms them earlier
// in the same frame; a dismiss action or a load may end them sooner.
#pragma once

#include "ecs/ecs.h"
#include "gameplay/gameplay_resources.h"
#include "shared/continue_button.h"
#include "shared/resources.h"
#include "ui/tree.h"

namespace korvan::app {

inline constexpr float kStageOverlaySeconds = 14.0f;
inline constexpr float kFinalOverlayDelay = 2.2f;
inline constexpr float kFinalOverlaySeconds = 12.0f;

void tick_stage_overlay(Overlay& overlay, float dt);
void tick_final_overlay(M4Overlay& m4, ResearchUi& research, LaunchFx& launch, float dt);

// Only buttons whose interaction changed since the last run are seen, so a button held down across
// frames hides the overlay once.
void tick_overlay(ecs::Res<ecs::Time> time, ecs::ResMut<Overlay> overlay,
                  ecs::Query<const ui::Interaction, ecs::With<ContinueButton>, ecs::Changed<ui::Interaction>> pressed);
void tick_m4_overlay(ecs::Res<ecs::Time> time, ecs::ResMut<M4Overlay> m4, ecs::ResMut<ResearchUi> research,
                     ecs::ResMut<LaunchFx> launch);

}  // namespace korvan::app
