// Toasts under the toast column, driven by the HUD updates frame by frame: how many are kept, which
// go first, how they fade, what a stall does, and how a toast is laid out.
#include "hud/toasts.h"

#include <gtest/gtest.h>

#include "support/hud_harness.h"
#include "theme/theme.h"

namespace korvan::app {
namespace {

using testing::HudShell;

// The background at full opacity. Its own alpha is 0.95, so a toast faded to 0.5 is expected at
// 0.475.
constexpr ui::Color kToastBackground = ui::rgba(0.025f, 0.05f, 0.095f, 0.95f);

// Only queues the event. A toast exists after the next hud_frame, which is why the tests run a
// frame before they look.
void send(HudShell& h, std::string text, ToastKind kind = ToastKind::Info) {
  h.res<ecs::Events<ToastEvent>>().send(ToastEvent{std::move(text), kind});
}

// Finds the column by its component, so it works only while at least one entity carries
// ToastContainer.
ecs::Entity container(HudShell& h) { return h.with<ToastContainer>().at(0); }

// The toasts in the column's order.
std::vector<ecs::Entity> toasts(HudShell& h) {
  std::vector<ecs::Entity> out;
  // Children without ToastItem are skipped, so the column may hold other things as well.
  for (ecs::Entity c : h.world().children_of(container(h)))
    if (h.world().has<ToastItem>(c)) out.push_back(c);
  return out;
}
std::vector<std::string> toast_texts(HudShell& h) {
  std::vector<std::string> out;
  for (ecs::Entity t : toasts(h)) out.push_back(h.texts_under(t).at(0));
  return out;
}
// Relies on the child order of a toast: 0 is the swatch, 1 the text. The reference points into the
// live component, so fetch it again after anything that may move or remove the toast.
const ui::TextSection& toast_text(HudShell& h, ecs::Entity toast) {
  return h.world().get<ui::Text>(h.world().children_of(toast)[1])->sections.at(0);
}

TEST(Toasts, SevenInOneFrameLeaveTheLastFive) {
  HudShell h;
  for (int i = 1; i <= 7; ++i) send(h, "тост " + std::to_string(i));
  h.hud_frame();
  EXPECT_EQ(toast_texts(h), (std::vector<std::string>{"тост 3", "тост 4", "тост 5", "тост 6", "тост 7"}));
  EXPECT_EQ(h.with<ToastItem>().size(), 5u);
  EXPECT_EQ(h.with<ToastText>().size(), 5u) << "the pushed-out toasts took their children with them";
  // None of the five has aged yet, so all have their full time left: the oldest goes.
  send(h, "тост 8");
  h.hud_frame();
  EXPECT_EQ(toast_texts(h), (std::vector<std::string>{"тост 4", "тост 5", "тост 6", "тост 7", "тост 8"}));
}

TEST(Toasts, TheOneClosestToItsEndGoesFirst) {
  HudShell h;
  for (int i = 1; i <= 5; ++i) send(h, "тост " + std::to_string(i));
  h.hud_frame();
  const std::vector<ecs::Entity> five = toasts(h);
  // The times left become 3.3, 3.4, 1.0, 1.0 and 3.4 s. The sixth toast pushes out number 3, the
  // first of the two equal ones, and the seventh pushes out number 4. Number 1 survives although
  // it is the oldest, so time left decides and position only breaks ties.
  h.world().get<ToastItem>(five[0])->remaining = 3.3f;
  h.world().get<ToastItem>(five[2])->remaining = 1.0f;
  h.world().get<ToastItem>(five[3])->remaining = 1.0f;
  send(h, "тост 6");
  send(h, "тост 7");
  // A zero step keeps the times as set above.
  h.hud_frame(0);
  EXPECT_EQ(toast_texts(h), (std::vector<std::string>{"тост 1", "тост 2", "тост 5", "тост 6", "тост 7"}))
      << "the two with 1 s left went, the earlier of them first";
}

TEST(Toasts, FadeInHoldAndFadeOut) {
  HudShell h;
  send(h, "Сохранено", ToastKind::Success);
  h.hud_frame();
  const ecs::Entity toast = toasts(h).at(0);
  // This reference is held across all the frames below, which works because no other toast is
  // spawned meanwhile.
  const ui::Look& look = *h.world().get<ui::Look>(toast);
  EXPECT_EQ(look.background, kToastBackground) << "spawned fully opaque";
  EXPECT_EQ(look.border_left, SUCCESS);
  struct Step {
    float dt;
    float age;
    float opacity;
  };
  // The ages add up from step to step. Half opacity at 0.08 s means a fade-in of 0.16 s. At 2.9 s
  // there are 0.5 s left and the toast is still opaque; at 3.3 s only 0.1 s is left, and 0.1 / 0.5
  // = 0.2.
  const Step steps[] = {
      {0.08f, 0.08f, 0.5f}, {0.08f, 0.16f, 1.0f}, {1.0f, 1.16f, 1.0f}, {1.74f, 2.9f, 1.0f}, {0.4f, 3.3f, 0.2f}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.age);
    h.hud_frame(s.dt);
    ASSERT_EQ(toasts(h).size(), 1u);
    EXPECT_NEAR(h.world().get<ToastItem>(toast)->remaining, kToastLife - s.age, 1e-5);
    EXPECT_NEAR(toast_opacity(h.world().get<ToastItem>(toast)->remaining, kToastLife), s.opacity, 1e-4);
    // Fading scales each colour's own alpha and leaves red, green and blue alone, as the last two
    // checks of the loop confirm.
    EXPECT_NEAR(look.background.a, 0.95f * s.opacity, 1e-4);
    EXPECT_NEAR(look.border_left.a, s.opacity, 1e-4);
    EXPECT_NEAR(toast_text(h, toast).color.a, s.opacity, 1e-4);
    EXPECT_EQ(look.background.r, kToastBackground.r);
    EXPECT_EQ(toast_text(h, toast).color.g, SUCCESS.g);
  }
  // Brings the age to 3.5 s, past the end, so the toast and its text child must both be gone.
  h.hud_frame(0.2f);
  EXPECT_TRUE(toasts(h).empty()) << "its 3.4 s are up";
  EXPECT_TRUE(h.with<ToastText>().empty());
}

TEST(Toasts, AStallClearsThemAll) {
  HudShell h;
  for (int i = 0; i < 3; ++i) send(h, "тост");
  h.hud_frame();
  ASSERT_EQ(toasts(h).size(), 3u);
  // One step longer than a whole toast life. All three must go in that single frame, with no
  // fade-out in between and no text left behind.
  h.hud_frame(4.0f);
  EXPECT_TRUE(toasts(h).empty());
  EXPECT_TRUE(h.with<ToastText>().empty());
}

TEST(Toasts, ColoursByKind) {
  struct Case {
    ToastKind kind;
    ui::Color accent, text;
  };
  // The last entry is a value outside the named kinds and must fall back to the colours of Info.
  const Case cases[] = {
      {ToastKind::Info, ACCENT, TEXT},    {ToastKind::Success, SUCCESS, SUCCESS},
      {ToastKind::Warning, WARN, WARN},   {ToastKind::Error, ERROR, ERROR},
      {ToastKind::Highlight, GOLD, GOLD}, {static_cast<ToastKind>(9), ACCENT, TEXT},
  };
  for (const Case& c : cases) {
    // A new shell per kind keeps the toast under test the only one in the column.
    HudShell h;
    send(h, "тост", c.kind);
    h.hud_frame();
    const ecs::Entity toast = toasts(h).at(0);
    EXPECT_EQ(h.world().get<ui::Look>(toast)->border_left, c.accent) << int(c.kind);
    EXPECT_EQ(h.world().get<ui::Look>(h.world().children_of(toast)[0])->background, c.accent) << int(c.kind);
    EXPECT_EQ(toast_text(h, toast).color, c.text) << int(c.kind);
  }
}

TEST(Toasts, LayoutOfAToast) {
  HudShell h;
  send(h, "Путь → база", ToastKind::Warning);
  h.hud_frame();
  const ecs::Entity toast = toasts(h).at(0);
  EXPECT_EQ(h.world().children_of(container(h)).back(), toast) << "the column's last child";
  const ui::Style& s = *h.world().get<ui::Style>(toast);
  EXPECT_EQ(s.direction, ui::Direction::Row);
  EXPECT_EQ(s.max_width, ui::px(620));
  EXPECT_EQ(s.padding, ui::Edges::lrtb(14, 14, 7, 7));
  EXPECT_EQ(s.border.left, ui::px(3));
  EXPECT_EQ(s.border.right.value + s.border.top.value + s.border.bottom.value, 0.0f);
  EXPECT_EQ(s.column_gap, ui::px(9));
  EXPECT_EQ(s.align_items, ui::Align::Center);
  EXPECT_EQ(h.world().get<ui::Look>(toast)->radius, ui::Corners::all(8));

  const auto children = h.world().children_of(toast);
  ASSERT_EQ(children.size(), 2u);
  const ui::Style& swatch = *h.world().get<ui::Style>(children[0]);
  EXPECT_EQ(swatch.width, ui::px(7));
  EXPECT_EQ(swatch.height, ui::px(7));
  EXPECT_FLOAT_EQ(h.world().get<ui::Look>(children[0])->radius.top_left, 2.1f);
  EXPECT_TRUE(h.world().has<ToastText>(children[1]));
  const ui::TextSection& text = toast_text(h, toast);
  EXPECT_EQ(text.value, "Путь -> база") << "through the glyph fallback";
  EXPECT_EQ(text.size, 13.0f);
  EXPECT_EQ(text.font, h.res<ui::UiFont>().handle);
  EXPECT_EQ(text.color, WARN);

  const ui::Rect r = h.rect(toast);
  EXPECT_FLOAT_EQ(r.x + r.w / 2, 720) << "centred in the column";
  EXPECT_FLOAT_EQ(r.y, 18);
}

TEST(Toasts, WithoutExactlyOneColumnTheEventsWait) {
  HudShell h;
  // Taken before the component is removed, since container() could not find the entity afterwards.
  const ecs::Entity column = container(h);
  h.world().remove<ToastContainer>(column);
  send(h, "ждёт");
  h.hud_frame();
  EXPECT_TRUE(h.with<ToastItem>().empty());

  h.world().insert(column, ToastContainer{});
  const ecs::Entity second = h.world().spawn();
  // With two columns there is no single place to put a toast, so this must hold the event back
  // just like having none.
  h.world().insert(second, ui::Style{}, ToastContainer{});
  h.hud_frame();
  EXPECT_TRUE(h.with<ToastItem>().empty()) << "two columns";

  // One column is left again, and the event sent two frames earlier must now appear. This holds
  // only if the spawning step leaves events unread while it cannot place them.
  h.world().despawn(second);
  h.hud_frame();
  EXPECT_EQ(toast_texts(h), (std::vector<std::string>{"ждёт"})) << "the event was kept for this frame";
}

}  // namespace
}  // namespace korvan::app
