// The HUD updates inside whole frames of the game: they run after the step, and a frame in which
// nothing changed writes no node, so the UI layer has nothing to lay out again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/demo.h"
#include "support/hud_harness.h"

namespace korvan::app {
namespace {

using testing::HudShell;

// Every UI entity whose text, layout or paint was written at or after `since`.
std::size_t written_since(HudShell& h, ecs::Tick since) {
  return h.world().query<ecs::Entity, ecs::Changed<ui::Text>>(since).count() +
         h.world().query<ecs::Entity, ecs::Changed<ui::Style>>(since).count() +
         h.world().query<ecs::Entity, ecs::Changed<ui::Look>>(since).count();
}

TEST(HudFrame, AFrameWithNothingChangedWritesNoNode) {
  HudShell h;
  h.state() = create_research_demo(h.state().seed);
  h.res<ecs::Events<ToastEvent>>().send(ToastEvent{"Проверка", ToastKind::Info});
  h.app.run_frames(90, 1.0f / 60);  // the sim, the toast's fade-in, the texts all settle
  h.app.update(0);
  h.layout();
  const std::uint64_t passes = h.ui().tree().layout_passes();

  const ecs::Tick before = h.world().tick();
  h.app.update(0);
  EXPECT_EQ(written_since(h, before), 0u);
  h.layout();
  EXPECT_EQ(h.ui().tree().layout_passes(), passes) << "nothing to lay out again";

  // One change is one write: the backpack's coal count and total (and the cards and prices it pays for).
  h.state().inventory[ResourceId::coal] += 1;
  const ecs::Tick later = h.world().tick();
  h.app.update(0);
  std::vector<HudText> texts;
  for (auto [e, m] : h.world().query<ecs::Entity, const HudText, ecs::Changed<ui::Text>>(later)) texts.push_back(m);
  EXPECT_THAT(texts, ::testing::UnorderedElementsAre(backpack_count_text(ResourceId::coal),
                                                     hud_text(HudTextKind::BackpackTotal)));
}

TEST(HudFrame, TheTextsShowTheStateAfterThisFramesStep) {
  HudShell h;
  h.state().time = 194.99f;
  h.app.update(0.02f);
  EXPECT_EQ(h.shown(hud_text(HudTextKind::DayClock)), "СУМЕРКИ · 21:36");
}

}  // namespace
}  // namespace korvan::app
