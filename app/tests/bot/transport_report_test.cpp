// "bot-transport-report.txt": the head and the key figures of a failed run without a rover or moving
// frames, and the check table's numbering.
#include "bot/transport_report.h"

#include <gtest/gtest.h>

#include "support/bot_bench.h"

namespace korvan::app {
namespace {

using testing::BotBench;

// Cuts whole lines out of a report, counting from zero and keeping their line ends, so that a test
// can compare one block of the text exactly. The report must hold at least from + count lines. The
// tests fill the bot state, verdict and event counters by hand and build the text from them
// without playing a scenario, so each figure can be traced to its input.
std::string lines(const std::string& r, std::size_t from, std::size_t count) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < from; ++i) start = r.find('\n', start) + 1;
  std::size_t end = start;
  for (std::size_t i = 0; i < count; ++i) end = r.find('\n', end) + 1;
  return r.substr(start, end - start);
}

TEST(TransportReport, AFailedRunWithoutARover) {
  BotBench b;
  // 241.53 s of play must show as 04:01 in minutes and seconds, the fraction cut off, and
  // unchanged as state.time.
  b.state.time = 241.53f;
  b.bot.clock = 55.04f;
  b.bot.out_secs = 4.4f;
  b.bot.back_secs = 25.01f;
  b.bot.back_rescued = true;
  b.bot.battery_built = 36.0f;
  Verdict v;
  v.report_time = "03:00:00";
  // No check is recorded in the bot, so the 2 in "0/2" can only come from the verdict.
  v.checks_total = 2;
  v.fps = {175.84f, 4.0f};
  EventCounters n;
  // The 14 mined units come from the event counter and make 39 + 14 = 53 in the cargo line. The
  // deposit still shows 14/14, because that figure is read from the state, which nothing has
  // mined.
  n.vehicle_mined = 14;
  const std::string r = transport_report_text(b.bot, b.state, v, {"21-rover-base.png: 0 байт"}, 1.966f, n);
  EXPECT_EQ(
      lines(r, 0, 6),
      "PROJECT KORVAN — отчёт M5 «Транспорт и исследование Авроры-7» (KORVAN_BOT_SCENARIO=transport)\n" +
          std::string(84, '=') +
          "\n"
          "Время отчёта (MSK): 03:00:00\n"
          "Результат: FAIL — см. проверки ниже\n"
          "Проверок: 0/2; PNG: FAIL; FPS avg 175.8 / min 4.0; время симуляции 04:01 (state.time 241.53); реальное "
          "время 55.0 с\n"
          "Состояние: version=7, узлов 40 (wild 4), построек 0, целей 0, research 0/7; ровер: x=0.00 z=0.00 yaw=0.00 "
          "заряд 0.0/36 кДж, отсек 0/60, occupied=false, lights_on=false\n");
  // The same times appear with different precision: the return of 25.01 s is 25.0 in the speed
  // line and 25.01 in the timings. The rescue flag adds the bracketed note after it.
  EXPECT_EQ(
      lines(r, 18, 6),
      "Ключевые метрики:\n"
      "  * скорость: max 0.0 м/с (лимит 12.0), средняя в движении 0.0 м/с; путь к wild-iron-1 4.4 с, обратно 25.0 с "
      "[страховка Teleport!]\n"
      "  * заряд: сборка 36.0 кДж → у wild-iron-1 0.0 → ночь 0.0 → на стоянке у базы 0.0 → конец 0.0; зарядка на базе "
      "1.97 кВт (1.2–2.1)\n"
      "  * тайминги: выезд 4.40 с, возврат 25.01 с, t_stop=0.00 (state.time), конец 241.53; груз: 39 (демо-рюкзак) + 14 "
      "(бур wild) = 53 → выгружено в рюкзак (Fe-руда 0→20, уголь 0→8, пластины 0→7)\n"
      "  * события: VehicleBuilt 0, VehicleBoarded 0, VehicleLeft 0, VehicleLights 0, VehicleMined 14, CargoLoaded 0, "
      "CargoUnloaded 0\n"
      "  * передовые залежи: wild-iron-1 (40.72,10.91) r=14 осталось 14/14; wild-copper-1 (-23.48,34.01) r=10 "
      "осталось 10/10; wild-coal-1 (-31.56,-27.45) r=12 осталось 12/12; wild-stone-1 (24.63,-33.57) r=16 осталось "
      "16/16\n");
  EXPECT_NE(r.find("\nСкриншоты (5, 1440×900, >5 КБ):\n  21-rover-base.png: 0 байт\n\nЖурнал:\n"), std::string::npos);
}

// Numbers are right-aligned in two columns after the indent, so 9 has one more space before it
// than 10. The tenth check is the failing one, which shows that its mark does not disturb the
// numbering around it.
TEST(TransportReport, ChecksFromTenOnTakeBothColumns) {
  BotBench b;
  for (int i = 1; i <= 12; ++i) b.bot.transport_checks.push_back({"проверка " + std::to_string(i), i != 10});
  const std::string r = transport_report_text(b.bot, b.state, Verdict{}, {}, 0.0f, EventCounters{});
  EXPECT_NE(r.find("\nПроверки:\n   1. [OK] проверка 1\n"), std::string::npos);
  EXPECT_NE(r.find("\n   9. [OK] проверка 9\n  10. [FAIL] проверка 10\n  11. [OK] проверка 11\n"), std::string::npos);
}

}  // namespace
}  // namespace korvan::app
