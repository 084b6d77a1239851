// The parts every self-play report is built from: the verdict over recorded checks, the frame around a
// report's own sections, and the check and screenshot sections several reports print alike.
#include "bot/report_skeleton.h"

#include <gtest/gtest.h>

#include "support/bot_bench.h"

namespace korvan::app {
namespace {

using testing::BotBench;
using testing::write_bytes;

// The three conditions are independent, and each is shown failing while the other two hold: too
// few checks, a failed check, bad screenshots.
TEST(ReportSkeleton, AVerdictNeedsEnoughChecksAllPassedAndGoodShots) {
  const std::vector<ReportCheck> two_good = {{"a — OK", true}, {"b — OK", true}};
  const std::vector<ReportCheck> one_bad = {{"a — OK", true}, {"b — FAIL", false}};
  struct Case {
    const std::vector<ReportCheck>* checks;
    std::size_t min_checks;
    bool shots_ok, pass;
    // Passed checks are counted even when the verdict fails, so a report can still print 1/2.
    std::size_t ok;
  };
  // The fourth row has a minimum of 0 and still fails: the minimum sets how many checks must be
  // recorded, not how many may go wrong.
  const Case cases[] = {
      {&two_good, 2, true, true, 2}, {&two_good, 3, true, false, 2}, {&two_good, 2, false, false, 2},
      {&one_bad, 0, true, false, 1}, {&one_bad, 2, false, false, 1},
  };
  for (const Case& c : cases) {
    const Verdict v = judge(*c.checks, c.min_checks, c.shots_ok, {60.0f, 30.0f});
    EXPECT_EQ(v.pass, c.pass) << c.min_checks << " " << c.shots_ok;
    EXPECT_EQ(v.checks_ok, c.ok);
    EXPECT_EQ(v.checks_total, 2u);
    EXPECT_EQ(v.shots_ok, c.shots_ok);
    EXPECT_FLOAT_EQ(v.fps.average, 45.0f);
    EXPECT_FLOAT_EQ(v.fps.minimum, 30.0f);
  }
  EXPECT_TRUE(judge({}, 0, true, {}).pass) << "a run that records nothing and expects nothing passes";
  // With one check expected and none recorded there is no failed check to find, yet the verdict
  // has to fail. This catches a run that stopped before it checked anything.
  EXPECT_FALSE(judge({}, 1, true, {}).pass);
}

TEST(ReportSkeleton, TheFrameAroundAReport) {
  // The preamble and the body bring their own line ends, while the title and the result get theirs
  // from report_text. A preamble without its newline would run into the result line.
  const ReportParts parts{.title = "отчёт X (KORVAN_BOT_SCENARIO=x)",
                          .rule = 5,
                          .preamble = "Время отчёта (MSK): 03:00:00\n",
                          .result = "FAIL — см. проверки ниже",
                          .body = "Состояние: …\n"};
  EXPECT_EQ(report_text(parts, {"[  0.00s] старт", "[  1.00s] конец"}),
            "PROJECT KORVAN — отчёт X (KORVAN_BOT_SCENARIO=x)\n"
            "=====\n"
            "Время отчёта (MSK): 03:00:00\n"
            "Результат: FAIL — см. проверки ниже\n"
            "Состояние: …\n"
            "\n"
            "Журнал:\n"
            "[  0.00s] старт\n"
            "[  1.00s] конец\n");
  // Empty parts leave no blank line behind, but the log heading is printed even when the log is
  // empty.
  EXPECT_EQ(report_text(ReportParts{.title = "t", .rule = 1, .result = "PASS"}, {}),
            "PROJECT KORVAN — t\n=\nРезультат: PASS\n\nЖурнал:\n");
}

TEST(ReportSkeleton, ChecksPlainOrNumbered) {
  std::vector<ReportCheck> checks;
  // Ten checks, so that the numbers reach two digits; the second one fails, to show both marks.
  for (int i = 1; i <= 10; ++i) checks.push_back({"проверка " + std::to_string(i), i != 2});
  std::string plain, counted;
  append_checks(plain, "ПРОВЕРКИ:", {checks[0], checks[1]}, CheckNumbers::none);
  append_checks(counted, "Проверки:", checks, CheckNumbers::counted);
  EXPECT_EQ(plain, "\nПРОВЕРКИ:\n  [OK] проверка 1\n  [FAIL] проверка 2\n");
  // Numbers are right-aligned: three spaces before 1 to 9, two before 10, which keeps the marks in
  // one column.
  EXPECT_TRUE(counted.starts_with("\nПроверки:\n   1. [OK] проверка 1\n   2. [FAIL] проверка 2\n")) << counted;
  EXPECT_NE(counted.find("\n   9. [OK] проверка 9\n  10. [OK] проверка 10\n"), std::string::npos);
}

// A file counts as good above 5000 bytes; one that cannot be read is "НЕ НАЙДЕН" with the report's mark.
TEST(ReportSkeleton, TheScreenshotTableAndItsFiles) {
  BotBench b;
  const std::string good = (b.mode.shot_dir / "a.png").string(), small = (b.mode.shot_dir / "b.png").string(),
                    gone = (b.mode.shot_dir / "c.png").string();
  // The two sizes sit on either side of the bound: 5001 bytes pass, 5000 do not.
  write_bytes(good, 5001);
  write_bytes(small, 5000);
  b.bot.requested_shots = {good, small, gone};
  b.bot.failed_shots = {gone};
  std::string r;
  // The name column is 8 wide: a.png gets three spaces of padding plus the separator, while the 13
  // characters of long-name.png are printed whole and push the row out. The rows come from the
  // list passed here, the file lines below them from the bot's requested shots, so the two parts
  // need not name the same files.
  append_shot_table(r, ShotTable{"Скриншоты:", 8, "[FAIL]"}, {{"a.png", true, true}, {"long-name.png", false, false}},
                    b.bot);
  EXPECT_EQ(r,
            "\nСкриншоты:\n"
            "  a.png    OK\n"
            "  long-name.png FAIL (не запрошен)\n"
            "Файлы:\n"
            "  " +
                good +
                " — 5001 байт  [OK]\n"
                "  " +
                small +
                " — 5000 байт  [FAIL]\n"
                "  " +
                gone +
                " — НЕ НАЙДЕН  [FAIL]\n"
                "Не получены: " +
                gone + "\n");
}

}  // namespace
}  // namespace korvan::app
