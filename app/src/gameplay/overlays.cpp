/*
 * Counts frame time for a stage overlay, a final overlay and a launch clock, and hides an overlay
 * when its time is up. The system functions pass the frame's delta to functions over plain state,
 * and one also hides the stage overlay on a button press. The final overlay's waiting and visible
 * phases share one timer, which restarts between them.
 */
#include "gameplay/overlays.h"

namespace korvan::app {

void tick_stage_overlay(Overlay& overlay, float dt) {
  if (!overlay.visible) return;
  overlay.timer += dt;
  // Exactly 14 s still shows; hiding leaves the timer where it stands.
  if (overlay.timer > kStageOverlaySeconds) overlay.visible = false;
}

void tick_final_overlay(M4Overlay& m4, ResearchUi& research, LaunchFx& launch, float dt) {
  if (launch.building) launch.timer += dt;
  if (m4.pending) {
    m4.timer += dt;
    if (m4.timer >= kFinalOverlayDelay) {
      // The rest of the frame beyond the delay is dropped: the overlay's own 12 s start from 0.
      m4.pending = false;
      m4.visible = true;
      m4.timer = 0;
      research.open = false;  // the tree would hide the final overlay
    }
  } else if (m4.visible) {
    m4.timer += dt;
    if (m4.timer >= kFinalOverlaySeconds) m4.visible = false;
  }
}

void tick_overlay(ecs::Res<ecs::Time> time, ecs::ResMut<Overlay> overlay,
                  ecs::Query<const ui::Interaction, ecs::With<ContinueButton>, ecs::Changed<ui::Interaction>> pressed) {
  tick_stage_overlay(*overlay, time->delta);
  pressed.each([&](const ui::Interaction& i) {
    if (i == ui::Interaction::Pressed) overlay->visible = false;
  });
}

void tick_m4_overlay(ecs::Res<ecs::Time> time, ecs::ResMut<M4Overlay> m4, ecs::ResMut<ResearchUi> research,
                     ecs::ResMut<LaunchFx> launch) {
  tick_final_overlay(*m4, *research, *launch, time->delta);
}

}  // namespace korvan::app
