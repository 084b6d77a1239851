// The power watch: when a shortage is announced, what percentage it reads, and the single recovery toast.
#include "gameplay/energy_watch.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvan::app {
namespace {

// Drives watch_power with made-up demand, satisfaction and clock values and checks the toast it
// may return. Power is short when demand is above 0.05 and satisfaction is below 0.999, both
// strictly. The EnergyWatch passed in remembers the shortage and the time of the last warning, so
// calls that belong to one story share a watch and pass rising times.
TEST(EnergyWatch, ShortageThresholdsAndPercentages) {
  struct Case {
    float demand, satisfaction;
    const char* text;
  };
  // The percentage is rounded, not cut: 0.9985 reads 100% and 0.425 reads 43%. Values below zero
  // read 0%.
  const Case cases[] = {
      {0.05f, 0.0f, nullptr},  // exactly 0.05 kW is never short
      {4.0f, 0.999f, nullptr},
      {4.0f, 0.9985f, "Нехватка энергии: 100% нагрузки"},
      {4.0f, 0.425f, "Нехватка энергии: 43% нагрузки"},
      {4.0f, 0.0f, "Нехватка энергии: 0% нагрузки"},
      {4.0f, -2.0f, "Нехватка энергии: 0% нагрузки"},
      {4.0f, std::nanf(""), nullptr},  // a NaN satisfaction is not below 0.999
  };
  for (const Case& c : cases) {
    // A fresh watch per case keeps an earlier warning from silencing the next one, since all the
    // cases run at time 0.
    EnergyWatch w;
    const auto t = watch_power(w, c.demand, c.satisfaction, 0.0f);
    if (!c.text) {
      EXPECT_FALSE(t) << c.demand << " " << c.satisfaction;
      EXPECT_FALSE(w.shortage);
      continue;
    }
    ASSERT_TRUE(t);
    EXPECT_EQ(*t, (ToastEvent{c.text, ToastKind::Warning}));
    EXPECT_TRUE(w.shortage);
  }
}

TEST(EnergyWatch, SevenSecondShortageWarnsThriceAndRecoversOnce) {
  EnergyWatch w;
  std::vector<std::pair<float, ToastEvent>> shown;
  // Frames of 0.25 s: short from 0 to 7 s, then fine.
  for (int i = 0; i <= 40; ++i) {
    // Multiples of 0.25 are exact in a float, so the times below can be compared for equality.
    const float now = static_cast<float>(i) * 0.25f;
    const bool short_now = now < 7.0f;
    if (auto t = watch_power(w, 4.0f, short_now ? 0.5f : 1.0f, now)) shown.emplace_back(now, *t);
  }
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].first, 0.0f);
  EXPECT_EQ(shown[1].first, 3.0f);
  EXPECT_EQ(shown[2].first, 6.0f);
  // Recovery does not wait for the three-second interval: it is told one second after the warning
  // at 6 s, and the fine frames up to 10 s add nothing.
  EXPECT_EQ(shown[3].first, 7.0f);
  EXPECT_EQ(shown[2].second.text, "Нехватка энергии: 50% нагрузки");
  EXPECT_EQ(shown[3].second, (ToastEvent{"Энергосеть восстановлена", ToastKind::Success}));
}

TEST(EnergyWatch, NeverShortNeverRecovers) {
  EnergyWatch w;
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(watch_power(w, 4.0f, 1.0f, i * 0.1f));
  EXPECT_EQ(w, EnergyWatch{});
}

TEST(EnergyWatch, AShortageSoonAfterTheLastWarningWaits) {
  EnergyWatch w;
  ASSERT_TRUE(watch_power(w, 4.0f, 0.5f, 10.0f));
  ASSERT_TRUE(watch_power(w, 4.0f, 1.0f, 11.0f));  // recovered
  // Recovery does not reset the interval. Two seconds after the warning at 10 the new shortage is
  // recorded but stays silent, and it is announced at 13.
  EXPECT_FALSE(watch_power(w, 4.0f, 0.5f, 12.0f));
  EXPECT_TRUE(w.shortage);
  EXPECT_TRUE(watch_power(w, 4.0f, 0.5f, 13.0f));
}

}  // namespace
}  // namespace korvan::app
